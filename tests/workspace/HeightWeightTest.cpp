// Height and weight of the workspace's admission.
#include "ActivityFixture.h"
#include "hospitaldb/Server.h"
#include "workspace/frmFinal.h"
#include "workspace/frmHtWt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds one helper to ActivityFixture for reading A1's saved measures.
class HeightWeightTest : public ActivityFixture {
protected:
    // Splices the column name into the SQL through arg, so it is only called with fixed column
    // names. It expects A1's history row to exist and returns its first value as text.
    QString history(const char* column)
    {
        return select(QStringLiteral("SELECT %1 FROM patient_data.tbPatientHistory WHERE IDNum = 'A1'").arg(column))
            .rows[0][0]
            .toString();
    }
};

// txtHeight[1] holds the height and txtHeight[0] the weight. The log's OLDH and OLDW show that
// they start at 170 and 72.
TEST_F(HeightWeightTest, SaveWritesTheMeasuresAndLogsOldAndNew)
{
    frmHtWt dlg(ws());
    EXPECT_EQ(dlg.txtHeight[1]->text(), "170");
    dlg.txtHeight[1]->clear();
    QTest::keyClicks(dlg.txtHeight[1], "172.5");
    dlg.txtHeight[0]->clear();
    QTest::keyClicks(dlg.txtHeight[0], "70");
    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();

    EXPECT_EQ(msgbox.last().text, "Height and Weight was succesfully updated.");
    EXPECT_EQ(history("Height"), "172.5");
    EXPECT_EQ(history("Weight"), "70");
    const db::ResultSet log = select("SELECT Remarks, UserID, StationID FROM station.tbStationLogs");
    ASSERT_EQ(log.rows.size(), 1u);
    // The remark lists old height, old weight, new height and new weight, each with a label and
    // separated by single spaces.
    EXPECT_EQ(log.rows[0][0].toString(), "OLDH:170 OLDW:72 NEWH:172.5 NEWW:70");
    EXPECT_EQ(log.rows[0][2].toString(), "CCU");
    EXPECT_EQ(ws().txtHt->text(), "172.5");
    EXPECT_EQ(ws().txtWt->text(), "70");
}

// Tracing the key filter on "1a7,-2'/3.45": 1 and 7 are kept, "a" and "," are dropped, "-" is
// dropped, 2 is kept, "'" is dropped, then /, 3 and "." are kept. That makes six characters, so 4
// and 5 are refused by the length limit.
TEST_F(HeightWeightTest, OnlyMeasuresCanBeTypedAndAPastedWordIsRefused)
{
    frmHtWt dlg(ws());
    dlg.txtHeight[1]->clear();
    QTest::keyClicks(dlg.txtHeight[1], "1a7,-2'/3.45");
    EXPECT_EQ(dlg.txtHeight[1]->text(), "172/3."); // letters, comma, minus and apostrophe dropped; six at most

    // setText bypasses the key filter. The save's own check then refuses the word before any
    // access-code dialog, and the stored weight stays 72.
    dlg.txtHeight[0]->setText("heavy"); // pasted: no key filter saw it
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Please enter the height and weight in numbers only.");
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(history("Weight"), "72");
}

// The failing save procedure's text is shown as it is, under the title Notification. No log line
// is written and the dialog stays open.
TEST_F(HeightWeightTest, AFailedSaveIsShownAndTheDialogStays)
{
    frmHtWt dlg(ws());
    scriptSignIn("NURSE1", "n1pass");
    server().failWhenTextContains("sp_Nurse_Save_Patient_HTWT", "Timeout expired");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Timeout expired");
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_EQ(count("station.tbStationLogs"), 0);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// The six-character limit applies only to typing. Loaded values longer than that show whole, and a
// keystroke into a box already over the limit changes nothing.
TEST_F(HeightWeightTest, StoredValuesAreNeverCutAndOnlyTypingIsLimited)
{
    sqlite("UPDATE patient_data.tbPatientHistory SET Height = '165.125', Weight = '72.3456' WHERE IDNum = 'A1'");
    ws().LoadPatientHeader();
    EXPECT_EQ(ws().txtHt->text(), "165.125");
    frmHtWt dlg(ws());
    EXPECT_EQ(dlg.txtHeight[1]->text(), "165.125");
    QTest::keyClicks(dlg.txtHeight[1], "9"); // already longer than may be typed
    EXPECT_EQ(dlg.txtHeight[1]->text(), "165.125");

    // A new weight sends the untouched height back whole.
    dlg.txtHeight[0]->clear();
    QTest::keyClicks(dlg.txtHeight[0], "70.5");
    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();
    EXPECT_EQ(history("Height"), "165.125");
    EXPECT_EQ(history("Weight"), "70.5");
}

// Neither range nor form is checked: an emptied box clears a wrong measure,
// and "/" may be typed. Only what the keys cannot type and what the columns
// cannot hold is refused.
TEST_F(HeightWeightTest, AnyTypedMeasureIsSavedAndOnlyWhatTheColumnsCannotHoldIsRefused)
{
    // A null message means the case should save. Otherwise it is the text of the refusal box.
    struct Case {
        const char* height;
        const char* weight;
        const char* message; // null: saved
    };
    // Empty boxes, a "/" and any value up to 20 characters are saved. The limit of 20 applies to
    // each value, so a 21-character height or a weight containing the letter O is refused.
    const Case cases[] = {
        {"", "", nullptr},
        {"170/2", "72", nullptr},
        {"...", "0.1", nullptr},
        {"161999", "701", nullptr},
        {"12345678901234567890", "72", nullptr}, // twenty characters, pasted
        {"123456789012345678901", "72", "Please enter the height and weight in at most 20 characters."},
        {"170", "7O", "Please enter the height and weight in numbers only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height + std::string(" / ") + c.weight);
        // Resets the row, the log and the header boxes before each case, so every log line starts
        // from OLDH:170 OLDW:72.
        sqlite("UPDATE patient_data.tbPatientHistory SET Height = '170', Weight = '72' WHERE IDNum = 'A1'");
        sqlite("DELETE FROM station.tbStationLogs");
        ws().txtHt->setText("170");
        ws().txtWt->setText("72");
        frmHtWt dlg(ws());
        dlg.txtHeight[1]->setText(c.height);
        dlg.txtHeight[0]->setText(c.weight);
        // Clearing the message history makes texts() hold only this case's boxes.
        msgbox.clear();
        msgbox.answer(vbOK);
        if (c.message) {
            // The count is taken before the click, so any growth would show that the access-code
            // dialog opened before the refusal.
            const qsizetype dialogs = modal.shown().size();
            dlg.cmdOption[0]->click();
            EXPECT_EQ(msgbox.last().text, c.message);
            EXPECT_EQ(modal.shown().size(), dialogs); // refused before the access code
            EXPECT_EQ(history("Height"), "170");
            EXPECT_EQ(count("station.tbStationLogs"), 0);
            continue;
        }
        scriptSignIn("NURSE1", "n1pass");
        dlg.cmdOption[0]->click();
        EXPECT_EQ(msgbox.texts(), QStringList{"Height and Weight was succesfully updated."});
        EXPECT_EQ(history("Height"), c.height);
        EXPECT_EQ(history("Weight"), c.weight);
        EXPECT_EQ(ws().txtHt->text(), c.height);
        EXPECT_EQ(select("SELECT Remarks FROM station.tbStationLogs").rows.at(0).at(0).toString(),
                  QString("OLDH:170 OLDW:72 NEWH:%1 NEWW:%2").arg(c.height, c.weight));
    }
}

// Failing the log procedure after the measures are written makes the transaction put the weight
// back to 72 in both the table and the header.
TEST_F(HeightWeightTest, AFailedLogLineTakesTheMeasuresBackWithIt)
{
    frmHtWt dlg(ws());
    dlg.txtHeight[0]->setText("75");
    scriptSignIn("NURSE1", "n1pass");
    server().failWhenTextContains("sp_Save_Station_Logs", "Timeout expired");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Timeout expired");
    EXPECT_EQ(history("Weight"), "72");
    EXPECT_EQ(count("station.tbStationLogs"), 0);
    EXPECT_EQ(ws().txtWt->text(), "72");
}

} // namespace
