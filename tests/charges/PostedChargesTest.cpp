// The list of charges posted to the admission: its rows and colours, the
// reprint of a slip, and the revocation of a line through each refusal and
// both kinds of reversal.
#include "ChargesFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "support/ReportViewers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

class PostedChargesTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3, 22});
        bill("C50A", "LB", "LBCBC", "COMPLETE BLOOD COUNT", 1, 700, QTime(8, 0));
        bill("C50A", "OX", "OX02", "OXYGEN TANK", 1, 40, QTime(8, 0));
        bill("C51A", "IC", "ICMO", "CARDIAC MONITORING", -1, -1400, QTime(9, 0));
        insert("INVENTORY..tbInvStockCard", {{"HospNum", kHospNum}, {"IdNum", kIdNum}, {"ItemId", "2001"},
                                             {"RefNum", "C52A"}, {"Quantity", 2}, {"Amount", 20}, {"LocationID", "21"},
                                             {"RevenueID", "CS"}, {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(10, 0))}});
        insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"Refnum", "C50A"}, {"Status", 1}, {"ItemID", "OX02"}});
    }
    void TearDown() override
    {
        deleteReportViewers();
        ChargesFixture::TearDown();
    }
    void bill(const QString& slip, const QString& dept, const QString& code, const QString& description, double qty,
              double amount, QTime at)
    {
        insert("BILLING..tbBillDailyBill", {{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"Refnum", slip},
                                            {"RevenueID", dept}, {"ItemID", code}, {"Description", description},
                                            {"Quantity", qty}, {"Amount", amount}, {"StationID", "CCU"},
                                            {"TransDate", QDateTime(QDate(2025, 3, 8), at)}});
    }
    FlexGrid& list() { return *window->mshflexList; }
    int rowOf(const QString& code)
    {
        for (int r = 1; r < list().Rows(); ++r)
            if (list().TextMatrix(r, 2) == code)
                return r;
        return -1;
    }
    void pick(const QString& code)
    {
        list().setRow(rowOf(code));
        emit list().Click();
    }
    void revokeWith(const QString& reason)
    {
        modal.once<frmTransaction_UserValidation>([reason](frmTransaction_UserValidation& d) {
            d.txtUserID->setText(TestUserId);
            d.txtAccessCode->setText(TestAccessCode);
            d.txtRemarks->setPlainText(reason);
            d.cmdOK->click();
        });
        window->cmdOption[1]->click();
    }
};

TEST_F(PostedChargesTest, ListsTheAdmissionsChargesWithRevocationsInRedAndTanksColoured)
{
    setting("isallowopenclosetank", 1);
    // The pharmacy's own issue to the stay is not the station's to list or revoke.
    insert("INVENTORY..tbInvStockCard", {{"HospNum", kHospNum}, {"IdNum", kIdNum}, {"ItemId", "1001"},
                                         {"RefNum", "PH2231"}, {"Quantity", 4}, {"Amount", 14}, {"LocationID", "20"},
                                         {"RevenueID", "PH"}, {"UserID", "PHARM1"},
                                         {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(7, 0))}});
    open();
    EXPECT_EQ(rowOf("1001"), -1);
    EXPECT_TRUE(conn().open("STATION..sp_VerifyCCU_Charges '" + kIdNum + "','1001','PH2231','PH'").eof());
    ASSERT_EQ(list().Rows(), 5);
    EXPECT_TRUE(list().isEnabled());
    EXPECT_FALSE(window->txtMessage->isVisible());
    const int r = rowOf("LBCBC");
    EXPECT_EQ(list().TextMatrix(r, 1), "LB");
    EXPECT_EQ(list().TextMatrix(r, 3), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(list().TextMatrix(r, 4), "1");
    EXPECT_EQ(list().TextMatrix(r, 6), "C50A");
    EXPECT_EQ(list().TextMatrix(r, 7), "03/08/2025 08:00:00 AM");
    EXPECT_EQ(list().TextMatrix(rowOf("2001"), 7), "03/08/2025 10:00:00 AM");
    EXPECT_EQ(list().TextMatrix(rowOf("2001"), 9), "21") << "a stock line carries its location";
    EXPECT_EQ(list().TextMatrix(rowOf("ICMO"), 4), "-1");
    EXPECT_EQ(list().CellForeColor(rowOf("ICMO"), 3), 0xFFu);
    EXPECT_EQ(list().CellForeColor(r, 3), 0u);
    EXPECT_EQ(list().CellBackColor(rowOf("OX02"), 3), 0x0080FF80u);
    // Scrolled right, the columns past the slip show no field names as headings.
    ASSERT_EQ(list().Cols(), 11);
    const QStringList headings{"  ", "Dept. ", "Item. #", " Item   Description    ", "QTY", "Amount ",
                               "ChargeSlip #", "", "", "", ""};
    for (int c = 0; c < list().Cols(); ++c)
        EXPECT_EQ(list().TextMatrix(0, c), headings[c]) << c;
}

TEST_F(PostedChargesTest, AnAdmissionWithoutChargesShowsTheMessageAndAFailedLoadTheErrorBox)
{
    sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM inventory.tbInvStockCard;");
    open();
    EXPECT_TRUE(window->txtMessage->isVisible());
    EXPECT_FALSE(list().isEnabled());
    EXPECT_EQ(list().Rows(), 2);
    server().failWhenTextContains("List_All_CCUCharges", "Timeout expired");
    ok();
    window->Command1[3]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Timeout expired\n\nPlease notify your IT department."});
    EXPECT_FALSE(list().isEnabled());
}

TEST_F(PostedChargesTest, ReprintRestagesTheSlipAndShowsItAsAReprintedCopy)
{
    setting("IsPrintChargeSlip", 1);
    setting("NurseNoPreprinted", 1);
    // Another stay's line under the same number (a hospital's numbers may repeat): not this stay's slip.
    insert("BILLING..tbBillDailyBill", {{"IDNum", "OTHER1"}, {"HospNum", "H9"}, {"Refnum", "C50A"}, {"RevenueID", "IC"},
                                        {"ItemID", "ICMO"}, {"Description", "OTHER PATIENT'S MONITORING"},
                                        {"Quantity", 1}, {"Amount", 2100}, {"DrCr", "D"}});
    open();
    pick("LBCBC");
    EXPECT_TRUE(window->cmdOption[0]->isEnabled());
    window->cmdOption[0]->click();
    EXPECT_EQ(count("station.tbCCUChargePrint", "ChargeSlip = 'C50A'"), 0) << "released once shown";
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report && report->rendered());
    EXPECT_TRUE(report->rendered()->html().contains("LBCBC"));
    EXPECT_FALSE(report->rendered()->html().contains("OTHER PATIENT"));
    EXPECT_TRUE(report->definition().fileName.endsWith("Charge_Slip_BlankForm.RPT"));
    EXPECT_EQ(report->parameterValue(QString(), "ChargeDate").toString(), "03/08/2025 08:00:00 AM");
    EXPECT_EQ(report->parameterValue(QString(), "PrintDate").toString(), "03/08/2025 02:15:09 PM");
    EXPECT_EQ(report->parameterValue(QString(), "CopyLabel").toString(), "REPRINTED COPY");
    EXPECT_TRUE(msgbox.shown().empty()) << "no question on blank paper";
}

// A hospital's numbers may repeat across stays: the reprint shows the stay's
// own lines, one for each it posted, whatever another stay posted under the
// number, the same item, department and figures included.
TEST_F(PostedChargesTest, AReprintShowsEachLineOfItsOwnStayOnce)
{
    setting("IsPrintChargeSlip", 1);
    setting("NurseNoPreprinted", 1);
    const auto gauze = [this](const QString& stay, double quantity) {
        insert("INVENTORY..tbInvStockCard",
               {{"HospNum", kHospNum}, {"IdNum", stay}, {"ItemId", "2001"}, {"RefNum", "C61A"}, {"Quantity", quantity},
                {"Amount", quantity * 10}, {"LocationID", "21"}, {"RevenueID", "CS"},
                {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(11, 0))}});
    };
    const struct {
        const char* name;
        double otherStays; // the other stay's pads at 10.00
    } cases[] = {{"7 pads on another stay", 7}, {"2 pads on another stay too", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite("DELETE FROM inventory.tbInvStockCard WHERE RefNum = 'C61A';");
        gauze(kIdNum, 2);
        gauze("OTHER1", c.otherStays);
        open();
        for (int r = 1; r < list().Rows(); ++r)
            if (list().TextMatrix(r, 6) == "C61A")
                list().setRow(r);
        ASSERT_EQ(list().TextMatrix(list().Row(), 6), "C61A");
        emit list().Click();
        window->cmdOption[0]->click();
        const std::shared_ptr<Report> report = currentReport();
        ASSERT_TRUE(report && report->rendered());
        QTextDocument doc;
        doc.setHtml(report->rendered()->html());
        const QString text = doc.toPlainText().simplified();
        EXPECT_EQ(text.count("GAUZE PAD"), 1) << text.toStdString();
        EXPECT_TRUE(text.contains("TOTAL 20.00")) << text.toStdString(); // 2 x 10.00
        EXPECT_EQ(count("station.tbCCUChargePrint"), 0) << "released once shown";
        delete window.data();
    }
}

// The restaging leaves returns out (their credit memo prints them): the
// stay's own return of one pad (-10.00) vouches for no staged line, so
// another stay's revoked pad of the same size stays off this slip. And where
// another stay's equal line is dropped, the stay's lines keep the order they
// were staged in. Pads 20.00 + supply 8.00 = 28.00.
TEST_F(PostedChargesTest, AReprintLeavesOutAnotherStaysEqualCreditAndKeepsItsOrder)
{
    setting("IsPrintChargeSlip", 1);
    setting("NurseNoPreprinted", 1);
    const auto card = [this](const QString& stay, const QString& item, double quantity, double amount,
                             const QVariant& type) {
        insert("INVENTORY..tbInvStockCard",
               {{"HospNum", kHospNum}, {"IdNum", stay}, {"ItemId", item}, {"RefNum", "C64A"}, {"Quantity", quantity},
                {"Amount", amount}, {"LocationID", "21"}, {"RevenueID", "CS"}, {"TransType", type},
                {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(11, 0))}});
    };
    card(kIdNum, "2001", 2, 20, QVariant());
    card(kIdNum, "2002", 1, 8, QVariant());
    card(kIdNum, "2001", 1, 10, "C"); // the stay's return
    card("OTHER1", "2001", 2, 20, QVariant());
    insert("BILLING..tbBillDailyBill", {{"IDNum", "OTHER1"}, {"HospNum", "00000001"}, {"Refnum", "C64A"},
                                        {"RevenueID", "CS"}, {"ItemID", "2001"}, {"Description", "GAUZE PAD"},
                                        {"Quantity", -1}, {"Amount", -10}, {"StationID", "CCU"},
                                        {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(12, 0))}});
    open();
    for (int r = 1; r < list().Rows(); ++r)
        if (list().TextMatrix(r, 6) == "C64A")
            list().setRow(r);
    ASSERT_EQ(list().TextMatrix(list().Row(), 6), "C64A");
    emit list().Click();
    window->cmdOption[0]->click();
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report && report->rendered());
    QTextDocument doc;
    doc.setHtml(report->rendered()->html());
    const QString text = doc.toPlainText().simplified();
    EXPECT_EQ(text.count("GAUZE PAD"), 1) << text.toStdString();
    EXPECT_LT(text.indexOf("GAUZE PAD"), text.indexOf("EMPTY SUPPLY")) << text.toStdString();
    EXPECT_FALSE(text.contains("-10.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOTAL 28.00")) << text.toStdString();
}

TEST_F(PostedChargesTest, RevocationRefusals)
{
    setParameter("NoPackageItemExclude", "1");
    sqlite("UPDATE billing.tbBillDailyBill SET PackageID = 'PKG1' WHERE ItemID = 'OX02';");
    bill("C50A", "LB", "LBCBC", "COMPLETE BLOOD COUNT", -1, -700, QTime(8, 30));
    insert("STATION..tbNurseUserRights", {{"EmployeeID", "NORIGHT"}, {"EmployeeRights", "|3"}});
    addEmployee("NORIGHT", "9999", "DOE", "JOHN");
    open();
    struct Case {
        const char* code;
        std::function<void()> script;
        QString last;
    } cases[] = {
        {"OX02", [] {}, "Sorry, you are not allowed to revoke package items."},
        {"LBCBC", [] {}, "Can't revoke this charge. The Total Amount is already zero."},
        {"2001",
         [this] {
             msgbox.answer(vbYes).answer(vbNo);
             accessCode("", "");
         },
         "Selected charges will not be revoked! \r\nAre you sure you want to revoke this charge?"},
        {"2001",
         [this] {
             msgbox.answer(vbYes);
             accessCode("NORIGHT", "9999");
         },
         "Sorry, you don't have access right to revoke charges."},
    };
    for (const Case& c : cases) {
        msgbox.clear();
        c.script();
        ok();
        pick(c.code);
        window->cmdOption[1]->click();
        EXPECT_EQ(msgbox.texts().last(), c.last) << c.code;
    }
    EXPECT_EQ(count("billing.tbBillDailyBill"), 4);
    EXPECT_EQ(count("inventory.tbInvStockCard"), 1);
    EXPECT_EQ(count("billing.tbBillAdjustInfo"), 0);
}

TEST_F(PostedChargesTest, AStockLineReturnedInFullCannotBeRevokedAgain)
{
    // The two supplies of C52A came back: stored negative as the return window
    // stores them, or positive as a hospital's own rows may hold them.
    for (const double sign : {-1.0, 1.0}) {
        SCOPED_TRACE(sign);
        sqlite("DELETE FROM inventory.tbInvStockCard WHERE TransType = 'C';");
        insert("INVENTORY..tbInvStockCard", {{"HospNum", kHospNum}, {"IdNum", kIdNum}, {"ItemId", "2001"},
                                             {"RefNum", "C52A"}, {"Quantity", 2 * sign}, {"Amount", 20 * sign},
                                             {"LocationID", "21"}, {"RevenueID", "CS"}, {"TransType", "C"},
                                             {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(11, 0))}});
        delete window.data();
        open();
        msgbox.clear();
        ok();
        pick("2001");
        window->cmdOption[1]->click();
        EXPECT_EQ(msgbox.texts(), QStringList{"Can't revoke this charge. The Total Amount is already zero."});
        EXPECT_EQ(count("inventory.tbInvStockCard"), 2);
        EXPECT_EQ(count("billing.tbBillAdjustInfo"), 0);
    }
}

TEST_F(PostedChargesTest, AClosedAccountRefusesBeforeAnything)
{
    open();
    sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 12:00:00.000';");
    ok();
    pick("LBCBC");
    window->cmdOption[1]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"The patient's account has already been closed. \r\n\r\nIf you have "
                                          "transactions to make, please notify the Billing staff immediately for "
                                          "further instructions."});
}

TEST_F(PostedChargesTest, AServiceLineIsCreditedAndItsTankClosed)
{
    setting("isallowopenclosetank", 1);
    open();
    window->txtRoom->setText("CCU-09");
    pick("OX02");
    msgbox.answer(vbYes);
    revokeWith("Wrong entry");
    const auto credit = select("SELECT Quantity, Amount, Refnum, RoomID, ARCode, UserID, Remarks, DrCr FROM "
                               "billing.tbBillDailyBill WHERE Quantity < 0 AND ItemID = 'OX02'");
    ASSERT_EQ(credit.rows.size(), 1u);
    EXPECT_EQ(credit.rows[0][0].toDouble(), -1);
    EXPECT_EQ(credit.rows[0][1].toDouble(), -40);
    EXPECT_EQ(credit.rows[0][2].toString(), "C50A");
    EXPECT_EQ(credit.rows[0][3].toString(), "CCU-09") << "the window's own room";
    EXPECT_EQ(credit.rows[0][6].toString(), "Wrong entry");
    EXPECT_EQ(credit.rows[0][7].toString(), "C");
    EXPECT_EQ(count("station.tbOpenClosetank", "Status = 0 AND CloseBy = '" + TestUserId + "'"), 1);
    EXPECT_EQ(count("billing.tbBillAdjustInfo"), 0);
    EXPECT_EQ(list().Rows(), 6) << "the list shows the revocation";
}

TEST_F(PostedChargesTest, AfterARevocationTheListStaysOnTheRevokedLine)
{
    open();
    pick("OX02");
    const int picked = list().Row();
    ASSERT_GT(picked, 1) << "a line below the first";
    const QStringList line{list().TextMatrix(picked, 2), list().TextMatrix(picked, 4), list().TextMatrix(picked, 6),
                           list().TextMatrix(picked, 7)};
    msgbox.answer(vbYes);
    revokeWith("Wrong entry");
    ASSERT_EQ(list().Rows(), 6) << "the list was read again with the revocation";
    const int r = list().Row();
    EXPECT_EQ((QStringList{list().TextMatrix(r, 2), list().TextMatrix(r, 4), list().TextMatrix(r, 6),
                           list().TextMatrix(r, 7)}),
              line);
}

TEST_F(PostedChargesTest, AfterARevocationFarDownTheListTheRevokedLineIsInView)
{
    // Forty more lines before the one revoked: the list runs far past its window.
    for (int n = 0; n < 40; ++n)
        bill(QStringLiteral("C6%1A").arg(n, 2, 10, QLatin1Char('0')), "LB", QStringLiteral("LBX%1").arg(n),
             "SERUM ELECTROLYTES", 1, 300, QTime(7, n));
    bill("C70A", "LB", "LBLAST", "LIPID PROFILE", 1, 900, QTime(11, 0));
    open();
    const auto inView = [this](int row) {
        const QRect cell = list().visualRect(list().model()->index(row - 1, 0));
        return cell.isValid() && list().viewport()->rect().contains(cell);
    };
    const int picked = rowOf("LBLAST");
    ASSERT_FALSE(inView(picked)) << "the list is long enough to hide the line";
    list().setTopRow(picked);
    pick("LBLAST");
    ASSERT_TRUE(inView(picked));
    msgbox.answer(vbYes);
    revokeWith("Wrong entry");
    ASSERT_EQ(list().Rows(), 47) << "the list was read again with the revocation";
    const int r = list().Row();
    EXPECT_EQ(list().TextMatrix(r, 2), "LBLAST");
    EXPECT_EQ(list().TextMatrix(r, 4), "1");
    EXPECT_TRUE(inView(r));
}

TEST_F(PostedChargesTest, AStockLineIsReversedOnTheStockCardWithTheSupervisorsApproval)
{
    setting("IsAllowSupervisorCodeForCancellationOfCharges", 1);
    addEmployee("SUPER", "7777", "HEAD", "NURSE");
    grantRights("SUPER", {29});
    open();
    pick("2001");
    msgbox.answer(vbYes);
    supervisor("SUPER", "7777");
    revokeWith("Item not used");
    const auto card = select("SELECT Quantity, Amount, RefNum, TransType, RevenueID FROM inventory.tbInvStockCard "
                             "WHERE Quantity < 0");
    ASSERT_EQ(card.rows.size(), 1u);
    EXPECT_EQ(card.rows[0][0].toDouble(), -2);
    EXPECT_EQ(card.rows[0][1].toDouble(), -20);
    EXPECT_EQ(card.rows[0][2].toString(), "C52A");
    EXPECT_EQ(card.rows[0][3].toString(), "D");
    EXPECT_EQ(card.rows[0][4].toString(), "CS");
    const auto adjust = select("SELECT RevenueID, Amount, Quantity, SupervisorID, Refnum, Remarks FROM "
                               "billing.tbBillAdjustInfo");
    ASSERT_EQ(adjust.rows.size(), 1u);
    EXPECT_EQ(adjust.rows[0][0].toString(), "CS");
    EXPECT_EQ(adjust.rows[0][1].toDouble(), -20);
    EXPECT_EQ(adjust.rows[0][3].toString(), "SUPER");
    EXPECT_EQ(adjust.rows[0][4].toString(), "C52A");
    EXPECT_EQ(adjust.rows[0][5].toString(), "Allowed") << "the approval, not the reason typed before it";
    EXPECT_EQ(count("billing.tbBillDailyBill", "Quantity < 0 AND ItemID <> 'ICMO'"), 0);
}

TEST_F(PostedChargesTest, ASupervisorWhoDoesNotApproveStopsTheRevocation)
{
    setting("IsAllowSupervisorCodeForCancellationOfCharges", 1);
    open();
    pick("LBCBC");
    msgbox.answer(vbYes).answer(vbNo);
    supervisor("", "");
    revokeWith("Wrong entry");
    EXPECT_EQ(msgbox.texts().last(), "Selected charge(s) will not be cancelled! \r\nAre you sure you want to revoke "
                                     "COMPLETE BLOOD COUNT?");
    EXPECT_EQ(count("billing.tbBillDailyBill", "Quantity < 0 AND ItemID = 'LBCBC'"), 0);
}

TEST_F(PostedChargesTest, AFailedRevocationLeavesNothingBehind)
{
    open();
    pick("2001");
    msgbox.answer(vbYes);
    server().failWhenTextContains("sp_Nurse_Append_tbBillAdjustInfo", "Deadlock victim");
    ok();
    revokeWith("Duplicate charge");
    EXPECT_EQ(msgbox.texts().last(), "Deadlock victim\n\nPlease notify your IT department.");
    EXPECT_EQ(count("inventory.tbInvStockCard"), 1);
}

} // namespace
