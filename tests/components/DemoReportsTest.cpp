// The reports a nurse or a clerk prints in a day, rendered from the demo
// hospital with the values their windows pass, and their totals checked
// against the rows in the database.
#include "ReportTestSupport.h"
#include "charges/ChargesStatements.h"
#include "components/ReportEngine.h"
#include "components/ReportLayout.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "support/DemoStationTest.h"
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

namespace {

// DELA CRUZ: on the unit four days, with services, room and board, medicines
// and supplies on several slips, and one return.
const QString kStay = QStringLiteral("2510231");

class DemoReportsTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        setReportHospitalName(QStringLiteral("SAN LORENZO MEDICAL CENTER"));
        setReportSpoolFolder(dir_.filePath(QStringLiteral("spool")));
        setDefaultPrinterLookup([] { return QString(); });
    }
    void TearDown() override
    {
        releaseCurrentReport();
        setDefaultPrinterLookup({});
        setReportSpoolFolder(QString());
        DemoStationTest::TearDown();
    }

    double scalar(const QString& sql)
    {
        db::Connection conn = connection();
        db::Recordset rs = conn.open(sql);
        return rs.eof() || rs.field(0).isNull() ? 0.0 : rs.field(0).value().toDouble();
    }
    void execute(const QString& sql)
    {
        db::Connection conn = connection();
        conn.execute(sql);
    }

    // The pages of the report as its window opens it.
    QStringList render(const QString& file, const ReportParams& params,
                       const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        const QByteArray pdf = currentReport()->render()->pdf();
        if (const QByteArray keep = qgetenv("DEMO_REPORTS_DUMP"); !keep.isEmpty()) {
            QFile out(QString::fromLocal8Bit(keep) + QLatin1Char('/') + QString(file).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf"));
            if (out.open(QIODevice::WriteOnly))
                out.write(pdf);
        }
        QStringList pages = pdfPages(pdf);
        for (QString& p : pages)
            p = p.simplified();
        return pages;
    }

    QTemporaryDir dir_;
};

// The amount printed after `label` (a pattern where `pattern` is set) on the pages.
double amountAfter(const QString& text, const QString& label, bool pattern = false)
{
    const QRegularExpression re((pattern ? label : QRegularExpression::escape(label))
                                + QStringLiteral(R"(\s+(-?[\d,]+\.\d\d))"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        ADD_FAILURE() << "no amount after \"" << label.toStdString() << "\" in: " << text.toStdString();
        return -1;
    }
    return QString(m.captured(1)).remove(QLatin1Char(',')).toDouble();
}

} // namespace

TEST_F(DemoReportsTest, TheStatementOfAccountTotalsEveryPostedLineOfTheStay)
{
    // A return stored the way the return window stores it (negative), and a
    // cancelled supply, on the stay with services, room, medicines and supplies.
    execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, "
                           "Amount, LocationID, TransType) VALUES ('00087215', '2510231', 'S0007', '12/01/2026', 'C1041A', "
                           "-1, -18, '21', 'C')"));
    execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, "
                           "Amount, LocationID, TransType) VALUES ('00087215', '2510231', 'S0017', '12/01/2026', 'C1041A', "
                           "-1, -55, '21', 'D')"));
    // DELA CRUZ: services 2,800.00, laboratory 8,330.00, X-ray 910.00, echocardiography 4,900.00, two days
    // of room 13,000.00; medicines 4,278.00 less 51.50 back; supplies 964.00 less the 18.00 and 55.00 above.
    // PASCUAL: services 6,230.00, one day of room 6,500.00, medicines 4,404.00, supplies 3,280.00.
    const struct {
        QString stay;
        double owed;
    } stays[] = {{kStay, 35057.50}, {QStringLiteral("2510246"), 20414.00}};
    for (const auto& [stay, owed] : stays) {
        SCOPED_TRACE(stay.toStdString());
        const ReportParams soa{stay, QStringLiteral("1250 RIZAL AVENUE"), QStringLiteral("PATIENT"), QString(),
                               QString(), QStringLiteral("PERSONAL"), QString(), QStringLiteral("12/08/2026"),
                               QString(), QStringLiteral("CCU-01"), 6500.0, QStringLiteral("02:40:00 AM"), QString(),
                               QString(), QString(), QStringLiteral("NURSE ONE"), QStringLiteral("CRUZ, JUAN")};
        const QString text = render(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"), soa,
                                    {{QStringLiteral("HospitalBill"), {stay}}, {QStringLiteral("MedicalFee"), {stay}}})
                                 .join(QLatin1Char(' '));
        EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("TOTAL AMOUNT DUE")), owed);
        EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("Total hospital charges")), owed);
        EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("Total professional fees")), 0.0);
        // Every department under its name, the room rate and the dates as money and dates.
        for (const char* shown : {"Subtotal, Pharmacy", "Subtotal, Central Supply", "Subtotal, Room and Board",
                                  "CCU-01 / 6,500.00", "Admitted: 12/08/2026 02:40 AM"})
            EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown;
        EXPECT_FALSE(text.contains(QLatin1String("Subtotal, RM")));
    }
}

TEST_F(DemoReportsTest, ThePostedListsAreNetOfReturns)
{
    // DELA CRUZ's medicines: 4,278.00 issued, 51.50 back; supplies: 964.00 issued.
    const struct {
        const char* file;
        double net;
    } lists[] = {{"Posted Medicines.RPT", 4226.50}, {"Posted Supplies.RPT", 964.00}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        const QString text = render(QString::fromLatin1(list.file), {kStay, true}).join(QLatin1Char(' '));
        EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("Lines: \\d+"), true), list.net);
    }
    // The demo's return: 4,278.00 issued, 51.50 back.
    const QString medicines = render(QStringLiteral("Posted Medicines.RPT"), {kStay, true}).join(QLatin1Char(' '));
    EXPECT_TRUE(medicines.contains(QLatin1String("tab -1 -3.50 RETURNED")));
    EXPECT_TRUE(medicines.contains(QLatin1String("4,226.50")));
}

TEST_F(DemoReportsTest, EachCopyOfAChargeSlipGroupsItsLinesAndAddsUp)
{
    // C1038A: two supplies and two services, as the save staged them under the slip's number and as a
    // reprint stages them again.
    auto original = [this] {
        execute(QStringLiteral("DELETE FROM STATION..tbCCUChargePrint"));
        db::Connection conn = connection();
        db::Recordset rs = conn.open(QStringLiteral(
            "SELECT ItemId, Amount, Quantity FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1038A'"));
        QList<QStringList> staged;
        for (; !rs.eof(); rs.moveNext())
            staged << QStringList{rs.field(0).text(), rs.field(1).text(), rs.field(2).text()};
        rs.close();
        for (const QStringList& line : staged)
            StageChargeLine(conn, QStringLiteral("C1038A"), line[0], line[1], line[2], QStringLiteral("CS"),
                            QStringLiteral("SUPPLY"));
    };
    auto reprint = [this] {
        db::Connection conn = connection();
        RestageChargeSlip(conn, QStringLiteral("C1038A"), kStay);
    };
    const struct {
        const char* label;
        std::function<void()> stage;
    } copies[] = {{"ORIGINAL COPY", original}, {"REPRINTED COPY", reprint}};
    for (const char* file : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"})
        for (const auto& copy : copies) {
            SCOPED_TRACE(std::string(file) + " " + copy.label);
            copy.stage();
            const QString text =
                render(QString::fromLatin1(file),
                       {QStringLiteral("C1038A"), QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("00087215"),
                        QStringLiteral("61 / M"), QStringLiteral("MEMBER"), QStringLiteral("PERSONAL"),
                        QStringLiteral("CCU-01"), kStay, QStringLiteral("12/09/2026 08:00 AM"),
                        QStringLiteral("12/09/2026 08:00 AM"), QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"),
                        QStringLiteral("NURSE ONE"), QStringLiteral("(NURSE1) NURSE ONE"), QStringLiteral("NURSE ONE"),
                        QString::fromLatin1(copy.label), connection().workstationId()})
                    .join(QLatin1Char(' '));
            EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("Medicines and supplies")), 800.0);
            EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("Services")), 2800.0);
            EXPECT_DOUBLE_EQ(amountAfter(text, QStringLiteral("TOTAL")), 3600.0);
            EXPECT_TRUE(text.contains(QLatin1String("CARDIAC MONITORING, PER DAY 1 2,100.00")));
        }
}

TEST_F(DemoReportsTest, TheLedgerPrintsTheStayAndRunsItsBalance)
{
    // The patient list hands the admission date as the list shows it.
    const QString text = render(QStringLiteral("Patient_Ledger.RPT"),
                                {QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral("1250 RIZAL AVENUE"),
                                 QString(), QStringLiteral("PATIENT'S ICU LEDGER"), QStringLiteral("DELA CRUZ"),
                                 QString(), QString(), QStringLiteral("PERSONAL"), kStay, QStringLiteral("00087215"),
                                 QStringLiteral("12/8/2026 2:40:00 AM"), QString(), QStringLiteral("CCU-01"),
                                 QStringLiteral("00087215"), kStay, QStringLiteral("IC")})
                             .join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QLatin1String("Admitted: 12/08/2026 02:40 AM"))) << text.toStdString();
    // The unit's own department: monitoring 2,100.00 and the pump 700.00.
    EXPECT_TRUE(text.contains(QLatin1String("2,800.00"))) << text.toStdString();
}


TEST_F(DemoReportsTest, WideListsKeepDatesAndNamesOnOneLineAndAmountsClearOfTheNextColumn)
{
    const QString from = QDate::currentDate().addDays(-12).toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const struct {
        const char* file;
        ReportParams params;
    } lists[] = {
        {"Audit_report.RPT", {from, to, QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral("1250 RIZAL AVENUE"),
                              QStringLiteral("ICU AUDIT REPORT")}},
        {"Nurse_Station_Income_Detailed.RPT", {from, to, QStringLiteral("CCU"), true}},
        {"List_Of_Proccess_Request_AllPatient.rpt", {from, to, QStringLiteral("CCU"), QStringLiteral("Coronary Care Unit")}},
        {"List_of_RequestOrders.Rpt", {kStay}},
        {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {QString()}},
        {"PatientDischargeNoticeStatus.RPT", {QStringLiteral("CCU")}},
    };
    // The columns of short entries: dates with their times, names, numbers and codes. Only the free
    // texts (descriptions, diagnoses) may wrap.
    const QStringList shortColumns{"Date / Time", "Requested", "Processed", "Ordered", "Notice Sent", "Billed Up To",
                                   "Patient", "Doctor", "Request No.", "Charge Slip", "Adm. No.", "Hosp. No.", "Room",
                                   "Code", "Department", "Kind", "Posted By", "By", "Status", "Station"};
    const QRegularExpression amount(QStringLiteral(R"(^-?[\d,]+\.\d\d$)"));
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        OpenReport(reportPath(QString::fromLatin1(list.file)), list.params);
        const auto rendered = currentReport()->render();
        // The layout the pages were painted from.
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setResolution(300);
        rendered->paint(writer);
        QTextDocument doc;
        layOutReport(doc, writer, writer.pageLayout().paintRectPixels(300), rendered->html());
        const double mm = 300 / 25.4;
        int checked = 0, amounts = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QTextTable* table = QTextCursor(b).currentTable();
            if (!table || table->columns() < 4 || table->cellAt(b.position()).columnSpan() != 1)
                continue;
            const QString text = b.text().trimmed();
            const QTextTableCell here = table->cellAt(b.position());
            const QString heading = doc.findBlock(table->cellAt(0, here.column()).firstPosition()).text().trimmed();
            if (!text.isEmpty() && shortColumns.contains(heading)) {
                ++checked;
                EXPECT_EQ(b.layout()->lineCount(), 1) << text.toStdString();
            }
            // A right-aligned amount and the text of the cell after it.
            const QTextTableCell cell = table->cellAt(b.position());
            if (!amount.match(text).hasMatch() || cell.column() + 1 >= table->columns())
                continue;
            const QTextBlock next = doc.findBlock(table->cellAt(cell.row(), cell.column() + 1).firstPosition());
            if (next.text().trimmed().isEmpty() || b.layout()->lineCount() == 0 || next.layout()->lineCount() == 0)
                continue;
            QAbstractTextDocumentLayout* layout = doc.documentLayout();
            const double amountEnd = layout->blockBoundingRect(b).left() + b.layout()->lineAt(0).naturalTextRect().right();
            const double nextStart = layout->blockBoundingRect(next).left() + next.layout()->lineAt(0).naturalTextRect().left();
            ++amounts;
            EXPECT_GE(nextStart - amountEnd, 2.5 * mm) << text.toStdString() << " before " << next.text().toStdString();
        }
        EXPECT_GT(checked, 0);
        releaseCurrentReport();
    }
}

TEST_F(DemoReportsTest, EveryHeartStationAndNeurologyFormShowsItsResult)
{
    // The forms as the result tabs open them: the echocardiography with the fifteen values of a View, the
    // hemodynamic study with its four, the others with the request number alone.
    const QString patient = QStringLiteral("DELA CRUZ, ROBERTO M");
    const struct {
        const char* file;
        const char* request;
        ReportParams params; // empty: the request number alone
    } forms[] = {
        {"Exam_2DEcho_Adult.rpt", "880105",
         {QStringLiteral("1250 RIZAL AVENUE"), QStringLiteral("880105"), patient, QStringLiteral("45 MABINI ST"),
          QStringLiteral("72"), QStringLiteral("M"), QStringLiteral("CRUZ, JUAN S."), QString(), QString(), QString(),
          QString(), QStringLiteral("CCU-01"), QString(), QString(), QStringLiteral("880105")}},
        {"AbdominalAorta2.rpt", "880301", {}},   {"Carotid.rpt", "880302", {}},       {"Carotid2.rpt", "880302", {}},
        {"ArterialLower.rpt", "880303", {}},     {"ArterialLower2.rpt", "880303", {}}, {"ArterialUpper.rpt", "880304", {}},
        {"ArterialUpper2.rpt", "880304", {}},    {"RenalArtery.rpt", "880306", {}},   {"RenalArtery1.rpt", "880306", {}},
        {"Transcranial.rpt", "880307", {}},      {"ResultECG.rpt", "880321", {}},     {"VenousUpper.rpt", "880309", {}},
        {"VenousLower.rpt", "880310", {}},
        {"Exam_Hemodynamic.rpt", "880308",
         {QStringLiteral("880308"), patient, QStringLiteral("CRUZ, JUAN S."), QStringLiteral("REYES, MARIA CRISTINA L.")}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        const QString request = QString::fromLatin1(form.request);
        db::Connection conn = connection();
        db::Recordset row = conn.open(
            QStringLiteral("SELECT h.ExamName, h.result, h.interpret, h.Cardiologist, h.TransDate, m.BirthDate, m.Sex "
                           "FROM STATION..tbNurseHSResult h JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum "
                           "WHERE h.RequestNum = ")
            + sql::quote(request));
        ASSERT_FALSE(row.eof());
        const QDate exam = row.field(4).value().toDateTime().date(), born = row.field(5).value().toDateTime().date();
        const int age = exam.year() - born.year() - (QDate(exam.year(), born.month(), born.day()) > exam ? 1 : 0);
        QStringList shown{QStringLiteral("EXAMINATION: ") + row.field(0).text(), row.field(1).text(), row.field(2).text(),
                          row.field(3).text()};
        // A form opened by the request number alone gives the age at the examination from the birth date.
        if (form.params.empty())
            shown << QStringLiteral("Age / Sex: %1 / %2").arg(age).arg(row.field(6).text());
        row.close();
        const QString text =
            render(QString::fromLatin1(form.file), form.params.empty() ? ReportParams{request} : form.params)
                .join(QLatin1Char(' '));
        for (const QString& s : shown)
            EXPECT_TRUE(text.contains(s)) << "missing \"" << s.toStdString() << "\" in: " << text.toStdString();
    }
    // The neurology sheets by file number, the EMG/NCV one with its two readings.
    const QString eeg = render(QStringLiteral("EEGReport.Rpt"), {QStringLiteral("EEG-26-0114")}).join(QLatin1Char(' '));
    for (const char* shown : {"ELECTROENCEPHALOGRAPHY", "No focal slowing and no epileptiform discharges.", "Adm. No.: 2510231"})
        EXPECT_TRUE(eeg.contains(QLatin1String(shown))) << shown << " in: " << eeg.toStdString();
    const ReportParams study{QStringLiteral("EMG-26-0087"), QStringLiteral("00087215")};
    const QString emg = render(QStringLiteral("EMG-NCVReport.Rpt"), {QStringLiteral("EMG-26-0087")},
                               {{QStringLiteral("NCVDataReport"), study}, {QStringLiteral("EMGDataReport"), study}})
                            .join(QLatin1Char(' '));
    for (const char* shown : {"NERVE CONDUCTION VELOCITY", "Right median motor: latency 3.6 ms",
                              "Right vastus lateralis: normal insertional activity",
                              "Mild sensorimotor axonal polyneuropathy of the lower limbs."})
        EXPECT_TRUE(emg.contains(QLatin1String(shown))) << shown << " in: " << emg.toStdString();
}

namespace {

// The text of the report as laid out, cells apart by blanks.
QString renderedText(const QString& file, const ReportParams& params,
                     const std::vector<std::pair<QString, ReportParams>>& subreports = {})
{
    OpenReport(reportPath(file), params);
    for (const auto& [name, values] : subreports)
        OpenSubreport(name, values);
    QTextDocument doc;
    doc.setHtml(currentReport()->render()->html());
    releaseCurrentReport();
    return doc.toPlainText().simplified();
}

// The figures printed after the label (a pattern), as numbers.
std::vector<double> figuresAfter(const QString& text, const QString& label, int count)
{
    QString pattern = label;
    for (int i = 0; i < count; ++i)
        pattern += QStringLiteral(R"(\s+(-?[\d,]+(?:\.\d+)?))");
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    std::vector<double> out;
    if (!m.hasMatch()) {
        ADD_FAILURE() << "no " << count << " figure(s) after \"" << label.toStdString() << "\" in: " << text.toStdString();
        return out;
    }
    for (int i = 1; i <= count; ++i)
        out.push_back(m.captured(i).remove(QLatin1Char(',')).toDouble());
    return out;
}

} // namespace

// Every kind of credit, written the way its window (or another hospital's client) stores it, on a stay
// of its own in a month of its own: a service of 2,100.00 and an infusion pump of 700.00 on slip C900A,
// with four aspirin tablets (20.00) and two supply packs (170.00) on the same slip. Each printed page
// takes the credit off once, whatever its sign.
TEST_F(DemoReportsTest, EveryReportTakesEachKindOfCreditOffOnce)
{
    const QString when = QStringLiteral("'2024-01-15 09:00:00'"), later = QStringLiteral("'2024-01-16 10:00:00'");
    auto bill = [&](const QString& item, const QString& description, const QString& quantity, const QString& amount,
                    const QString& drCr, const QString& at) {
        return QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, "
                              "Description, Quantity, Amount, TransDate, UserID, StationID, RoomID, PatientType, DrCr) "
                              "VALUES ('2490001', '00087215', 'C900A', 'IC', '%1', '%2', %3, %4, %5, 'NURSE1', 'CCU', "
                              "'CCU-01', 'I', '%6')")
            .arg(item, description, quantity, amount, at, drCr);
    };
    auto card = [&](const QString& item, const QString& location, const QString& quantity, const QString& amount,
                    const QString& transType, const QString& at) {
        return QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                              "Quantity, Amount, UserID, LocationID, TransType, CreditMemoNum) VALUES ('00087215', "
                              "'2490001', '%1', %2, 'C900A', %3, %4, 'NURSE1', '%5', %6, %7)")
            .arg(item, at, quantity, amount, location,
                 transType.isEmpty() ? QStringLiteral("NULL") : sql::quote(transType),
                 transType == QLatin1String("C") ? QStringLiteral("'900011'") : QStringLiteral("NULL"));
    };
    // Post Charges' and the receivable update's revoke: the posted line's credit, negated by the procedure.
    auto revoke = [&](const QString& patientType, const QString& stay = QStringLiteral("2490001")) {
        return sql::call(QStringLiteral("STATION..Nurse_UpdateCharging"),
                         {QStringLiteral("00087215"), stay, QStringLiteral("ICIP"),
                          QStringLiteral("700"), QStringLiteral("1"), QStringLiteral("2024-01-16 10:00:00"),
                          QStringLiteral("IC"), QStringLiteral("NURSE1"), patientType, QStringLiteral("C"),
                          QStringLiteral("CCU-01"), QStringLiteral("C900A"), QStringLiteral("1210-IC-02"),
                          QStringLiteral("HEAD1"), QStringLiteral("WRONG PATIENT")});
    };
    const QStringList base{bill("ICMO", "CARDIAC MONITORING, PER DAY", "1", "2100", "D", when),
                           bill("ICIP", "INFUSION PUMP", "1", "700", "D", when),
                           card("D0001", "20", "4", "20", QString(), when), card("S0006", "21", "2", "170", QString(), when)};
    struct Expected {
        double due;            // statement of account, TOTAL AMOUNT DUE
        double original;       // the original slip's TOTAL
        double reprintStock;   // the reprint's medicines and supplies
        double reprintTotal;   // the reprint's TOTAL
        double ledgerDebit, ledgerCredit;
        const char* ledgerCreditLine; // quantity, debit, credit and the balance after it
        double services;       // the month's CCU services: income detailed and summary, audit, monthly
        double pumpTimes, pumpAmount; // the monthly report's infusion pump
        double posted;         // posted-by-individual, Total
        const char* postedLine; // and the credit's line there
    };
    const struct {
        const char* kind;
        QStringList credit;
        Expected expected;
    } kinds[] = {
        {"no credit", {}, {2990, 2990, 190, 2990, 2800, 0, nullptr, 2800, 1, 700, 190, "ISSUED 2 170.00"}},
        {"service revoked in Post Charges (stored negative)", {revoke(QStringLiteral("I"))},
         {2290, 2290, 190, 2290, 2800, 700, "-1 0.00 700.00 2,100.00", 2100, 0, 0, 190, "ISSUED 4 20.00"}},
        {"service credit stored positive", {bill("ICIP", "INFUSION PUMP", "1", "700", "C", later)},
         {2290, 2290, 190, 2290, 2800, 700, "-1 0.00 700.00 2,100.00", 2100, 0, 0, 190, "ISSUED 4 20.00"}},
        // A visit's line and its revoke in the receivable update (the same patient's visit 2490001B):
        // the visit's bill takes both, so the admission's statement, slip, ledger, station income,
        // audit and monthly report are as without it.
        {"outpatient line revoked in the receivable update",
         {QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, "
                         "Description, Quantity, Amount, TransDate, UserID, StationID, PatientType, DrCr) VALUES "
                         "('2490001B', '00087215', 'C900A', 'C900A', 'IC', 'ICIP', 'INFUSION PUMP', 1, 700, %1, 'NURSE1', "
                         "'CCU', 'O', 'D')")
              .arg(when),
          revoke(QStringLiteral("O"), QStringLiteral("2490001B"))},
         {2990, 2990, 190, 2990, 2800, 0, nullptr, 2800, 1, 700, 190, "ISSUED 4 20.00"}},
        {"medicine revoked in Post Charges (stored negative)", {card("D0001", "20", "-4", "-20", "D", later)},
         {2970, 2990, 170, 2970, 2800, 0, nullptr, 2800, 1, 700, 170, "CANCELLED -4 -20.00"}},
        {"return from the return window (stored negative)", {card("S0006", "21", "-1", "-85", "C", later)},
         {2905, 2990, 190, 2990, 2800, 0, nullptr, 2800, 1, 700, 105, "Returned -1 -85.00"}},
        {"return stored positive", {card("S0006", "21", "1", "85", "C", later)},
         {2905, 2990, 190, 2990, 2800, 0, nullptr, 2800, 1, 700, 105, "Returned -1 -85.00"}},
        {"supply cancelled (stored positive)", {card("S0006", "21", "2", "170", "D", later)},
         {2820, 2990, 20, 2820, 2800, 0, nullptr, 2800, 1, 700, 20, "CANCELLED -2 -170.00"}},
    };
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    const QString from = QStringLiteral("01/01/2024"), to = QStringLiteral("01/31/2024");
    auto slip = [&](const QString& label) {
        return ReportParams{QStringLiteral("C900A"), QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("00087215"),
                            QStringLiteral("61 / M"), QStringLiteral("MEMBER"), QStringLiteral("PERSONAL"),
                            QStringLiteral("CCU-01"), QStringLiteral("2490001"), QStringLiteral("01/15/2024 09:00 AM"),
                            QStringLiteral("01/15/2024 09:00 AM"), QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"),
                            QStringLiteral("NURSE ONE"), QStringLiteral("(NURSE1) NURSE ONE"), QStringLiteral("NURSE ONE"),
                            label, connection().workstationId()};
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        for (const char* table : {"BILLING..tbBillDailyBill", "BILLING..tbBillOPDailyOut", "INVENTORY..tbInvStockCard"})
            execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = '2490001' OR IDNum = '2490001B'").arg(QLatin1String(table)));
        execute(QStringLiteral("DELETE FROM STATION..tbCCUChargePrint"));
        for (const QString& statement : base + k.credit)
            execute(statement);
        const Expected& e = k.expected;

        const QString soa = renderedText(
            QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
            {QStringLiteral("2490001"), address, QStringLiteral("DELA CRUZ, ROBERTO M"), QString(), QString(),
             QStringLiteral("PERSONAL"), QStringLiteral("00087215"), QStringLiteral("01/15/2024"), QString(),
             QStringLiteral("CCU-01"), 6500.0, QStringLiteral("08:00:00 AM"), QString(), QString(), QString(),
             QStringLiteral("NURSE ONE"), QStringLiteral("CRUZ, JUAN")},
            {{QStringLiteral("HospitalBill"), {QStringLiteral("2490001")}},
             {QStringLiteral("MedicalFee"), {QStringLiteral("2490001")}}});
        EXPECT_EQ(figuresAfter(soa, QStringLiteral("TOTAL AMOUNT DUE"), 1), std::vector<double>{e.due}) << "statement";
        EXPECT_EQ(figuresAfter(soa, QStringLiteral("Total hospital charges"), 1), std::vector<double>{e.due}) << "statement";

        for (const char* form : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"}) {
            SCOPED_TRACE(form);
            // The original as the save staged it (its stock lines), then the reprint's own staging.
            execute(QStringLiteral("DELETE FROM STATION..tbCCUChargePrint"));
            db::Connection conn = connection();
            StageChargeLine(conn, QStringLiteral("C900A"), QStringLiteral("D0001"), QStringLiteral("20"),
                            QStringLiteral("4"), QStringLiteral("PH"), QStringLiteral("ASPIRIN"));
            StageChargeLine(conn, QStringLiteral("C900A"), QStringLiteral("S0006"), QStringLiteral("170"),
                            QStringLiteral("2"), QStringLiteral("CS"), QStringLiteral("SUPPLY PACK"));
            // A line an older client staged without a slip number is no slip's.
            execute(QStringLiteral("INSERT INTO STATION..tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, "
                                   "Description) VALUES ('2001', 20, 1, 'CS', 'GAUZE PAD')"));
            const QString original = renderedText(QString::fromLatin1(form), slip(QStringLiteral("ORIGINAL COPY")));
            EXPECT_EQ(figuresAfter(original, QStringLiteral("TOTAL"), 1), std::vector<double>{e.original}) << "original";
            RestageChargeSlip(conn, QStringLiteral("C900A"), QStringLiteral("2490001"));
            const QString reprint = renderedText(QString::fromLatin1(form), slip(QStringLiteral("REPRINTED COPY")));
            EXPECT_EQ(figuresAfter(reprint, QStringLiteral("Medicines and supplies"), 1),
                      std::vector<double>{e.reprintStock})
                << "reprint";
            EXPECT_EQ(figuresAfter(reprint, QStringLiteral("TOTAL"), 1), std::vector<double>{e.reprintTotal}) << "reprint";
        }

        const QString ledger = renderedText(
            QStringLiteral("Patient_Ledger.RPT"),
            {hospital, address, QString(), QStringLiteral("PATIENT'S ICU LEDGER"), QStringLiteral("DELA CRUZ"), QString(),
             QString(), QStringLiteral("PERSONAL"), QStringLiteral("2490001"), QStringLiteral("00087215"),
             QStringLiteral("1/15/2024 8:00:00 AM"), QString(), QStringLiteral("CCU-01"), QStringLiteral("00087215"),
             QStringLiteral("2490001"), QStringLiteral("IC")});
        EXPECT_EQ(figuresAfter(ledger, QStringLiteral(R"(TOTAL \(\d+ line\(s\)\))"), 2),
                  (std::vector<double>{e.ledgerDebit, e.ledgerCredit}))
            << "ledger";
        if (e.ledgerCreditLine)
            EXPECT_TRUE(ledger.contains(QLatin1String(e.ledgerCreditLine))) << ledger.toStdString();

        const QString detailed =
            renderedText(QStringLiteral("Nurse_Station_Income_Detailed.RPT"), {from, to, QStringLiteral("CCU"), true});
        EXPECT_EQ(figuresAfter(detailed, QStringLiteral(R"(GRAND TOTAL \(\d+ line\(s\)\) -?[\d,.]+)"), 1),
                  std::vector<double>{e.services})
            << "income, detailed";
        const QString summary =
            renderedText(QStringLiteral("Nurse_Station_Income_Summary.RPT"), {from, to, QStringLiteral("CCU"), true});
        EXPECT_EQ(figuresAfter(summary, QStringLiteral(R"(GRAND TOTAL \d+ -?[\d,.]+)"), 1), std::vector<double>{e.services})
            << "income, summary";

        const QString audit = renderedText(QStringLiteral("Audit_report.RPT"),
                                           {from, to, hospital, address, QStringLiteral("ICU AUDIT REPORT")});
        EXPECT_EQ(figuresAfter(audit, QStringLiteral(R"(Slip C900A: \d+ line\(s\) -?[\d,.]+)"), 1),
                  std::vector<double>{e.services})
            << "audit";

        const QString monthly = renderedText(QStringLiteral("Monthly_Report.RPT"),
                                             {hospital, address, QStringLiteral("MONTHLY ICU REPORT"), from, to});
        const std::vector<double> pump = figuresAfter(monthly, QStringLiteral("ICIP INFUSION PUMP"), 3);
        EXPECT_EQ(pump, (std::vector<double>{e.pumpTimes, e.pumpTimes, e.pumpAmount})) << "monthly";
        const std::vector<double> month = figuresAfter(monthly, QStringLiteral("TOTAL"), 3);
        EXPECT_EQ(month.empty() ? 0.0 : month[2], e.services) << "monthly";

        const QString posted = renderedText(QStringLiteral("PostedByIndividual.rpt"),
                                            {QStringLiteral("2490001"), 0.0, 0.0, 0.0, 0.0, hospital, address});
        EXPECT_EQ(figuresAfter(posted, QStringLiteral("Total:"), 1), std::vector<double>{e.posted}) << "posted";
        EXPECT_TRUE(posted.contains(QLatin1String(e.postedLine))) << posted.toStdString();
    }
}

TEST_F(DemoReportsTest, AReprintPrintsOnlyTheLinesOfItsOwnStay)
{
    // The demo gives every slip to one stay.
    const struct {
        const char *table, *slip, *stay;
    } posted[] = {{"BILLING..tbBillDailyBill", "Refnum", "IDNum"},
                  {"BILLING..tbBillOPDailyOut", "ChargeSlip", "IDNum"},
                  {"INVENTORY..tbInvStockCard", "RefNum", "IdNum"}};
    for (const auto& a : posted)
        for (const auto& b : posted)
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 A JOIN %4 B ON B.%5 = A.%2 WHERE A.%2 LIKE 'C%A' "
                                            "and B.%6 <> A.%3")
                                 .arg(QLatin1String(a.table), QLatin1String(a.slip), QLatin1String(a.stay),
                                      QLatin1String(b.table), QLatin1String(b.slip), QLatin1String(b.stay))),
                      0.0)
                << a.table << " and " << b.table;
    // Another hospital's data may not: slip C900A posted to two stays, a service and a supply each.
    for (const QString& stay : {QStringLiteral("2490001"), QStringLiteral("2490002")}) {
        const QString amount = stay.endsWith(QLatin1Char('1')) ? QStringLiteral("700") : QStringLiteral("2100");
        execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, "
                               "Description, Quantity, Amount, TransDate, StationID, PatientType, DrCr) VALUES ('%1', "
                               "'00087215', 'C900A', 'IC', 'ICMO', 'SERVICE OF %1', 1, %2, '2024-01-15 09:00:00', "
                               "'CCU', 'I', 'D')")
                    .arg(stay, amount));
        execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                               "Quantity, Amount, LocationID) VALUES ('00087215', '%1', 'S0006', '2024-01-15 09:00:00', "
                               "'C900A', 1, %2, '21')")
                    .arg(stay, stay.endsWith(QLatin1Char('1')) ? QStringLiteral("85") : QStringLiteral("40")));
    }
    {
        db::Connection conn = connection();
        RestageChargeSlip(conn, QStringLiteral("C900A"), QStringLiteral("2490001"));
    }
    for (const char* form : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"}) {
        SCOPED_TRACE(form);
        const QString text = renderedText(
            QString::fromLatin1(form),
            {QStringLiteral("C900A"), QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("00087215"),
             QStringLiteral("61 / M"), QStringLiteral("MEMBER"), QStringLiteral("PERSONAL"), QStringLiteral("CCU-01"),
             QStringLiteral("2490001"), QStringLiteral("01/15/2024 09:00 AM"), QStringLiteral("01/15/2024 09:00 AM"),
             QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"), QStringLiteral("NURSE ONE"),
             QStringLiteral("(NURSE1) NURSE ONE"), QStringLiteral("NURSE ONE"), QStringLiteral("REPRINTED COPY"),
             connection().workstationId()});
        EXPECT_TRUE(text.contains(QLatin1String("SERVICE OF 2490001"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("SERVICE OF 2490002"))) << text.toStdString();
        EXPECT_EQ(figuresAfter(text, QStringLiteral("Medicines and supplies"), 1), std::vector<double>{85});
        EXPECT_EQ(figuresAfter(text, QStringLiteral("TOTAL"), 1), std::vector<double>{785});
    }
    // The demo's C1038A (S0009 x2 = 150.00, S0005 x1 = 650.00, services 700.00 and 2,100.00) with another
    // stay's S0009 x7 = 999.00 under the number: one line of the item, the stay's own.
    execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, "
                           "Amount, LocationID, RevenueID) VALUES ('00087215', '2490002', 'S0009', "
                           "'2024-01-15 09:00:00', 'C1038A', 7, 999, '21', 'CS')"));
    {
        db::Connection conn = connection();
        RestageChargeSlip(conn, QStringLiteral("C1038A"), kStay);
    }
    for (const char* form : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"}) {
        SCOPED_TRACE(form);
        const QString text = renderedText(
            QString::fromLatin1(form),
            {QStringLiteral("C1038A"), QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("00087215"),
             QStringLiteral("61 / M"), QStringLiteral("MEMBER"), QStringLiteral("PERSONAL"), QStringLiteral("CCU-01"),
             kStay, QStringLiteral("12/09/2026 08:00 AM"), QStringLiteral("12/09/2026 08:00 AM"),
             QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"), QStringLiteral("NURSE ONE"),
             QStringLiteral("(NURSE1) NURSE ONE"), QStringLiteral("NURSE ONE"), QStringLiteral("REPRINTED COPY"),
             connection().workstationId()});
        EXPECT_EQ(figuresAfter(text, QStringLiteral("Medicines and supplies"), 1), std::vector<double>{800});
        EXPECT_EQ(figuresAfter(text, QStringLiteral("TOTAL"), 1), std::vector<double>{3600});
        EXPECT_FALSE(text.contains(QLatin1String("999.00"))) << text.toStdString();
    }
}
