#include "ordering/OrderingStatements.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "ordering/ExamListItem.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

QStringList readExamCatalogue(db::Connection& conn, const QString& catalogue, const QString& department,
                              bool commonOnly)
{
    const bool laboratory = department == QLatin1String("LB");
    QStringList entries;
    db::Recordset rs = conn.open(catalogue);
    for (; !rs.eof(); rs.moveNext()) {
        // Exact and case-sensitive: the server's own comparison would let "a" pass.
        if (rs[QStringLiteral("Status")].text() != QLatin1String("A"))
            continue;
        if (commonOnly && rs[QStringLiteral("Common")].text() != QLatin1String("Y"))
            continue;
        const std::optional<QString> entry = ExamListItem(
            rs[QStringLiteral("Description")].text(), department, rs[QStringLiteral("Code")].text(),
            laboratory ? rs[QStringLiteral("sectioncode")].text() : QString());
        if (entry)
            entries << *entry;
    }
    rs.close();
    return entries;
}

QStringList readOtherDepartments(db::Connection& conn)
{
    QStringList entries;
    db::Recordset rs = conn.open(QStringLiteral("STATION..OtherExams"));
    for (; !rs.eof(); rs.moveNext()) {
        const std::optional<QString> entry =
            OthersListItem(rs[QStringLiteral("ItemName")].text(), rs[QStringLiteral("RevenueID")].text());
        if (entry)
            entries << *entry;
    }
    rs.close();
    return entries;
}

QString readExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                       const QString& examCode)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                           {department.trimmed(), rateClass, examCode.trimmed()}));
    if (rs.eof())
        return QString();
    const QString amount = examAmountText(rs[QStringLiteral("Amount")].value());
    rs.close();
    return amount;
}

QString readRateFAmount(db::Connection& conn, const QString& department, const QString& examCode)
{
    static const struct {
        const char* department;
        const char* query;
    } rateF[] = {
        {"CT", "Select CtExamID as Code ,rateF as Amount From Build_FIle..tbCoCTExam where CtExamid ="},
        {"HS", "Select HSExamID as Code ,rateF as Amount From Build_FIle..tbCoHSExam where HSExamid ="},
        {"NU", "Select NucExamID as Code ,rateF as Amount From Build_FIle..tbCoNucExam where NucExamID ="},
        {"PT", "Select PTExamID as Code ,rateF as Amount From Build_FIle..tbCoPTExam where PTExamid ="},
        {"PA", "Select rtsExamID as Code ,rateF as Amount From Build_FIle..tbCoRTSExam where RTSExamid ="},
    };
    for (const auto& r : rateF) {
        if (department.trimmed() != QLatin1String(r.department))
            continue;
        db::Recordset rs = conn.open(QString::fromLatin1(r.query) + sql::quote(examCode.trimmed()));
        const QString amount = rs.eof() ? QString() : examAmountText(rs[QStringLiteral("Amount")].value());
        rs.close();
        return amount;
    }
    return QString();
}

QString examAmountText(const QVariant& amount)
{
    if (amount.isNull())
        return QString();
    bool ok = false;
    const double value = amount.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QString();
    // Money carries four decimals at most.
    QString digits = QString::number(std::fabs(value), 'f', 4);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    const bool negative = value < 0 && digits != QLatin1String("0");
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

std::optional<bool> readOtherDepartmentFlag(db::Connection& conn, const QString& idNum,
                                            const QString& department)
{
    // Both read into OkeyMRI, as the centre for women's flag always has been.
    const QString column =
        department == QLatin1String("WC") ? QStringLiteral("okeymammo") : QStringLiteral("okeymri");
    db::Recordset rs =
        conn.open(QStringLiteral("Select isnull(%1,0) OkeyMRI from patient_data..tbpatient2 where idnum =")
                      .arg(column) +
                  sql::quote(idNum.trimmed()));
    std::optional<bool> mayCharge;
    if (!rs.eof())
        mayCharge = rs[QStringLiteral("OkeyMRI")].toBool();
    rs.close();
    return mayCharge;
}

std::optional<OtherDepartmentCashBasis>
readOtherDepartmentCashBasis(db::Connection& conn, const QString& idNum, const QString& department)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"),
                                           {idNum.trimmed(), department}));
    std::optional<OtherDepartmentCashBasis> answer;
    if (!rs.eof())
        answer = OtherDepartmentCashBasis{rs[QStringLiteral("CashBasis")].toBool(),
                                          rs[QStringLiteral("Department")].text()};
    rs.close();
    return answer;
}

QList<LabSpecimen> readLabSpecimens(db::Connection& conn, const QString& examCode)
{
    QList<LabSpecimen> specimens;
    db::Recordset rs =
        conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examCode.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        specimens.append({rs[QStringLiteral("Code")].text(), rs[QStringLiteral("Description")].text()});
    rs.close();
    return specimens;
}

bool UserHasStatRequests(db::Connection& conn, const QString& userId)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select count(*) Exams from STATION..tbNurse_StatRequest where UserID = ") + sql::quote(userId));
    const bool any = !rs.eof() && rs[QStringLiteral("Exams")].toDouble() > 0;
    rs.close();
    return any;
}

std::optional<RoomMove> readPatientRoomMove(db::Connection& conn, const QString& idNum, const QString& hospNum,
                                            const QString& room)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_CheckPatientRoom"), {idNum, hospNum, room}));
    std::optional<RoomMove> move;
    if (!rs.eof())
        move = RoomMove{rs[QStringLiteral("RoomID")].text(), rs[QStringLiteral("StationID")].text()};
    rs.close();
    return move;
}

QString readAdmittingDiagnosis(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(QStringLiteral("Select isnull(ADMDiagnosis,'') as ADMDiagnosis") +
                                 QStringLiteral(" From Patient_data..tbPatientHistory ") +
                                 QStringLiteral(" Where Idnum = ") + sql::quote(idNum));
    const QString diagnosis = rs.eof() ? QString() : rs[QStringLiteral("ADMDiagnosis")].text();
    rs.close();
    return diagnosis;
}

void clearSaveStaging(db::Connection& conn, const QString& userId)
{
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = ") + sql::quote(userId));
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = ") + sql::quote(userId));
}

namespace {

// A flag the log book takes bare: blank is 0; anything but a whole number
// must not reach the statement text.
sql::Arg bareFlag(const QString& value, const char* what)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return sql::Arg(0);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("The %1 flag \"%2\" is not a number.").arg(QString::fromLatin1(what), t));
    return sql::Arg(n);
}

} // namespace

void appendNurseLogBook(db::Connection& conn, const LogBookLine& l)
{
    conn.execute(sql::call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                           {l.hospNum, l.idNum, "I", l.code, l.amount, l.quantity, " ", l.section, l.requestDate,
                            l.department, l.doctorCode, " ", l.userId, l.remarks, l.description, l.station, l.stat,
                            "0", l.specimen, l.transplant, l.dialysis, bareFlag(l.amPickUp, "AM pick-up"),
                            l.doctorName, bareFlag(l.portable, "portable machine"), l.procedureReason}));
}

void saveLabStaging(db::Connection& conn, const QString& code, const QString& specimen, const QString& section,
                    const QString& userId, const QString& stat, const QString& station, const QString& requestDate)
{
    conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                           {code, specimen, section, userId, stat, station, requestDate}));
}

QString readOpenRequestNum(db::Connection& conn, const QString& idNum, const QString& department,
                           const QString& code)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum =") +
        sql::quote(idNum) + QStringLiteral(" and RevenueID =") + sql::quote(department) +
        QStringLiteral(" and ItemID = ") + sql::quote(code) + QStringLiteral(" and Isnull(RecordStatus,'') = ''"));
    const QString requestNum = rs.eof() ? QString() : rs[QStringLiteral("Requestnum")].text();
    rs.close();
    return requestNum;
}

QString leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return QStringLiteral("0");
    return QString::number(m.captured(0).toDouble(), 'g', 15);
}

void appendStatBypassRecord(db::Connection& conn, const QString& idNum, const QString& department,
                            const QString& code, const QString& amount, const QString& supervisorId,
                            const QString& requestNum, const QString& reason)
{
    conn.execute(sql::call(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                           {idNum, department, code, sql::Arg::bare(leadingNumber(amount)), supervisorId, 1,
                            requestNum, reason + QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")}));
}

namespace {

std::optional<QString> firstText(db::Connection& conn, const QString& statement, const QString& column)
{
    db::Recordset rs = conn.open(statement);
    std::optional<QString> value;
    if (!rs.eof())
        value = rs[column].text(); // a missing value is empty text
    rs.close();
    return value;
}

} // namespace

std::optional<QString> readLabBatchRequestNum(db::Connection& conn, const QString& idNum, const QString& userId)
{
    return firstText(conn, sql::call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"), {idNum, userId, "", ""}),
                     QStringLiteral("RequestNum"));
}

std::optional<QString> readLabBatchReferenceNum(db::Connection& conn, const QString& idNum, const QString& userId,
                                                const QString& requestNum)
{
    return firstText(conn,
                     sql::call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                               {idNum, userId, requestNum, "X"}),
                     QStringLiteral("ReferenceNum"));
}

void readPrintToWard(db::Connection& conn, const QString& requestDate, const QString& station)
{
    conn.open(sql::call(QStringLiteral("STATION..spNurse_PrintToWard"), {requestDate, station})).close();
}

void chargeLaboratory(db::Connection& conn, const QString& idNum)
{
    conn.execute(sql::call(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {idNum}));
}

void chargeDepartment(db::Connection& conn, const QString& department, const QString& idNum, const QString& userId)
{
    // Each department's procedure by its whole name, as the server knows it.
    static const QHash<QString, QString> procedures = {
        {QStringLiteral("XR"), QStringLiteral("STATION..sp_Nurse_Save_XRCharging")},
        {QStringLiteral("US"), QStringLiteral("STATION..sp_Nurse_Save_USCharging")},
        {QStringLiteral("CT"), QStringLiteral("STATION..sp_Nurse_Save_CTCharging")},
        {QStringLiteral("HS"), QStringLiteral("STATION..sp_Nurse_Save_HSCharging")},
    };
    const auto procedure = procedures.constFind(department);
    if (procedure == procedures.constEnd())
        throw db::Error(QStringLiteral("Department %1 is not charged directly.").arg(department));
    conn.execute(sql::call(*procedure, {idNum, userId}));
}

QList<LabStatLine> readLabStatRequests(db::Connection& conn, const QString& idNum, const QString& userId,
                                       const QString& referenceNum)
{
    QList<LabStatLine> lines;
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                                           {idNum, userId, referenceNum}));
    const auto text = [&rs](const char* column) {
        const QString name = QString::fromLatin1(column);
        if (rs[name].isNull())
            throw db::Error(QStringLiteral("Invalid use of Null (%1).").arg(name));
        return rs[name].text();
    };
    for (; !rs.eof(); rs.moveNext())
        lines.append({text("SectionID"), text("Stat"), text("ExamID"), text("SpecimenID"), text("RequestNum")});
    rs.close();
    return lines;
}

void cleanUpLabRequestForm(db::Connection& conn, const QString& userId)
{
    conn.execute(sql::call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {userId}));
}

void saveLabRequestForm(db::Connection& conn, const LabRequestFormLine& l)
{
    // A blank after the commas that follow values 2 to 6, as the laboratory has always received it.
    const QStringList spaced{sql::quote(l.exam), sql::quote(l.specimen), sql::quote(l.user),
                             sql::quote(l.section), sql::quote(l.nurse)};
    const QStringList packed{sql::quote(l.priority),   sql::quote(l.accountNumber), sql::quote(l.requestNum),
                             sql::quote(l.doctorCode), sql::quote(l.requestDate),   sql::quote(l.printedBy)};
    conn.execute(QStringLiteral("LABORATORY..Lab_SaveRequestForm ") + sql::quote(QStringLiteral("NS")) +
                 QLatin1Char(',') + spaced.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                 packed.join(QLatin1Char(',')));
}

QList<PostedLabExam> readPostedLabBatch(db::Connection& conn, const QString& idNum, const QString& station,
                                        const QString& referenceNum)
{
    QList<PostedLabExam> exams;
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                           {idNum, station, referenceNum.trimmed(), "1"}));
    for (; !rs.eof(); rs.moveNext()) {
        const auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].text(); };
        exams.append({text("Code"), text("Specimen"), text("Section"), text("Type"), text("TRANSPLANT"),
                      text("DIALYSIS"), text("NURSE"), text("RequestNum"),
                      rs[QStringLiteral("CHARGE DATE")].value().toDateTime()});
    }
    rs.close();
    return exams;
}

db::Recordset openDialyzers(db::Connection& conn, const QString& typed)
{
    return conn.open(
        QStringLiteral("Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  "
                       "where description like ") +
        sql::quote(typed + QLatin1Char('%')) + QStringLiteral("  Order by Description"));
}

std::optional<QString> readPatientClass(db::Connection& conn, const QString& idNum)
{
    return firstText(
        conn,
        QStringLiteral("select isnull(patientclass,'') as PatientClass from PATIENT_DATA..tbPatient2 "
                       "where idnum =") +
            sql::quote(idNum.trimmed()),
        QStringLiteral("PatientClass"));
}

std::optional<QString> readPendingHemoRequest(db::Connection& conn, const QString& idNum)
{
    return firstText(
        conn,
        QStringLiteral("Select Transdate from  HEMODIALYSIS..tbHemo_Communication where idnum =") +
            sql::quote(idNum.trimmed()) + QStringLiteral(" and isnull(recordstatus,'') =''"),
        QStringLiteral("TransDate"));
}

db::Recordset openHemodialysisRequests(db::Connection& conn, const QString& station)
{
    return conn.open(sql::call(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {station}));
}

void saveHemodialysisRequest(db::Connection& conn, const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << sql::quote(v);
    conn.execute(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request ") +
                 quoted.join(QLatin1Char(',')));
}

void revokeHemodialysisRequest(db::Connection& conn, const QString& requestKey)
{
    conn.execute(
        sql::call(QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {requestKey.trimmed()}));
}
