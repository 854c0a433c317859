/*
 * Tests acting-user validation: the ValidateAccessCode check, the frmTransaction_UserValidation
 * dialog in posting mode (PostOrCancel 0) and cancellation mode (1), the frmCMRemarks picker of
 * canned remarks, appendRemark, and ValidateActingUser's retry loop. The fixture seeds a CCU nurse
 * and a nurse of station ACSU, and remarks() inserts active canned remarks of a given kind.
 * Dialogs are driven by modal.once or modal.on callbacks and message boxes by queued answers, and
 * outcomes are read from Shell's ValidatedUserID, ValidatedUserName and CancelReason. In
 * cancellation mode the dialog also takes a reason, which
 * HospitalSettings.IsAllowEntryOfReasonForCancellation makes required.
 */
#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "hospitaldb/Server.h"
#include "shell/actinguser.h"
#include "shell/dialogparts.h"
#include "shell/frmCMRemarks.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "components/modEncryption.h"
#include "shell/settings.h"
#include "support/StationTest.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class UserValidationTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // The trailing blank is dropped in the unauthorized notice, which reads "Coronary Care
        // Unit" without it.
        Shell.StationName = QStringLiteral("Coronary Care Unit ");
        addEmployee("NURSE1", "n1pass", "DE GUZMAN", "ANNA", "SALVADOR");
        // The sixth argument places ACSU1 at station ACSU, so the CCU check refuses it.
        addEmployee("ACSU1", "a1pass", "TOLENTINO", "RAFAEL", "B", "ACSU");
    }

    // Types the ID, moves on with Enter, types the code and submits with Enter.
    static void signIn(frmTransaction_UserValidation& d, const QString& id, const QString& code)
    {
        QTest::keyClicks(d.txtUserID, id);
        QTest::keyClick(d.txtUserID, Qt::Key_Return);
        QTest::keyClicks(d.txtAccessCode, code);
        QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
    }
    // Each row is stored active with status "A"; the picker tests show only kind 2 is listed.
    void remarks(std::initializer_list<std::pair<int, const char*>> rows)
    {
        for (const auto& [kind, text] : rows)
            insert("STATION..tbNurseCMRemarks", {{"Remarks", text}, {"Kind", kind}, {"Status", "A"}});
    }

    // The notice shown whenever the check refuses a user at this station.
    const QString unauthorized =
        QStringLiteral("Unauthorized User for this department(CCU-Coronary Care Unit)");
};

// ---------------------------------------------------------------------------
// The check

TEST_F(UserValidationTest, TheCheckAcceptsOnlyTheUsersCodeForTheStation)
{
    // A stale name shows that success overwrites it and a failure empties it.
    Shell.ValidatedUserName = "LEFT OVER";
    // Blanks around both the ID and the code are trimmed before the check.
    EXPECT_TRUE(ValidateAccessCode(" NURSE1 ", " n1pass "));
    EXPECT_EQ(Shell.ValidatedUserName, "DE GUZMAN, ANNA SALVADOR");

    EXPECT_FALSE(ValidateAccessCode("NURSE1", "N1PASS")); // codes are case-sensitive
    EXPECT_EQ(Shell.ValidatedUserName, "");
    EXPECT_FALSE(ValidateAccessCode("ACSU1", "a1pass")); // another station's nurse
    EXPECT_FALSE(ValidateAccessCode("NOBODY", ""));
    // Marking the employee inactive makes the same code fail.
    sqlite("UPDATE station.tbEmployee SET Status = 'I' WHERE EmployeeID = 'NURSE1'");
    EXPECT_FALSE(ValidateAccessCode("NURSE1", "n1pass")); // no longer active
}

TEST_F(UserValidationTest, TheCheckSendsTheEncodedCode)
{
    // Stand in for the server's check to see exactly what arrives.
    std::vector<QVariant> got;
    // The registered procedure records the three arguments in got and answers with one row whose
    // first name is null and middle name empty, so every case succeeds.
    server().registerProcedure("STATION", "sp_Check_User_Department_Access",
                               {{"@UserID", "varchar(10)", {}},
                                {"@AccessCode", "varchar(100)", {}},
                                {"@StationCode", "varchar(10)", {}}},
                               [&got](hospitaldb::Server&, const std::vector<QVariant>& args) {
                                   got = args;
                                   db::ResultSet r;
                                   r.columns = {{"Lastname", db::ColumnType::Text},
                                                {"FirstName", db::ColumnType::Text},
                                                {"MiddleName", db::ColumnType::Text}};
                                   r.hasRows = true;
                                   r.rows.push_back({QVariant("REYES"), QVariant(), QVariant("")});
                                   return r;
                               });
    // The key is used only for the direct CryptAccessCode length check at the end.
    const QString key = QString::fromLatin1(AccessCodeKey);
    struct Case {
        QString typed;
        QString sent;
    };
    // The expected lengths run two hex digits per character plus two: no characters give 2, the
    // trimmed "admin" gives 12, sixteen characters give 34.
    const Case cases[] = {
        {"", "3C"}, // an empty code is still sent
        {"  admin  ", "3CCC64984CEE"},
        {"ABCDEFGHIJKLMNOP", "3C2C3B37352E3530353129222B3AD97C85"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ValidateAccessCode(" X1 ", c.typed));
        ASSERT_EQ(got.size(), 3u);
        // The ID goes out trimmed, and the station code comes from the fixture.
        EXPECT_EQ(got[0].toString(), "X1");
        EXPECT_EQ(got[1].toString(), c.sent) << c.typed.toStdString();
        EXPECT_EQ(got[2].toString(), "CCU");
    }
    // A null column contributes nothing.
    EXPECT_EQ(Shell.ValidatedUserName, "REYES,  ");
    // Calling the encoder directly gives the same length as the encoded argument above.
    EXPECT_EQ(CryptAccessCode("E", key, "ABCDEFGHIJKLMNOP").size(), 34);
}

// ---------------------------------------------------------------------------
// The access-code dialog

TEST_F(UserValidationTest, PostingModeShowsOnlyTheSignInAndValidatesWithEnter)
{
    Shell.CancelReason = "kept from before";
    modal.once<frmTransaction_UserValidation>([this](frmTransaction_UserValidation& d) {
        // At 2505 twips the reason frame and OK button sit below the bottom edge, so only the
        // sign-in part shows.
        EXPECT_EQ(d.height(), twips(2505));
        EXPECT_GE(d.fraRemarks->y(), d.height()); // the reason frame lies below the dialog
        EXPECT_GE(d.cmdOK->y(), d.height());
        EXPECT_EQ(d.focusWidget(), d.txtUserID);
        EXPECT_EQ(d.txtAccessCode->echoMode(), QLineEdit::Password);
        QTest::keyClicks(d.txtUserID, "  NURSE1");
        QTest::keyClick(d.txtUserID, Qt::Key_Return);
        // The box keeps the leading blanks; trimming happens only in the check.
        EXPECT_EQ(d.txtUserID->text(), "  NURSE1"); // Enter moved on, typed nothing
        EXPECT_EQ(d.focusWidget(), d.txtAccessCode);
        QTest::keyClicks(d.txtAccessCode, "n1pass");
        QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
    });
    EXPECT_TRUE(ValidateActingUser(0));
    EXPECT_EQ(Shell.ValidatedUserID, "NURSE1");
    EXPECT_EQ(Shell.ValidatedUserName, "DE GUZMAN, ANNA SALVADOR");
    // CancelReason is not cleared, unlike in the supervisor dialog.
    EXPECT_EQ(Shell.CancelReason, "kept from before"); // posting mode leaves it alone
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(UserValidationTest, AFailedCheckSaysWhoMayNotActAndLeavesNobody)
{
    // A stale ID shows that a failed check clears it.
    Shell.ValidatedUserID = "EARLIER";
    modal.once<frmTransaction_UserValidation>(
        [](frmTransaction_UserValidation& d) { signIn(d, "ACSU1", "a1pass"); });
    msgbox.answer(vbOK);
    frmTransaction_UserValidation d;
    showModal(d);
    EXPECT_EQ(Shell.ValidatedUserID, "");
    EXPECT_EQ(Shell.ValidatedUserName, "");
    // Exactly one box: the refusal notice, nothing after it.
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, unauthorized);
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(msgbox.last().title, "Notification");
}

TEST_F(UserValidationTest, ApostropheIsSwallowedAndEscLeavesWithoutAUser)
{
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        QTest::keyClicks(d.txtUserID, "O'NEIL");
        EXPECT_EQ(d.txtUserID->text(), "ONEIL");
        // Esc also closes the dialog from the access-code field.
        QTest::keyClick(d.txtAccessCode, Qt::Key_Escape);
    });
    EXPECT_FALSE(ValidateActingUser(0));
    EXPECT_EQ(Shell.ValidatedUserID, "");
}

TEST_F(UserValidationTest, ADatabaseFailureIsReportedAndValidatesNobody)
{
    // Any query naming the check procedure fails, so the error box appears instead of the
    // unauthorized notice.
    server().failWhenTextContains("sp_Check_User_Department_Access", "Lost connection.");
    modal.once<frmTransaction_UserValidation>(
        [](frmTransaction_UserValidation& d) { signIn(d, "NURSE1", "n1pass"); });
    msgbox.answer(vbOK);
    EXPECT_FALSE(ValidateActingUser(0));
    EXPECT_EQ(msgbox.last().text, "Lost connection.\n\nPlease notify your IT department.");
}

// ---------------------------------------------------------------------------
// Cancellation mode and its reason

struct ReasonCase {
    const char* what;
    bool required;
    QString typed;  // as typed in the box ("\n" is a line break)
    bool refused;   // "Please enter reason of cancellation."
    QString stored; // CancelReason afterwards
};

TEST_F(UserValidationTest, TheReasonOfACancellation)
{
    // A line break becomes blanks, the result is trimmed, and a reason of only blanks counts as
    // empty when one is required.
    const ReasonCase cases[] = {
        {"two lines: CR and LF each a blank", false, "first\nsecond", false, "first  second"},
        {"trimmed", true, "  Wrong entry  ", false, "Wrong entry"},
        {"blanks and line breaks, not required", false, "  \n  ", false, ""},
        {"blanks and line breaks, required", true, "  \n  ", true, ""},
        {"empty, required", true, "", true, ""},
    };
    for (const ReasonCase& c : cases) {
        HospitalSettings.IsAllowEntryOfReasonForCancellation = c.required;
        Shell.CancelReason = "earlier";
        modal.once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation& d) {
            // At 4155 twips the reason box and OK button fit inside the dialog.
            EXPECT_EQ(d.height(), twips(4155)) << c.what;
            EXPECT_LT(d.cmdOK->geometry().bottom(), d.height());
            d.txtRemarks->setPlainText(c.typed);
            d.txtUserID->setText("NURSE1");
            d.txtAccessCode->setText("n1pass");
            d.cmdOK->click();
            // A refused reason keeps the dialog open after OK.
            EXPECT_EQ(d.isVisible(), c.refused) << c.what;
            if (c.refused) {
                // The check passed, but Esc still leaves without a user.
                EXPECT_EQ(Shell.ValidatedUserID, "NURSE1");
                QTest::keyClick(d.txtRemarks, Qt::Key_Escape);
            }
        });
        // The answer for the missing-reason notice is queued only when a refusal is expected.
        if (c.refused)
            msgbox.answer(vbOK);
        frmTransaction_UserValidation d;
        // Cancellation mode is set on the dialog itself here, not through ValidateActingUser.
        d.PostOrCancel = 1;
        showModal(d);
        EXPECT_EQ(d.PostOrCancel, 0) << c.what; // back to posting once closed
        EXPECT_EQ(Shell.CancelReason, c.stored) << c.what;
        // After a refusal the Esc exit clears the user the check had set.
        EXPECT_EQ(Shell.ValidatedUserID, c.refused ? "" : "NURSE1") << c.what;
        if (c.refused) {
            EXPECT_EQ(msgbox.last().text, "Please enter reason of cancellation.");
            EXPECT_EQ(msgbox.last().icon(), vbCritical);
            EXPECT_EQ(msgbox.last().title, "Notification");
        }
    }
}

TEST_F(UserValidationTest, ARefusedReasonCanBeGivenAndValidatedAgain)
{
    HospitalSettings.IsAllowEntryOfReasonForCancellation = true;
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("n1pass");
        d.cmdOK->click();
        ASSERT_TRUE(d.isVisible());
        // Typing a reason after the refusal and pressing OK again validates and closes.
        QTest::keyClicks(d.txtRemarks, "Duplicate");
        d.cmdOK->click();
    });
    // Dismisses the missing-reason notice from the first OK.
    msgbox.answer(vbOK);
    EXPECT_TRUE(ValidateActingUser(1));
    EXPECT_EQ(Shell.CancelReason, "Duplicate");
}

// ---------------------------------------------------------------------------
// Canned remarks

TEST_F(UserValidationTest, PickerListsTheCannedRemarksAndHandsBackTheText)
{
    // Only kind 2 is listed: three rows are the header and the two kind-2 remarks in insertion
    // order, column 0 is hidden and the text sits in column 2.
    remarks({{2, "Wrong entry"}, {1, "Other kind"}, {2, "Duplicate charge"}});
    modal.once<frmCMRemarks>([](frmCMRemarks& p) {
        FlexGrid& g = *p.mshFlexCMRemarks;
        EXPECT_TRUE(g.isEnabled());
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.ColWidth(0), 0);
        EXPECT_EQ(g.TextMatrix(2, 2), "Duplicate charge");
        g.setRow(2);
        // Enter on the selected row picks it and closes the picker.
        QTest::keyClick(&g, Qt::Key_Return);
    });
    frmCMRemarks picker;
    showModal(picker);
    EXPECT_EQ(picker.SelectedRemarks, "Duplicate charge");
}

TEST_F(UserValidationTest, TheLongestRemarkShowsWhole)
{
    remarks({{2, "Wrong entry"}, {2, "Patient discharged before the procedure, by order of the attending physician"}});
    for (int showing = 0; showing < 2; ++showing) { // the same on every showing
        int widthShown = 0;
        modal.once<frmCMRemarks>([&](frmCMRemarks& p) {
            FlexGrid& g = *p.mshFlexCMRemarks;
            // Eight pixels of margin on top of the text's width.
            const int need = g.fontMetrics().horizontalAdvance(g.TextMatrix(2, 2)) + 8;
            // FlexGrid numbers its columns counting fixed ones; the view's section number does
            // not.
            const int section = 2 - g.FixedCols(); // the view's numbering
            EXPECT_GE(g.columnWidth(section), need);
            // The column must end inside the viewport, so no scrolling is needed to read it.
            EXPECT_LE(g.columnViewportPosition(section) + g.columnWidth(section), g.viewport()->width()); // no scrolling
            EXPECT_TRUE(p.rect().contains(p.imgLegend->geometry()));
            widthShown = p.width();
            p.imgLegend->click();
        });
        frmCMRemarks picker;
        showModal(picker);
        // The picker widens past 4200 twips on each showing, not only the first.
        EXPECT_GT(widthShown, twips(4200));
    }
}

TEST_F(UserValidationTest, PickedRemarksGoIntoTheReasonBox)
{
    remarks({{2, "Wrong entry"}, {2, "Duplicate charge"}});
    // A double-click on the current row is what picks it.
    const auto pickRow = [](int row) {
        return [row](frmCMRemarks& p) {
            p.mshFlexCMRemarks->setRow(row);
            emit p.mshFlexCMRemarks->DblClick();
        };
    };
    modal.once<frmTransaction_UserValidation>([&](frmTransaction_UserValidation& d) {
        // A box of blanks only gets the pick appended without a comma.
        d.txtRemarks->setPlainText("   ");
        modal.once<frmCMRemarks>(pickRow(1));
        d.Command1->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "   Wrong entry"); // blanks only: no comma
        modal.once<frmCMRemarks>(pickRow(2));
        d.Command1->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "   Wrong entry, Duplicate charge");
        modal.once<frmCMRemarks>(pickRow(1));
        d.Command1->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "   Wrong entry, Duplicate charge"); // already there
        // Leaving the picker without a pick hands back nothing, not the last pick.
        modal.once<frmCMRemarks>([](frmCMRemarks& p) { p.imgLegend->click(); });
        // With the box replaced and no pick, the click leaves the box as typed.
        d.txtRemarks->setPlainText("Patient went home");
        d.Command1->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "Patient went home");
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("n1pass");
        d.cmdOK->click();
    });
    EXPECT_TRUE(ValidateActingUser(1));
    EXPECT_EQ(Shell.CancelReason, "Patient went home");
}

TEST_F(UserValidationTest, DialogsShownAgainStartAfresh)
{
    remarks({{2, "Wrong entry"}});
    // The same picker object is shown twice to show the pick is reset.
    frmCMRemarks picker;
    modal.once<frmCMRemarks>([](frmCMRemarks& p) {
        p.mshFlexCMRemarks->setRow(1);
        emit p.mshFlexCMRemarks->DblClick();
    });
    showModal(picker);
    EXPECT_EQ(picker.SelectedRemarks, "Wrong entry");
    modal.once<frmCMRemarks>([](frmCMRemarks& p) { p.imgLegend->click(); });
    showModal(picker);
    EXPECT_EQ(picker.SelectedRemarks, ""); // not the pick of the last opening

    // The same dialog object is reused; the second showing finds it emptied and back in posting
    // mode.
    frmTransaction_UserValidation dialog;
    dialog.PostOrCancel = 1;
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        d.txtRemarks->setPlainText("Wrong entry");
        signIn(d, "NURSE1", "n1pass");
    });
    showModal(dialog);
    EXPECT_EQ(Shell.ValidatedUserID, "NURSE1");
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        EXPECT_EQ(Shell.ValidatedUserID, "");
        EXPECT_EQ(d.txtUserID->text(), "");
        EXPECT_EQ(d.txtAccessCode->text(), ""); // the last user's code is not left behind
        EXPECT_EQ(d.txtRemarks->toPlainText(), "");
        EXPECT_EQ(d.height(), twips(2505)); // posting mode again unless the caller asks
        QTest::keyClick(d.txtUserID, Qt::Key_Escape);
    });
    showModal(dialog);
    EXPECT_EQ(Shell.ValidatedUserID, "");
}

TEST_F(UserValidationTest, PickerWithoutRemarksOnlyLetsTheUserLeave)
{
    remarks({{1, "Another kind"}});
    modal.once<frmCMRemarks>([](frmCMRemarks& p) {
        EXPECT_FALSE(p.mshFlexCMRemarks->isEnabled());
        // With no kind-2 remark the grid has the header and one empty row and is disabled; the
        // double-click picks nothing and the picker stays open.
        EXPECT_EQ(p.mshFlexCMRemarks->Rows(), 2);
        EXPECT_EQ(p.mshFlexCMRemarks->TextMatrix(1, 2), "");
        emit p.mshFlexCMRemarks->DblClick();
        EXPECT_TRUE(p.isVisible());
        p.imgLegend->click();
    });
    frmCMRemarks picker;
    showModal(picker);
    EXPECT_EQ(picker.SelectedRemarks, "");
}

TEST(AppendRemark, EdgeCases)
{
    struct Case {
        QString box, pick, result;
    };
    // An empty box takes the pick alone, others join with ", ", an empty pick changes nothing, and
    // a pick already in the box is skipped.
    const Case cases[] = {
        {"", "Wrong entry", "Wrong entry"},
        {"Item not used", "Wrong entry", "Item not used, Wrong entry"},
        {"Item not used", "", "Item not used"},
        {"was a wrong entry", "Wrong entry",
         "was a wrong entry, Wrong entry"},                          // the search is case-sensitive
        {"Wrong entry twice", " Wrong entry ", "Wrong entry twice"}, // the pick is trimmed for the search
    };
    for (const Case& c : cases)
        EXPECT_EQ(appendRemark(c.box, c.pick), c.result)
            << c.box.toStdString() << " + " << c.pick.toStdString();
}

// ---------------------------------------------------------------------------
// The calling contract: show, and ask to try again while nobody is validated

TEST_F(UserValidationTest, RetryLoopShowsTheDialogAgainOnYesAndGivesUpOnNo)
{
    const QString question = "Invalid user. Try again?";
    int showings = 0;
    // Unlike once, modal.on runs on every showing of the dialog.
    modal.on<frmTransaction_UserValidation>([&](frmTransaction_UserValidation& d) {
        ++showings;
        // ValidateActingUser(1, …) shows cancellation mode on each retry.
        EXPECT_EQ(d.PostOrCancel, 1) << "showing " << showings; // cancellation mode every time
        EXPECT_TRUE(d.txtUserID->text().isEmpty());
        if (showings == 1)
            QTest::keyClick(d.txtUserID, Qt::Key_Escape);
        else
            signIn(d, "NURSE1", showings == 2 ? "wrong" : "n1pass");
    });
    // Yes after the Esc, OK for the wrong-code notice, yes after that failure; the third showing
    // succeeds.
    msgbox.answer(vbYes).answer(vbOK).answer(vbYes);
    EXPECT_TRUE(ValidateActingUser(1, question));
    EXPECT_EQ(showings, 3);
    // The question follows each failed showing, with the unauthorized notice between the two.
    EXPECT_EQ(msgbox.texts(), QStringList({question, unauthorized, question}));
    EXPECT_EQ(msgbox.shown()[0].title, "Confirmation");
    EXPECT_EQ(msgbox.shown()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(Shell.ValidatedUserID, "NURSE1");

    showings = 0;
    msgbox.clear();
    modal.on<frmTransaction_UserValidation>([&](frmTransaction_UserValidation& d) {
        ++showings;
        QTest::keyClick(d.txtUserID, Qt::Key_Escape);
    });
    msgbox.answer(vbNo);
    // vbNo ends the loop after one showing.
    EXPECT_FALSE(ValidateActingUser(0, question));
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(Shell.ValidatedUserID, "");

    // Without a question the first failure gives up.
    EXPECT_FALSE(ValidateActingUser(0));
    // The modal.on handler is still installed, so this call's one showing is counted too.
    EXPECT_EQ(showings, 2);
}

} // namespace
