// Times the statements the program sends most, on a generated hospital of
// realistic size: (a) the T-SQL text through the embedded server, with its
// translation cached and its statements prepared once and kept, against
// (c) the same query written by hand in SQLite, prepared once and kept, run
// on the same connection (step, every value into a QVariant; a sum on a plain
// connection, where SQLite's own sum() answers): the ratio a/c is
// what the T-SQL layer costs and should stay within 1.25. (b), the
// hand-written query prepared anew on every call, is shown beside it.
#include "BenchSupport.h"
#include "HandProcedures.h"
#include "HandViews.h"
#include "HospitalGenerator.h"
#include "SqliteRunner.h"

#include "db/Error.h"
#include "db/LocalTimeZone.h"
#include "hospitaldb/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using bench::median;
using bench::timed;

// The bound printSummary holds each statement's T-SQL median against its kept-SQLite median: 13 us
// against 10 us gives 1.30 and is marked over target, while 12 us against 10 us gives 1.20 and is
// within.
constexpr double kTargetRatio = 1.25;

// One benchmark. Its name is the registered benchmark name and also the key into collected and
// order. It pairs the T-SQL text sent through the server with a hand-written SQLite statement, its
// bound arguments, and the column types its values are read as.
struct Case {
    QString name;
    QString tsql;
    bench::SqliteStatement sqlite;
    // runCase uses plainSqlite instead of server->handle() when this is set; in cases() only
    // fund_by_hospnum sets it.
    bool plain = false; // the hand-written side runs on a plain connection (see openPlainSqlite)
};

// runCase appends to these rather than replacing them, so repeated runs of one benchmark pool
// their samples, and printSummary takes its medians over all of them.
struct Samples {
    std::vector<double> tsql, sqlite, kept; // seconds per call
};

// Set in main after the hospital is ready. Every T-SQL side runs through it, and so does every
// hand-written side that is not plain; it is reset only after the plain connection is closed.
std::shared_ptr<hospitaldb::Server> server;
sqlite3* plainSqlite = nullptr; // SQLite's own sum(), where the server's connection has its exact one
// order records each case name once, the first time it passes its result check, so the summary
// lists only compared statements and keeps the order they ran in.
std::map<QString, Samples> collected;
std::vector<QString> order;

using bench::median;
using bench::note;
using bench::timed;

// ---- what the generated hospital holds: keys the statements look up ----

struct Keys {
    QString idNum;       // a patient in the CCU today with several attending doctors
    QString hospNum;
    QString lastName;    // idNum's patient's surname, as a nurse would search it
    QString fundHospNum; // a patient with patient-fund transactions
    QString openItem;    // an open laboratory request line of idNum
    QString openRevenue;
    QString openRequest; // its request number
    QString slip;        // a charge slip found in the bill and on the stock card
    QString chargeItem;  // idNum's bill line with the most lines under its item and slip
    QString chargeSlip;
    QString chargeRevenue;
    int counter = 0;
};

// Runs sql directly on the server's SQLite connection, without the T-SQL translation. It returns
// the first column of the first row as text, or an empty QString when there is no row or no
// column; callers test for empty to choose a fallback.
QString first(const QString& sql)
{
    auto r = bench::runSqlite(server->handle(), {sql.toStdString(), {}, {}});
    if (r.rows.empty() || r.rows[0].empty())
        return {};
    return r.rows[0][0].toString();
}

// The lookups depend on one another in order: hospNum is found from idNum, and lastName from
// hospNum. Each value is pasted into later SQL text with arg rather than bound.
Keys findKeys()
{
    Keys k;
    k.idNum = first(QStringLiteral(
        "SELECT IDNum FROM patient_data.tbPatient WHERE StationID = 'CCU' AND DischargeDate IS NULL"
        " AND AttendingDr5 LIKE 'D%' AND AttendingDr2 <> '' ORDER BY IDNum LIMIT 1"));
    // When no patient meets the CCU conditions, the highest IDNum of any patient is used, so the
    // later lookups still have a patient, though it may lack attending doctors.
    if (k.idNum.isEmpty())
        k.idNum = first(QStringLiteral("SELECT IDNum FROM patient_data.tbPatient ORDER BY IDNum DESC LIMIT 1"));
    k.hospNum = first(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IDNum = '%1'").arg(k.idNum));
    k.lastName = first(QStringLiteral("SELECT trim(LastName) FROM patient_data.tbMaster WHERE HospNum = '%1'").arg(k.hospNum));
    // OFFSET 777 skips 777 rows in rowid order, so this is the 778th transaction; it is empty when
    // the table has fewer rows.
    k.fundHospNum = first(QStringLiteral("SELECT hospnum FROM billing.tbParsCDFTransaction ORDER BY rowid LIMIT 1 OFFSET 777"));
    // RevenueID = 'LB' yields 1 for laboratory lines and 0 for the rest, so ordering it DESC puts
    // an LB line first when the patient has one.
    auto r = bench::runSqlite(server->handle(),
                              {QStringLiteral("SELECT RevenueID, ItemID, Requestnum FROM station.tbNurseCommunicationFile WHERE IDNum = '%1'"
                                              " AND RecordStatus IS NULL ORDER BY RevenueID = 'LB' DESC LIMIT 1")
                                   .arg(k.idNum).toStdString(), {}, {}});
    // With no open line, the revenue and item fall back to LB and CBC, and openRequest stays empty
    // for request_state_proc.
    if (!r.rows.empty()) {
        k.openRevenue = r.rows[0][0].toString();
        k.openItem = r.rows[0][1].toString();
        k.openRequest = r.rows[0][2].toString();
    } else {
        k.openRevenue = QStringLiteral("LB");
        k.openItem = QStringLiteral("CBC");
    }
    k.slip = first(QStringLiteral("SELECT RefNum FROM inventory.tbInvStockCard WHERE IdNum = '%1' LIMIT 1").arg(k.idNum));
    // A slip taken from the stock card is found there by slip_used_H14; the fixed fallback is used
    // only when the patient has no stock-card line.
    if (k.slip.isEmpty())
        k.slip = QStringLiteral("C100010A");
    // toInt gives 0 for an empty or non-numeric value. slip_counter_update writes this number
    // back, so each timed update sets the column to the value read here.
    k.counter = first(QStringLiteral("SELECT Chargeslip FROM station.tbCCUChargeSlip")).toInt();
    // Groups the patient's bill lines by item, slip and revenue, and takes the group with the most
    // lines, ties going to the lowest ItemID. With no bill lines, the three charge keys stay
    // empty.
    r = bench::runSqlite(server->handle(),
                         {QStringLiteral("SELECT ItemID, Refnum, RevenueID FROM billing.tbBillDailyBill WHERE IDNum = '%1'"
                                         " GROUP BY ItemID, Refnum, RevenueID ORDER BY count(*) DESC, ItemID LIMIT 1")
                              .arg(k.idNum).toStdString(), {}, {}});
    if (!r.rows.empty()) {
        k.chargeItem = r.rows[0][0].toString();
        k.chargeSlip = r.rows[0][1].toString();
        k.chargeRevenue = r.rows[0][2].toString();
    }
    return k;
}

// ---- procedure bodies, as the server runs them ----

QString resource(const QString& folder, const QString& name)
{
    // Scans the folder's files and takes the first whose name, without its last suffix, matches
    // case-insensitively: a file named sp_X.sql matches SP_X. A file that fails to open is passed
    // over; the result is empty when nothing matches.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        QString path = it.next();
        if (QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                return QString::fromUtf8(f.readAll());
        }
    }
    return {};
}

// The body of a procedure with its arguments converted to the declared
// types, the way the server binds them.
bench::SqliteStatement procedureBody(const QString& database, const QString& name, const QStringList& args)
{
    bench::SqliteStatement st;
    // Resources are kept per database, as procedures/<database>/<name>.
    QString body = resource(QStringLiteral(":/hospitaldb/procedures/") + database, name);
    // A stand-in written in T-SQL has no SQLite body of its own: its hand-written one.
    if (const auto hand = handProcedures().find(name.toStdString()); hand != handProcedures().end())
        body = QString::fromUtf8(hand->second);
    // A body that is still empty at this point tells call and script to leave the case out.
    st.sql = body.toStdString();
    // Parameters are read from comment lines such as "-- @IDNum varchar" at the start of a line,
    // with the captured type word deciding the binding. MultilineOption lets ^ match every line
    // start, and the declarations' order is the order the arguments bind in.
    static const QRegularExpression param(QStringLiteral("^--\\s*@\\w+\\s+(\\w+)"), QRegularExpression::MultilineOption);
    auto it = param.globalMatch(body);
    int i = 0;
    while (it.hasNext()) {
        QString type = it.next().captured(1).toLower();
        // A declared parameter without an argument binds an empty string. Arguments beyond the
        // declared parameters are never read, since the loop runs once per declaration.
        QString a = i < args.size() ? args[i] : QString();
        ++i;
        if (type == QLatin1String("int") || type == QLatin1String("bit") || type == QLatin1String("smallint"))
            st.arguments.push_back(a.toLongLong());
        else if (type == QLatin1String("decimal") || type == QLatin1String("money") || type == QLatin1String("float"))
            st.arguments.push_back(a.toDouble());
        else
            st.arguments.push_back(a);
    }
    return st;
}

// A scalar function's SQLite expression with its argument put in.
QString functionCall(const QString& database, const QString& name, const QString& argument)
{
    // Comment lines, those whose trimmed text starts with "--", are dropped, and a trailing
    // semicolon is cut. Each ?1 becomes the argument in parentheses and the whole expression is
    // wrapped: "IFNULL(?1, '')" with P.X gives "(IFNULL((P.X), ''))". This keeps precedence when
    // the expression is pasted into a select list.
    QString text = resource(QStringLiteral(":/hospitaldb/functions/") + database, name);
    QStringList lines;
    for (const auto& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    QString expr = lines.join(QLatin1Char('\n')).trimmed();
    if (expr.endsWith(QLatin1Char(';')))
        expr.chop(1);
    return QLatin1Char('(') + expr.replace(QLatin1String("?1"), QLatin1Char('(') + argument + QLatin1Char(')')) + QLatin1Char(')');
}

// ---- the statements ----

std::vector<Case> cases(const Keys& k)
{
    using T = db::ColumnType;
    // Each case pairs the T-SQL the program sends with a hand-written SQLite query that must
    // return the same result, which runCase checks before timing. The type list tells runSqlite
    // how to read each column so its values compare with the server's.
    std::vector<Case> c;
    // A statement with no type list, such as the update, reads its values with no declared types.
    auto add = [&](const char* name, const QString& tsql, const QString& sqlite, std::vector<T> types = {}) {
        c.push_back({QString::fromLatin1(name), tsql, {sqlite.toStdString(), {}, std::move(types)}});
    };

    // Both sides read the time through tsql_now, which exists only on the server's connection.
    add("server_time", QStringLiteral("select GETDATE() AS Tdate"),
        QStringLiteral("SELECT tsql_now() AS Tdate"), {T::DateTime});

    add("patient_by_idnum",
        QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNum,'') as AccountNum  From Patient_data..tbpatient  Where Idnum = '%1'").arg(k.idNum),
        QStringLiteral("SELECT IFNULL(HospNum, '') AS HospNum, IFNULL(AccountNum, '') AS AccountNum FROM patient_data.tbPatient WHERE IDNum = '%1'").arg(k.idNum),
        {T::Text, T::Text});

    add("guarantor_by_idnum",
        QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = '%1'").arg(k.idNum),
        QStringLiteral("SELECT IFNULL(P.HospNum, '') AS HospNum, IFNULL(P.AccountNum, '') AS AccountNum, IFNULL(C.COMPANY, '') AS CompanyName"
                       " FROM patient_data.tbPatient P LEFT JOIN build_file.TBCOCOMPANY C ON C.ACCOUNTNUM = P.AccountNum WHERE P.IDNum = '%1'").arg(k.idNum),
        {T::Text, T::Text, T::Text});

    add("patient_by_hospnum",
        QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = '%1'").arg(k.hospNum),
        QStringLiteral("SELECT IFNULL(Philhealth, '0') AS Philhealth FROM patient_data.tbMaster2 WHERE Hospnum = '%1'").arg(k.hospNum),
        {T::Text});

    // Against SQLite's own double sum: on the server's connection sum() is
    // the server's exact sum, which would time the server against itself.
    add("fund_by_hospnum",
        QStringLiteral("Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = '%1'").arg(k.fundHospNum),
        QStringLiteral("SELECT sum(Amount) AS amount FROM billing.tbParsCDFTransaction WHERE hospnum = '%1'").arg(k.fundHospNum),
        {T::Decimal});
    // This is the only case run on the plain connection; see the comment above.
    c.back().plain = true;

    // strftime('%w') counts Sunday as 0, so adding 1 gives 1 to 7 with Sunday as 1, the T-SQL
    // datepart(dw) numbering under the default first day. substr(..., 1, 10) keeps only the date,
    // to which 17:00 is appended.
    add("stat_default_H1",
        QStringLiteral("Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from BUILD_FILE..tbcoLabExam Where LabexamID ='CBC'"),
        QStringLiteral("SELECT IFNULL(stat, '') AS Stat, CAST(strftime('%w', tsql_now()) AS INTEGER) + 1 AS DayofWeek,"
                       " CASE WHEN substr(tsql_now(), 1, 10) || ' 17:00:00.000' >= tsql_now() THEN 'F'"
                       " WHEN substr(tsql_now(), 1, 10) || ' 17:00:00.000' < tsql_now() THEN 'T' END AS AFter5"
                       " FROM build_file.tbCoLabExam WHERE LabexamID = 'CBC'"),
        {T::Text, T::Integer, T::Text});

    // UNION ALL keeps duplicates, so a slip found in several of the four places returns one row
    // from each, on both sides alike.
    add("slip_used_H14",
        QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = '%1' Union All  Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = '%1' Union All  Select Refnum From BILLING..tbBillOPDailyOut Where ChargeSlip = '%1' Union All  Select Refnum From INVENTORY..tbInvStockcard Where Refnum = '%1'").arg(k.slip),
        QStringLiteral("SELECT Refnum FROM billing.tbBillDailyBill WHERE Refnum = '%1'"
                       " UNION ALL SELECT Refnum FROM billing.tbBillOPDailyOut WHERE Refnum = '%1'"
                       " UNION ALL SELECT Refnum FROM billing.tbBillOPDailyOut WHERE ChargeSlip = '%1'"
                       " UNION ALL SELECT RefNum FROM inventory.tbInvStockCard WHERE RefNum = '%1'").arg(k.slip),
        {T::Text});

    {
        // %1 is the doctor-code column and %2 the doctor alias. The name is empty when the code is
        // null or empty, and otherwise "Last, First Middle". COLLATE TSQL needs the collation that
        // the server's connection provides.
        QString name = QStringLiteral("CASE IFNULL(A.%1, '') COLLATE TSQL WHEN '' THEN '' ELSE IFNULL(%2.Lastname, '') || ', ' || IFNULL(%2.Firstname, '') || ' ' || IFNULL(%2.Middlename, '') END");
        // name.arg with two strings fills %1 and %2 at once, giving one CASE for each of the three
        // doctor columns.
        add("attending_doctors_H15",
            QStringLiteral("Select  Isnull(A.AttendingDr5,'') ADr3Code,  Case Isnull(A.AttendingDr5,'')  When '' then ''  Else Isnull(D3.Lastname,'') + ', ' + Isnull(D3.Firstname,'') + ' ' + Isnull(D3.Middlename,'')  End ADr3Name,  Isnull(A.AttendingDr6,'') ADr4Code,  Case Isnull(A.AttendingDr6,'')  When '' then ''  Else Isnull(D4.Lastname,'') + ', ' + Isnull(D4.Firstname,'') + ' ' + Isnull(D4.Middlename,'')  End ADr4Name,  Isnull(A.AttendingDr7,'') ADr5Code,  Case Isnull(A.AttendingDr7,'')  When '' then ''  Else Isnull(D5.Lastname,'') + ', ' + Isnull(D5.Firstname,'') + ' ' + Isnull(D5.Middlename,'')  End ADr5Name  From PATIENT_DATA..tbPatient A  Left Outer  Join BUILD_FILE..tbCoDoctor D3  On A.AttendingDr5 = D3.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D4  On A.AttendingDr6 = D4.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D5  On A.AttendingDr7 = D5.DoctorID  Where A.IDNum = '%1';").arg(k.idNum),
            QStringLiteral("SELECT IFNULL(A.AttendingDr5, '') AS ADr3Code, %1 AS ADr3Name, IFNULL(A.AttendingDr6, '') AS ADr4Code, %2 AS ADr4Name,"
                           " IFNULL(A.AttendingDr7, '') AS ADr5Code, %3 AS ADr5Name FROM patient_data.tbPatient A"
                           " LEFT JOIN build_file.tbCoDoctor D3 ON A.AttendingDr5 = D3.DoctorID"
                           " LEFT JOIN build_file.tbCoDoctor D4 ON A.AttendingDr6 = D4.DoctorID"
                           " LEFT JOIN build_file.tbCoDoctor D5 ON A.AttendingDr7 = D5.DoctorID WHERE A.IDNum = '%4'")
                .arg(name.arg(QStringLiteral("AttendingDr5"), QStringLiteral("D3")), name.arg(QStringLiteral("AttendingDr6"), QStringLiteral("D4")), name.arg(QStringLiteral("AttendingDr7"), QStringLiteral("D5")), k.idNum),
            {T::Text, T::Text, T::Text, T::Text, T::Text, T::Text});
    }

    {
        // Each call reads the function resource again and inlines its expression on one P column.
        // The seven code columns are read as Unknown, taking whatever type SQLite returns.
        auto fn = [](const char* col) { return functionCall(QStringLiteral("BUILD_FILE"), QStringLiteral("fn_GetDoctorsName"), QStringLiteral("P.") + QLatin1String(col)); };
        add("doctor_names_H16",
            QStringLiteral("Select  P.AttendingDr1,P.AttendingDr2,P.AttendingDr5,P.AttendingDr6, P.AttendingDr7,P.AdmittingDr,P.ReferringDr,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS AtDr1Name, Build_File.dbo.fn_GetDoctorsName (P.AttendingDr2) AS AtDr2Name,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr5) AS ATDr3Name, Build_File.dbo.fn_GetDoctorsName (P.AttendingDr6) AS AtDr4Name,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr7) AS AtDr5Name, Build_File.dbo.fn_GetDoctorsName (P.AdmittingDr) AS AdmDRName,Build_File.dbo.fn_GetDoctorsName (P.ReferringDr) AS RefDRName from  Patient_Data..tbpatient P Where P.IDNum = '%1'").arg(k.idNum),
            QStringLiteral("SELECT P.AttendingDr1, P.AttendingDr2, P.AttendingDr5, P.AttendingDr6, P.AttendingDr7, P.AdmittingDr, P.ReferringDr,"
                           " %1 AS AtDr1Name, %2 AS AtDr2Name, %3 AS ATDr3Name, %4 AS AtDr4Name, %5 AS AtDr5Name, %6 AS AdmDRName, %7 AS RefDRName"
                           " FROM patient_data.tbPatient P WHERE P.IDNum = '%8'")
                .arg(fn("AttendingDr1"), fn("AttendingDr2"), fn("AttendingDr5"), fn("AttendingDr6"), fn("AttendingDr7"),
                     fn("AdmittingDr"), fn("ReferringDr"), k.idNum),
            {T::Unknown, T::Unknown, T::Unknown, T::Unknown, T::Unknown, T::Unknown, T::Unknown,
             T::Text, T::Text, T::Text, T::Text, T::Text, T::Text, T::Text});
    }

    // IFNULL(RecordStatus, '') = '' under COLLATE TSQL compares the way the server compares text,
    // matching the T-SQL Isnull test.
    add("open_request_line",
        QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum ='%1' and RevenueID ='%2' and ItemID = '%3' and Isnull(RecordStatus,'') = ''").arg(k.idNum, k.openRevenue, k.openItem),
        QStringLiteral("SELECT IFNULL(Requestnum, '') AS Requestnum FROM station.tbNurseCommunicationFile WHERE IDNum = '%1'"
                       " AND RevenueID = '%2' AND ItemID = '%3' AND IFNULL(RecordStatus, '') = '' COLLATE TSQL").arg(k.idNum, k.openRevenue, k.openItem),
        {T::Text});

    // AS "" gives the column an empty name, as the T-SQL's unnamed TOP 1 1 has, and LIMIT 1 takes
    // the place of TOP 1.
    add("discharge_notice_sent",
        QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '%1' AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') ").arg(k.idNum),
        QStringLiteral("SELECT 1 AS \"\" FROM station.TBNURSEDISCHARGENOTICE WHERE IDNUM = '%1' AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') LIMIT 1").arg(k.idNum),
        {T::Integer});

    // A write outside a transaction is a transaction of its own that takes the
    // writers' lock first (server.db), as the server runs it.
    add("slip_counter_update",
        QStringLiteral("Update Station..tbCCUChargeSlip Set ChargeSlip =%1;").arg(k.counter),
        QStringLiteral("BEGIN; UPDATE main.tsql_writer SET n = n WHERE 0; UPDATE station.tbCCUChargeSlip SET Chargeslip = %1; COMMIT")
            .arg(k.counter));

    // A procedure whose body cannot be found is logged and left out, so the remaining cases still
    // register. The arguments are converted by procedureBody to the declared types.
    auto call = [&](const char* name, const QString& tsql, const QString& database, const QString& proc, const QStringList& args) {
        auto body = procedureBody(database, proc, args);
        if (body.sql.empty()) {
            note(QStringLiteral("%1: no SQL body for %2..%3, left out").arg(QLatin1String(name), database, proc));
            return;
        }
        c.push_back({QString::fromLatin1(name), tsql, std::move(body)});
    };
    // The three receivable cases run one procedure with a hospital number, the key patient's
    // surname, or a frequent surname, so the cost of each search shows on its own line.
    call("receivable_by_hospnum_proc", QStringLiteral("STATION.. sp_Get_Recievable_CCUPatient  'A','','%1',''").arg(k.hospNum),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_Recievable_CCUPatient"), {"A", "", k.hospNum, ""});
    // By the surname of the key patient, and by one of the commonest (one
    // patient in two hundred): the searches cost what they find.
    call("receivable_by_name_proc", QStringLiteral("STATION..sp_Get_Recievable_CCUPatient 'A','%1','',''").arg(k.lastName),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_Recievable_CCUPatient"), {"A", k.lastName, "", ""});
    call("receivable_by_common_name_proc", QStringLiteral("STATION..sp_Get_Recievable_CCUPatient 'A','MAGSAYSAY','',''"),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_Recievable_CCUPatient"), {"A", "MAGSAYSAY", "", ""});
    // The list procedure runs with first argument 'C' or 'A', and with or without a surname, each
    // as a separate benchmark.
    call("patient_list_proc", QStringLiteral("STATION..sp_Get_CCU_PatientList 'C','','',''"),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_CCU_PatientList"), {"C", "", "", ""});
    call("patient_list_all_proc", QStringLiteral("STATION..sp_Get_CCU_PatientList 'A','','',''"),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_CCU_PatientList"), {"A", "", "", ""});
    call("patient_list_by_name_proc", QStringLiteral("STATION..sp_Get_CCU_PatientList 'C','%1','',''").arg(k.lastName),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_CCU_PatientList"), {"C", k.lastName, "", ""});
    call("patient_list_all_by_name_proc", QStringLiteral("STATION..sp_Get_CCU_PatientList 'A','%1','',''").arg(k.lastName),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_CCU_PatientList"), {"A", k.lastName, "", ""});
    call("patient_list_all_by_common_name_proc", QStringLiteral("STATION..sp_Get_CCU_PatientList 'A','MAGSAYSAY','',''"),
         QStringLiteral("STATION"), QStringLiteral("sp_Get_CCU_PatientList"), {"A", "MAGSAYSAY", "", ""});
    // openRequest is empty when findKeys found no open line, so the procedure then runs with an
    // empty request number.
    call("request_state_proc", QStringLiteral("STATION..sp_Nurse_Check_Request '%1'").arg(k.openRequest),
         QStringLiteral("STATION"), QStringLiteral("sp_Nurse_Check_Request"), {k.openRequest});
    call("exam_status_proc", QStringLiteral("STATION..Nurse_CheckExamStatus '%1','%2','%3'").arg(k.idNum, k.openItem, k.openRevenue),
         QStringLiteral("STATION"), QStringLiteral("Nurse_CheckExamStatus"), {k.idNum, k.openItem, k.openRevenue});
    // The revocation's check of what is left on a charge: an exact sum of
    // money over the bill, the out-patient bill and the stock card.
    // The stand-ins' T-SQL bodies, on the views read from the SQL Server
    // scripts, against the same rule as the embedded server wrote it in
    // SQLite by hand (HandProcedures.h) on the hand views (HandViews.h).
    auto script = [&](const char* name, const QString& tsql, const QString& proc, const QStringList& args) {
        // Bodies always come from STATION. Each quoted view name is replaced with its Hand
        // counterpart at every occurrence; those views exist only because main runs kHandViews
        // before the cases are built. Matching the quoted form limits the change to exact
        // identifiers.
        auto body = procedureBody(QStringLiteral("STATION"), proc, args);
        if (body.sql.empty()) {
            note(QStringLiteral("%1: no SQL body for %2, left out").arg(QLatin1String(name), proc));
            return;
        }
        QString sql = QString::fromStdString(body.sql);
        sql.replace(QStringLiteral("\"billing$BillLines\""), QStringLiteral("\"billing$HandBillLines\""));
        sql.replace(QStringLiteral("\"inventory$StockCardLines\""), QStringLiteral("\"inventory$HandStockCardLines\""));
        sql.replace(QStringLiteral("\"billing$InPatientBillLines\""), QStringLiteral("\"billing$HandInPatientBillLines\""));
        sql.replace(QStringLiteral("\"billing$OutPatientBillLines\""), QStringLiteral("\"billing$HandOutPatientBillLines\""));
        body.sql = sql.toStdString();
        c.push_back({QString::fromLatin1(name), tsql, std::move(body)});
    };
    // The four charge keys may be empty when the key patient has no bill lines; the case still
    // runs with them.
    script("verify_charge_script",
           QStringLiteral("STATION..sp_VerifyCCU_Charges '%1','%2','%3','%4'").arg(k.idNum, k.chargeItem, k.chargeSlip, k.chargeRevenue),
           QStringLiteral("sp_VerifyCCU_Charges"), {k.idNum, k.chargeItem, k.chargeSlip, k.chargeRevenue});
    script("posted_charges_script",
           QStringLiteral("STATION..List_All_CCUCharges '%1','%2','CCU'").arg(k.hospNum, k.idNum),
           QStringLiteral("List_All_CCUCharges"), {k.hospNum, k.idNum, QStringLiteral("CCU")});
    script("medicine_list_script", QStringLiteral("STATION..sp_Nurse_GetPatientMedicines '%1'").arg(k.idNum),
           QStringLiteral("sp_Nurse_GetPatientMedicines"), {k.idNum});
    script("remote_control_script", QStringLiteral("STATION..sp_Check_RemoteControl_Charges '%1'").arg(k.idNum),
           QStringLiteral("sp_Check_RemoteControl_Charges"), {k.idNum});
    // A plain procedure case, so its body is used unchanged, with no view rewriting.
    call("open_requests_proc", QStringLiteral("STATION..List_PendingRequest '%1'").arg(k.idNum),
         QStringLiteral("STATION"), QStringLiteral("List_PendingRequest"), {k.idNum});
    return c;
}

// ---- timing ----

void runCase(benchmark::State& state, const Case& c)
{
    // a holds the server's result and b the hand-written one; kept is prepared once and reused
    // through the timed loop.
    db::ResultSet a, b;
    std::unique_ptr<bench::PreparedSqlite> kept;
    // Every timed call of the hand-written side, whether re-prepared or kept, uses this same
    // handle.
    sqlite3* handle = c.plain ? plainSqlite : server->handle();
    // Setup runs each side once before timing: the T-SQL, the per-call hand-written query, and the
    // preparation of the kept statement. If setUpOrSkip returns false, nothing is timed or
    // collected.
    if (!bench::setUpOrSkip(state, [&] {
            a = server->execute(c.tsql); // also warms the translation cache
            b = bench::runSqlite(handle, c.sqlite);
            kept = std::make_unique<bench::PreparedSqlite>(handle, c.sqlite);
        }))
        return;
    // Timing two statements that answer differently would compare nothing.
    QString diff = bench::compareResults(a, b);
    // Statements without rows, such as the update, are also compared by rows affected: 1 against 0
    // gives "1 rows affected against 0".
    if (diff.isEmpty() && !a.hasRows && a.recordsAffected != b.recordsAffected)
        diff = QStringLiteral("%1 rows affected against %2").arg(a.recordsAffected).arg(b.recordsAffected);
    if (!diff.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("results differ: ") + diff));
        return;
    }

    // Repeated runs of the same benchmark add the name only once.
    if (std::find(order.begin(), order.end(), c.name) == order.end())
        order.push_back(c.name);
    std::vector<double> ta, tb, tc;
    auto runA = [&] { ta.push_back(timed([&] { benchmark::DoNotOptimize(server->execute(c.tsql)); })); };
    auto runB = [&] { tb.push_back(timed([&] { benchmark::DoNotOptimize(bench::runSqlite(handle, c.sqlite)); })); };
    auto runC = [&] { tc.push_back(timed([&] { benchmark::DoNotOptimize(kept->run()); })); };
    // Iteration 0 runs A, B, C; iteration 1 runs B, C, A; iteration 2 runs C, A, B. Over each
    // three iterations, every side runs first once.
    int turn = 0;
    for (auto _ : state) {
        // Rotate the order, so that none always runs on the caches another warmed.
        switch (turn++ % 3) {
        case 0: runA(); runB(); runC(); break;
        case 1: runB(); runC(); runA(); break;
        default: runC(); runA(); runB(); break;
        }
        // Only the T-SQL time is reported as the iteration time; the other two sides reach only
        // the counters and the summary.
        state.SetIterationTime(ta.back());
    }
    double ma = median(ta), mb = median(tb), mc = median(tc);
    state.counters["tsql_us"] = ma * 1e6;
    state.counters["sqlite_us"] = mb * 1e6;
    state.counters["kept_us"] = mc * 1e6;
    // ratio is T-SQL over kept, so 30 us against 25 us gives 1.2; ratio_per_call divides by the
    // re-prepared query instead. A zero denominator gives 0 rather than a division.
    state.counters["ratio"] = mc > 0 ? ma / mc : 0;
    state.counters["ratio_per_call"] = mb > 0 ? ma / mb : 0;
    // Appended, not replaced, so the summary's medians cover every run of this case.
    Samples& s = collected[c.name];
    s.tsql.insert(s.tsql.end(), ta.begin(), ta.end());
    s.sqlite.insert(s.sqlite.end(), tb.begin(), tb.end());
    s.kept.insert(s.kept.end(), tc.begin(), tc.end());
}

// Runs after all benchmarks and prints medians over the pooled samples, so a line can differ from
// a single run's counters when benchmarks repeat.
void printSummary()
{
    // Nothing is printed when no case passed its result check.
    if (order.empty())
        return;
    std::printf("\n%-28s %12s %12s %7s %15s %7s\n", "statement", "T-SQL", "kept SQLite", "ratio", "SQLite per call",
                "ratio");
    int missed = 0;
    for (const auto& name : order) {
        const auto& s = collected[name];
        double ma = median(s.tsql) * 1e6, mb = median(s.sqlite) * 1e6, mc = median(s.kept) * 1e6;
        double ratio = mc > 0 ? ma / mc : 0;
        // The comparison is strict, so a ratio of exactly 1.25 counts as within target.
        bool miss = ratio > kTargetRatio;
        missed += miss ? 1 : 0;
        // Columns are T-SQL, kept SQLite, their ratio, SQLite per call, then T-SQL over per call,
        // the same order as the header above.
        std::printf("%-28s %9.2f us %9.2f us %7.3f %12.2f us %7.3f%s\n", qPrintable(name), ma, mc, ratio, mb,
                    mb > 0 ? ma / mb : 0, miss ? "  over target" : "");
    }
    std::printf("medians per call; T-SQL: the server's execute with its translation cached; kept SQLite: the\n"
                "hand-written query prepared once and kept, run and fetched; SQLite per call: the same prepared\n"
                "anew on every call. %d of %zu statements over the target ratio %.2f (T-SQL / kept SQLite).\n",
                missed, order.size(), kTargetRatio);
}

} // namespace

int main(int argc, char** argv)
{
    db::readLocalTimeZoneOnce(); // the server's dates are read as the program reads them
    QCoreApplication app(argc, argv);
    // benchmark::Initialize removes the flags it recognises from argc and argv, so the loop below
    // sees only this program's own arguments; any other argument prints the usage and exits with
    // 2.
    benchmark::Initialize(&argc, argv);

    QString folder = bench::HospitalGenerator::folderFromArguments();
    bool regenerate = false, generateOnly = false;
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        // 11 is the length of "--hospital=", so mid(11) leaves just the folder.
        if (arg.startsWith(QLatin1String("--hospital=")))
            folder = arg.mid(11);
        else if (arg == QLatin1String("--regenerate"))
            regenerate = true;
        else if (arg == QLatin1String("--generate-only"))
            generateOnly = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--hospital=DIR] [--regenerate] [--generate-only] [Google Benchmark options]\n", argv[0]);
            return 2;
        }
    }
    folder = QDir::cleanPath(folder);

    try {
        bench::HospitalGenerator generator;
        generator.log = note;
        QElapsedTimer t;
        t.start();
        // ensure returns true when it generated the hospital. Elapsed milliseconds are divided by
        // 1000 and shown with one decimal: 83450 ms gives 83.5 s.
        if (generator.ensure(folder, regenerate))
            note(QStringLiteral("generated %1 in %2 s").arg(folder).arg(t.elapsed() / 1000.0, 0, 'f', 1));
        else
            note(QStringLiteral("reusing %1").arg(folder));
        // Exits before opening the server, so a folder can be prepared without running any
        // benchmark.
        if (generateOnly)
            return 0;

        // The hand views must exist before cases() runs, because the script cases are rewritten to
        // read them. The plain connection serves the fund case.
        server = bench::HospitalGenerator::open(folder);
        server->runScript(QString::fromUtf8(kHandViews));
        plainSqlite = bench::openPlainSqlite(folder);

        // The keys are looked up before the cases are built, since every statement embeds them as
        // literals.
        Keys keys = findKeys();
        note(QStringLiteral("keys: admission %1, hospital number %2 (%6), slip %3, request %4/%5")
                 .arg(keys.idNum, keys.hospNum, keys.slip, keys.openRevenue, keys.openItem, keys.lastName));
        // Each Case is captured by value, because the vector returned by cases() is a temporary.
        for (const auto& c : cases(keys))
            benchmark::RegisterBenchmark(qPrintable(c.name), [c](benchmark::State& st) { runCase(st, c); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    } catch (const db::Error& e) {
        // An error while generating, opening or registering exits with 1 before any benchmark
        // runs.
        note(QStringLiteral("error: ") + e.message());
        return 1;
    } catch (const std::exception& e) {
        note(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
        return 1;
    }

    // Runs only the benchmarks selected by Google Benchmark's filter flags; only those that ran
    // appear in the summary.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    // The plain connection is closed before the server is reset, after the summary has used the
    // last samples.
    sqlite3_close(plainSqlite);
    server.reset();
    return 0;
}
