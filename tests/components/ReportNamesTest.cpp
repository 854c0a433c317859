// Every report that prints a person's name (the patient, a doctor, a nurse)
// joins it from the pieces of the person's record that are there: a blank
// piece leaves no stray comma behind ("DELA CRUZ," or ", ROBERTO MANALO").
#include "ReportTestSupport.h"
#include "components/PersonName.h"
#include "components/ReportEngine.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "support/DemoStationTest.h"
#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// DELA CRUZ: on the unit four days, with results, requests, medicines and a return.
const QString kStay = QStringLiteral("2510231");

struct NameCase {
    const char* label;
    QVariant last, first, middle;
    const char* printed;
};

// Each piece blank in turn, given as Null or as blanks as the records hold them.
const NameCase kNames[] = {
    {"last name blank", QVariant(), "ROBERTO", "MANALO", "ROBERTO MANALO"},
    {"first name blank", "DELA CRUZ", "", "MANALO", "DELA CRUZ, MANALO"},
    {"middle name blank", "DELA CRUZ", "ROBERTO", QVariant(), "DELA CRUZ, ROBERTO"},
    {"given names blank", "DELA CRUZ", "  ", QVariant(), "DELA CRUZ"},
    {"all there", "DELA CRUZ", "ROBERTO", "MANALO", "DELA CRUZ, ROBERTO MANALO"},
};

TEST(PersonNameTest, PrintsASeparatorOnlyBetweenPiecesThatAreThere)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(personName(c.last.toString(), c.first.toString(), c.middle.toString()), QLatin1String(c.printed));
    }
    EXPECT_EQ(personName(QStringLiteral(" REYES "), QStringLiteral(" ANA ")), QStringLiteral("REYES, ANA"));
    EXPECT_EQ(personName(QString(), QString(), QString()), QString());
}

class ReportNamesTest : public DemoStationTest {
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
    void execute(const QString& sql)
    {
        db::Connection conn = connection();
        conn.execute(sql);
    }
    // Every patient, doctor and employee of the hospital gets the same name.
    void nameEveryone(const NameCase& c)
    {
        const auto literal = [](const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : sql::quote(v.toString()); };
        const QString last = literal(c.last), first = literal(c.first), middle = literal(c.middle);
        execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = %1, FirstName = %2, MiddleName = %3")
                    .arg(last, first, middle));
        execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET Lastname = %1, Firstname = %2, Middlename = %3")
                    .arg(last, first, middle));
        execute(QStringLiteral("UPDATE STATION..tbEmployee SET LastName = %1, FirstName = %2, MiddleName = %3")
                    .arg(last, first, middle));
    }
    QString render(const QString& file, const ReportParams& params,
                   const std::vector<std::pair<QString, ReportParams>>& subreports)
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        const QString text = pdfText(currentReport()->render()->pdf()).simplified();
        releaseCurrentReport();
        return text;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(ReportNamesTest, EveryReportJoinsNamesFromThePiecesThatAreThere)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QString from = QDate::currentDate().addDays(-12).toString(QStringLiteral("MM/dd/yyyy"));
    // 2510215 left the unit yesterday: the discharges of that day list it.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    const QString given = QStringLiteral("X"); // a name the window passes: not the report's own join
    execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                      {QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("CCU")}));
    // The nurses who signed the sheet and released the claim slip, and the one who dispensed the returned medicines.
    execute(QStringLiteral("UPDATE STATION..tbNurseDischargeSheet SET UserID = 'HEAD1' WHERE IDNum = '2510292'"));
    execute(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET NurseID = 'HEAD1' WHERE IDNum = '2510243'"));
    execute(QStringLiteral("INSERT INTO STATION..tbEmployee (EmployeeID, LastName) VALUES ('PHARM1', 'PHARMACIST')"));
    execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (TransNum, IDNum, TransDate, Dayshift, Notes, UserID) "
                           "VALUES (9001, '%1', '%2', '6AM-2PM', 'Received from ER.', 'NURSE1')")
                .arg(kStay, today));
    const ReportParams study{QStringLiteral("EMG-26-0087"), QStringLiteral("00087215")};
    const struct {
        const char* file;
        ReportParams params;
        std::vector<std::pair<QString, ReportParams>> subreports;
        bool lastAndFirst = false; // its names leave out the middle name
    } reports[] = {
        {"AbdominalAorta2.rpt", {QStringLiteral("880301")}, {}},
        {"Carotid.rpt", {QStringLiteral("880302")}, {}},
        {"Carotid2.rpt", {QStringLiteral("880302")}, {}},
        {"ArterialLower.rpt", {QStringLiteral("880303")}, {}},
        {"ArterialLower2.rpt", {QStringLiteral("880303")}, {}},
        {"ArterialUpper.rpt", {QStringLiteral("880304")}, {}},
        {"ArterialUpper2.rpt", {QStringLiteral("880304")}, {}},
        {"RenalArtery.rpt", {QStringLiteral("880306")}, {}},
        {"RenalArtery1.rpt", {QStringLiteral("880306")}, {}},
        {"Transcranial.rpt", {QStringLiteral("880307")}, {}},
        {"ResultECG.rpt", {QStringLiteral("880321")}, {}},
        {"VenousUpper.rpt", {QStringLiteral("880309")}, {}},
        {"VenousLower.rpt", {QStringLiteral("880310")}, {}},
        {"Exam_2DEcho_Adult.rpt",
         {address, QStringLiteral("880105"), given, QString(), QString(), QString(), given, QString(), QString(),
          QString(), QString(), QString(), QString(), QString(), QStringLiteral("880105")},
         {}},
        {"Exam_Hemodynamic.rpt", {QStringLiteral("880308"), given, given, given}, {}},
        {"EEGReport.Rpt", {QStringLiteral("EEG-26-0114")}, {}},
        {"EMG-NCVReport.Rpt", {QStringLiteral("EMG-26-0087")},
         {{QStringLiteral("NCVDataReport"), study}, {QStringLiteral("EMGDataReport"), study}}},
        {"Medication_Sheet.rpt", {kStay, hospital, address}, {}},
        {"NursesNotes.rpt", {kStay, QStringLiteral("9001"), address}, {}},
        {"Posted Medicines.RPT", {kStay, true}, {}},
        {"Posted Supplies.RPT", {kStay, true}, {}},
        {"PostedByIndividual.rpt", {kStay, 0.0, 0.0, 0.0, 0.0, hospital, address}, {}},
        {"List_of_RequestOrders.Rpt", {kStay}, {}},
        {"List_Of_Proccess_Request_New.rpt", {kStay, QStringLiteral("CCU")}, {}},
        {"List_Of_Proccess_Request_AllPatient.rpt", {from, today, QStringLiteral("CCU"), QStringLiteral("CCU")}, {}},
        {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {QString()}, {}},
        {"LaboratoryResult_InTabularFormat_Graph.rpt", {kStay, QStringLiteral("TROP")}, {}},
        {"CensusByStation_DWN.rpt", {today}, {}},
        {"NurseDischargeReport.rpt", {QStringLiteral("CORONARY CARE UNIT"), hospital, address}, {}},
        {"Audit_report.RPT", {from, today, hospital, address, QStringLiteral("ICU AUDIT REPORT")}, {}, true},
        {"Diet_List.Rpt", {QStringLiteral("CCU"), hospital, address, QStringLiteral("Diet List")}, {}},
        {"Nurse_Station_Income_Detailed.RPT", {from, today, QStringLiteral("CCU"), true}, {}, true},
        {"PatientDischargeNoticeStatus.RPT", {QStringLiteral("CCU")}, {}},
        {"Clinical_Summary.RPT", {QStringLiteral("2510292"), address}, {}},
        {"Clinical_Summary.RPT", {QStringLiteral("2510601B"), address}, {}},
        {"DischargeInstructions_MedicationSheet.rpt", {QStringLiteral("2510292"), hospital, address, given}, {}},
        {"Bill_Claim_Slip.rpt", {QStringLiteral("2510243")}, {}},
        {"CMSlip.rpt",
         {given, kStay, QStringLiteral("CCU-01"), QStringLiteral("00087215"), given, given, QStringLiteral("NURSE2"),
          QStringLiteral("100229"), hospital, address, QStringLiteral("Discontinued")},
         {}},
    };
    // A comma after the last name with no given name after it, or one with no last name before it.
    const QRegularExpression stray(QStringLiteral(R"(DELA CRUZ,(?! [A-Z])|(?<![A-Z]), (ROBERTO|MANALO))"));
    for (const NameCase& name : kNames) {
        SCOPED_TRACE(name.label);
        nameEveryone(name);
        // Staged anew, so that the staged text is joined from these pieces.
        execute(sql::call(QStringLiteral("STATION..Nurse_dischargeList"), {QStringLiteral("CCU"), yesterday}));
        for (const auto& report : reports) {
            SCOPED_TRACE(std::string(report.file) + " " + report.params.front().toString().toStdString());
            const QString text = render(QString::fromLatin1(report.file), report.params, report.subreports);
            const QString printed = report.lastAndFirst ? personName(name.last.toString(), name.first.toString())
                                                        : QString::fromLatin1(name.printed);
            EXPECT_TRUE(text.contains(printed)) << text.toStdString();
            const QRegularExpressionMatch m = stray.match(text);
            EXPECT_FALSE(m.hasMatch()) << "at " << text.mid(qMax(0, int(m.capturedStart()) - 30), 70).toStdString();
        }
    }
}

// The census stages the whole name of a patient whose three names are each as
// long as the record holds (50 characters), and prints it whole.
TEST_F(ReportNamesTest, TheCensusHoldsTheLongestName)
{
    const QString last = QStringLiteral("L").repeated(50), first = QStringLiteral("F").repeated(50),
                  middle = QStringLiteral("M").repeated(50);
    execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = '%1', FirstName = '%2', MiddleName = '%3' "
                           "WHERE HospNum = '00087215'")
                .arg(last, first, middle));
    execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                      {QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("CCU")}));
    db::Connection conn = connection();
    db::Recordset rs = conn.open(QStringLiteral("SELECT PatientName FROM PATIENT_DATA..tbCensusByStation WHERE IDNum = '%1'")
                                     .arg(kStay));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).text(), last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle); // 153 characters
    rs.close();
    const QString text = render(QStringLiteral("CensusByStation_DWN.rpt"),
                                {QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}, {});
    for (const QString& piece : {last, first, middle})
        EXPECT_EQ(QString(text).remove(QLatin1Char(' ')).count(piece), 1) << text.toStdString();
}

// Every page's footer names the stay as the page does: a visit by its visit
// number, an admission by its admission number.
TEST_F(ReportNamesTest, TheClinicalSummaryFooterNamesTheStayByItsKind)
{
    const QString address = QStringLiteral("1250 RIZAL AVENUE");
    execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ', FirstName = 'ROBERTO', "
                           "MiddleName = 'MANALO'"));
    const struct {
        const char* stay;
        const char* footer;
        const char* other;
    } summaries[] = {
        {"2510292", "Clinical Summary: DELA CRUZ, ROBERTO MANALO (Adm. No. 2510292)", "Visit No."},
        {"2510601B", "Clinical Summary: DELA CRUZ, ROBERTO MANALO (Visit No. 2510601B)", "Adm. No."},
    };
    for (const auto& summary : summaries) {
        SCOPED_TRACE(summary.stay);
        const QString text =
            render(QStringLiteral("Clinical_Summary.RPT"), {QString::fromLatin1(summary.stay), address}, {});
        EXPECT_TRUE(text.contains(QLatin1String(summary.footer))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(summary.other))) << text.toStdString();
    }
}
