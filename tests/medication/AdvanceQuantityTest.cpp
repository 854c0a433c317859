// The advance-quantity dialog and the advance row written with the next
// administration.
#include "MedicationFixture.h"

#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "medication/frmAdministeredMeds.h"
#include "medication/frmMedQuantity.h"
#include "shell/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts from MedicationFixture with the advance-quantity option on. The helpers drive
// the advance dialog on the picked medicine and read back the advance row that is written with the
// administration.
class AdvanceQuantityTest : public MedicationFixture {
protected:
    void SetUp() override
    {
        MedicationFixture::SetUp();
        // Set after MedicationFixture::SetUp has run, so every test of this fixture works with the
        // advance-quantity option on.
        HospitalSettings.AdmMedsAdvQty = true;
    }
    // Opens the dialog on the picked medicine; `fill` drives it.
    void advance(const std::function<void(frmMedQuantity&)>& fill)
    {
        // The handler is registered before the click because the modal dialog opens during the
        // click and must find it already waiting.
        modal.once<frmMedQuantity>([fill](frmMedQuantity& d) { fill(d); });
        window().cmdAdvQty->click();
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // The box is cleared and then typed into key by key, unlike setText, so the dialog's
        // per-key handlers fire. The refusal of 25 over a current amount of 20 and the filtering
        // of letters depend on this.
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Enters 20 ml posted, 20 current and 5 given. With 2 posted, each posted unit is 20 / 2 = 10
    // ml, so 5 ml becomes 0.5 in the window's quantity.
    static void firstDose(frmMedQuantity& d)
    {
        type(d.txtUnit, "ml");
        type(d.txtAmtPosted, "20");
        type(d.txtCurrentAmt, "20");
        type(d.txtAmtAdministered, "5");
        d.cmdSave->click();
    }
    // Returns the first row of tbAdvMedicineQty as strings in the column order of the SELECT.
    // Returns an empty list when the table has no rows, so a missing row fails by comparison
    // rather than by index.
    QStringList advanceRow()
    {
        const db::ResultSet r = select("SELECT IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, "
                                       "AmountAdministered, NurseID, TransNo FROM station.tbAdvMedicineQty");
        QStringList values;
        if (!r.rows.empty())
            for (const QVariant& v : r.rows[0])
                values << v.toString();
        return values;
    }
};

TEST_F(AdvanceQuantityTest, TheFirstDoseConvertsIntoPostedUnitsAndIsWrittenWithTheAdministration)
{
    issue(11, "D2", 2);
    // An existing administration of another patient holds number 41, so the administration saved
    // here takes 42. The advance row must carry that same 42.
    insert("STATION..tbNurse_AdministeredMedicines", {{"TransNum", 41}, {"IDNum", "A9"}});
    frmAdministeredMeds& w = open();
    pick(1);
    advance([](frmMedQuantity& d) {
        EXPECT_EQ(d.lblMedicine->text(), "D2 tab ");
        EXPECT_EQ(d.lblPosted->text(), "2");
        EXPECT_FALSE(d.txtUnit->isReadOnly()); // no earlier entry: all four open
        firstDose(d);
    });
    // 0.5 = 5 ml / (20 ml / 2 posted). The quantity is locked so it stays consistent with the
    // advance entry.
    EXPECT_EQ(w.txtQuantity->text(), "0.5");
    EXPECT_TRUE(w.txtQuantity->isReadOnly());
    EXPECT_EQ(w.lblEquivalent->text(), "= 5 ml");
    EXPECT_EQ(count("station.tbAdvMedicineQty"), 0); // not before the administration

    // The first queued answer confirms the save with Yes; the second dismisses the success message
    // with OK.
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(advanceRow(), (QStringList{"A1", "D2", "D2 tab ", "ml", "20", "20", "5", "NURSE1", "42"}));
    EXPECT_EQ(select("SELECT TransNum FROM station.tbNurse_AdministeredMedicines WHERE IDNum = 'A1'").rows[0][0].toInt(),
              42); // the advance row carries its administration's number

    // The statement is built from its parts. The transaction date and the host name come from
    // GETDATE() and HOST_NAME() on the server, not from the client.
    PendingAdvance a{"A1", "D2", "D2 tab ", "ml", "20", "20", "5"};
    EXPECT_EQ(advanceInsertStatement(a, "NURSE1", "42"),
              "INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, "
              "AmountAdministered, NurseID, Transdate, Hostname, TransNo) VALUES ('A1','D2','D2 tab ','ml','20','20',"
              "'5','NURSE1',GETDATE(),HOST_NAME(),'42')");

    // The next dose starts from what is left, the three boxes locked.
    pick(1);
    // Current is 15 = 20 posted - 5 given. Unit, posted and current come from the last entry and
    // are read-only; only the amount administered is open.
    advance([](frmMedQuantity& d) {
        EXPECT_EQ(d.txtUnit->text(), "ml");
        EXPECT_EQ(d.txtAmtPosted->text(), "20");
        EXPECT_EQ(d.txtCurrentAmt->text(), "15");
        EXPECT_TRUE(d.txtUnit->isReadOnly());
        EXPECT_TRUE(d.txtCurrentAmt->isReadOnly());
        EXPECT_FALSE(d.txtAmtAdministered->isReadOnly());
        d.cmdClose->click();
    });
}

TEST_F(AdvanceQuantityTest, TheChecksOfTheDialogKeepItOpenAndHandNothingOver)
{
    issue(11, "D2", 2);
    frmAdministeredMeds& w = open();
    pick(1);
    advance([this](frmMedQuantity& d) {
        // Each refusal is set with setText, so no per-key handler runs and only the checks made at
        // Save decide the message.
        const struct {
            const char *unit, *current, *given, *message;
        } refusals[] = {
            {"", "20", "5", "Please enter unit."},
            {"ml", "", "", "Please enter current amount."},
            {"ml", "20", "", "Please enter amount administered."},
            {"ml", "0", "0", "The current amount is used up. Nothing more can be administered."},
            {"ml", "1/2", "0", "Please enter the amounts as numbers."},
        };
        for (const auto& r : refusals) {
            d.txtUnit->setText(QString::fromLatin1(r.unit));
            d.txtCurrentAmt->setText(QString::fromLatin1(r.current));
            d.txtAmtAdministered->setText(QString::fromLatin1(r.given));
            msgbox.answer(vbOK);
            d.cmdSave->click();
            EXPECT_EQ(msgbox.last().text, QString::fromLatin1(r.message));
            // Passes as long as the dialog is not accepted, whether it is still shown or was
            // closed another way.
            EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
        }
        // Above the current amount: refused and emptied; equal passes.
        type(d.txtCurrentAmt, "20");
        msgbox.answer(vbOK);
        // Typing 25 against a current amount of 20 is refused as the keys arrive and the box is
        // emptied. An equal amount of 20 is kept.
        type(d.txtAmtAdministered, "25");
        EXPECT_EQ(msgbox.last().text, "Amount administered must not be greater than current amount.");
        EXPECT_EQ(d.txtAmtAdministered->text(), "");
        type(d.txtAmtAdministered, "20");
        EXPECT_EQ(d.txtAmtAdministered->text(), "20");
        // A changed current or posted amount empties the amount administered.
        QTest::keyClicks(d.txtCurrentAmt, "0");
        EXPECT_EQ(d.txtAmtAdministered->text(), "");
        type(d.txtAmtAdministered, "2");
        QTest::keyClicks(d.txtAmtPosted, "5");
        EXPECT_EQ(d.txtAmtAdministered->text(), "");
        QTest::keyClicks(d.txtAmtAdministered, "a-2");
        EXPECT_EQ(d.txtAmtAdministered->text(), "2"); // only digits, "." and "/" get through
        d.cmdClose->click();
    });
    // Closing without a save leaves no pending advance, and the window's quantity stays editable.
    EXPECT_FALSE(w.AdvanceQtyQuery.has_value());
    EXPECT_FALSE(w.txtQuantity->isReadOnly());
}

TEST_F(AdvanceQuantityTest, AnAmountBeyondItsColumnIsRefusedInTheDialog)
{
    issue(11, "D2", 2);
    frmAdministeredMeds& w = open();
    pick(1);
    advance([this](frmMedQuantity& d) {
        const struct {
            const char *posted, *current, *given;
            // Names the box each case concerns: posted, current, or the current amount when the
            // amount administered also overflows.
            QLineEdit* frmMedQuantity::*focus;
        } refusals[] = {
            {"100000000000000", "20", "5", &frmMedQuantity::txtAmtPosted},
            {"20", "100000000000000", "5", &frmMedQuantity::txtCurrentAmt},
            {"", "200000000000000", "100000000000000", &frmMedQuantity::txtCurrentAmt},
        };
        for (const auto& r : refusals) {
            d.txtUnit->setText("ml");
            d.txtAmtPosted->setText(QString::fromLatin1(r.posted));
            d.txtCurrentAmt->setText(QString::fromLatin1(r.current));
            d.txtAmtAdministered->setText(QString::fromLatin1(r.given));
            msgbox.answer(vbOK);
            d.cmdSave->click();
            // The same text covers posted, current and administered amounts. Each value tried is
            // exactly the limit, so the limit itself is refused.
            EXPECT_EQ(msgbox.last().text, "The amount is too large. An amount must be less than 100000000000000.");
            EXPECT_EQ(msgbox.last().title, "Notification");
            EXPECT_NE(d.result(), QDialog::Accepted);
        }
        // The largest amount the column holds passes.
        d.txtAmtPosted->setText("99999999999999");
        d.txtCurrentAmt->setText("99999999999999");
        d.txtAmtAdministered->setText("99999999999999");
        d.cmdSave->click();
    });
    ASSERT_TRUE(w.AdvanceQtyQuery.has_value());
    // 2 = 99999999999999 / (99999999999999 / 2 posted).
    EXPECT_EQ(w.txtQuantity->text(), "2");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Administered medicines successfully recorded.");
    // Positions 4 to 6 of the row are PostedAmount, CurrentAmount and AmountAdministered.
    EXPECT_EQ(advanceRow().mid(4, 3), (QStringList{"99999999999999", "99999999999999", "99999999999999"}));
}

TEST_F(AdvanceQuantityTest, APendingAdvanceIsDroppedByResetAPickAndAReload)
{
    issue(11, "D2", 2);
    issue(12, "D1", 4);
    frmAdministeredMeds& w = open();
    pick(1);
    advance(firstDose);
    ASSERT_TRUE(w.AdvanceQtyQuery.has_value());
    // Reset drops the pending entry, unlocks the quantity and empties the equivalent label.
    w.cmdReset->click();
    EXPECT_FALSE(w.AdvanceQtyQuery.has_value());
    EXPECT_FALSE(w.txtQuantity->isReadOnly());
    EXPECT_EQ(w.lblEquivalent->text(), "");

    advance(firstDose);
    // Picking another medicine drops an advance entered for the first one.
    pick(2);
    EXPECT_FALSE(w.AdvanceQtyQuery.has_value());
    EXPECT_FALSE(w.txtQuantity->isReadOnly());

    // Saved twice before the administration: only the second entry stays.
    pick(1);
    advance(firstDose);
    // A second save replaces the first pending entry. 1 = 10 ml / (20 ml / 2 posted), and a single
    // row with 10 administered is written.
    advance([](frmMedQuantity& d) {
        type(d.txtUnit, "ml");
        type(d.txtAmtPosted, "20");
        type(d.txtCurrentAmt, "20");
        type(d.txtAmtAdministered, "10");
        d.cmdSave->click();
    });
    EXPECT_EQ(w.txtQuantity->text(), "1");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(advanceRow().value(6), "10");
    EXPECT_EQ(count("station.tbAdvMedicineQty"), 1);
}

TEST_F(AdvanceQuantityTest, AFailedAdministrationLeavesNoAdvanceRowBehind)
{
    issue(11, "D2", 2);
    frmAdministeredMeds& w = open();
    pick(1);
    advance(firstDose);
    // The save procedure fails with a lock time-out. Neither the administration nor its advance
    // row is written, so the advance is written only together with its administration.
    server().failWhenTextContains("sp_Nurse_Save_Patient_AdministeredMedicines", "Lock request time out");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Lock request time out"));
    EXPECT_EQ(count("station.tbAdvMedicineQty"), 0);
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
    EXPECT_TRUE(w.AdvanceQtyQuery.has_value()); // the entry stays for another try
}

TEST_F(AdvanceQuantityTest, QuotesInTheUnitAndTheDrugNameStayValues)
{
    // Apostrophes in the drug name and the unit must reach the table as literal text. The posted
    // amount and the transaction number are given empty.
    PendingAdvance a{"A1", "D2", "CHILDREN'S SYRUP", "o'clock", "", "20", "5"};
    conn().execute(advanceInsertStatement(a, "NURSE1", ""));
    EXPECT_EQ(advanceRow().mid(2, 2), (QStringList{"CHILDREN'S SYRUP", "o'clock"}));
}

// A second workstation on the same data folder saves while the nurse is in the
// advance dialog.
class AdvanceOnAFolderTest : public AdvanceQuantityTest {
protected:
    // The fixture's server works on a data folder, which a second server can open as well.
    bool onDataFolder() const override { return true; }
    void TearDown() override
    {
        // The second connection is closed before the base teardown runs.
        other_.reset();
        AdvanceQuantityTest::TearDown();
    }
    db::Connection& other()
    {
        // The second connection is created on first use on the same data folder. It loads no demo
        // data and runs under the host name CCU-WS2, standing for another workstation.
        if (!other_) {
            hospitaldb::ServerOptions options;
            options.dataFolder = dataFolder();
            options.loadDemo = false;
            options.hostName = QStringLiteral("CCU-WS2");
            other_ = std::make_unique<db::Connection>(
                std::make_shared<hospitaldb::EmbeddedDriver>(std::make_shared<hospitaldb::Server>(options)));
        }
        return *other_;
    }
    QString numbers(const QString& query)
    {
        // Joins the first column of each row with spaces, for example "1 2 3".
        QStringList out;
        for (const auto& row : select(query).rows)
            out << row[0].toString();
        return out.join(u' ');
    }

private:
    std::unique_ptr<db::Connection> other_;
};

TEST_F(AdvanceOnAFolderTest, TheAdvanceRowCarriesTheNumberItsAdministrationTookAtTheSave)
{
    issue(11, "D2", 2);
    issue(12, "D1", 4);
    frmAdministeredMeds& w = open();
    // The first administration of all: number 1, on both rows.
    pick(1);
    advance(firstDose);
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    // The next dose of D2: while the dialog is open the other workstation
    // records one of D1, which takes 2; this one takes 3.
    pick(1);
    advance([this](frmMedQuantity& d) {
        // While this dialog is open, the other workstation records a dose of D1, which takes
        // number 2. The dose saved here therefore takes 3, not 2.
        other().execute("STATION..sp_Nurse_Save_Patient_AdministeredMedicines 'A1','D1',1,'12',"
                        "'03/08/2025 02:10:00 PM','NURSE2','NURSE2','12', ''");
        type(d.txtAmtAdministered, "3");
        d.cmdSave->click();
    });
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Administered medicines successfully recorded.");
    EXPECT_EQ(numbers("SELECT TransNum FROM station.tbNurse_AdministeredMedicines ORDER BY TransNum"), "1 2 3");
    EXPECT_EQ(numbers("SELECT TransNum FROM station.tbNurse_AdministeredMedicines WHERE DrugID = 'D2' "
                      "ORDER BY TransNum"),
              "1 3");
    // Ordered by amount administered descending, the first dose (5) comes before the second (3),
    // so the TransNo values read 1 then 3.
    EXPECT_EQ(numbers("SELECT TransNo FROM station.tbAdvMedicineQty ORDER BY AmountAdministered DESC"), "1 3");
}

TEST_F(AdvanceOnAFolderTest, WhatTheLastEntryLeavesIsReadAgainAtTheSave)
{
    // 20 ml posted and 5 given at 1 PM: the dialog opens on 15 and the nurse
    // enters 8. Meanwhile the other workstation gives a dose from the same 15.
    const struct {
        const char* theirs;
        QString message;
        long long administrations;
        double lastCurrent, lastGiven, leftAfter;
    } cases[] = {
        // 15 - 10 leaves 5: 8 no longer fits, and nothing is written.
        {"10", kAdvanceBeyondCurrent, 0, 15, 10, 5},
        // 15 - 3 leaves 12: 8 is recorded against 12, which leaves 4.
        {"3", QStringLiteral("Administered medicines successfully recorded."), 1, 12, 8, 4},
    };
    issue(11, "D2", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theirs);
        // Both tables are emptied because each case reuses the same database.
        sqlite("DELETE FROM station.tbAdvMedicineQty; DELETE FROM station.tbNurse_AdministeredMedicines;");
        // The earlier entry has 20 posted and 5 given at 1 PM, so the dialog opens on 15.
        insert("STATION..tbAdvMedicineQty", {{"IDNum", "A1"},
                                             {"DrugID", "D2"},
                                             {"DrugName", "D2 tab "},
                                             {"Unit", "ml"},
                                             {"PostedAmount", 20},
                                             {"CurrentAmount", 20},
                                             {"AmountAdministered", 5},
                                             {"NurseID", "NURSE1"},
                                             {"Transdate", QDateTime(QDate(2025, 3, 8), QTime(13, 0))},
                                             {"TransNo", "1"}});
        frmAdministeredMeds& w = open();
        pick(1);
        advance([&](frmMedQuantity& d) {
            EXPECT_EQ(d.txtCurrentAmt->text(), "15");
            // The other workstation's entry at 2 PM gives `theirs` out of the same 15. It becomes
            // the latest entry, which the save must read again.
            other().execute(QStringLiteral("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, "
                                           "PostedAmount, CurrentAmount, AmountAdministered, NurseID, Transdate, "
                                           "Hostname, TransNo) VALUES ('A1','D2','D2 tab ','ml','20','15','%1',"
                                           "'NURSE2','03/08/2025 02:00:00 PM',HOST_NAME(),'2')")
                                .arg(QLatin1String(c.theirs)));
            type(d.txtAmtAdministered, "8");
            d.cmdSave->click();
        });
        // Cleared so that last() shows the message of this save only.
        msgbox.clear();
        msgbox.answer(vbYes).answer(vbOK);
        w.cmdOption[0]->click();
        EXPECT_EQ(msgbox.last().text, c.message);
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), c.administrations);
        // Reads the latest entry by Transdate. In the refused case that is the other workstation's
        // row, since nothing was written here.
        const db::ResultSet last = select("SELECT CurrentAmount, AmountAdministered FROM station.tbAdvMedicineQty "
                                          "ORDER BY Transdate DESC LIMIT 1");
        EXPECT_EQ(last.rows[0][0].toDouble(), c.lastCurrent);
        EXPECT_EQ(last.rows[0][1].toDouble(), c.lastGiven);
        // Left after the save: 15 - 10 = 5 when refused, or 12 - 8 = 4 when recorded.
        EXPECT_EQ(readAdvanceLeft(conn(), "A1", "D2"), std::optional<double>(c.leftAfter));
    }
}

// Two workstations give the first dose of a drug at once: the dialog here
// opened on no entry and the nurse types ml, 20, 20 and 5; the other
// workstation's first dose saves meanwhile. This one counts against what the
// other left: it gave 5 (20 - 5 = 15 left, recorded here as the current
// amount, 10 after), or 18 (2 left: 5 no longer fits, nothing is written).
TEST_F(AdvanceOnAFolderTest, TheFirstDoseIsReadAgainAtTheSaveToo)
{
    const struct {
        const char* theirs;
        QString message;
        long long administrations;
        double lastCurrent, lastGiven, leftAfter;
    } cases[] = {
        {"5", QStringLiteral("Administered medicines successfully recorded."), 1, 15, 5, 10},
        {"18", kAdvanceBeyondCurrent, 0, 20, 18, 2},
    };
    issue(11, "D2", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theirs);
        // Both tables start empty in every case, so the dialog opens with no earlier entry.
        sqlite("DELETE FROM station.tbAdvMedicineQty; DELETE FROM station.tbNurse_AdministeredMedicines;");
        frmAdministeredMeds& w = open();
        pick(1);
        advance([&](frmMedQuantity& d) {
            // With no entry yet, unit, posted and current are all open for typing.
            EXPECT_FALSE(d.txtCurrentAmt->isReadOnly()) << "no entry yet";
            // The other workstation's first dose saves with 20 current and `theirs` given. It
            // lands while the nurse here is still typing.
            other().execute(QStringLiteral("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, "
                                           "PostedAmount, CurrentAmount, AmountAdministered, NurseID, Transdate, "
                                           "Hostname, TransNo) VALUES ('A1','D2','D2 tab ','ml','20','20','%1',"
                                           "'NURSE2','03/08/2025 02:00:00 PM',HOST_NAME(),'2')")
                                .arg(QLatin1String(c.theirs)));
            // Types 20, 20 and 5. At the save the 5 is checked against what the other entry left:
            // 15 or 2.
            firstDose(d);
        });
        msgbox.clear();
        msgbox.answer(vbYes).answer(vbOK);
        w.cmdOption[0]->click();
        EXPECT_EQ(msgbox.last().text, c.message);
        EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), c.administrations);
        const db::ResultSet last = select("SELECT CurrentAmount, AmountAdministered FROM station.tbAdvMedicineQty "
                                          "ORDER BY Transdate DESC LIMIT 1");
        // The latest row is ours (current 15, given 5) when recorded. It is theirs (20, 18) when
        // refused.
        EXPECT_EQ(last.rows[0][0].toDouble(), c.lastCurrent);
        EXPECT_EQ(last.rows[0][1].toDouble(), c.lastGiven);
        EXPECT_EQ(readAdvanceLeft(conn(), "A1", "D2"), std::optional<double>(c.leftAfter));
    }
}

} // namespace
