// The return window's posting: the statements of a direct posting under one
// credit memo, send mode, the row question, the slip, the hidden save, the
// supervisor's approval as the reason, and the mended faults (one
// transaction, the number taken inside the transaction, the lines checked
// before they go).
#include "ReturnFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "components/frmReportMedicationsheet.h"
#include "controls/FlexGrid.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "medication/frmReturn.h"
#include "shell/clsParameters.h"
#include "shell/settings.h"
#include "shell/frmTransaction_UserValidation.h"
#include "support/ImplicitTransactions.h"
#include "support/RecordingDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char* const Fields[] = {"PatientName", "IDNum",     "Room",         "HospNum",         "Dispenser", "ReturnedBy",
                              "ReturnedByID", "CreditMemo", "HospitalName", "HospitalAddress", "Reason"};

class ReturnPostingTest : public ReturnFixture {
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        recorder = std::make_shared<TransactionRecordingDriver>(*conn().driver());
        ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
        reconnectComponents();
        grantRights({1, 29});
        HospitalSettings.HospitalName = "SAN LORENZO MEDICAL CENTER";
        HospitalSettings.HospitalAddress = "CALOOCAN CITY";
        // The pharmacist who dispensed the issues.
        insert("STATION..tbEmployee", {{"EmployeeID", "PHARM1"}, {"LastName", "REYES"}, {"FirstName", "MARIA"}});
        issue("PH1", "D1", 10, 4);
        issue("PH1", "D2", 6, 3.5);
        issue("PH2", "D3", 2, 260);
        // Memo 100231 is already on the stock card (another workstation's return).
        insert("INVENTORY..tbInvStockCard", {{"IdNum", "A9"}, {"ItemId", "D1"}, {"CreditMemoNum", "100231"}});
        insert("STATION..tbNurseLogBook", {{"IDNum", "A1"}, {"RevenueID", "PC"}, {"ItemID", "D1"}, {"ReferenceNum", "PH1"}});
    }

    void sendMode()
    {
        insert("STATION..tbNurseSetup", {{"Field", "NoDirectReturnSupplies"}, {"value", "1"}, {"status", "1"}});
        Parameters.LoadParameters();
    }
    // The three lines of the posting: 2 of 10 tablets, 1 of 6, 1 of 2 vials.
    frmReturn& threeLines()
    {
        frmReturn& w = open();
        line("PH1", "D1", "2");
        line("PH1", "D2", "1");
        line("PH2", "D3", "1");
        return w;
    }
    // The slip's values when it shows (the viewer is closed at once).
    void expectSlip(QStringList* values)
    {
        modal.once<frmReportMedicationsheet>([values](frmReportMedicationsheet& d) {
            EXPECT_EQ(d.windowTitle(), "Credit Memo Slip") << "the posting's own print is no reprint";
            const std::shared_ptr<Report> report = currentReport();
            EXPECT_TRUE(report->definition().fileName.endsWith("CMSlip.rpt"));
            for (const char* field : Fields)
                *values << report->parameterValue(QString(), QString::fromLatin1(field)).toString();
            d.reject();
        });
    }
    QStringList sentContaining(const QString& fragment) const
    {
        QStringList found;
        for (const QString& s : recorder->sent)
            if (s.contains(fragment, Qt::CaseInsensitive))
                found << s;
        return found;
    }
    QStringList column(const QString& sqlite) const
    {
        QStringList values;
        db::ResultSet rs = const_cast<ReturnPostingTest*>(this)->select(sqlite);
        for (const auto& row : rs.rows)
            values << row[0].toString();
        return values;
    }
    long long counter() { return select("SELECT CreditMemo FROM inventory.tbInvCounters").rows[0][0].toLongLong(); }

    std::shared_ptr<TransactionRecordingDriver> recorder;
};

TEST_F(ReturnPostingTest, ThreeLinesPostUnderOneNumberPastTheUsedOneAndThePrintedSlip)
{
    frmReturn& w = threeLines();
    recorder->sent.clear();
    validate("NOT USED");
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();

    EXPECT_EQ(sentContaining("tbNurseLogBook"),
              (QStringList{" Update STATION..tbNurseLogBook  Set StationID = 'CCU'  Where IDNum = 'A1'  and RevenueID = 'PC' "
                           "and ItemID = 'D1'  and ReferenceNum = 'PH1';",
                           " Update STATION..tbNurseLogBook  Set StationID = 'CCU'  Where IDNum = 'A1'  and RevenueID = 'PC' "
                           "and ItemID = 'D2'  and ReferenceNum = 'PH1';",
                           " Update STATION..tbNurseLogBook  Set StationID = 'CCU'  Where IDNum = 'A1'  and RevenueID = 'PC' "
                           "and ItemID = 'D3'  and ReferenceNum = 'PH2';"}));
    EXPECT_EQ(sentContaining("CommunicationFile '"),
              (QStringList{"STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D1',10,2,8.00,'PH1','100232','','NURSE1','CCU','NOT USED'",
                           "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D2',6,1,3.50,'PH1','100232','','NURSE1','CCU','NOT USED'",
                           "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D3',2,1,260.00,'PH2','100232','','NURSE1','CCU','NOT USED'"}));
    EXPECT_EQ(sentContaining("tbBillAdjustInfo '"),
              (QStringList{"STATION..sp_Nurse_Append_tbBillAdjustInfo 'A1','PC','D1',8,'',2,'100232','NOT USED'",
                           "STATION..sp_Nurse_Append_tbBillAdjustInfo 'A1','PC','D2',3.5,'',1,'100232','NOT USED'",
                           "STATION..sp_Nurse_Append_tbBillAdjustInfo 'A1','PC','D3',260,'',1,'100232','NOT USED'"}));
    EXPECT_EQ(sentContaining("Set Remarks").size(), 3u);
    EXPECT_EQ(sentContaining("Set Remarks").front(),
              "Update INVENTORY..tbInvStockcard  Set Remarks = 'NOT USED'  Where CreditMemoNum = '100232';");
    EXPECT_EQ(sentContaining("Pharma_EraseCM").size(), 1u);

    EXPECT_EQ(column("SELECT ItemId || ' ' || RefNum || ' ' || Quantity || ' ' || Amount || ' ' || TransType || ' ' || "
                     "CreditMemoNum || ' ' || RevenueID || ' ' || LocationID || ' ' || ReturnedBy || ' ' || Remarks || ' ' || "
                     "strftime('%Y-%m-%d %H:%M:%S', TransDate) FROM inventory.tbInvStockCard WHERE TransType = 'C' "
                     "ORDER BY SequenceNumber"),
              (QStringList{"D1 PH1 -2 -8 C 100232 PC 20 NURSE1 NOT USED 2025-03-08 14:15:09",
                           "D2 PH1 -1 -3.5 C 100232 PC 20 NURSE1 NOT USED 2025-03-08 14:15:09",
                           "D3 PH2 -1 -260 C 100232 PC 20 NURSE1 NOT USED 2025-03-08 14:15:09"}));
    EXPECT_EQ(column("SELECT Description || ' ' || Quantity || ' ' || Amount || ' ' || ChargeSlip FROM inventory.tbInvCMPrint "
                     "WHERE RefNum = '100232' AND IdNum = 'A1' ORDER BY LineID"),
              (QStringList{"PARACETAMOL 500 mg tablet 2.0 -8 PH1", "ASPIRIN 80 mg tablet 1.0 -3.5 PH1",
                           "CEFTRIAXONE 1 g vial 1.0 -260 PH2"}));
    EXPECT_EQ(column("SELECT StationID FROM station.tbNurseLogBook"), QStringList{"CCU"});
    EXPECT_EQ(count("INVENTORY..TBPHARMACOMMUNICATION", "CreditMemo = '100232' AND Reason = 'NOT USED'"), 3);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo", "Refnum = '100232'"), 3);
    EXPECT_EQ(counter(), 100233) << "past the number taken, once";

    EXPECT_EQ(slip, (QStringList{"DELA CRUZ, ROBERTO M", "A1", "CCU-01", "H1", "REYES, MARIA", "DE GUZMAN, ANNA SALVADOR",
                                 "NURSE1", "100232", "SAN LORENZO MEDICAL CENTER", "CALOOCAN CITY", "NOT USED"}));
    // The window starts afresh on the next number.
    EXPECT_EQ(w.lblPatInfo[5]->text(), " 100233");
    EXPECT_EQ(lineCells(1), (QStringList{"", "", "", "", "", "", ""}));
    EXPECT_FALSE(w.cmdPrintSave->isEnabled());
    EXPECT_EQ(w.lblPatInfo[6]->text(), " 0.00");
}

TEST_F(ReturnPostingTest, TheReasonGoesAsThe13thValueOnlyWhenTheProcedureTakesIt)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    validate("");
    QStringList slipValues; // not looked at
    expectSlip(&slipValues);
    server().failWhenTextContains("information_schema", "Timeout expired");
    msgbox.answer(vbOK);
    recorder->sent.clear();
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Timeout expired"));
    EXPECT_EQ(sentContaining("CommunicationFile '"),
              QStringList{"STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D1',10,2,8.00,'PH1','100232','','NURSE1','CCU'"});
    EXPECT_EQ(sentContaining("tbBillAdjustInfo '"),
              QStringList{"STATION..sp_Nurse_Append_tbBillAdjustInfo 'A1','PC','D1',8,'',2,'100232',''"});
    EXPECT_TRUE(sentContaining("Set Remarks").isEmpty()) << "no reason, no remarks";
}

// The pharmacy's record goes with as many values as the installed procedure
// declares: the demo's takes the reason as a 13th, a hospital's of 12 gets
// the 12 alone (a 13th would be refused as too many arguments, and every
// return with it).
TEST_F(ReturnPostingTest, TheRecordGoesWithAsManyValuesAsTheProcedureDeclares)
{
    const QString record = "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D1',";
    // Two returns of 2 at 4.00 from the issue of 10: the second is of the 8
    // the first left.
    const struct {
        int parameters;
        QString memo, sent, written; // the record's values after the item; the pharmacy's row
    } shapes[] = {
        {13, "100232", "10,2,8.00,'PH1','100232','','NURSE1','CCU','NOT USED'", "D1 10 2 8 PH1 NURSE1 CCU NOT USED"},
        {12, "100233", "8,2,8.00,'PH1','100233','','NURSE1','CCU'", "D1 8 2 8 PH1 NURSE1 CCU (none)"},
    };
    frmReturn& w = open();
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.parameters);
        if (shape.parameters == 12)
            server().registerSqlProcedure(
                "STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile",
                "-- @HospNum varchar(15)\n-- @IDNum varchar(15)\n-- @RevenueID varchar(10)\n-- @ItemID varchar(20)\n"
                "-- @QuantityIssued decimal(18,4)\n-- @QuantityReturned decimal(18,4)\n-- @Amount money\n"
                "-- @ChargeSlip varchar(20)\n-- @CreditMemo varchar(20)\n-- @Remarks varchar(255)\n"
                "-- @UserID varchar(10)\n-- @StationID varchar(10)\n"
                "INSERT INTO inventory.TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, QuantityIssued, "
                "QuantityReturned, Amount, ChargeSlip, CreditMemo, Remarks, UserID, StationID, RequestDate, RecordStatus) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, tsql_now(), NULL);");
        line("PH1", "D1", "2");
        validate("NOT USED");
        QStringList slip;
        expectSlip(&slip);
        recorder->sent.clear();
        w.cmdPrintSave->click();
        EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join('|').toStdString();
        EXPECT_EQ(sentContaining("CommunicationFile '"), QStringList{record + shape.sent});
        EXPECT_EQ(column("SELECT ItemID || ' ' || QuantityIssued || ' ' || QuantityReturned || ' ' || Amount || ' ' || "
                         "ChargeSlip || ' ' || UserID || ' ' || StationID || ' ' || ifnull(nullif(Reason, ''), '(none)') "
                         "FROM inventory.TBPHARMACOMMUNICATION WHERE CreditMemo = '" + shape.memo + "'"),
                  QStringList{shape.written});
    }
}

TEST_F(ReturnPostingTest, SendModeSendsOnlyThePendingRequests)
{
    sendMode();
    frmReturn& w = threeLines();
    validate("EXPIRED");
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT ItemID || ' ' || ChargeSlip || ' ' || CreditMemo || ' ' || IFNULL(RecordStatus, 'pending') "
                     "FROM inventory.TBPHARMACOMMUNICATION ORDER BY TransNum"),
              (QStringList{"D1 PH1 100232 pending", "D2 PH1 100232 pending", "D3 PH2 100232 pending"}));
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo"), 0);
    EXPECT_EQ(count("INVENTORY..tbInvCMPrint"), 0);
    EXPECT_EQ(column("SELECT IFNULL(StationID, '') FROM station.tbNurseLogBook"), QStringList{""});
    EXPECT_EQ(w.lblPatInfo[5]->text(), " 100233") << "no slip; the window starts afresh";
    EXPECT_EQ(cell(1, 1), "");
}

TEST_F(ReturnPostingTest, APickedLineWithoutAQuantityRaisesTheRowQuestion)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    line("PH1", "D2", "0");
    const QString question = "Row  2 can't be saved. Please enter the quantity to be returned. Do you want to enter the "
                             "quantity now?";
    validate();
    msgbox.answer(vbYes);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, question);
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0) << "Yes: nothing written";
    EXPECT_EQ(cell(2, 1), "D2");
    EXPECT_TRUE(w.cmdPrintSave->isEnabled());

    validate();
    msgbox.answer(vbNo);
    QStringList slipValues;
    expectSlip(&slipValues);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT ItemId FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"D1"})
        << "No: the other lines go, that one stays out";
}

TEST_F(ReturnPostingTest, GivingUpTheAccessCodeWritesNothing)
{
    frmReturn& w = threeLines();
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) { d.reject(); });
    msgbox.answer(vbNo);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, "Selected transaction(s) will not be saved. \r\nAre you sure you want to return this medicine(s)?");
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(counter(), 100231);
    EXPECT_EQ(cell(3, 1), "D3");
}

TEST_F(ReturnPostingTest, AFailureRollsBackEveryDatabaseAndTheRetryPostsCleanly)
{
    frmReturn& w = threeLines();
    insert("INVENTORY..tbInvCMPrint", {{"RefNum", "100231"}, {"IdNum", "A1"}, {"Description", "OLDER MEMO"}});
    // The second line's bill adjustment fails, after stock-card, log-book and
    // pharmacy records of two lines are written.
    server().failWhenTextContains("tbBillAdjustInfo 'A1','PC','D2'", "Deadlock victim");
    validate("NOT USED");
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Deadlock victim"));
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(count("INVENTORY..TBPHARMACOMMUNICATION"), 0);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo"), 0);
    EXPECT_EQ(column("SELECT IFNULL(StationID, '') FROM station.tbNurseLogBook"), QStringList{""});
    EXPECT_EQ(column("SELECT Description FROM inventory.tbInvCMPrint"), QStringList{"OLDER MEMO"})
        << "only the number taken is erased, and the erase is rolled back too";
    EXPECT_EQ(counter(), 100231) << "the number is given back";
    EXPECT_EQ(w.lblPatInfo[5]->text(), " 100231");
    EXPECT_EQ(cell(3, 1), "D3") << "the lines stay for the retry";
    EXPECT_TRUE(w.cmdPrintSave->isEnabled());

    server().clearFaults();
    validate("NOT USED");
    QStringList slipValues;
    expectSlip(&slipValues);
    w.cmdPrintSave->click();
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C' AND CreditMemoNum = '100232'"), 3);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo", "Refnum = '100232'"), 3) << "each line once";
    EXPECT_EQ(count("INVENTORY..tbInvCMPrint", "RefNum = '100231'"), 1);
}

TEST_F(ReturnPostingTest, ThePostingLocksEveryLineBeforeItReadsAny)
{
    frmReturn& w = threeLines();
    recorder->sent.clear();
    validate("NOT USED");
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();
    const QStringList locks{"STATION..nsc_LockLine 'line|A1|PH1|D1'",
                            "STATION..nsc_LockLine 'line|A1|PH1|D2'",
                            "STATION..nsc_LockLine 'line|A1|PH2|D3'"};
    EXPECT_EQ(sentContaining("nsc_LockLine"), locks);
    const qsizetype firstLock = recorder->sent.indexOf(locks.front());
    const QStringList reReads = sentContaining("INVENTORY..StockCardLines");
    ASSERT_FALSE(reReads.isEmpty());
    ASSERT_GT(firstLock, 0);
    EXPECT_EQ(recorder->sent[firstLock - 1], "BEGIN") << "taken as the posting's transaction begins";
    EXPECT_EQ(recorder->sent.mid(firstLock, 3), locks) << "all three before the first line is read again";
    EXPECT_GT(recorder->sent.lastIndexOf(reReads.front()), firstLock + 2);
}

// Two postings of the same lines entered in other orders lock them in one
// order: on SQL Server, two workstations returning them at once would
// otherwise each hold a line the other waits for.
TEST_F(ReturnPostingTest, PostingsOfTheSameLinesInOtherOrdersLockThemInOneOrder)
{
    const QStringList locks{"STATION..nsc_LockLine 'line|A1|PH1|D1'",
                            "STATION..nsc_LockLine 'line|A1|PH1|D2'",
                            "STATION..nsc_LockLine 'line|A1|PH2|D3'"};
    const std::vector<std::vector<std::pair<QString, QString>>> orders{
        {{"PH2", "D3"}, {"PH1", "D2"}, {"PH1", "D1"}},
        {{"PH1", "D2"}, {"PH2", "D3"}, {"PH1", "D1"}},
    };
    frmReturn& w = open();
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front().second.toStdString());
        for (const auto& [slip, item] : order)
            line(slip, item, "1");
        recorder->sent.clear();
        validate("NOT USED");
        QStringList slip;
        expectSlip(&slip);
        w.cmdPrintSave->click();
        EXPECT_EQ(sentContaining("nsc_LockLine"), locks);
    }
    EXPECT_EQ(column("SELECT CreditMemoNum || ' ' || group_concat(ItemId, ' ') FROM (SELECT * FROM inventory.tbInvStockCard "
                     "WHERE TransType = 'C' ORDER BY ItemId) GROUP BY CreditMemoNum ORDER BY CreditMemoNum"),
              (QStringList{"100232 D1 D2 D3", "100233 D1 D2 D3"}));
}

// Where the transaction opens only at the first read or write of a table
// (Microsoft's drivers), the three locks sent first are granted inside it.
TEST_F(ReturnPostingTest, ThePostingGetsItsLocksWhereTheTransactionOpensAtTheFirstRead)
{
    ASSERT_TRUE(user().signOn(implicitTransactionConnection(conn()), TestUserId, TestAccessCode));
    reconnectComponents();
    frmReturn& w = threeLines();
    validate("NOT USED");
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT ItemId || ' ' || CreditMemoNum FROM inventory.tbInvStockCard WHERE TransType = 'C' "
                     "ORDER BY SequenceNumber"),
              (QStringList{"D1 100232", "D2 100232", "D3 100232"}));
    EXPECT_EQ(server().transactionCount(), 0) << "committed";
}

// Without the counter's row no credit-memo number can be taken: the return
// is refused and nothing of it is written.
TEST_F(ReturnPostingTest, WithoutACounterRowNothingIsWritten)
{
    frmReturn& w = threeLines();
    sqlite("DELETE FROM inventory.tbInvCounters");
    validate("NOT USED");
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text,
              errorBox("No credit-memo number could be taken: INVENTORY..tbInvCounters has no row. Nothing was saved."));
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo"), 0);
    EXPECT_EQ(count("INVENTORY..TBPHARMACOMMUNICATION"), 0);
    EXPECT_EQ(count("INVENTORY..tbInvCMPrint", "IdNum = 'A1'"), 0);
    EXPECT_EQ(count("STATION..tbNurseLogBook", "StationID = 'CCU'"), 0);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ReturnPostingTest, ALineLockRefusedWritesNothing)
{
    // Another workstation holds the last line past the lock's time-out.
    const QString refused =
        QStringLiteral("Another workstation is saving this line now. Nothing was saved: please try again in a moment.");
    frmReturn& w = threeLines();
    server().holdAppLockElsewhere(QStringLiteral("line|A1|PH2|D3"), -1); // timed out
    validate("NOT USED");
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, errorBox(refused));
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo"), 0);
    EXPECT_EQ(counter(), 100231) << "the number is given back";
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ReturnPostingTest, TheNumberIsTakenWhenThePostingWritesNotWhenTheWindowShowedIt)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    sqlite("UPDATE inventory.tbInvCounters SET CreditMemo = 100240"); // another workstation posted meanwhile
    validate();
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT CreditMemoNum FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"100240"});
    ASSERT_EQ(slip.size(), 11);
    EXPECT_EQ(slip[7], "100240");
    EXPECT_EQ(counter(), 100241);
}

// With the supervisor's approval asked for, the approval is what the records
// and the slip keep as the reason ("Allowed"), whatever the nurse typed; the
// nurse stays the one who returns.
TEST_F(ReturnPostingTest, ASupervisorsApprovalIsTheRecordedReason)
{
    HospitalSettings.IsAllowSupervisorCodeForCancellationOfCharges = true;
    grantRights("HEAD1", {29});
    frmReturn& w = open();
    line("PH1", "D1", "2");
    validate("DOSE HELD PER MD");
    supervisor("HEAD1", "h1pass");
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT SupervisorID || '/' || Remarks FROM billing.tbBillAdjustInfo"), QStringList{"HEAD1/Allowed"});
    EXPECT_EQ(column("SELECT Remarks FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"Allowed"});
    EXPECT_EQ(column("SELECT Reason FROM inventory.TBPHARMACOMMUNICATION"), QStringList{"Allowed"});
    ASSERT_EQ(slip.size(), 11);
    EXPECT_EQ(slip[10], "Allowed");
    EXPECT_EQ(slip[5], "DE GUZMAN, ANNA SALVADOR") << "the nurse who returns, not the supervisor";
    EXPECT_EQ(slip[6], "NURSE1");
    EXPECT_EQ(column("SELECT ReturnedBy FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"NURSE1"});
}

TEST_F(ReturnPostingTest, ALineReturningMoreThanIssuedOrAtAnotherAmountIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        int col;
        const char* text;
        const char* message;
    } faults[] = {{4, "12", "Row  1: Quantity returned is greater than quantity issued."},
                  {6, "99.00", "Row  1: The amount does not match the quantity returned. Please enter the quantity again."}};
    for (const auto& f : faults) {
        msgbox.clear();
        frmReturn& w = open();
        line("PH1", "D1", "2");
        // A quantity stored by a scroll, or an amount of another item's pick.
        w.flexMSEntry->setTextMatrix(1, f.col, f.text);
        validate();
        msgbox.answer(vbOK);
        w.cmdPrintSave->click();
        EXPECT_EQ(msgbox.last().text, f.message);
        EXPECT_EQ(msgbox.last().icon(), vbExclamation);
        EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
        EXPECT_EQ(counter(), 100231);
    }
}

TEST_F(ReturnPostingTest, AnAdministrationRecordedAfterTheEntryHoldsTheReturnBackInEveryPosting)
{
    // 10 issued on PH1; 3 of them given while the nurse had the return open.
    insert("STATION..tbNursePatientMedicines",
           {{"IDNum", "A1"}, {"DrugID", "D1"}, {"QtyIssued", 10}, {"QtyAdministered", 0}, {"RequestNum", "7"},
            {"SequenceNumber", 1}, {"RefNum", "PH1"}});
    frmReturn& w = open();
    line("PH1", "D1", "8");
    ASSERT_EQ(cell(1, 4), "8");
    sqlite("UPDATE station.tbNursePatientMedicines SET QtyAdministered = 3");
    validate();
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    EXPECT_EQ(msgbox.last().text, "Row  1: Quantity returned is greater than what is left to return. Only 7 can be "
                                  "returned: 10 issued, 3 administered.");
    // The hidden save checks no lines itself; the posting still refuses it whole.
    msgbox.answer(vbOK);
    w.cmdSave_Click();
    EXPECT_EQ(msgbox.last().text, errorBox("Quantity returned is greater than what is left to return. Only 7 can be "
                                           "returned: 10 issued, 3 administered."));
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
    EXPECT_EQ(count("INVENTORY..TBPHARMACOMMUNICATION"), 0);
    EXPECT_EQ(counter(), 100231);
}

TEST_F(ReturnPostingTest, AClosedAccountStopsThePosting)
{
    sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 10:00:00.000'");
    frmReturn& w = threeLines();
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    EXPECT_TRUE(msgbox.last().text.startsWith("The patient's account has already been closed."));
    EXPECT_TRUE(modal.shown().filter("frmTransaction_UserValidation").isEmpty());
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 0);
}

TEST_F(ReturnPostingTest, TheHiddenSavePostsUnderTheSignedOnUserWithoutTheOtherRecords)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    ASSERT_TRUE(w.cmdSave->isHidden());
    EXPECT_TRUE(w.cmdSave->isEnabled()) << "enabled with the posting button";
    recorder->sent.clear();
    w.cmdSave_Click();
    EXPECT_EQ(sentContaining("CommunicationFile '"),
              QStringList{"STATION..sp_Nurse_Save_CreditMemo_CommunicationFile 'H1','A1','PC','D1',10,2,8.00,'PH1','100232','','TNURSE','CCU'"})
        << "the number used, past the one the label showed";
    EXPECT_EQ(column("SELECT ItemId || ' ' || CreditMemoNum || ' ' || UserID || ' ' || ReturnedBy FROM inventory.tbInvStockCard "
                     "WHERE TransType = 'C'"),
              QStringList{"D1 100232 TNURSE TNURSE"});
    EXPECT_TRUE(sentContaining("tbNurseLogBook").isEmpty());
    EXPECT_TRUE(sentContaining("tbBillAdjustInfo").isEmpty());
    EXPECT_TRUE(msgbox.shown().empty());
    w.cmdSave_Click();
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 1) << "written once";
}

TEST_F(ReturnPostingTest, TheHiddenSaveNamesAPickedLineItLeavesOut)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    line("PH1", "D2", "0");
    msgbox.answer(vbOK);
    w.cmdSave_Click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Row 2 can't be saved without a quantity returned and will be left out."});
    EXPECT_EQ(column("SELECT ItemId FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"D1"});
}

// The reason goes to columns of 255 characters: the box takes no more, and a
// line break, stored as two blanks, counts two.
TEST_F(ReturnPostingTest, TheReasonBoxHoldsWhatItsColumnHolds)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    const QString longest(255, QLatin1Char('R'));
    modal.once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation& d) {
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("n1pass");
        d.txtRemarks->setPlainText(QString(10000, QLatin1Char('X')));
        EXPECT_EQ(d.txtRemarks->toPlainText().size(), 255) << "a pasted 10 000 characters are not taken";
        d.txtRemarks->setPlainText(QString(200, QLatin1Char('A')) + "\n" + QString(54, QLatin1Char('B')));
        msgbox.answer(vbOK);
        d.cmdOK->click();
        EXPECT_EQ(msgbox.last().text,
                  "The reason is too long: it may hold at most 255 characters, each line break counting as two.");
        EXPECT_TRUE(d.isVisible());
        d.txtRemarks->setPlainText(longest);
        d.cmdOK->click();
    });
    QStringList slipValues;
    expectSlip(&slipValues);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT Remarks FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{longest});
    EXPECT_EQ(column("SELECT Remarks FROM billing.tbBillAdjustInfo"), QStringList{longest});
}

} // namespace

namespace {

TEST_F(ReturnPostingTest, AReasonWithAnApostropheReachesEveryRecordIntact)
{
    frmReturn& w = open();
    line("PH1", "D1", "2");
    // A canned remark picked in the dialog may carry an apostrophe.
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("n1pass");
        d.cmdOK->click();
        Shell.CancelReason = "PATIENT'S OWN SUPPLY";
    });
    QStringList slipValues;
    expectSlip(&slipValues);
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT Remarks FROM billing.tbBillAdjustInfo"), QStringList{"PATIENT'S OWN SUPPLY"});
    EXPECT_EQ(column("SELECT Remarks FROM inventory.tbInvStockCard WHERE TransType = 'C'"), QStringList{"PATIENT'S OWN SUPPLY"});
    EXPECT_EQ(column("SELECT Reason FROM inventory.TBPHARMACOMMUNICATION"), QStringList{"PATIENT'S OWN SUPPLY"});
}

} // namespace

namespace {

// Two workstations on one data folder.
class ReturnOnAFolderTest : public ReturnFixture {
protected:
    bool onDataFolder() const override { return true; }
};

} // namespace

// Pads on one slip: 3 from the supply room, 2 from the pharmacy. Another
// workstation saves a supply return of 2 between the pick and the save: the
// supply room's issue has 3 - 2 = 1 left, so a second return of 2 is refused
// (the pharmacy's 2 are not the supply room's to return), and nothing of it
// is written.
TEST_F(ReturnOnAFolderTest, AReturnIsHeldToItsOwnDepartmentsIssue)
{
    grantRights({1, 29});
    issue("C65A", "S1", 3, 10, "21");
    issue("C65A", "S1", 2, 10, "20");
    frmReturn& w = open(true);
    line("C65A", "S1", "2");
    hospitaldb::ServerOptions options;
    options.dataFolder = dataFolder();
    options.loadDemo = false;
    options.hostName = QStringLiteral("CCU-WS2");
    db::Connection other(std::make_shared<hospitaldb::EmbeddedDriver>(std::make_shared<hospitaldb::Server>(options)));
    other.execute("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, "
                  "LocationID, RevenueID, TransType, CreditMemoNum, TransDate) VALUES ('H1', 'A1', 'S1', 'C65A', -2, "
                  "-20, '21', 'CC', 'C', 'CM7', '03/07/2025 10:00:00')");
    validate("NOT USED");
    msgbox.answer(vbOK);
    w.cmdPrintSave->click();
    ASSERT_FALSE(msgbox.shown().empty());
    EXPECT_TRUE(msgbox.last().text.contains("Only 1 can be returned: 3 issued, 2 returned.")) << msgbox.last().text.toStdString();
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "TransType = 'C'"), 1) << "the other workstation's return only";
    EXPECT_EQ(count("BILLING..tbBillAdjustInfo"), 0);
}

namespace {

// Aspirin on one slip: 2 from the pharmacy, both given, and 3 from the supply
// room. The medicine list's administrations are the pharmacy's: the supply
// room's 3 are all left to return, and go back.
TEST_F(ReturnPostingTest, ThePharmacysAdministrationsDoNotHoldBackASupplyReturn)
{
    issue("C66A", "S1", 2, 10, "20");
    issue("C66A", "S1", 3, 10, "21");
    insert("STATION..tbNursePatientMedicines", {{"IDNum", "A1"}, {"DrugID", "S1"}, {"RefNum", "C66A"},
                                                {"QtyIssued", 2}, {"QtyAdministered", 2}});
    frmReturn& w = open(true);
    line("C66A", "S1", "3");
    validate("NOT USED");
    QStringList slip;
    expectSlip(&slip);
    w.cmdPrintSave->click();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();
    EXPECT_EQ(column("SELECT Quantity || ' ' || LocationID FROM inventory.tbInvStockCard WHERE TransType = 'C' "
                     "AND RefNum = 'C66A'"),
              QStringList{"-3 21"});
}

} // namespace
