// The pharmacy and central-supply request entries: look-ups and their
// refusals, dosage, quantity and STAT, pricing, the save in one transaction
// with its by-pass notes, and the request menu's gates.
#include "PharmacyFixture.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportMedicationsheet.h"
#include "components/frmReportViewer.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "hospitaldb/Server.h"
#include "pharmacy/PharmacyStatements.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmMessage.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/LongEntryGrid.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class RequestEntryTest : public PharmacyFixture {
protected:
    void SetUp() override
    {
        PharmacyFixture::SetUp();
        grantRights({1});
        Shell.PatientType = "I";
        Shell.StationCode = "CCU";
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D001"}, {"Lastname", "SANTOS"}, {"Firstname", "JOSE"}});
        // The patient pays for the stay himself.
        sqlite("UPDATE patient_data.tbPatient SET AccountNum = 'H1' WHERE IDNum = 'A1'");
        for (const char* item : {"10001", "10002", "10003", "20001"})
            insert("INVENTORY..tbInvOnHand", {{"LocationID", "20"}, {"ItemID", item}, {"OnHand", 50}});
        sqlite("UPDATE inventory.tbInvOnHand SET OnHand = 5 WHERE ItemID = '10002'");
        const struct {
            const char *code, *name;
            double price, onHand;
        } supplies[] = {{"30001", "GAUZE PAD", 55, 20}, {"30002", "SYRINGE 3 ML", 12, 0}};
        for (const auto& s : supplies) {
            insert("INVENTORY..tbInvItem", {{"ItemID", s.code}, {"ItemName", s.name}, {"SellingPriceIn", s.price},
                                             {"IsDrug", 0}});
            insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", s.code}, {"OnHand", s.onHand}});
        }
        supplies_ = std::make_unique<clsListDrugs>();
        supplies_->DrugsORCSR = false;
        ASSERT_TRUE(supplies_->InitConnection(user().sqlconnection().connectionString()));
        Components.SupplyList = supplies_.get();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer*>(w))
                delete w;
        window.reset();
        Components.SupplyList = nullptr;
        PharmacyFixture::TearDown();
    }
    template <class W> W& open()
    {
        window = std::make_unique<W>(stay());
        window->show();
        return static_cast<W&>(*window);
    }
    void enter(const QString& text)
    {
        window->txtEntry->setText(text);
        QTest::keyClick(window->txtEntry, Qt::Key_Return);
    }
    FlexGrid& grid() { return *window->mshflexEntry; }
    QStringList line(int r, int last = 9)
    {
        QStringList cells;
        for (int c = 1; c <= last; ++c)
            cells << grid().TextMatrix(r, c);
        return cells;
    }
    // A complete pharmacy line: code, dosage, quantity, remarks, STAT.
    void addMedicine(const QString& code, const QString& dosage, const QString& quantity)
    {
        enter(code);
        enter(dosage);
        enter(quantity);
        enter("");
        enter("N");
    }
    // The nurse takes the offered doctor and signs with her access code.
    void signAndSave()
    {
        modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) { d.cmdOption->click(); });
        accessCode(TestUserId, TestAccessCode);
        window->cmdMedOption[0]->click();
    }
    QStringList requests()
    {
        QStringList out;
        for (const auto& r : select("SELECT RevenueID, ItemID, Amount, Quantity, DosageID, UserID, DoctorCode, Stat, "
                                    "GenericFlag, Remarks FROM station.tbNurseCommunicationFile ORDER BY rowid")
                                 .rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
    std::unique_ptr<RequestEntryWindow> window;
    std::unique_ptr<clsListDrugs> supplies_;
};

TEST_F(RequestEntryTest, APharmacyLineIsLookedUpDosedAndPricedAsItIsEntered)
{
    frmPHEntry& w = open<frmPHEntry>();
    EXPECT_EQ(w.windowTitle(), "Pharmacy Request Entry");
    enter("10001");
    EXPECT_EQ(line(1), (QStringList{"10001", "ASPIRIN 80 MG", "", "", "3.5", "", "0", "3.5", "N"}));
    EXPECT_EQ(grid().Col(), 3);
    enter("BID");
    // The quantity from the dosage is charged in full.
    EXPECT_EQ(line(1).mid(2, 3), (QStringList{"BID", "2", "7"}));
    EXPECT_EQ(grid().Rows(), 3);
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"0", "Quantity should be greater than zero(0)."},
                   {"1.5", "You are only allowed to enter whole number for quantity."},
                   {"1/2", "You are only allowed to enter whole number for quantity."}};
    for (const auto& r : refused) {
        msgbox.answer(vbOK);
        enter(QString::fromLatin1(r.typed));
        EXPECT_EQ(msgbox.last().text, QString::fromLatin1(r.message)) << r.typed;
        EXPECT_EQ(grid().TextMatrix(1, 4), "2") << r.typed;
        EXPECT_EQ(grid().Col(), 4);
    }
    enter("3");
    EXPECT_EQ(line(1).mid(3, 2), (QStringList{"3", "10.5"}));
    enter("after meals");
    msgbox.answer(vbOK);
    enter("X");
    EXPECT_EQ(msgbox.last().text, "Invalid entry! Please enter <Y> STAT and <N> Non STAT.");
    enter("Y");
    EXPECT_EQ(line(1).mid(5), (QStringList{"after meals", "0", "3.5", "Y"}));
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(RequestEntryTest, TheLookUpPathsAndTheirRefusals)
{
    const struct {
        bool byGeneric;
        const char* typed;
        const char* picked; // the pick list's search text when set
        const char* code;   // the line's code after Enter; "" when refused
        const char* message;
    } cases[] = {
        {false, "10001", nullptr, "10001", nullptr},
        {false, "ASP", "ASP", "10001", nullptr},
        {true, "20001", nullptr, "20001", nullptr}, // the generic name first
        {true, "10002", nullptr, "10002", nullptr}, // no generic of that code: the item
        {false, "19999", nullptr, "19999", "Code does not exist."},
        {false, "10003", nullptr, "", "Item is inactive. Please check build file of items."},
    };
    for (const auto& c : cases) {
        HospitalSettings.ByGeneric = c.byGeneric;
        if (c.byGeneric)
            useGenericList();
        open<frmPHEntry>();
        if (c.picked)
            modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.pickCurrent(); });
        if (c.message)
            msgbox.answer(vbOK);
        const int before = msgbox.texts().size();
        enter(QString::fromLatin1(c.typed));
        if (c.message) {
            EXPECT_EQ(msgbox.last().text, QString::fromLatin1(c.message)) << c.typed;
            // An unknown code keeps what the nurse typed for her to mend.
            EXPECT_EQ(window->txtEntry->text(), QString::fromLatin1(c.code)) << c.typed;
            EXPECT_EQ(grid().TextMatrix(1, 2), "") << c.typed;
        } else {
            EXPECT_EQ(msgbox.texts().size(), before) << c.typed;
            EXPECT_EQ(grid().TextMatrix(1, 1), QString::fromLatin1(c.code)) << c.typed;
        }
    }
    // A generic-name line: no price, generic flag set; and an item by generic
    // name comes with PRN and one.
    HospitalSettings.ByGeneric = true;
    useGenericList();
    open<frmPHEntry>();
    enter("20001");
    EXPECT_EQ(line(1), (QStringList{"20001", "PARACETAMOL(ANALGESIC)", "", "", "0", "", "1", "0", "N"}));
    grid().setRow(1);
    grid().setCol(1);
    enter("10002");
    EXPECT_EQ(line(1).mid(0, 5), (QStringList{"10002", "METOPROLOL 50 MG", "PRN", "1", "9"}));
}

TEST_F(RequestEntryTest, ARepeatedOrPendingMedicineIsRefusedAndTheLineCleared)
{
    open<frmPHEntry>();
    addMedicine("10001", "BID", "2");
    msgbox.answer(vbOK);
    enter("10001");
    EXPECT_EQ(msgbox.last().text, "Can't request the same medicine! Please check previous requests.");
    EXPECT_EQ(line(2), QStringList(9, QString()));

    requestLine("5001", "PH", "10002", "METOPROLOL 50 MG", "BID", 2, "NURSE1", QDateTime::currentDateTime());
    msgbox.answer(vbOK);
    enter("10002");
    EXPECT_TRUE(msgbox.last().text.startsWith("The same exam had been requested at")) << qPrintable(msgbox.last().text);
    EXPECT_EQ(line(2), QStringList(9, QString()));
}

TEST_F(RequestEntryTest, StockTestsReadTheLinesOwnItem)
{
    HospitalSettings.AllowZeroOnHand = true;
    open<frmPHEntry>();
    addMedicine("10002", "BID", "2"); // 5 in stock
    addMedicine("10001", "BID", "2"); // 50 in stock: the item last looked up
    grid().setRow(1);
    grid().setCol(4);
    msgbox.answer(vbOK);
    enter("9");
    EXPECT_EQ(msgbox.last().text, "Stock is not enough for the quantity entered. Remaining stock is: 5");
    EXPECT_EQ(grid().TextMatrix(1, 4), "");
    enter("5");
    EXPECT_EQ(grid().TextMatrix(1, 5), "45");

    sqlite("UPDATE inventory.tbInvOnHand SET OnHand = 0 WHERE ItemID = '10003'");
    sqlite("UPDATE inventory.tbInvItem SET Inactive = 0 WHERE ItemID = '10003'");
    grid().setRow(grid().Rows() - 1);
    grid().setCol(1);
    msgbox.answer(vbOK);
    enter("10003");
    EXPECT_EQ(msgbox.last().text, "There is no stock left for RANITIDINE. The system can't process the specified item.");
    EXPECT_EQ(grid().TextMatrix(grid().Rows() - 1, 1), "");
}

TEST_F(RequestEntryTest, ACompanyAccountPaysEachItemsOwnCompanyPriceElseTheSellingPrice)
{
    HospitalSettings.IsCompanyPrice = true;
    sqlite("UPDATE patient_data.tbPatient SET AccountNum = 'C77' WHERE IDNum = 'A1'");
    insert("INVENTORY..tbInvCompanyPrice", {{"ItemID", "10001"}, {"LocationID", "20"}, {"CompanyPrice", 3.1}});
    open<frmPHEntry>();
    addMedicine("10001", "BID", "2");
    enter("10002"); // no company price of its own
    EXPECT_EQ(line(1).mid(3, 2), (QStringList{"2", "6.2"}));
    EXPECT_EQ(grid().TextMatrix(2, 5), "9");
}

TEST_F(RequestEntryTest, AHighAlertItemShowsItsNotice)
{
    HospitalSettings.HighAlert = true;
    sqlite("UPDATE inventory.tbInvItem SET HighAlert = 1, Refrigerated = 1 WHERE ItemID = '10001'");
    open<frmPHEntry>();
    QString shown;
    modal.once<frmMessage>([&](frmMessage& m) {
        shown = m.lblMessage->text();
        EXPECT_TRUE(m.cmdOption[0]->isHidden());
        // The notice lies above its OK button, on one line of the label.
        EXPECT_FALSE(m.lblMessage->geometry().intersects(m.cmdOption[1]->geometry()));
        EXPECT_LE(m.lblMessage->fontMetrics().horizontalAdvance(shown), m.lblMessage->width());
        m.cmdOption[1]->click();
    });
    enter("10001");
    EXPECT_EQ(shown, "ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
    EXPECT_EQ(grid().TextMatrix(1, 1), "10001");
}

TEST_F(RequestEntryTest, TheSaveChecksTheLinesBeforeAnyDialog)
{
    const struct {
        int lines; // complete lines before the faulty one
        const char* fault;
        const char* message;
    } cases[] = {{0, "", "Please enter medicines to request."},
                 {1, "dosage", "Please provide dosage for ASPIRIN 80 MG."},
                 {1, "quantity", "Please enter quantity to request for ASPIRIN 80 MG."}};
    for (const auto& c : cases) {
        open<frmPHEntry>();
        if (c.lines)
            addMedicine("10002", "BID", "2");
        if (QString::fromLatin1(c.fault) != "") {
            enter("10001");
            grid().setTextMatrix(grid().Row(), QString::fromLatin1(c.fault) == "dosage" ? 3 : 4, "");
            if (QString::fromLatin1(c.fault) == "quantity")
                grid().setTextMatrix(grid().Row(), 3, "BID");
        }
        msgbox.answer(vbOK);
        window->cmdMedOption[0]->click();
        EXPECT_EQ(msgbox.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(count("station.tbNurseCommunicationFile"), 0);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(RequestEntryTest, ASaveWritesEveryCompleteLineInOneTransaction)
{
    open<frmPHEntry>();
    addMedicine("10001", "BID", "2");
    enter("10002");
    enter("TID");
    enter("3");
    enter("hold if HR < 60");
    enter("Y");
    server().failWhenTextContains("'10002'", "Lock request time out");
    msgbox.answer(vbOK);
    signAndSave();
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    EXPECT_EQ(msgbox.last().text, "Error While Saving Pharmacy Requests  Lock request time out");
    EXPECT_EQ(count("station.tbNurseCommunicationFile") + count("station.tbNurseLogBook"), 0);
    EXPECT_TRUE(window->isVisible());

    server().clearFaults();
    signAndSave();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(requests(), (QStringList{"PH|10001|7|2|BID|TNURSE|D001|N|0|",
                                       "PH|10002|27|3|TID|TNURSE|D001|Y|0|hold if HR < 60"}));
    EXPECT_EQ(count("station.tbNurseLogBook"), 2);
    EXPECT_EQ(count("billing.tbBillAdjustInfo"), 0);
}

TEST_F(RequestEntryTest, TheLogBookRowHas23ValuesAndTheByPassNoteEight)
{
    const RequestSave s{"H1", "A1", "I", "03/08/2025 02:15:09 PM", "PH", "D001", "O'NEIL, ANA", "TNURSE", "CCU",
                        " SUP1 ", "Allowed "};
    const RequestLine l{"10001", "ASPIRIN 80 MG", "BID", "2", "7", "pt's own", "Y", " 1 "};
    EXPECT_EQ(requestLogBookStatement(s, l),
              "STATION..Nurse_AppendNurseLogBook 'H1','A1','I','10001','7','2','BID',' ','03/08/2025 02:15:09 PM',"
              "'PH','D001',' ','TNURSE','pt''s own','ASPIRIN 80 MG','CCU','Y','1','0','0','0',0,'O''NEIL, ANA'");
    EXPECT_EQ(requestBypassStatement(s, {"10001 ", "", "", "2", " 7.50 ", "", "", ""}, " 88 "),
              "Station..sp_Nurse_Append_tbBillAdjustInfo 'A1','PH','10001',7.5,'SUP1',2,'88',"
              "'Allowed Note: By pass Cash Basis Condition For STAT Request.'");
}

TEST_F(RequestEntryTest, TheByPassApprovalBelongsToTheWindowOpenedForIt)
{
    HospitalSettings.IsAllowByPassClinicalDepartmentCashBasis = true;
    addEmployee("SUP1", "s1pass", "REYES", "MARIA");
    grantRights("SUP1", {1, 29});
    insert("PATIENT_DATA..tbPatient2", {{"IDNum", "A1"}, {"OkeyPH", 0}});
    ASSERT_TRUE(Components.PatientSearch->ValidateAdmission("A1"));
    bool opened = false;
    const SubsystemWindowOpener previous =
        registerSubsystemWindow("frmPHEntry", [&](const SubsystemWindowInputs&) -> QWidget* {
            opened = true;
            EXPECT_EQ(Shell.ValidatedUserID, "SUP1");
            window = std::make_unique<frmPHEntry>(stay());
            EXPECT_TRUE(window->underBypass());
            addMedicine("10001", "BID", "2");
            signAndSave();
            return nullptr;
        });
    frmPharmacyRequest menu("PH", stay());
    HospitalSettings.IsAllowByPassClinicalDepartmentCashBasis = true; // the menu reloads the settings
    // Cash basis, the note, the supervisor refused once, the retry, approved.
    msgbox.answer(vbOK).answer(vbYes).answer(vbYes);
    supervisor("", "");
    supervisor("SUP1", "s1pass");
    menu.cmdRequest_Click(1);
    registerSubsystemWindow("frmPHEntry", previous);
    ASSERT_TRUE(opened) << qPrintable(msgbox.texts().join(" / "));
    EXPECT_TRUE(msgbox.texts().at(1).endsWith("Do you want to proceed?"));
    EXPECT_EQ(count("billing.tbBillAdjustInfo", "SupervisorID = 'SUP1' AND RevenueID = 'PH' AND ItemID = '10001'"), 1);
    EXPECT_EQ(Shell.SupervisorID, "");
    EXPECT_FALSE(Workspace.StatBypassActive);

    // A later window of the session writes no by-pass note.
    open<frmPHEntry>();
    EXPECT_FALSE(window->underBypass());
    enter("10002");
    enter("BID");
    enter("2");
    signAndSave();
    EXPECT_EQ(count("billing.tbBillAdjustInfo"), 1);
}

TEST_F(RequestEntryTest, TheCentralSupplyEntryDiffersOnlyWhereItsPolicySays)
{
    frmCSREntry& w = open<frmCSREntry>();
    EXPECT_EQ(w.windowTitle(), "Central Supply Request Entry");
    const RequestPolicy& p = w.policy();
    EXPECT_EQ(p.revenue, "CS");
    EXPECT_EQ(p.location, "21");
    EXPECT_FALSE(p.dosageRequired);
    EXPECT_EQ(p.statCol, 8);
    EXPECT_EQ(p.formCaption, "CSSR REQUEST FORM");

    msgbox.answer(vbOK);
    w.cmdMedOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Please enter supplies to request.");

    // A code makes a complete line of one; the box goes on to the quantity.
    enter("30001");
    EXPECT_EQ(line(1, 8), (QStringList{"30001", "GAUZE PAD", "", "1", "55", "", "55", "N"}));
    EXPECT_EQ(grid().Col(), 4);
    EXPECT_EQ(window->txtEntry->selectedText(), "1"); // typing replaces it
    enter("3");
    EXPECT_EQ(grid().TextMatrix(1, 5), "165");
    enter("");
    enter("Y");
    EXPECT_EQ(grid().Row(), 2);

    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"30001", "Can't request the same supply."}, {"39999", "Code does not exist."}};
    for (const auto& r : refused) {
        msgbox.answer(vbOK);
        enter(QString::fromLatin1(r.typed));
        EXPECT_EQ(msgbox.last().text, QString::fromLatin1(r.message));
    }
    grid().setTextMatrix(2, 1, "");
    HospitalSettings.AllowZeroOnHand = true;
    msgbox.answer(vbOK);
    enter("30002");
    EXPECT_EQ(msgbox.last().text, "There is no stock left for SYRINGE 3 ML. The system can't process the specified item.");

    signAndSave();
    EXPECT_EQ(requests(), (QStringList{"CS|30001|165|3||TNURSE|D001|Y|0|"}));
}

TEST_F(RequestEntryTest, EndMovesToTheNextOpenColumnButNeverPastTheRemarks)
{
    // STAT is open (the hospital does not preset it) and lies past the remarks.
    HospitalSettings.CCUClinicalDFSTAT = false;
    const struct {
        bool supply;
        int from, to;
    } cases[] = {{false, 3, 4}, {false, 4, 6}, {false, 6, 6}, {true, 1, 4}, {true, 4, 6}, {true, 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.supply ? "supply" : "pharmacy") << " from column " << c.from);
        if (c.supply)
            open<frmCSREntry>();
        else
            open<frmPHEntry>();
        enter(c.supply ? "30001" : "10001");
        grid().setCol(c.from);
        QTest::keyClick(window->txtEntry, Qt::Key_End);
        EXPECT_EQ(grid().Col(), c.to);
        EXPECT_TRUE(window->txtEntry->isVisible());
    }
}

TEST_F(RequestEntryTest, EscapeKeepsTheWindowAndItsLines)
{
    for (bool supply : {false, true}) {
        SCOPED_TRACE(supply ? "supply" : "pharmacy");
        if (supply) {
            open<frmCSREntry>();
            enter("30001");
            enter("2");
        } else {
            open<frmPHEntry>();
            addMedicine("10001", "BID", "2");
        }
        for (QWidget* where : {static_cast<QWidget*>(window->txtEntry), static_cast<QWidget*>(window->mshflexEntry),
                               static_cast<QWidget*>(window->cmdMedOption[1])}) {
            where->setFocus();
            QTest::keyClick(where, Qt::Key_Escape);
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(grid().TextMatrix(1, 1), supply ? "30001" : "10001");
        EXPECT_TRUE(msgbox.shown().empty());
    }
}

TEST_F(RequestEntryTest, AnErrorWhileSelectingASupplyKeepsTheWindowAndItsLines)
{
    frmCSREntry& w = open<frmCSREntry>();
    enter("30001");
    enter("2");
    server().failWhenTextContains("tbInvItem", "Connection lost");
    msgbox.answer(vbOK);
    grid().setRow(2);
    grid().setCol(1);
    enter("30002");
    EXPECT_EQ(msgbox.last().text, "Error While Selecting Supply.  Connection lost");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(grid().TextMatrix(1, 4), "2");
}

TEST_F(RequestEntryTest, TheRequestFormShowsAfterTheSaveWithItsThirteenValues)
{
    HospitalSettings.PrintPHCSRequest = true;
    frmPHEntry& w = open<frmPHEntry>();
    EXPECT_EQ(w.cmdMedOption[0]->text(), "Save/&Print");
    addMedicine("10001", "BID", "2");
    QString caption;
    QStringList values;
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
        caption = d.windowTitle();
        const std::shared_ptr<Report> report = currentReport();
        for (const ReportParameter& p : report->definition().main.parameters)
            values << report->parameterValue(QString(), p.name).toString();
        const QString html = report->render()->html();
        EXPECT_TRUE(html.contains("ASPIRIN 80 MG"));
        // The form carries the moment of the save.
        EXPECT_TRUE(html.contains("Date Requested:</b></td><td>03/08/2025 02:15 PM</td>")) << html.toStdString();
        d.reject();
    });
    signAndSave();
    EXPECT_EQ(caption, "PHARMACY REQUEST FORM");
    EXPECT_EQ(values, (QStringList{"ORIGINAL COPY", "DELA CRUZ, ROBERTO", "H1", "72/M", "", "PERSONAL", "CCU-01",
                                   Shell.ValidatedUserName, "PH", "A1", "TNURSE", "false", ""}));
    EXPECT_FALSE(w.isVisible());
}

} // namespace

namespace {

TEST_F(RequestEntryTest, F3DeletesTheLineWithItsQuestionAndCloseAsksOnlyWithLines)
{
    frmPHEntry& w = open<frmPHEntry>();
    w.cmdMedOption[1]->setFocus();
    msgbox.answer(vbOK);
    QTest::keyClick(w.cmdMedOption[1], Qt::Key_F3);
    EXPECT_EQ(msgbox.last().text, "Row cannot be deleted because there are no entries yet.");

    addMedicine("10001", "BID", "2");
    addMedicine("10002", "TID", "1");
    grid().setRow(1);
    msgbox.answer(vbYes);
    QTest::keyClick(w.txtEntry, Qt::Key_F3);
    EXPECT_EQ(msgbox.last().text, "Are you sure to delete ASPIRIN 80 MG?");
    EXPECT_EQ(grid().TextMatrix(1, 1), "10002");
    EXPECT_EQ(grid().TextMatrix(2, 0), "2");

    msgbox.answer(vbNo);
    w.cmdMedOption[1]->click();
    EXPECT_EQ(msgbox.last().text, "You will lose entered requests. Do you want to close the window?");
    EXPECT_TRUE(w.isVisible());
    msgbox.answer(vbYes);
    w.cmdMedOption[1]->click();
    EXPECT_FALSE(w.isVisible());
}

} // namespace

namespace {

TEST_F(RequestEntryTest, BothEntriesOpenWithTheCursorInTheItemCodeBox)
{
    for (bool supply : {false, true}) {
        SCOPED_TRACE(supply ? "supply" : "pharmacy");
        if (supply)
            open<frmCSREntry>();
        else
            open<frmPHEntry>();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(QApplication::focusWidget(), window->txtEntry);
        EXPECT_EQ(grid().Row(), 1);
        EXPECT_EQ(grid().Col(), 1);
        // The first code typed goes into the line.
        QTest::keyClicks(QApplication::focusWidget(), supply ? "30001" : "10001");
        EXPECT_EQ(window->txtEntry->text(), supply ? "30001" : "10001");
    }
}

TEST_F(RequestEntryTest, AClosingByTheWindowSystemAsksAsCloseDoes)
{
    // The title bar's X and Alt+F4 both reach the window as a request to close.
    for (bool supply : {false, true}) {
        SCOPED_TRACE(supply ? "supply" : "pharmacy");
        if (supply) {
            open<frmCSREntry>();
            enter("30001");
            enter("2");
        } else {
            open<frmPHEntry>();
            addMedicine("10001", "BID", "2");
        }
        msgbox.answer(vbNo);
        EXPECT_FALSE(window->close());
        EXPECT_EQ(msgbox.last().text, "You will lose entered requests. Do you want to close the window?");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(grid().TextMatrix(1, 1), supply ? "30001" : "10001");

        msgbox.answer(vbYes);
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
    // Without lines there is nothing to lose and nothing to ask.
    open<frmPHEntry>();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(msgbox.shown().size(), 4u); // the two questions of each window above
}

// The user's scroll puts the editor away and leaves the keyboard in the
// grid, in the pharmacy and in the supplies request.
TEST_F(RequestEntryTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    open<frmPHEntry>();
    userScrollsKeepTheKeyboardInTheGrid(*window, grid(), *window->txtEntry, *window->entry);
    open<frmCSREntry>();
    userScrollsKeepTheKeyboardInTheGrid(*window, grid(), *window->txtEntry, *window->entry);
}

} // namespace
