// The receivable save under one charge slip, and the list's reprint and
// revoke, on the demo hospital's stay 2510215.
#include "ReceivablesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/ChargesStatements.h"
#include "charges/frmPSIReading.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

class ReceivableSaveTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        open();
        choose("2510215");
        Receivables.ReceivableMembership = "MEMBER";
    }
    void TearDown() override
    {
        releaseCurrentReport();
        ReceivablesFixture::TearDown();
    }

public:
    // A line as the entry leaves it; a stock line carries its location.
    void line(int row, const QStringList& cells)
    {
        if (grid().Rows() <= row)
            grid().setRows(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            grid().setTextMatrix(row, c + 1, cells[c]);
    }
    void stockLine(int row) { line(row, {"CS", "S0001", "GAUZE", "2", "75", "150", "21", ""}); }
    void serviceLine(int row, const QString& ar = "1310-IC-01")
    {
        line(row, {"IC", "ICMO", "CARDIAC MONITORING, PER DAY", "1", "1500", "1500", "", ar});
    }
    void oxygenLine(int row, const QString& psi)
    {
        line(row, {"OX", "OX02", "OXYGEN", " 250", "10", "25", "", "", "", "10", psi, "2000", "1750", "7"});
    }
    void confirmAndSignIn()
    {
        msgbox.answer(vbYes);
        accessCode("NURSE1");
    }
    void setCounter(int value) { sql(QString("UPDATE STATION..tbCCUChargeSlip SET Chargeslip = %1").arg(value)); }
    QString counter() { return rows("SELECT Chargeslip FROM STATION..tbCCUChargeSlip").value(0); }
    QStringList posted(const QString& slip)
    {
        return rows("SELECT RevenueID, ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = '" + slip + "'");
    }
    QStringList stockCard(const QString& slip)
    {
        return rows("SELECT ItemId, Quantity, Amount, ISNULL(TransType,'') FROM INVENTORY..tbInvStockCard WHERE "
                    "RefNum = '" + slip + "' ORDER BY SequenceNumber");
    }
    QString lateCharges() { return rows("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = '2510215'").value(0); }
};

TEST_F(ReceivableSaveTest, RefusalsComeInOrderAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(ReceivableSaveTest&)> fill;
        QString message;
    } cases[] = {
        {"one line", [](ReceivableSaveTest& t) { t.serviceLine(1); }, "Can't save a blank charge! Enter a charge first."},
        {"no quantity",
         [](ReceivableSaveTest& t) {
             t.serviceLine(1);
             t.line(2, {"IC", "ICIP", "INFUSION PUMP", ""});
         },
         "Please enter quantity to request for INFUSION PUMP."},
        {"blank", [](ReceivableSaveTest& t) { t.line(2, {"IC", "", "  ", "1"}); }, "Can't save a blank charge! Please enter charges first."},
        {"zero price shown",
         [](ReceivableSaveTest& t) {
             t.serviceLine(1);
             t.line(2, {"IC", "ICIP", "INFUSION PUMP", "1", "0", "0"});
         },
         "Please complete the charge for INFUSION PUMP."},
        {"duplicate",
         [](ReceivableSaveTest& t) {
             t.serviceLine(1);
             t.serviceLine(2);
         },
         "Please double-check list for duplicate items."},
    };
    const QString before = counter();
    for (const Case& c : cases) {
        window->Command1[1]->click();
        grid().setRows(2);
        c.fill(*this);
        ok();
        window->Command1[0]->click();
        EXPECT_EQ(msgbox.last().text, c.message) << c.name;
        msgbox.clear();
    }
    // No at the question, and an invoiced account, write nothing either.
    serviceLine(1);
    stockLine(2);
    msgbox.answer(vbNo);
    window->Command1[0]->click();
    sql("UPDATE PATIENT_DATA..tbPatient SET IsReceivableUpdate = 0 WHERE IDNum = '2510215'");
    confirmAndSignIn();
    ok();
    window->Command1[0]->click();
    EXPECT_TRUE(msgbox.last().text.startsWith("Record indicates that the Patient's Account was already been invoiced"));
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(grid().Rows(), 3);
}

TEST_F(ReceivableSaveTest, OneSlipPassingUsedNumbersStockAndServiceLinesMarksAndReadings)
{
    setCounter(100);
    sql("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Amount) VALUES "
        "('X1', 'X1', 'C100A', 'IC', 'ICMO', 1)");
    sql("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = '2510215'");
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1");
    stockLine(1);
    serviceLine(2);
    oxygenLine(3, "1");
    confirmAndSignIn();
    window->Command1[0]->click();
    EXPECT_EQ(counter(), "102");
    EXPECT_EQ(stockCard("C101A"), QStringList{"S0001|2|150|"});
    EXPECT_EQ(posted("C101A"), (QStringList{"IC|ICMO|1500", "OX|OX02|25"}));
    // The slip shows its staged stock line; once shown, nothing of it stays staged.
    ASSERT_TRUE(currentReport() && currentReport()->rendered());
    EXPECT_TRUE(currentReport()->rendered()->html().contains("S0001"));
    EXPECT_TRUE(rows("SELECT ItemID FROM STATION..tbCCUChargePrint").isEmpty());
    EXPECT_EQ(rows("SELECT Refnum, TankNum FROM STATION..tbOxygenMonitoring WHERE IDNum = '2510215'"),
              QStringList{"C101A|7"});
    EXPECT_EQ(lateCharges(), "False");
    // The grid starts again; the stay's slip values survive the reset.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_FALSE(Charges.SlipNumberTaken);
    EXPECT_EQ(Receivables.ReceivableMembership, "MEMBER");
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report);
    // The demo hospital has no pre-printed forms: the slip carries its heading.
    EXPECT_TRUE(report->definition().fileName.endsWith("Charge_Slip_BlankForm.RPT"));
    const QString html = report->render()->html();
    EXPECT_TRUE(html.contains("SAN LORENZO MEDICAL CENTER"));
    EXPECT_TRUE(html.contains("CHARGE SLIP"));
    QStringList values;
    for (const ReportParameter& p : report->definition().main.parameters)
        values << report->parameterValue(QString(), p.name).toString();
    ASSERT_EQ(values.size(), 17);
    EXPECT_EQ(values[0], "C101A");
    EXPECT_EQ(values[4], "MEMBER");
    EXPECT_EQ(values[5], "PERSONAL");
    EXPECT_EQ(values[15], "ORIGINAL COPY");
    EXPECT_EQ(values[16], sharedConnection().workstationId()) << "the program's ID, by which it reads its staged lines";
    // The list shows the new lines.
    EXPECT_TRUE(window->mshflexList->isEnabled());
    EXPECT_TRUE(window->txtMessage->isHidden());
}

// Half a tank of oxygen at 1.50 is posted as the quantity the line shows,
// 0.5, and its amount 0.75; the next line is numbered as the first is. A
// quantity that shows as typed (02, 2.50) is posted by its value.
TEST_F(ReceivableSaveTest, AnOxygenFractionIsPostedAsTheQuantityEntered)
{
    const struct {
        const char* typed;
        QStringList shown; // quantity, unit price, amount
        const char* posted;
    } cases[] = {
        {"1/2", {"0.5", "1.5", "0.75"}, "0.5|0.75"},
        {"02", {"02", "1.5", "3"}, "2|3"},
        {"2.50", {"2.50", "1.5", "3.75"}, "2.5|3.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sql("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = '2510215' AND ItemID = 'OX03'");
        enter("OX");
        enter("OX03"); // OXYGEN TANK, SMALL at 1.50
        msgbox.answer(vbNo);
        enter(c.typed);
        EXPECT_EQ((QStringList{cell(1, 4), cell(1, 5), cell(1, 6)}), c.shown);
        EXPECT_EQ((QStringList{cell(1, 0), cell(2, 0)}), (QStringList{" 1", " 2"}));
        confirmAndSignIn();
        window->Command1[0]->click();
        EXPECT_EQ(rows("SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = '2510215' AND ItemID "
                       "= 'OX03'"),
                  QStringList{c.posted});
        msgbox.clear();
    }
}

// An oxygen line priced by pressure is billed as the cents it shows: 333 PSI
// at 10.01 per 100 is 33.3333, billed 33.33.
TEST_F(ReceivableSaveTest, AnOxygenLineByPressureIsBilledToTheCent)
{
    HospitalSettings.PSIOxygenComputationType = 0; // per 100 PSI
    sql("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateA = 10.01, RateB = 10.01, RateC = 10.01, RateD = 10.01, "
        "RateE = 10.01, RateF = 10.01, RateG = 10.01, RateH = 10.01 WHERE OtherRevenueID = 'OX03'");
    enter("OX");
    enter("OX03");
    msgbox.answer(vbYes);
    modal.once<frmPSIReading>([](frmPSIReading& d) {
        d.txtTank->setText("7");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("2000");
        d.txtLastReading->setText("1667");
        d.lblExit[1]->click();
    });
    enter("1");
    EXPECT_EQ((QStringList{cell(1, 4), cell(1, 5), cell(1, 6)}), (QStringList{" 333", "10.01", "33.33"}));
    confirmAndSignIn();
    window->Command1[0]->click();
    EXPECT_EQ(rows("SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = '2510215' AND ItemID "
                   "= 'OX03'"),
              QStringList{"333|33.33"});
}

TEST_F(ReceivableSaveTest, AFailedSaveLeavesNothingAndKeepsTheLines)
{
    setCounter(200);
    sql("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = '2510215'");
    stockLine(1);
    serviceLine(2);
    // The service line fails at the server, after the stock line was written.
    server().failWhenTextContains("Nurse_AppendCharging", "String or binary data would be truncated.");
    confirmAndSignIn();
    ok();
    window->Command1[0]->click();
    server().clearFaults();
    EXPECT_TRUE(msgbox.last().text.startsWith("String or binary data would be truncated."));
    EXPECT_EQ(counter(), "200");
    EXPECT_TRUE(stockCard("C200A").isEmpty());
    EXPECT_EQ(lateCharges(), "True");
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(1, 2), "S0001");
    EXPECT_FALSE(Charges.SlipNumberTaken);
}

TEST_F(ReceivableSaveTest, RevokeOfAStockAndAServiceLine)
{
    setCounter(300);
    // The pharmacy's own issue to the stay: not the station's to list or revoke.
    sql("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, LocationID, "
        "RevenueID, UserID) VALUES ('00099871', '2510215', 'D0001', 'PH2231', 4, 56, '20', 'PH', 'PHARM1')");
    stockLine(1);
    serviceLine(2);
    confirmAndSignIn();
    window->Command1[0]->click();
    FlexGrid& list = *window->mshflexList;
    const auto rowOf = [&](const QString& item) {
        for (int r = 1; r < list.Rows(); ++r)
            if (list.TextMatrix(r, 2) == item && list.TextMatrix(r, 6) == "C300A")
                return r;
        return -1;
    };
    // The stock line, approved by a supervisor: the approval is the reason recorded.
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowSupervisorCodeForCancellationOfCharges = 1");
    window->Command1[5]->click();
    for (int r = 1; r < list.Rows(); ++r)
        EXPECT_NE(list.TextMatrix(r, 6), "PH2231");
    LoadSettings();
    list.setRow(rowOf("S0001"));
    window->mshflexList_Click();
    msgbox.answer(vbYes);
    accessCode("HEAD1", "WRONG ITEM");
    supervisor("ADMIN");
    window->cmdOption[1]->click();
    EXPECT_EQ(stockCard("C300A").last(), "S0001|-2|-150|D");
    EXPECT_EQ(rows("SELECT Amount, Quantity, SupervisorID, Remarks FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'C300A'"),
              QStringList{"-150|-2|ADMIN|Allowed"});

    // A validated user without right 22 is refused, whoever signed on.
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowSupervisorCodeForCancellationOfCharges = 0");
    LoadSettings();
    list.setRow(rowOf("ICMO"));
    msgbox.answer(vbYes);
    accessCode("NURSE1", "WRONG PATIENT");
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have access right to Cancel Charge(s).");

    // The service line without a supervisor, the patient list having pointed
    // the patient component at another stay meanwhile (the room is still the
    // shown stay's); a second revoke finds nothing left.
    ASSERT_TRUE(patients.ValidateAdmission("2510231"));
    list.setRow(rowOf("ICMO"));
    msgbox.answer(vbYes);
    accessCode("HEAD1", "DOUBLE ENTRY");
    window->mshflexList_DblClick();
    EXPECT_EQ(rows("SELECT sum(Amount), count(*) FROM BILLING..tbBillDailyBill WHERE Refnum = 'C300A' AND ItemID = 'ICMO'"),
              QStringList{"0|2"});
    EXPECT_EQ(rows("SELECT RoomID, Remarks, ISNULL(SupervisorID, '') FROM BILLING..tbBillDailyBill WHERE Refnum = 'C300A' AND Amount < 0"),
              QStringList{"CCU-20|DOUBLE ENTRY|"});
    list.setRow(rowOf("ICMO"));
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.last().text, "Can't cancel these Charges. The Total Amount is already zero.");
    EXPECT_EQ(msgbox.last().icon(), vbCritical);

    // A listed line the server no longer holds is not credited.
    sql("DELETE FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C300A'");
    list.setRow(rowOf("S0001"));
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.last().text, "Can't cancel these Charges. The charge is no longer on the patient's account.");
    EXPECT_TRUE(stockCard("C300A").isEmpty());
}

TEST_F(ReceivableSaveTest, AStockLineReturnedInFullCannotBeCancelledAgain)
{
    setCounter(300);
    stockLine(1);
    serviceLine(2);
    confirmAndSignIn();
    window->Command1[0]->click();
    // Both supplies came back through the return window (stored negative).
    sql("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, LocationID, "
        "RevenueID, TransType, UserID) VALUES ('00099871', '2510215', 'S0001', 'C300A', -2, -150, '21', 'CC', 'C', "
        "'NURSE1')");
    window->Command1[5]->click();
    FlexGrid& list = *window->mshflexList;
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 2) == "S0001")
            list.setRow(r);
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.last().text, "Can't cancel these Charges. The Total Amount is already zero.");
    EXPECT_EQ(stockCard("C300A"), (QStringList{"S0001|2|150|", "S0001|-2|-150|C"}));
    EXPECT_EQ(rows("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'C300A'"), QStringList{"0"});
}

TEST_F(ReceivableSaveTest, ARevokeAfterAPartialReturnCreditsWhatIsLeft)
{
    // The statement's total and the posted supplies' total of the stay, as printed.
    const auto printed = [](const QString& file, const ReportParams& params, const QString& label,
                            const std::vector<std::pair<QString, ReportParams>>& subreports = {}) {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        QTextDocument doc;
        doc.setHtml(currentReport()->render()->html());
        releaseCurrentReport();
        const QRegularExpressionMatch m =
            QRegularExpression(label + QStringLiteral(R"(\s+(-?[\d,]+\.\d\d))")).match(doc.toPlainText().simplified());
        if (!m.hasMatch())
            ADD_FAILURE() << "no figure after " << label.toStdString() << " in: " << doc.toPlainText().simplified().toStdString();
        return m.hasMatch() ? m.captured(1).remove(u',').toDouble() : -999.0;
    };
    const auto due = [&] {
        return printed(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
                       {QStringLiteral("2510215"), QString(), QString(), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), 0.0, QString(), QString(), QString(), QString(), QString(),
                        QString()},
                       QStringLiteral("TOTAL AMOUNT DUE"),
                       {{QStringLiteral("HospitalBill"), {QStringLiteral("2510215")}},
                        {QStringLiteral("MedicalFee"), {QStringLiteral("2510215")}}});
    };
    const auto supplies = [&] {
        return printed(QStringLiteral("Posted Supplies.RPT"), {QStringLiteral("2510215"), true},
                       QStringLiteral(R"(Lines: \d+)"));
    };
    setCounter(300);
    stockLine(1); // 2 of S0001 at 75.00
    grid().setRows(3); // and the empty line the entry keeps below
    confirmAndSignIn();
    window->Command1[0]->click();
    ASSERT_EQ(stockCard("C300A"), QStringList{"S0001|2|150|"});
    const double dueBefore = due(), suppliesBefore = supplies();
    // One came back through the return window.
    sql("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, LocationID, "
        "RevenueID, TransType, UserID, CreditMemoNum) VALUES ('00099871', '2510215', 'S0001', 'C300A', -1, -75, '21', "
        "'CC', 'C', 'NURSE1', 'CM300')");
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowSupervisorCodeForCancellationOfCharges = 1");
    LoadSettings();
    window->Command1[5]->click();
    FlexGrid& list = *window->mshflexList;
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 2) == "S0001" && list.TextMatrix(r, 6) == "C300A")
            list.setRow(r);
    window->mshflexList_Click();
    msgbox.answer(vbYes);
    accessCode("HEAD1", "WRONG ITEM");
    supervisor("ADMIN");
    window->cmdOption[1]->click();
    // The one left is credited, not the two listed.
    EXPECT_EQ(stockCard("C300A"), (QStringList{"S0001|2|150|", "S0001|-1|-75|C", "S0001|-1|-75|D"}));
    EXPECT_EQ(rows("SELECT Amount, Quantity, SupervisorID, Remarks FROM BILLING..tbBillAdjustInfo WHERE Refnum = 'C300A'"),
              QStringList{"-75|-1|ADMIN|Allowed"});
    // 150.00 posted, 75.00 returned, 75.00 revoked: the statement and the posted
    // supplies stand 150.00 below where they stood once the pads were posted.
    EXPECT_EQ(due(), dueBefore - 150);
    EXPECT_EQ(supplies(), suppliesBefore - 150);
    // The reprinted slip: the two (150.00) and the revoke (-75.00); the return is its memo's.
    db::Connection c(connection());
    RestageChargeSlip(c, "C300A", "2510215");
    EXPECT_EQ(printed(QStringLiteral("Charge_Slip_BlankForm.RPT"),
                      {QStringLiteral("C300A"), QString(), QString(), QString(), QString(), QString(), QString(),
                       QStringLiteral("2510215"), QString(), QString(), QString(), QString(), QString(), QString(),
                       QString(), QStringLiteral("REPRINTED COPY"), c.workstationId()},
                      QStringLiteral("TOTAL")),
              75.0);
    // Nothing is left to revoke.
    list.setRow(1);
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 2) == "S0001" && list.TextMatrix(r, 6) == "C300A")
            list.setRow(r);
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.last().text, "Can't cancel these Charges. The Total Amount is already zero.");
}

TEST_F(ReceivableSaveTest, IgnoreEmptiesEveryLineAndWritesNothing)
{
    const QString before = counter();
    stockLine(1);
    serviceLine(2);
    oxygenLine(3, "1");
    window->Command1[1]->click();
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 0), " 1");
    for (int c = 1; c < grid().Cols(); ++c)
        EXPECT_EQ(cell(1, c), "") << "column " << c;
    EXPECT_EQ(window->RowCounter(), 1);
    EXPECT_EQ(counter(), before);
    // Nothing is left to save.
    ok();
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.last().text, "Can't save a blank charge! Enter a charge first.");
}

// The reprint stages the whole slip again and shows it on the form the
// hospital uses: without pre-printed forms on blank paper without asking,
// else on the form the nurse chooses.
TEST_F(ReceivableSaveTest, ReprintOnThePreprintedFormOrOnBlankPaper)
{
    setCounter(400);
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1");
    stockLine(1);
    serviceLine(2);
    confirmAndSignIn();
    window->Command1[0]->click();
    releaseCurrentReport();
    FlexGrid& list = *window->mshflexList;
    int row = -1;
    for (int r = 1; r < list.Rows() && row < 0; ++r)
        if (list.TextMatrix(r, 6) == "C400A")
            row = r;
    ASSERT_GT(row, 0);

    struct Case {
        bool noPreprinted;
        int answer; // 0: no question
        const char* report;
    } cases[] = {
        {true, 0, "Charge_Slip_BlankForm.RPT"},
        {false, vbYes, "Charge_Slip_New.RPT"},
        {false, vbNo, "Charge_Slip_BlankForm.RPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        sql(QString("UPDATE PATIENT_DATA..tbHospitalInfo SET NurseNoPreprinted = %1").arg(c.noPreprinted ? 1 : 0));
        LoadSettings();
        sql("DELETE FROM STATION..tbCCUChargePrint");
        msgbox.clear();
        if (c.answer)
            msgbox.answer(c.answer);
        list.setRow(row);
        window->mshflexList_Click();
        server().setFixedClock(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        window->cmdOption[0]->click();
        server().useWallClock();
        if (c.answer) {
            EXPECT_EQ(msgbox.last().text, "Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper");
            EXPECT_EQ(msgbox.last().title, "Confirmation");
        } else {
            EXPECT_TRUE(msgbox.shown().empty());
        }
        EXPECT_TRUE(rows("SELECT ItemID FROM STATION..tbCCUChargePrint").isEmpty()) << "released once shown";
        const std::shared_ptr<Report> report = currentReport();
        ASSERT_TRUE(report && report->rendered());
        for (const char* code : {"ICMO", "S0001"})
            EXPECT_TRUE(report->rendered()->html().contains(code)) << code;
        EXPECT_TRUE(report->definition().fileName.endsWith(c.report)) << report->definition().fileName.toStdString();
        QStringList values;
        for (const ReportParameter& p : report->definition().main.parameters)
            values << report->parameterValue(QString(), p.name).toString();
        ASSERT_EQ(values.size(), 17);
        EXPECT_EQ(values[0], "C400A");
        EXPECT_EQ(values[9], "12/13/2026 09:05:07 AM"); // the reprint's own time
        EXPECT_EQ(values[12], nurse().EmployeeName());
        EXPECT_EQ(values[15], "REPRINTED COPY");
        EXPECT_EQ(values[16], sharedConnection().workstationId());
        releaseCurrentReport();
    }
}

TEST_F(ReceivableSaveTest, TheListOfChargesKeepsItsWordHeadingsOnceItHoldsACharge)
{
    const QStringList empty{"  ", "Dept. ", "Item. #", " Item   Description    ", "QTY", "Amount ", "ChargeSlip #", ""};
    for (int c = 0; c < window->mshflexList->Cols(); ++c)
        EXPECT_EQ(window->mshflexList->TextMatrix(0, c), empty.value(c)) << "empty list, column " << c;
    sql("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, "
        "Amount, TransDate, UserID, StationID, DrCr) VALUES ('2510215', '00099871', 'C77A', 'IC', 'ICMO', "
        "'CARDIAC MONITORING, PER DAY', 1, 1500, '12/10/2026 08:00:00', 'NURSE1', 'CCU', 'D')");
    const bool shown = HospitalSettings.IsShowAmount;
    for (const bool showAmount : {false, true}) {
        SCOPED_TRACE(showAmount ? "amounts shown" : "amounts hidden");
        HospitalSettings.IsShowAmount = showAmount;
        window->Get_Charges();
        const FlexGrid& list = *window->mshflexList;
        ASSERT_EQ(list.Cols(), 11) << "the ten fields of the list after the fixed column";
        ASSERT_EQ(list.TextMatrix(1, 6), "C77A");
        EXPECT_TRUE(window->txtMessage->isHidden());
        // The fields past the slip (time, marker, location, package) are not named.
        const QStringList headings{"  ", "Dept. ", "Item. #", " Item   Description    ", "QTY", "Amount ",
                                   "ChargeSlip #", "", "", "", ""};
        for (int c = 0; c < list.Cols(); ++c)
            EXPECT_EQ(list.TextMatrix(0, c), headings[c]) << c;
        EXPECT_EQ(list.ColWidth(5) == 0, !showAmount) << "the amount column";
        EXPECT_EQ(list.ColWidth(0), 1);
    }
    HospitalSettings.IsShowAmount = shown;
}

TEST_F(ReceivableSaveTest, ReprintAndRevokeNeedAListedLine)
{
    EXPECT_FALSE(window->mshflexList->isEnabled());
    EXPECT_FALSE(window->txtMessage->isHidden());
    window->mshflexList_Click();
    window->cmdOption[1]->click();
    window->cmdOption[0]->click();
    EXPECT_FALSE(window->cmdOption[0]->isEnabled());
    EXPECT_FALSE(window->cmdOption[1]->isEnabled());
}

} // namespace

namespace {

// A hospital's numbers may repeat across stays: the reprint shows the stay's
// own IV CANNULA line of C77A (200.00), not another stay's (700.00) of the
// same item and department under the number.
TEST_F(ReceivableSaveTest, AReprintShowsOnlyTheStaysOwnLineOfARepeatedNumber)
{
    sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1, NurseNoPreprinted = 1");
    LoadSettings();
    for (const auto& [stay, quantity, amount] : {std::tuple{"2510215", 2, 200}, {"2510280", 7, 700}})
        sql(QString("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, "
                    "LocationID, RevenueID, UserID, TransDate) VALUES ('00099871', '%1', 'S0001', 'C77A', %2, %3, "
                    "'21', 'CS', 'NURSE1', '12/01/2026 08:00:00')")
                .arg(stay)
                .arg(quantity)
                .arg(amount));
    window->Command1[5]->click(); // the list again, with the line
    FlexGrid& list = *window->mshflexList;
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 6) == "C77A")
            list.setRow(r);
    ASSERT_EQ(list.TextMatrix(list.Row(), 6), "C77A");
    window->mshflexList_Click();
    window->cmdOption[0]->click();
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report && report->rendered());
    QTextDocument doc;
    doc.setHtml(report->rendered()->html());
    const QString text = doc.toPlainText().simplified();
    EXPECT_EQ(text.count("IV CANNULA"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("TOTAL 200.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("700.00")) << text.toStdString();
}

} // namespace
