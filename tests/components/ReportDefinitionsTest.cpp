// Every report definition of the Reports folder, run on a small hospital: the
// rows it must list are on its pages, the rows it must leave out are not.
#include "ReportTestSupport.h"
#include "components/ReportEngine.h"
#include "components/ReportLayout.h"
#include <QBuffer>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <gtest/gtest.h>
#include <tuple>

namespace {

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

class ReportDefinitionsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        insert("PATIENT_DATA..tbHospitalInfo", {{"Company", "SAN LORENZO MEDICAL CENTER"}, {"Address1", "1250 RIZAL AVENUE"}});
        insert("PATIENT_DATA..tbMaster", {{"HospNum", "H1"}, {"LastName", "DELA CRUZ"}, {"FirstName", "ROBERTO"}, {"MiddleName", "M"}, {"Sex", "M"}});
        insert("PATIENT_DATA..tbMaster", {{"HospNum", "H2"}, {"LastName", "SANTOS"}, {"FirstName", "MARIA"}, {"Sex", "F"}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"StationID", "CCU"}, {"RoomID", "CCU-01"}, {"AdmissionDate", at(5, 8)}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", "A2"}, {"HospNum", "H2"}, {"StationID", "CCU"}, {"RoomID", "CCU-02"}, {"AdmissionDate", at(1, 8)}, {"DischargeDate", at(7, 15)}});
        insert("PATIENT_DATA..tbPatient2", {{"IDNum", "A1"}, {"DietID", "LS"}, {"DietRemarks", "NO ADDED SALT"}});
        insert("BUILD_FILE..tbCoDiet", {{"DietID", "LS"}, {"Diet", "LOW SALT DIET"}});
        for (auto [id, name] : {std::pair{"IC", "CCU Services"}, {"LB", "Laboratory"}, {"XR", "X-Ray"}, {"MD", "Professional Fees"}})
            insert("BUILD_FILE..tbCoRevenueCode", {{"RevenueID", id}, {"Revenue", name}});
        auto bill = [this](const char* ref, const char* dept, const char* item, const char* desc, double amount,
                           QDateTime when, const char* drcr, QVariant entry = QVariant(), QVariant doctor = QVariant()) {
            insert("BILLING..tbBillDailyBill", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"Refnum", ref}, {"RevenueID", dept},
                                                {"ItemID", item}, {"Description", desc}, {"Quantity", 1}, {"Amount", amount},
                                                {"TransDate", when}, {"UserID", "NURSE1"}, {"StationID", "CCU"},
                                                {"RoomID", "CCU-01"}, {"DrCr", drcr}, {"EntryType", entry}, {"DoctorName", doctor}});
        };
        bill("C1001A", "IC", "ICMO", "CARDIAC MONITORING", 1500, at(7, 9), "D");
        bill("C1002A", "LB", "CBC", "COMPLETE BLOOD COUNT", 350, at(8, 10), "D");
        bill("C1001A", "IC", "ICMO", "CARDIAC MONITORING REVOKED", 200, at(8, 11), "C");
        bill("RM20250307", "RM", "CCU-01", "ROOM AND BOARD", 6500, at(7, 0, 1), "D", QStringLiteral("AUTO"));
        bill("PF1", "MD", "D001", "PROFESSIONAL FEE", 5000, at(7, 12), "D", QVariant(), QStringLiteral("DR. JUAN CRUZ"));
        insert("INVENTORY..tbInvLocation", {{"LocationID", "20"}, {"Location", "PHARMACY"}, {"InventoryType", "P"}});
        insert("INVENTORY..tbInvLocation", {{"LocationID", "21"}, {"Location", "CENTRAL SUPPLY"}, {"InventoryType", "C"}});
        insert("INVENTORY..tbInvItem", {{"ItemID", "D1"}, {"ItemName", "ASPIRIN"}, {"Description", "80 MG TAB"}, {"Unit", "TAB"}});
        insert("INVENTORY..tbInvItem", {{"ItemID", "S1"}, {"ItemName", "SYRINGE"}, {"Description", "3 ML"}, {"Unit", "PC"}});
        insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"HospNum", "H1"}, {"ItemId", "D1"}, {"LocationID", "20"}, {"Quantity", 4}, {"Amount", 20}, {"TransDate", at(6, 8)}, {"RefNum", "PH2231"}});
        insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"HospNum", "H1"}, {"ItemId", "S1"}, {"LocationID", "21"}, {"Quantity", 2}, {"Amount", 30}, {"TransDate", at(6, 9)}, {"RefNum", "C1003A"}});
        auto request = [this](const char* num, const char* adm, const char* hosp, const char* dept, const char* item,
                              const char* desc, const char* station, QVariant status) {
            insert("STATION..tbNurseCommunicationFile", {{"Requestnum", num}, {"IDNum", adm}, {"HospNum", hosp}, {"RevenueID", dept},
                                                         {"ItemID", item}, {"Description", desc}, {"Quantity", 1}, {"StationID", station},
                                                         {"RequestDate", at(8, 9)}, {"UserID", "NURSE1"}, {"RecordStatus", status},
                                                         {"ProcessDate", status.isNull() ? QVariant() : QVariant(at(8, 11))},
                                                         {"ProcessBy", status.isNull() ? QVariant() : QVariant("RAD01")}});
        };
        request("R1", "A1", "H1", "LB", "CBC", "COMPLETE BLOOD COUNT", "CCU", QVariant());
        request("R2", "A1", "H1", "XR", "CXR", "CHEST X-RAY", "CCU", QStringLiteral("X"));
        request("R3", "A2", "H2", "LB", "UA", "URINALYSIS", "ICU", QVariant());
        insert("STATION..TBNURSEDISCHARGENOTICE", {{"IDNUM", "A1"}, {"RECORDSTATUS", "F"}, {"FinalDiagnosis", "ACUTE MYOCARDIAL INFARCTION"}, {"OrderedDate", at(8, 8)}, {"Noticedate", at(8, 9)}});
        insert("PATIENT_DATA..tbCensusByStation", {{"StationID", "CCU"}, {"CensusDate", QDate(2025, 3, 8)}, {"Category", "ADMISSIONS"}, {"IDNum", "A1"}, {"PatientName", "DELA CRUZ, ROBERTO"}, {"RoomID", "CCU-01"}, {"HostName", "CCU-TEST"}});
        insert("PATIENT_DATA..tbCensusByStation", {{"StationID", "CCU"}, {"CensusDate", QDate(2025, 3, 7)}, {"Category", "ADMISSIONS"}, {"IDNum", "A9"}, {"PatientName", "YESTERDAY, ROW"}, {"HostName", "CCU-TEST"}});
        for (auto [ref, desc, qty, amount] : {std::tuple{"CM0007", "ASPIRIN 80 MG TAB", 2.0, -10.0}, {"CM0008", "SYRINGE 3 ML", 1.0, -15.0}})
            insert("INVENTORY..tbInvCMPrint", {{"UserID", "NURSE1"}, {"IdNum", "A1"}, {"RefNum", ref}, {"Description", desc},
                                               {"Quantity", qty}, {"Amount", amount}, {"ChargeSlip", "PH2231"},
                                               {"TransDate", at(8, 15)}});
        insert("STATION..tbNurseDischargeList", {{"StationID", "CCU"}, {"ReportDate", QDate(2025, 3, 8)}, {"IDNum", "A2"}, {"PatientName", "SANTOS, MARIA"}, {"DischargeDate", at(8, 10)}, {"HostName", "CCU-TEST"}});
    }

    // The text of the report as the callers open it ("\Reports\<file>" under the program's folder).
    QString run(const QString& file, const ReportParams& params,
                const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/..\\Reports\\") + file, params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        return pdfText(currentReport()->render()->pdf()).simplified();
    }
};

struct Case {
    const char* file;
    ReportParams params;
    std::vector<std::pair<QString, ReportParams>> subreports;
    QStringList present;
    QStringList absent;
};

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

TEST_F(ReportDefinitionsTest, EachReportListsItsRows)
{
    const ReportParams ledger{s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), QString(), s("PATIENT'S ICU LEDGER"),
                              s("DELA CRUZ, ROBERTO M"), s("45 MABINI ST"), s("H1"), s("PERSONAL"), s("A1"), s("H1"),
                              s("03/05/2025"), QString(), s("CCU-01"), s("H1"), s("A1"), s("IC")};
    const ReportParams soa{s("A1"), s("1250 RIZAL AVENUE"), s("DELA CRUZ, ROBERTO M"), s("45 MABINI ST"), s("H1"), s("PERSONAL"),
                           s("H1"), s("03/05/2025"), s(""), s("CCU-01"), 6500.0, s("08:00:00 AM"), s(""), QString(), QString(),
                           s("MARIA DELA CRUZ"), s("DR. JUAN CRUZ")};
    const Case cases[] = {
        {"PatientDischargeNoticeStatus.RPT", {s("CCU")}, {},
         {"SAN LORENZO MEDICAL CENTER", "DELA CRUZ, ROBERTO", "SENT TO BILLING", "ACUTE MYOCARDIAL INFARCTION"}, {}},
        {"List_of_RequestOrders.Rpt", {s("A1")}, {},
         {"Laboratory", "COMPLETE BLOOD COUNT", "PENDING", "X-Ray", "CHEST X-RAY", "PROCESSED", "Total requests: 2"}, {"URINALYSIS"}},
        {"Nurse_Station_Income_Detailed.RPT", {s("03/07/2025"), s("03/08/2025"), s("CCU"), true}, {},
         {"CARDIAC MONITORING", "1,500.00", "-200.00", "Subtotal, CCU Services (2 line(s)) 0 1,300.00", "COMPLETE BLOOD COUNT",
          "GRAND TOTAL (3 line(s)) 1 1,650.00"},
         {"ROOM AND BOARD"}},
        // The To date takes in its whole day and no more; without amounts none shows.
        {"Nurse_Station_Income_Detailed.RPT", {s("03/07/2025"), s("03/07/2025"), s("CCU"), false}, {},
         {"CARDIAC MONITORING"}, {"COMPLETE BLOOD COUNT", "REVOKED", "1,500.00"}},
        {"Nurse_Station_Income_Summary.RPT", {s("03/07/2025"), s("03/08/2025"), s("CCU"), true}, {},
         {"CCU Services 2 0 1,300.00", "Laboratory 1 1 350.00", "GRAND TOTAL 3 1 1,650.00"}, {"CARDIAC MONITORING"}},
        {"Patient_Ledger.RPT", ledger, {},
         {"PATIENT'S ICU LEDGER", "DELA CRUZ, ROBERTO M", "CARDIAC MONITORING", "1,300.00", "TOTAL (2 line(s)) 1,500.00 200.00"},
         {"COMPLETE BLOOD COUNT", "PROFESSIONAL FEE"}},
        {"Audit_report.RPT", {s("03/07/2025"), s("03/08/2025"), s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), s("ICU AUDIT REPORT")}, {},
         {"ICU AUDIT REPORT", "Charge Slip C1001A", "CARDIAC MONITORING", "CREDIT", "Slip C1001A: 2 line(s) 0 1,300.00"},
         {"COMPLETE BLOOD COUNT"}},
        {"Monthly_Report.RPT", {s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), s("MONTHLY ICU REPORT"), s("03/01/2025"), s("03/31/2025")}, {},
         {"MONTHLY ICU REPORT", "ICMO CARDIAC MONITORING 0 0 1,300.00", "For the period 03/01/2025 to 03/31/2025"}, {"ROOM AND BOARD"}},
        {"Diet_List.Rpt", {s("CCU"), s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), s("Coronary Care Unit - Diet List")}, {},
         {"Coronary Care Unit - Diet List", "CCU-01", "DELA CRUZ, ROBERTO M", "LOW SALT DIET", "NO ADDED SALT", "Patients: 1"}, {"SANTOS"}},
        {"CensusByStation_DWN.rpt", {s("03/08/2025")}, {},
         {"CENSUS REPORT BY STATION", "Station CCU", "as of 03/08/2025", "ADMISSIONS", "DELA CRUZ, ROBERTO", "Total listed: 1"}, {"YESTERDAY"}},
        {"NurseDischargeReport.rpt", {s("Coronary Care Unit"), s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE")}, {},
         {"DISCHARGES FOR THE DAY", "Coronary Care Unit", "SANTOS, MARIA", "Discharged: 1"}, {}},
        {"List_Of_Proccess_Request_AllPatient.rpt", {s("03/08/2025"), s("03/08/2025"), s("CCU"), s("Coronary Care Unit")}, {},
         {"DELA CRUZ, ROBERTO M", "COMPLETE BLOOD COUNT", "CHEST X-RAY", "Total requests: 2"}, {"URINALYSIS"}},
        {"Posted Medicines.RPT", {s("A1"), true}, {},
         {"LIST OF POSTED MEDICINES", "DELA CRUZ, ROBERTO M", "ASPIRIN 80 MG TAB", "20.00"}, {"SYRINGE"}},
        {"Posted Supplies.RPT", {s("A1"), false}, {},
         {"LIST OF POSTED SUPPLIES", "SYRINGE 3 ML"}, {"ASPIRIN", "30.00"}},
        {"CMSlip.rpt", {s("DELA CRUZ, ROBERTO M"), s("A1"), s("CCU-01"), s("H1"), s("INITIAL"), s("REYES, ANA B"), s("N01"),
                        s("CM0007"), s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), s("WRONG DOSE")}, {},
         {"CREDIT MEMO", "CM0007", "Date: 03/08/2025", "DELA CRUZ, ROBERTO M", "PH2231", "ASPIRIN 80 MG TAB", "-10.00",
          "WRONG DOSE", "REYES, ANA B"},
         {"SYRINGE"}},
        {"PostedByIndividual.rpt", {s("A1"), 1500.0, 250.0, 0.0, 50.0, s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE")}, {},
         // The totals are the lines' own (20.00 and 30.00), not the ones the window passes.
         {"LIST OF POSTED MEDICINES AND SUPPLIES", "DELA CRUZ, ROBERTO", "PH2231", "ASPIRIN 80 MG TAB", "SYRINGE 3 ML",
          "50.00"},
         {"SANTOS", "1,500.00", "250.00", "1,200.00"}},
        {"DrugProfile.rpt", {s("A1"), s("DELA CRUZ, ROBERTO M"), s("CRUZ, JUAN"), s("A1"), s("CCU-01"), s("H1"), s("CCU")}, {},
         {"DRUG PROFILE", "DELA CRUZ, ROBERTO M", "CRUZ, JUAN", "ASPIRIN 80 MG TAB", "PH2231", "Total, ASPIRIN 80 MG TAB 4"},
         {"SYRINGE"}},
        {"List_Of_Proccess_Request_New.rpt", {s("A1"), s("CCU")}, {},
         {"LIST OF PROCESSED REQUESTS", "CHEST X-RAY", "RAD01", "Processed requests: 1"}, {"COMPLETE BLOOD COUNT"}},
        {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {QString()}, {},
         {"All stations", "Station CCU", "COMPLETE BLOOD COUNT", "Station ICU", "URINALYSIS", "Total pending: 2"}, {"CHEST X-RAY"}},
        {"List_Of_All_PendingRequest_ByAll_Station.Rpt", {s("CCU")}, {},
         {"Station CCU", "COMPLETE BLOOD COUNT", "Total pending: 1"}, {"URINALYSIS"}},
        {"StatementOfAccountPatientsLedgerByDepartment.RPT", soa, {{s("HospitalBill"), {s("A1")}}, {s("MedicalFee"), {s("A1")}}},
         {"STATEMENT OF ACCOUNT", "DELA CRUZ, ROBERTO M", "HOSPITAL CHARGES", "CCU Services", "ROOM AND BOARD",
          "Total hospital charges 8,200.00", "PROFESSIONAL FEES", "DR. JUAN CRUZ", "Total professional fees 5,000.00",
          "TOTAL AMOUNT DUE 13,200.00", "MARIA DELA CRUZ"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString text;
        try {
            text = run(QString::fromUtf8(c.file), c.params, c.subreports);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << "missing \"" << p.toStdString() << "\" in: " << text.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(text.contains(a)) << "unexpected \"" << a.toStdString() << "\" in: " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of")));
    }
}

TEST_F(ReportDefinitionsTest, TheDietListGivesEachColumnTheRoomItsEntriesNeed)
{
    // Names that fill their column, and one remark longer than any line.
    const char* names[][3] = {{"VILLAREAL", "CONCEPCION", "DIAZ"}, {"DELA CRUZ", "ROBERTO", "MANALO"},
                              {"NAVARRO", "CECILIA", "UY"},          {"REYES", "CARMEN JOY", "FLORES"},
                              {"CASTILLO", "FERDINAND", "OCAMPO"},   {"TORRES", "ANGELICA", "BAUTISTA"}};
    int n = 0;
    for (const auto& name : names) {
        const QString hosp = QStringLiteral("P%1").arg(++n), id = QStringLiteral("B%1").arg(n);
        insert("PATIENT_DATA..tbMaster", {{"HospNum", hosp}, {"LastName", name[0]}, {"FirstName", name[1]},
                                          {"MiddleName", name[2]}, {"Sex", "F"}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", id}, {"HospNum", hosp}, {"StationID", "CCU"},
                                           {"RoomID", QStringLiteral("CCU-1%1").arg(n)}, {"AdmissionDate", at(5, 8)}});
        insert("PATIENT_DATA..tbPatient2",
               {{"IDNum", id}, {"DietID", "LS"},
                {"DietRemarks", n == 1 ? "Fluid restriction of one litre a day, no added salt, small frequent feedings, "
                                         "no coffee or tea, diabetic snacks at ten and three"
                                       : ""}});
    }
    OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/../Reports/Diet_List.Rpt"),
               {s("CCU"), s("SAN LORENZO MEDICAL CENTER"), s("1250 RIZAL AVENUE"), s("Coronary Care Unit - Diet List")});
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
    int names_seen = 0, remarks_seen = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (const auto& name : names)
            if (b.text() == QStringLiteral("%1, %2 %3").arg(name[0], name[1], name[2])) {
                ++names_seen;
                EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
            }
        if (b.text().startsWith(QStringLiteral("Fluid restriction"))) {
            ++remarks_seen;
            EXPECT_GT(b.layout()->lineCount(), 1); // the free text takes the wrapping
        }
    }
    EXPECT_EQ(names_seen, 6);
    EXPECT_EQ(remarks_seen, 1);
}
