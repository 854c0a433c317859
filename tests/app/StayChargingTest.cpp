// The charging windows serve the stay they were opened for. Each is opened
// for stay A on the demo hospital, the program is then moved to another stay
// the way a nurse moves it (a click in the patient list, another patient in
// the workspace, the receivable update's search, Post Charges opened for an
// out-patient visit), and the window saves: every written row, the requesting
// doctor offered and the slip's values are A's. Nor does another stay's save
// or another window's opening change the doctor a save names or the fund a
// window shows.
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmCharge.h"
#include "components/Components.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/frmReportMedicationsheet.h"
#include "components/frmReportViewer.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "db/Recordset.h"
#include "pharmacy/frmPHEntry.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "support/DemoStationTest.h"
#include "support/ModalScript.h"
#include "support/MsgBoxScript.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"
#include "workspace/frmSearch.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Stay {
    const char* idNum;
    const char* hospNum;
};
// DELA CRUZ: room class E, doctor D001, personal account, member, regular admission.
const Stay kChargeA{"2510231", "00087215"};
// TORRES: class E on cash basis, doctor D001, personal account, no membership, regular.
const Stay kCashA{"2510241", "00120417"};
// NAVARRO: class E, on cash basis for the laboratory, doctor D004, personal
// account, no membership, regular.
const Stay kClinicalA{"2510247", "00124051"};
// PADILLA: discharged, not invoiced, class D.
const Stay kReceivableA{"2510215", "00099871"};
// RAMOS: class F, doctor D006; the fixture makes him a dependent on a company
// account admitted as an employee, so that none of his values is A's.
const Stay kB{"2510249", "00063702"};
// GARCIA: the stay the receivable update's search picks, class C.
const Stay kSearched{"2510280", "00052210"};
// An out-patient visit at the station.
const Stay kVisit{"2510601B", "00125390"};

enum class Way { ListClick, OtherWorkspace, ReceivableSearch, VisitPostCharges };
enum class Window { PostCharges, CashAssessment, ClinicalAssessment, Receivable };

// What a window wrote and showed for its save.
struct Outcome {
    QStringList rows;      // "IDNum|ItemID|Amount|DoctorCode" of the lines saved, by item
    QString doctorOffered; // the requesting-doctor dialog's default
    QStringList slip;      // the slip's membership, guarantor and admission type
    QStringList published; // after the receivable window closed: the list's name, the rate class
};

struct Case {
    const char* name;
    Window window;
    Way way;
    Outcome expected;
};
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StayChargingTest : public DemoStationTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        resetWorkspaceState();
        Shell.StationCode = "CCU";
        ASSERT_TRUE(patients.InitConnection(connection()));
        Components.PatientSearch = &patients;
        Components.NurseRequests = &requests;
        codes.Connection = connection();
        Components.CodeSearch = &codes;
        Components.DrugLookup = &drugs;
        supplies.DrugsORCSR = false;
        Components.SupplyList = &supplies;
        sql("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|2|3|9|13|22' WHERE EmployeeID = "
            "'NURSE1'");
        sql("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0001' WHERE IDNum = '2510249'");
        sql("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 9 WHERE IDNum = '2510249'");
        sql("UPDATE PATIENT_DATA..tbMaster2 SET Philhealth = '2' WHERE Hospnum = '00063702'");
        sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1, NurseNoPreprinted = 1, "
            "IsShowAmount = 1");
        // A package priced by room class and a supply priced by patient type, in stock.
        sql("INSERT INTO INVENTORY..tbInvItem (ItemID, ItemName, SellingPriceIn, SellingPriceOut) "
            "VALUES ('9001P', 'IV INSERTION PACKAGE', 1, 1), ('9002', 'IV CANNULA', 85, 80)");
        sql("INSERT INTO INVENTORY..tbInvPackage (packageid, Package, RateC, RateD, RateE) "
            "VALUES ('9001P', 'IV INSERTION PACKAGE', 320, 340, 360)");
        sql("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('21', '9001P', 10), "
            "('21', '9002', 10)");
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer*>(w) || qobject_cast<frmCashAssessment*>(w) ||
                qobject_cast<frmCharge*>(w) || qobject_cast<frmRecievable*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        delete frmFinal::Loaded();
        delete frmSearch::Loaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        msgbox.expectAllUsed();
        resetWorkspaceState();
        DemoStationTest::TearDown();
    }

    void sql(const QString& text) { db::Connection(connection()).execute(text); }
    QStringList rows(const QString& query)
    {
        QStringList out;
        db::Connection c(connection());
        for (db::Recordset rs = c.open(query); !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cols << rs[i].text().trimmed();
            out << cols.join('|');
        }
        return out;
    }
    // The rows the query returns now that it did not return before (the demo
    // hospital has charges of its own).
    QStringList added(const QString& query, QStringList before)
    {
        QStringList out;
        for (const QString& row : rows(query))
            if (!before.removeOne(row))
                out << row;
        return out;
    }
    // Membership, guarantor and admission type of the slip last shown.
    static QStringList slipValues()
    {
        const std::shared_ptr<Report> report = currentReport();
        if (!report)
            return {};
        QStringList values;
        for (const ReportParameter& p : report->definition().main.parameters)
            values << report->parameterValue(QString(), p.name).toString();
        return values.size() > 11 ? QStringList{values[4], values[5], values[11]} : values;
    }

    // ---- the program's stays

    frmFinal& openWorkspace(const Stay& stay)
    {
        frmFinal& ws = frmFinal::Get();
        ws.OpenAdmission(stay.hospNum, stay.idNum, 0);
        ws.Timer1_Timer();
        return ws;
    }
    void clickInList(const Stay& stay)
    {
        frmSearch& list = frmSearch::Show();
        FlexGrid& g = *list.mshflexList;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 2).trimmed() == stay.idNum) {
                g.setRow(r);
                ASSERT_TRUE(list.mshflexList_Click());
                return;
            }
        FAIL() << stay.idNum << " is not in the patient list";
    }
    void chooseInReceivableSearch(frmRecievable& window, const Stay& stay)
    {
        modal.once<frmSearchRecievable>([stay](frmSearchRecievable& d) {
            d.txtSearch[2]->setText(stay.idNum);
            d.SearchReceivablePatients();
            d.MSHFlexList_DblClick();
        });
        window.Command1[3]->click();
    }
    void move(Way way)
    {
        switch (way) {
        case Way::ListClick:
            clickInList(kB);
            break;
        case Way::OtherWorkspace:
            openWorkspace(kB);
            break;
        case Way::ReceivableSearch: {
            auto* window = new frmRecievable;
            window->show();
            chooseInReceivableSearch(*window, kSearched);
            break;
        }
        case Way::VisitPostCharges: {
            SubsystemWindowInputs in;
            in.stay.idNum = kVisit.idNum;
            in.stay.hospNum = kVisit.hospNum;
            in.stay.patientType = "O";
            in.headerBoxes = {{"txtId", kVisit.idNum}, {"txtPno", kVisit.hospNum}};
            delete ShowPostChargesWindow(in);
            break;
        }
        }
    }

    // ---- typing and saving

    void enter(QLineEdit& box, const QString& text)
    {
        box.setText(text);
        QTest::keyClick(&box, Qt::Key_Return);
    }
    // A line of quantity 1 through the editor; `statAsked`: "Is it Stat/Holiday?" comes and is answered No.
    void line(QLineEdit& box, const QString& dept, const QString& code, bool statAsked = true)
    {
        enter(box, dept);
        enter(box, code);
        if (statAsked)
            msgbox.answer(vbNo);
        enter(box, "1");
    }
    void signIn() { accessCode("NURSE1", "nurse1"); }
    void accessCode(const QString& id, const QString& code)
    {
        modal.once<frmTransaction_UserValidation>([id, code](frmTransaction_UserValidation& d) {
            d.txtUserID->setText(id);
            d.txtAccessCode->setText(code);
            d.cmdOK->click();
        });
    }
    // Takes the doctor the dialog offers, and notes which one it was.
    void takeOfferedDoctor(Outcome& out)
    {
        modal.once<frmRequestingDoctor>([&out](frmRequestingDoctor& d) {
            out.doctorOffered = d.txtRequestingDoctor[1]->text().trimmed();
            d.cmdOption->click();
        });
    }

    Outcome postCharges(Way way)
    {
        Outcome out;
        openWorkspace(kChargeA).cmdNextPatient_Click(5);
        QPointer<frmCharge> window = frmCharge::Loaded();
        EXPECT_TRUE(window);
        if (!window)
            return out;
        move(way);
        QLineEdit& box = *window->txtEntry;
        window->mshflexEntry->setRow(1);
        window->mshflexEntry->setCol(1);
        line(box, "IC", "ICMO");
        msgbox.answer(vbYes);
        signIn();
        takeOfferedDoctor(out);
        const QString charges =
            "SELECT IDNum, ItemID, Amount, DoctorCode FROM BILLING..tbBillDailyBill ORDER BY ItemID";
        const QStringList before = rows(charges);
        window->Command1[0]->click();
        out.slip = slipValues();
        out.rows = added(charges, before);
        return out;
    }

    Outcome cashAssessment(Way way)
    {
        Outcome out;
        openWorkspace(kCashA).cmdNextPatient_Click(7);
        frmCashAssessment* window = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* cash = qobject_cast<frmCashAssessment*>(w))
                window = cash;
        EXPECT_TRUE(window);
        if (!window)
            return out;
        move(way);
        QLineEdit& box = *window->txtEntry;
        line(box, "CS", "9001P");
        line(box, "CS", "9002");
        line(box, "IC", "ICMO");
        msgbox.answer(vbYes);
        signIn();
        takeOfferedDoctor(out);
        const QStringList before = rows(kAssessments);
        window->Command1[0]->click();
        out.slip = slipValues();
        out.rows = added(kAssessments, before);
        return out;
    }
    static inline const QString kAssessments =
        "SELECT IDNum, ItemID, Amount, DoctorCode FROM STATION..tbCCUAssessment ORDER BY ItemID";

    Outcome clinicalAssessment(Way way)
    {
        Outcome out;
        frmFinal& ws = openWorkspace(kClinicalA);
        const QStringList before = rows(kAssessments);
        // The window is modal: the program moves while it is up.
        modal.once<frmAssessmentClinical>([&](frmAssessmentClinical& d) {
            move(way);
            QLineEdit& box = *d.txtEntry;
            modal.once<frmClinicalAssessmentRemarks>(
                [](frmClinicalAssessmentRemarks& r) { r.cmdOption->click(); });
            line(box, "LB", "CBC");
            takeOfferedDoctor(out);
            signIn();
            modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& viewer) {
                out.slip = slipValues();
                viewer.reject();
            });
            d.Command1[0]->click();
            d.reject();
        });
        ws.cmdNextPatient_Click(11);
        out.rows = added(kAssessments, before);
        return out;
    }

    Outcome receivable(Way way)
    {
        Outcome out;
        clickInList(kChargeA);
        QPointer<frmRecievable> window = new frmRecievable;
        window->show();
        chooseInReceivableSearch(*window, kReceivableA);
        QLineEdit& box = *window->txtEntry;
        if (way == Way::ReceivableSearch) {
            // The window's own search for another stay once the line is
            // typed: the nurse keeps the stay the line was typed for.
            line(box, "IC", "ICMO", false);
            msgbox.answer(vbNo);
            chooseInReceivableSearch(*window, kSearched);
        } else {
            move(way);
            line(box, "IC", "ICMO", false);
        }
        msgbox.answer(vbYes);
        signIn();
        const QString charges =
            "SELECT IDNum, ItemID, Amount, '' FROM BILLING..tbBillDailyBill ORDER BY ItemID";
        const QStringList before = rows(charges);
        window->Command1[0]->click();
        out.slip = slipValues();
        out.rows = added(charges, before);
        msgbox.answer(vbYes); // "Are you sure you want to leave Receivable Entry?"
        window->close();
        out.published = QStringList{Workspace.SelectedPatientName, Workspace.PatientRateClass};
        return out;
    }

    MsgBoxScript msgbox;
    ModalScript modal;
    clsPatientSearch patients;
    clsRequest requests{QString()};
    clsCodeSearch codes;
    clsDrug drugs;
    clsListDrugs supplies;
};

TEST_P(StayChargingTest, EverySavedRowAndSlipValueIsTheOpenedStays)
{
    const Case& c = GetParam();
    Outcome got;
    switch (c.window) {
    case Window::PostCharges:
        got = postCharges(c.way);
        break;
    case Window::CashAssessment:
        got = cashAssessment(c.way);
        break;
    case Window::ClinicalAssessment:
        got = clinicalAssessment(c.way);
        break;
    case Window::Receivable:
        got = receivable(c.way);
        break;
    }
    EXPECT_EQ(got.rows, c.expected.rows);
    EXPECT_EQ(got.doctorOffered, c.expected.doctorOffered);
    EXPECT_EQ(got.slip, c.expected.slip);
    EXPECT_EQ(got.published, c.expected.published);
}

// What another stay does while the windows stay open.
class StayOwnValuesTest : public StayChargingTest {
protected:
    // SANTOS: doctor D002.
    static inline const Stay kSantos{"2510233", "00091544"};

    frmCashAssessment* cashWindow()
    {
        frmCashAssessment* window = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* cash = qobject_cast<frmCashAssessment*>(w))
                window = cash;
        return window;
    }
    // SANTOS's pharmacy request (F6) saved in the workspace, for the doctor the prompt offers.
    void santosPharmacyRequest(const QString& code)
    {
        sql("INSERT INTO INVENTORY..tbInvItem (ItemID, ItemName, IsDrug, SellingPriceIn, SellingPriceOut) "
            "VALUES ('" + code + "', 'ASPIRIN 80 MG', 1, 3.5, 3.5)");
        sql("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('20', '" + code + "', 50)");
        modal.once<frmPHEntry>([this, code](frmPHEntry& d) {
            enter(*d.txtEntry, code);
            enter(*d.txtEntry, "BID");
            enter(*d.txtEntry, "2");
            enter(*d.txtEntry, "");
            enter(*d.txtEntry, "N");
            Outcome ignored;
            takeOfferedDoctor(ignored);
            signIn();
            modal.once<frmReportMedicationsheet>([](frmReportMedicationsheet& form) { form.reject(); });
            d.cmdMedOption[0]->click();
        });
        openWorkspace(kSantos).functionKey(vbKeyF5 + 1);
    }
    // The five boxes of the fund view the button opens.
    QStringList fundShown(QPushButton& button)
    {
        QStringList figures;
        modal.once<frmCdfViewing>([&figures](frmCdfViewing& v) {
            for (QLineEdit* box : {v.txtHospBill, v.txtTotalCDF, v.txtPaidCDF, v.txtCDFBalance, v.txtNetHospBill})
                figures << box->text();
            v.reject();
        });
        button.click();
        return figures;
    }
};

TEST_F(StayOwnValuesTest, ASaveWithoutStationChargesNamesNoDoctorWhateverAnotherStaysSaveAsked)
{
    openWorkspace(kChargeA).cmdNextPatient_Click(5);
    QPointer<frmCharge> charges = frmCharge::Loaded();
    ASSERT_TRUE(charges);
    openWorkspace(kCashA).cmdNextPatient_Click(7);
    QPointer<frmCashAssessment> cash = cashWindow();
    ASSERT_TRUE(cash);

    const QString requests = "SELECT IDNum, ItemID, DoctorCode FROM STATION..tbNurseCommunicationFile "
                             "WHERE ItemID LIKE '1000_' ORDER BY ItemID";
    santosPharmacyRequest("10001");
    ASSERT_EQ(rows(requests), QStringList{"2510233|10001|D002"});

    charges->mshflexEntry->setRow(1);
    charges->mshflexEntry->setCol(1);
    line(*charges->txtEntry, "LB", "LBCBC");
    msgbox.answer(vbYes);
    signIn();
    const QString bill = "SELECT IDNum, ItemID, ISNULL(DoctorCode, ''), ISNULL(DoctorName, '') "
                         "FROM BILLING..tbBillDailyBill ORDER BY ItemID";
    QStringList before = rows(bill);
    charges->Command1[0]->click();
    EXPECT_EQ(added(bill, before), QStringList{"2510231|LBCBC||"});

    // Each save resets its window: SANTOS's next request comes before the other window's save.
    santosPharmacyRequest("10002");
    ASSERT_EQ(rows(requests), (QStringList{"2510233|10001|D002", "2510233|10002|D002"}));
    line(*cash->txtEntry, "CS", "9002");
    msgbox.answer(vbYes);
    signIn();
    const QString assessed = "SELECT IDNum, ItemID, ISNULL(DoctorCode, ''), ISNULL(DoctorName, '') "
                             "FROM STATION..tbCCUAssessment ORDER BY ItemID";
    before = rows(assessed);
    cash->Command1[0]->click();
    EXPECT_EQ(added(assessed, before), QStringList{"2510241|9002||"});
}

TEST_F(StayOwnValuesTest, EachWindowsFundViewShowsItsOwnPatientsFiguresWhateverOpenedSince)
{
    // SANTOS: a bill of 13,000 and a fund of 30,000; TORRES: no bill, a fund of 1,000.
    sql("DELETE FROM BILLING..tbParsCDFTransaction");
    sql("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = '2510233' OR IDNum = '2510241'");
    sql("INSERT INTO BILLING..tbBillDailyBill (IDNum, RevenueID, ItemID, Amount) VALUES ('2510233', 'IC', 'ICMO', 13000)");
    sql("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES ('00091544', 30000), ('00120417', 1000)");
    // Hospital bill, total, utilized, balance, net bill: bill - total - utilized.
    const QStringList santos{"13,000.00", "30,000.00", "0.00", "30,000.00", "(17,000.00)"};
    const QStringList torres{"0.00", "1,000.00", "0.00", "1,000.00", "(1,000.00)"};

    openWorkspace(kSantos).cmdNextPatient_Click(5);
    QPointer<frmCharge> charges = frmCharge::Loaded();
    ASSERT_TRUE(charges);
    ASSERT_TRUE(charges->cmdCDF->isEnabled());
    EXPECT_EQ(fundShown(*charges->cmdCDF), santos);

    openWorkspace(kCashA).cmdNextPatient_Click(7);
    QPointer<frmCashAssessment> cash = cashWindow();
    ASSERT_TRUE(cash);
    ASSERT_TRUE(cash->cmdCDF->isEnabled());
    EXPECT_EQ(fundShown(*cash->cmdCDF), torres);
    EXPECT_EQ(fundShown(*charges->cmdCDF), santos);
}

// Each window's own stay A, whichever way the program moved.
const Outcome kPostChargesA{{"2510231|ICMO|2100|D001"}, "D001", {"MEMBER", "PERSONAL", "REGULAR"}, {}};
const Outcome kCashOutcome{{"2510241|9001P|360|D001", "2510241|9002|85|D001", "2510241|ICMO|2100|D001"},
                           "D001",
                           {"", "PERSONAL", "REGULAR"},
                           {}};
const Outcome kClinicalOutcome{{"2510247|CBC|490|D004"}, "D004", {"", "PERSONAL", "REGULAR"}, {}};
Outcome receivableA(QStringList published)
{
    return {{"2510215|ICMO|1950|"}, "", {"MEMBER", "PERSONAL", "REGULAR"}, std::move(published)};
}

INSTANTIATE_TEST_SUITE_P(
    Stays, StayChargingTest,
    ::testing::Values(
        Case{"PostChargesListClick", Window::PostCharges, Way::ListClick, kPostChargesA},
        Case{"PostChargesOtherWorkspace", Window::PostCharges, Way::OtherWorkspace, kPostChargesA},
        Case{"PostChargesReceivableSearch", Window::PostCharges, Way::ReceivableSearch, kPostChargesA},
        Case{"CashListClick", Window::CashAssessment, Way::ListClick, kCashOutcome},
        Case{"CashOtherWorkspace", Window::CashAssessment, Way::OtherWorkspace, kCashOutcome},
        Case{"CashReceivableSearch", Window::CashAssessment, Way::ReceivableSearch, kCashOutcome},
        Case{"CashVisitPostCharges", Window::CashAssessment, Way::VisitPostCharges, kCashOutcome},
        Case{"ClinicalListClick", Window::ClinicalAssessment, Way::ListClick, kClinicalOutcome},
        Case{"ClinicalOtherWorkspace", Window::ClinicalAssessment, Way::OtherWorkspace, kClinicalOutcome},
        Case{"ClinicalReceivableSearch", Window::ClinicalAssessment, Way::ReceivableSearch, kClinicalOutcome},
        Case{"ClinicalVisitPostCharges", Window::ClinicalAssessment, Way::VisitPostCharges, kClinicalOutcome},
        // Closed, the receivable window leaves the published values with the
        // stay the program is on: the list's pick, the workspace's header.
        Case{"ReceivableListClick", Window::Receivable, Way::ListClick,
             receivableA({"RAMOS, ARTURO LEGASPI", "F"})},
        Case{"ReceivableOtherWorkspace", Window::Receivable, Way::OtherWorkspace,
             receivableA({"DELA CRUZ, ROBERTO MANALO", "F"})},
        Case{"ReceivableOwnSearch", Window::Receivable, Way::ReceivableSearch,
             receivableA({"DELA CRUZ, ROBERTO MANALO", "E"})}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
