// Saving the entry grid: the checks and dialogs in order, the calls of one
// save under one charge-slip number, the slip, and the transaction.
#include "ChargesFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "hospitaldb/Server.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "workspace/WorkspaceState.h"
#include "support/LongEntryGrid.h"
#include "support/OnScreen.h"
#include "support/ReportViewers.h"

#include <QApplication>
#include <QPushButton>
#include <QTextDocument>

namespace {

class SaveChargesTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 1}});
        stay.attendingDoctorCode = "D001";
        open();
    }
    void TearDown() override
    {
        deleteReportViewers();
        resetWorkspaceState();
        ChargesFixture::TearDown();
    }
    // A finished line written straight into the grid (row 1 on), with a
    // new empty last line after it.
    void put(int row, const QStringList& cols1to8, const QString& package = QString())
    {
        if (grid().Rows() <= row + 1)
            grid().setRows(row + 2);
        for (int c = 0; c < cols1to8.size(); ++c)
            grid().setTextMatrix(row, c + 1, cols1to8[c]);
        grid().setTextMatrix(row, 10, grid().TextMatrix(row, 5));
        grid().setTextMatrix(row, 15, package);
    }
    void stockLine(int row, const QString& package = QString())
    {
        put(row, {"CS", "2001", "GAUZE PAD", "2", "10", "20", "21", "AR-CS"}, package);
    }
    void serviceLine(int row, const QString& dept = "LB", const QString& code = "LBCBC")
    {
        put(row, {dept, code, code + " SERVICE", "1", "700", "700", "", "AR-" + dept});
    }
    // Confirms, signs in, takes the offered requesting doctor when asked.
    void confirmAndSignIn(bool doctor = false)
    {
        msgbox.answer(vbYes);
        accessCode(TestUserId, TestAccessCode);
        if (doctor)
            modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) { d.cmdOption->click(); });
    }
    void save() { window->Command1[0]->click(); }
    long long written()
    {
        return count("billing.tbBillDailyBill") + count("inventory.tbInvStockCard") + count("station.tbCCUChargePrint")
               + count("station.tbOxygenMonitoring") + count("station.tbOpenClosetank");
    }
    long long counter() { return select("SELECT Chargeslip FROM station.tbCCUChargeSlip").rows.at(0).at(0).toLongLong(); }
    QStringList column(const QString& query)
    {
        QStringList values;
        for (const auto& row : select(query).rows)
            values << row.at(0).toString();
        return values;
    }
};

TEST_F(SaveChargesTest, ChecksRefuseInOrderAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"blank grid", [] {}, "Can't save a blank charge. Please enter charges first."},
        {"no quantity",
         [this] {
             serviceLine(1);
             serviceLine(2, "IC", "ICMO");
             grid().setTextMatrix(2, 4, "");
         },
         "Please enter quantity to request for ICMO SERVICE."},
        {"priced at zero",
         [this] {
             serviceLine(1);
             grid().setTextMatrix(1, 5, "0");
         },
         "The price or amount of LBCBC SERVICE is zero. Please correct or delete it before saving."},
        {"no description",
         [this] {
             put(1, {"LB", "", "", "1"});
         },
         "Can't save a blank data. Please enter charges first."},
        {"a quantity its column cannot hold",
         [this] {
             serviceLine(1);
             grid().setTextMatrix(1, 4, "99999999999999999999");
         },
         "The quantity of LBCBC SERVICE is too large. A quantity must be less than 100000000000000."},
        {"an amount its column cannot hold",
         [this] {
             serviceLine(1);
             grid().setTextMatrix(1, 4, "99999999999999");
             grid().setTextMatrix(1, 6, "69999999999999300");
         },
         "The amount of LBCBC SERVICE is too large. Please enter a smaller quantity or price."},
        {"duplicates",
         [this] {
             serviceLine(1);
             serviceLine(2);
         },
         "Please double-check list for duplicate items."},
    };
    for (const Case& c : cases) {
        window->InitEntryGrid();
        msgbox.clear();
        c.arrange();
        ok();
        save();
        EXPECT_EQ(msgbox.texts(), QStringList{c.message}) << c.name;
    }
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(counter(), 57);
}

TEST_F(SaveChargesTest, NoAtTheQuestionOrTheAccessCodeWritesNothing)
{
    serviceLine(1);
    msgbox.answer(vbNo);
    save();
    msgbox.answer(vbYes).answer(vbYes).answer(vbNo);
    accessCode("", "");
    accessCode("", "");
    save();
    EXPECT_EQ(msgbox.texts().mid(2), (QStringList{"Selected charge(s) will not be saved. \r\nAre you sure you want to "
                                                  "save this Charge(s)?",
                                                  "Selected charge(s) will not be saved. \r\nAre you sure you want to "
                                                  "save this Charge(s)?"}));
    EXPECT_EQ(written(), 0);
    EXPECT_TRUE(window->Command1[0]->isEnabled());
}

TEST_F(SaveChargesTest, OneStockAndTwoServiceLinesGoUnderOneNumber)
{
    stockLine(1);
    serviceLine(2, "IC", "ICMO");
    serviceLine(3);
    confirmAndSignIn(true);
    save();
    EXPECT_EQ(modal.shown(), (QStringList{"frmTransaction_UserValidation", "frmRequestingDoctor"}));
    EXPECT_EQ(counter(), 58);
    const auto card = select("SELECT HospNum, IdNum, ItemId, RefNum, Quantity, Amount, UserID, LocationID, RoomID, "
                             "RevenueID, TransKind, PatientType, TransDate FROM inventory.tbInvStockCard");
    ASSERT_EQ(card.rows.size(), 1u);
    EXPECT_EQ(card.rows[0][3].toString(), "C57A");
    EXPECT_EQ(card.rows[0][4].toDouble(), 2);
    EXPECT_EQ(card.rows[0][5].toDouble(), 20);
    EXPECT_EQ(card.rows[0][6].toString(), TestUserId);
    EXPECT_EQ(card.rows[0][9].toString(), "CS");
    EXPECT_EQ(card.rows[0][12].toDateTime(), fixedNow());
    EXPECT_EQ(column("SELECT Refnum || ':' || ItemID || ':' || IFNULL(DoctorCode,'') || ':' || ARCode "
                     "FROM billing.tbBillDailyBill ORDER BY TransNum"),
              (QStringList{"C57A:ICMO:D001:AR-IC", "C57A:LBCBC:D001:AR-LB"}));
    EXPECT_TRUE(column("SELECT ItemID FROM station.tbCCUChargePrint").isEmpty()) << "not printed: nothing stays staged";
    EXPECT_EQ(grid().Rows(), 2) << "the window starts again";
    EXPECT_EQ(window->mshflexList->Rows(), 4);
    EXPECT_FALSE(Charges.SlipNumberTaken);
}

TEST_F(SaveChargesTest, UsedNumbersAreSkippedAndWithoutACounterNothingIsPosted)
{
    insert("BILLING..tbBillDailyBill", {{"Refnum", "C57A"}});
    insert("INVENTORY..tbInvStockCard", {{"RefNum", "C58A"}});
    serviceLine(1);
    confirmAndSignIn();
    save();
    EXPECT_EQ(column("SELECT Refnum FROM billing.tbBillDailyBill WHERE ItemID = 'LBCBC'"), QStringList{"C59A"});
    EXPECT_EQ(counter(), 60);

    sqlite("DELETE FROM station.tbCCUChargeSlip;");
    serviceLine(1);
    confirmAndSignIn();
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "No chargeslip sequence number set for CCU.");
    EXPECT_EQ(count("billing.tbBillDailyBill", "ItemID = 'LBCBC'"), 1);
    EXPECT_TRUE(window->Command1[0]->isEnabled());
    EXPECT_EQ(cell(1, 2), "LBCBC") << "the grid is kept";
}

TEST_F(SaveChargesTest, ATankLineOpensItsTankAndItsReadingIsStoredWithIt)
{
    setting("isallowopenclosetank", 1);
    delete window.data();
    open();
    put(1, {"OX", "OX02", "OXYGEN TANK", "250", "40", "100", "", "AR-OX"});
    grid().setTextMatrix(1, 11, "1");
    grid().setTextMatrix(1, 12, "2000");
    grid().setTextMatrix(1, 13, "1750");
    grid().setTextMatrix(1, 14, "7");
    // An unposted pressure line: no reading without its charge.
    put(2, {"OX", "OX03", "OXYGEN, SMALL", "1", "0", "0", "", ""});
    grid().setTextMatrix(2, 3, "");
    grid().setTextMatrix(2, 11, "1");
    confirmAndSignIn();
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Oxygen tank successfully opened.");
    EXPECT_EQ(column("SELECT Refnum || ':' || Status || ':' || OpenBy FROM station.tbOpenClosetank"),
              QStringList{"C57A:1:" + TestUserId});
    EXPECT_EQ(column("SELECT RefNum || ':' || InitialR || ':' || LastR || ':' || TankNum || ':' || Quantity "
                     "FROM station.tbOxygenMonitoring"),
              QStringList{"C57A:2000:1750:7:250"});
}

// A fraction of a tank is billed as the very quantity stored: 1/2 of a tank
// at 20 is 0.5 and 10, never the 20 of its leading 1; 1/3 is 0.3333 and the
// 6.67 the pages print of 6.666. A quantity shown as typed (02, 2.50) is
// billed by its value.
TEST_F(SaveChargesTest, AnOxygenFractionIsBilledAsTheQuantityStored)
{
    const struct {
        const char* typed;
        double quantity, amount;
    } cases[] = {{"1/2", 0.5, 10}, {"3/2", 1.5, 30}, {"1/3", 0.3333, 6.67}, {"02", 2, 40}, {"2.50", 2.5, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sqlite("DELETE FROM billing.tbBillDailyBill;");
        grid().setRow(1);
        grid().setCol(1);
        line("OX", "OX03"); // OXYGEN, SMALL at 20
        msgbox.answer(vbNo);
        enter(c.typed);
        confirmAndSignIn();
        save();
        const auto bill = select("SELECT ItemID, Quantity, Amount FROM billing.tbBillDailyBill");
        ASSERT_EQ(bill.rows.size(), 1u);
        EXPECT_EQ(bill.rows[0][0].toString(), "OX03");
        EXPECT_DOUBLE_EQ(bill.rows[0][1].toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(bill.rows[0][2].toDouble(), c.amount);
    }
}

TEST_F(SaveChargesTest, PackageStockLinesAreTaggedAndStagedByTheParameter)
{
    setting("IsPrintChargeSlip", 1);
    setting("NurseNoPreprinted", 1);
    for (const bool onlyPackages : {false, true}) {
        sqlite("DELETE FROM station.tbNurseSetup WHERE Field = 'OnlyShowPackageCSlip';");
        setParameter("OnlyShowPackageCSlip", onlyPackages ? "1" : "0");
        delete window.data();
        open();
        stockLine(1, "PKG1");
        put(2, {"PH", "1001", "ASPIRIN", "1", "3.5", "3.5", "20", "AR-PH"});
        confirmAndSignIn();
        save();
        const QString slip = onlyPackages ? "C58A" : "C57A";
        EXPECT_EQ(column("SELECT ItemId || ':' || IFNULL(PackageID,'') FROM inventory.tbInvStockCard WHERE RefNum = '"
                         + slip + "' ORDER BY ItemId"),
                  (QStringList{"1001:", "2001:PKG1"}));
        // Staged for the print under the slip: every line, or the slip restaged whole after the lines;
        // released once shown.
        ASSERT_TRUE(currentReport() && currentReport()->rendered());
        for (const char* code : {"1001", "2001"})
            EXPECT_TRUE(currentReport()->rendered()->html().contains(code)) << code;
        EXPECT_TRUE(column("SELECT ItemID FROM station.tbCCUChargePrint").isEmpty());
    }
}

TEST_F(SaveChargesTest, TheSlipPrintsEachPostedLineOnceWhetherOrNotItIsStagedWhole)
{
    setting("IsPrintChargeSlip", 1);
    setting("NurseNoPreprinted", 1);
    for (const bool onlyPackages : {false, true}) {
        SCOPED_TRACE(onlyPackages);
        sqlite("DELETE FROM station.tbNurseSetup WHERE Field = 'OnlyShowPackageCSlip';");
        setParameter("OnlyShowPackageCSlip", onlyPackages ? "1" : "0");
        delete window.data();
        open();
        stockLine(1);
        serviceLine(2);
        confirmAndSignIn();
        save();
        const std::shared_ptr<Report> report = currentReport();
        ASSERT_TRUE(report);
        QTextDocument slip;
        slip.setHtml(report->render()->html());
        const QString text = slip.toPlainText();
        EXPECT_EQ(text.count("LBCBC SERVICE"), 1);
        EXPECT_EQ(text.count("GAUZE PAD"), 1);
        EXPECT_TRUE(text.contains("Medicines and supplies\n20.00\nServices\n700.00\nTOTAL\n720.00")) << text.toStdString();
    }
}

TEST_F(SaveChargesTest, AFailureRollsBackTheWholeSaveAndKeepsTheGrid)
{
    stockLine(1);
    serviceLine(2);
    confirmAndSignIn();
    server().failWhenTextContains("Nurse_AppendCharging", "Disk full");
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Disk full\n\nPlease notify your IT department.");
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(counter(), 57);
    EXPECT_TRUE(window->Command1[0]->isEnabled());
    EXPECT_EQ(cell(2, 2), "LBCBC");
    server().clearFaults();
    confirmAndSignIn();
    save();
    EXPECT_EQ(count("billing.tbBillDailyBill"), 1) << "saved once on the retry";
    EXPECT_EQ(counter(), 58);
}

TEST_F(SaveChargesTest, TheSlipCarriesItsSixteenValuesAndItsProgramsIdOnTheFormPicked)
{
    setting("IsPrintChargeSlip", 1);
    delete window.data();
    stay.phicMembership = "MEMBER";
    stay.guarantor = "PERSONAL";
    stay.admissionType = "REGULAR";
    open();
    window->txtAge->setText(" 65 ");
    window->txtSex->setText("F");
    window->txtDoctor2->setText("CRUZ, JUAN");
    stockLine(1);
    serviceLine(2);
    confirmAndSignIn();
    msgbox.answer(vbNo);
    save();
    EXPECT_EQ(msgbox.texts().last(), "Print Charge Slip. [YES] Preprinted Form [NO] Blank Paper");
    EXPECT_EQ(msgbox.last().buttons, vbYesNo + vbInformation + vbDefaultButton2);
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->definition().fileName.endsWith("Charge_Slip_BlankForm.RPT"));
    QStringList values;
    for (const ReportParameter& p : report->definition().main.parameters)
        values << report->parameterValue(QString(), p.name).toString();
    const QString user = Shell.ValidatedUserName;
    EXPECT_EQ(values, (QStringList{"C57A", "SANTOS, MARIA", kHospNum, "65 / F", "MEMBER", "PERSONAL", "CCU-01", kIdNum,
                                   "03/08/2025 02:15:09 PM", "03/08/2025 02:15:09 PM", "CRUZ, JUAN", "REGULAR", user,
                                   "(" + TestUserId + ") " + user, user, "ORIGINAL COPY",
                                   sharedConnection().workstationId()}))
        << "the program's ID last, by which the slip reads its own staged lines";
    const QString html = report->render()->html();
    EXPECT_TRUE(html.contains("GAUZE PAD"));
    EXPECT_TRUE(html.contains("LBCBC SERVICE")) << "the services posted under the slip";
    // Amounts print as money, as on every other slip of the hospital.
    for (const char* amount : {">20.00<", ">700.00<"})
        EXPECT_TRUE(html.contains(amount)) << amount;
}

TEST_F(SaveChargesTest, DeleteRenumbersIgnoreAllEmptiesAndCloseAsksFirst)
{
    setParameter("NoPackageItemExclude", "1");
    delete window.data();
    open();
    serviceLine(1);
    serviceLine(2, "IC", "ICMO");
    stockLine(3, "PKG1");
    grid().setRows(4);
    window->entry->lineCounter = 3;
    struct Case {
        int row;
        QList<int> answers;
        QString message;
    } cases[] = {{3, {vbOK}, "Sorry, you are not allowed to exclude package items.\r\n\r\nIf you want to clear the grid, "
                               "please use Ignore All button."},
                 {2, {vbNo}, "Are you sure to delete ICMO SERVICE?"}};
    for (const Case& c : cases) {
        for (int a : c.answers)
            msgbox.answer(a);
        grid().setRow(c.row);
        window->Command1[4]->click();
        EXPECT_EQ(msgbox.texts().last(), c.message);
    }
    ASSERT_EQ(grid().Rows(), 5) << "three lines and the empty one that followed the complete last line";
    msgbox.answer(vbYes);
    grid().setRow(2);
    window->Command1[4]->click();
    ASSERT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cells(2, 0, 2), (QStringList{"2", "CS", "2001"})) << "renumbered";
    EXPECT_EQ(cell(3, 0), "3");
    EXPECT_EQ(window->RowCounter(), 3);

    msgbox.answer(vbYes);
    window->Command1[5]->click();
    EXPECT_EQ(msgbox.texts().last(), "Entered data will be cleared. Do you want to continue?");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 1), "");
    ok();
    window->Command1[4]->click();
    EXPECT_EQ(msgbox.texts().last(), "Row cannot be deleted because there are no entries yet.");

    msgbox.answer(vbNo);
    window->Command1[2]->click();
    EXPECT_FALSE(window.isNull());
    msgbox.answer(vbYes);
    window->Command1[2]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closed and gone";
}

// The nurse's road after a Delete: three charges typed, the middle one
// deleted, the next one typed and saved. The line that moved up into the
// gap is posted as it was typed, and the new charge after it.
TEST_F(SaveChargesTest, AfterDeleteTheNextChargeIsTypedOnALineOfItsOwnAndSaved)
{
    service("ICIP", "INFUSION PUMP", "IC", 300);   // class E: 700
    service("ICSP", "SYRINGE PUMP", "IC", 230);    // class E: 630
    service("ICDF", "DEFIBRILLATION", "IC", 3100); // class E: 3500
    activate(*window);
    const auto charge = [](const char* code) {
        for (const QString& key : {QStringLiteral("IC"), QString::fromLatin1(code), QStringLiteral("1")}) {
            typeIntoFocus(key);
            pressIntoFocus(Qt::Key_Return);
        }
    };
    for (const char* code : {"ICMO", "ICIP", "ICSP"})
        charge(code);
    ASSERT_EQ(grid().Rows(), 5);
    {
        OnScreen screen;
        clickCell(grid(), 2, 3);
        screen.answer(vbYes);
        QTest::mouseClick(window->Command1[4], Qt::LeftButton);
        EXPECT_EQ(screen.boxes(), QStringList{"Are you sure to delete INFUSION PUMP?"});
        screen.clear();
        charge("ICDF");
        EXPECT_EQ(screen.boxes(), QStringList());
        screen.expectAllUsed();
    }
    EXPECT_EQ(cellsOf(grid(), 1, 0, 6), (QStringList{"1", "IC", "ICMO", "CARDIAC MONITORING", "1", "1400", "1400"}));
    EXPECT_EQ(cellsOf(grid(), 2, 0, 6), (QStringList{"2", "IC", "ICSP", "SYRINGE PUMP", "1", "630", "630"}));
    EXPECT_EQ(cellsOf(grid(), 3, 0, 6), (QStringList{"3", "IC", "ICDF", "DEFIBRILLATION", "1", "3500", "3500"}));

    confirmAndSignIn(true);
    QTest::mouseClick(window->Command1[0], Qt::LeftButton);
    const auto bill = select("SELECT ItemID, Amount FROM billing.tbBillDailyBill ORDER BY TransNum");
    ASSERT_EQ(bill.rows.size(), 3u);
    const std::pair<const char*, double> posted[] = {{"ICMO", 1400}, {"ICSP", 630}, {"ICDF", 3500}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bill.rows[i][0].toString(), posted[i].first);
        EXPECT_EQ(bill.rows[i][1].toDouble(), posted[i].second);
    }
}

// The nurse's road after a scroll of her own: eleven charges, line 6
// clicked, the wheel turned one notch, Enter: no question, nothing saved. A
// scroll to the foot and a click on the empty last line bring the editor
// back; the next charge is typed and all twelve are saved.
TEST_F(SaveChargesTest, AfterTheUsersScrollEnterSavesNothingAndTheNextChargeIsSavedWithTheOthers)
{
    for (int r = 1; r <= 11; ++r) {
        const QString code = QStringLiteral("LB%1").arg(r, 2, 10, QLatin1Char('0'));
        service(code, "EXAM " + code, "LB", 300);
        serviceLine(r, "LB", code);
        grid().setTextMatrix(r, 0, QString::number(r));
    }
    grid().setTextMatrix(12, 0, "12");
    window->entry->lineCounter = 12;
    activate(*window);
    grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    {
        OnScreen screen;
        ButtonsPressed pressed(*window);
        clickCell(grid(), 6, 1);
        userScroll(grid(), ScrollBy::Wheel, true);
        pressIntoFocus(Qt::Key_Return);
        EXPECT_EQ(screen.boxes(), QStringList());
        EXPECT_EQ(pressed.texts, QStringList());
        userScroll(grid(), ScrollBy::Slider, true);
        clickCell(grid(), 12, 1);
        for (const char* key : {"IC", "ICMO", "1"}) {
            typeIntoFocus(key);
            pressIntoFocus(Qt::Key_Return);
        }
        EXPECT_EQ(screen.boxes(), QStringList());
        screen.expectAllUsed();
    }
    EXPECT_EQ(cellsOf(grid(), 12, 1, 6), (QStringList{"IC", "ICMO", "CARDIAC MONITORING", "1", "1400", "1400"}));
    EXPECT_EQ(count("billing.tbBillDailyBill"), 0);

    confirmAndSignIn(true);
    QTest::mouseClick(window->Command1[0], Qt::LeftButton);
    EXPECT_EQ(count("billing.tbBillDailyBill"), 12);
    EXPECT_EQ(count("billing.tbBillDailyBill", "ItemID LIKE 'LB%' AND Amount = 700"), 11);
    EXPECT_EQ(count("billing.tbBillDailyBill", "ItemID = 'ICMO' AND Amount = 1400"), 1);
}

} // namespace
