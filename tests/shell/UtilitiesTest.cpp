// The shared procedures of every window and the two message windows.
#include "support/StationTest.h"
#include "controls/KeyFilters.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmMessage.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>

namespace {

class UtilitiesTest : public StationTest {};

TEST(TextUtilities, NullToBlankWritesTheTextBack)
{
    // A null QVariant becomes one blank, a null string becomes empty, numbers keep their plain
    // form and true becomes "True".
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), " "}, {QVariant(QString()), ""}, {QVariant(12), "12"}, {QVariant(12.5), "12.5"},
        {QVariant("ABC "), "ABC "}, {QVariant(true), "True"},
    };
    for (const auto& [value, text] : cases) {
        QVariant v = value;
        EXPECT_EQ(NullToBlank(v), text);
        // The text is also written back into the variant passed in.
        EXPECT_EQ(v, QVariant(text));
    }
}

TEST(TextUtilities, PadRight)
{
    struct Case {
        const char* text;
        short width, mode;
        const char* result;
    };
    // Mode 1 trims and pads with blanks to the width, and text already at least that long comes
    // back unchanged; modes 0 and 2 give empty.
    const Case cases[] = {
        {" AB ", 5, 1, "AB   "},
        {"ABCDEF", 5, 1, "ABCDEF"},
        {" ABCDE ", 5, 1, " ABCDE "}, // already wide enough: untrimmed
        {"", 3, 1, "   "},
        {"AB", 5, 0, ""},
        {"AB", 5, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadRight(c.text, c.width, c.mode), c.result) << c.text;
}

TEST(TextUtilities, IsAllDigits)
{
    // Empty text counts as all digits; blanks, signs, points and non-ASCII digits do not.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"12", true}, {"0097", true}, {"1.5", false}, {" 1", false}, {"-1", false}, {"١٢", false},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(IsAllDigits(QString::fromUtf8(text)), digits) << text;
}

TEST(TextUtilities, NumberKeyFilterKeepsDigitsPointSlashAndBackspace)
{
    // Null, backspace (8), point, slash and digits pass through; every other key tested is turned
    // into 0.
    for (int key : std::initializer_list<int>{0, 8, '.', '/', '0', '5', '9'}) {
        int k = key;
        NumberKeyFilter(k);
        EXPECT_EQ(k, key);
    }
    for (int key : std::initializer_list<int>{'-', 'a', 'Z', ' ', 13, '\'', ':'}) {
        int k = key;
        NumberKeyFilter(k);
        EXPECT_EQ(k, 0) << key;
    }
}

TEST(TextUtilities, SetProgressRange)
{
    QProgressBar bar;
    bar.setRange(5, 7);
    // A maximum of 0 leaves the range alone; with 10 the bar runs 0 to 10, so the second argument
    // does not become the minimum.
    SetProgressRange(bar, 1, 0);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 7);
    SetProgressRange(bar, 1, 10);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10);
}

TEST_F(UtilitiesTest, ErrorBox)
{
    msgbox.answer(vbOK).answer(vbOK);
    // A database error and a standard exception get the same box: message, blank line, IT note,
    // information icon, OK only.
    ShowErrorMessage(db::Error("Timeout expired"));
    ShowErrorMessage(std::runtime_error("out of memory"));
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.shown()[0].text, "Timeout expired\n\nPlease notify your IT department.");
    EXPECT_EQ(msgbox.shown()[0].icon(), vbInformation);
    EXPECT_EQ(msgbox.shown()[0].buttonSet(), vbOKOnly);
    EXPECT_EQ(msgbox.shown()[0].title, "Notification");
    EXPECT_EQ(msgbox.shown()[1].text, "out of memory\n\nPlease notify your IT department.");
}

TEST_F(UtilitiesTest, ServerClock)
{
    // Stores the server's time, which the fixture fixes.
    GetServerDate();
    EXPECT_EQ(Shell.ServerDateTime, fixedNow());

    server().failWhenTextContains("GETDATE", "Connection broken");
    // A failed query throws and keeps the earlier time.
    const QDateTime before = Shell.ServerDateTime;
    EXPECT_THROW(GetServerDate(), db::Error);
    EXPECT_EQ(Shell.ServerDateTime, before);

    // With no current user the call also throws db::Error.
    Components.CurrentUser = nullptr;
    EXPECT_THROW(GetServerDate(), db::Error);
}

TEST_F(UtilitiesTest, StationLogStoresTheValuesAsGivenWithTheServersTime)
{
    // The apostrophe is stored as given.
    WriteStationLog("A0001", "UPDATE PRECAUTIONS: PATIENT'S FALL RISK", TestUserId, "ER");
    const db::ResultSet rows =
        select("SELECT Idnum, Transdate, Remarks, UserID, Hostname, StationID FROM station.tbStationLogs");
    ASSERT_EQ(rows.rows.size(), 1u);
    const auto& r = rows.rows[0];
    EXPECT_EQ(r[0].toString(), "A0001");
    EXPECT_EQ(r[1].toDateTime(), fixedNow());
    EXPECT_EQ(r[2].toString(), "UPDATE PRECAUTIONS: PATIENT'S FALL RISK");
    EXPECT_EQ(r[3].toString(), TestUserId);
    // The host name is filled in by the code, not by the caller.
    EXPECT_FALSE(r[4].toString().isEmpty());
    EXPECT_EQ(r[5].toString(), "ER");

    // A failed insert is silent and leaves nothing.
    server().failWhenTextContains("tbStationLogs");
    WriteStationLog("A0002", "REVOKED POST RETURN REQUEST: X", TestUserId, "CCU");
    EXPECT_EQ(count("station.tbStationLogs"), 1);
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(UtilitiesTest, YesNoWindowKeepsItsAnswerUntilTheNextClick)
{
    // Either button accepts the window; the first sets MessageYes, the second clears it.
    for (int index : {0, 1}) {
        frmMessage w;
        EXPECT_EQ(w.windowTitle(), "IMPORTANT MESSAGE");
        w.cmdOption[index]->click();
        EXPECT_EQ(Shell.MessageYes, index == 0);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    Shell.MessageYes = true;
    frmMessage closed;
    // Rejecting leaves MessageYes as it was.
    closed.reject(); // the title-bar close
    EXPECT_TRUE(Shell.MessageYes);
}

TEST_F(UtilitiesTest, CustomMessageCannotBeEdited)
{
    frmCustomMessage w;
    w.txtMessage->setPlainText("Case rate not found.");
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Focus asked for the text box ends up on Command1 once events are processed.
    w.txtMessage->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.txtMessage->isReadOnly());
    EXPECT_EQ(w.focusWidget(), w.Command1);
    w.Command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(ClinicalText, EachRunKeepsItsFont)
{
    QTextEdit box;
    // The colour value puts red in the low byte and blue in the third byte.
    AppendClinicalText(box, "BP: ", 10, "Arial", 0x000000FF, false);  // red
    AppendClinicalText(box, "120/80\n", 9, "Courier New", 0x00FF0000, true); // blue
    EXPECT_EQ(box.toPlainText(), "BP: 120/80\n");
    QTextCursor c(box.document());
    // Position 1 lies in the first run and position 6 in the second, so each run's format is
    // checked.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(c.charFormat().fontItalic());
    c.setPosition(6);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_EQ(c.charFormat().fontPointSize(), 9);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
}

} // namespace
