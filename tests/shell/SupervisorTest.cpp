/*
 * Tests the supervisor access-code dialog and ApproveBySupervisor against a station fixture that
 * seeds a head nurse with rights 1, 22 and 29 and a nurse with rights 1, 2 and 3. Each test
 * scripts the modal dialog with a modal.once callback that runs while the dialog is up, and queues
 * message-box answers with msgbox.answer before the code under test asks. Outcomes are read from
 * the Shell globals SupervisorID, CancelReason and ValidatedUserName after the dialog closes. The
 * last test repeats the approval against the DemoStationTest data with its own scripts.
 */
#include "controls/Twips.h"
#include "hospitaldb/Server.h"
#include "shell/actinguser.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/globals.h"
#include "support/DemoStationTest.h"
#include "support/StationTest.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class SupervisorTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // The refusal notice quotes this name after the station code, as "CCU-Coronary Care Unit".
        Shell.StationName = QStringLiteral("Coronary Care Unit");
        addEmployee("HEAD1", "h1pass", "MACARAEG", "LUZ", "CORPUZ");
        addEmployee("NURSE1", "n1pass", "DE GUZMAN", "ANNA", "SALVADOR");
        // The two rights sets differ, so which of the two signs in to the dialog decides approval.
        grantRights("HEAD1", {1, 22, 29});
        grantRights("NURSE1", {1, 2, 3});
    }

    // Returns a script that types the ID, presses Enter to move to the code, types the code and
    // presses Enter to submit, as a keyboard user would.
    static auto signIn(const QString& id, const QString& code)
    {
        return [id, code](frmSupervisorAccessCode& d) {
            QTest::keyClicks(d.txtUserID, id);
            QTest::keyClick(d.txtUserID, Qt::Key_Return);
            QTest::keyClicks(d.txtAccessCode, code);
            QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
        };
    }
    // Shows the dialog once with `script`, after an earlier reason and supervisor.
    void showOnce(std::function<void(frmSupervisorAccessCode&)> script)
    {
        // Stale values let the tests show that loading the dialog empties both and that a refusal
        // leaves them empty.
        Shell.SupervisorID = "EARLIER";
        Shell.CancelReason = "typed before";
        modal.once<frmSupervisorAccessCode>(std::move(script));
        frmSupervisorAccessCode d;
        showModal(d);
    }
};

TEST_F(SupervisorTest, ASupervisorApprovesWhoeverIsSignedOn)
{
    // Without an ID, grantRights changes the signed-on test user; giving it only right 1 shows
    // approval follows whoever signs in to the dialog.
    grantRights({1}); // the signed-on nurse is no supervisor
    showOnce([](frmSupervisorAccessCode& d) {
        EXPECT_EQ(d.size(), QSize(twips(4500), twips(2940)));
        EXPECT_EQ(Shell.SupervisorID, ""); // emptied on load
        EXPECT_EQ(Shell.CancelReason, "");
        EXPECT_EQ(d.cmdOption[0]->text(), "OK");
        EXPECT_EQ(d.cmdOption[1]->text(), "Close");
        // The blanks around the ID are trimmed, since SupervisorID comes back as plain "HEAD1".
        signIn(" HEAD1 ", "h1pass")(d);
    });
    EXPECT_EQ(Shell.SupervisorID, "HEAD1");
    // The stored reason on approval is exactly "Allowed " with its trailing blank.
    EXPECT_EQ(Shell.CancelReason, "Allowed ");
    EXPECT_EQ(Shell.ValidatedUserName, "MACARAEG, LUZ CORPUZ");
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(SupervisorTest, ANurseWithoutSupervisoryRightsIsRefusedEvenWhenTheSignedOnUserHasThem)
{
    grantRights({29});
    msgbox.answer(vbOK);
    showOnce(signIn("NURSE1", "n1pass"));
    EXPECT_EQ(Shell.SupervisorID, "");
    EXPECT_EQ(Shell.CancelReason, "");
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have supervisory rights.");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(msgbox.last().title, "Notification");
}

TEST_F(SupervisorTest, AFailedCheckIsUnauthorized)
{
    msgbox.answer(vbOK);
    showOnce(signIn("HEAD1", "wrong"));
    EXPECT_EQ(Shell.SupervisorID, "");
    EXPECT_EQ(Shell.CancelReason, "");
    EXPECT_EQ(Shell.ValidatedUserName, "");
    EXPECT_EQ(msgbox.last().text, "Unauthorized User for this department(CCU-Coronary Care Unit)");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
}

TEST_F(SupervisorTest, CloseAndEscLeaveWithoutApprovalAndWithoutTheEarlierReason)
{
    // Both exits go through the same assertions; streaming useEsc names the failing case.
    for (const bool useEsc : {false, true}) {
        showOnce([useEsc](frmSupervisorAccessCode& d) {
            QTest::keyClicks(d.txtUserID, "HE'AD1");
            EXPECT_EQ(d.txtUserID->text(), "HEAD1"); // apostrophe swallowed
            if (useEsc)
                QTest::keyClick(d.txtUserID, Qt::Key_Escape);
            else
                d.cmdOption[1]->click();
        });
        EXPECT_EQ(Shell.SupervisorID, "") << useEsc;
        EXPECT_EQ(Shell.CancelReason, "") << useEsc;
    }
}

TEST_F(SupervisorTest, AFailureWhileCheckingRightsRefuses)
{
    // Any query whose text contains tbNurseUserRights fails with this message, so the access code
    // passes and the rights lookup errors.
    server().failWhenTextContains("tbNurseUserRights", "Timeout expired.");
    msgbox.answer(vbOK);
    showOnce(signIn("HEAD1", "h1pass"));
    EXPECT_EQ(Shell.SupervisorID, "");
    EXPECT_EQ(Shell.CancelReason, "");
    EXPECT_EQ(msgbox.last().text, "Timeout expired.\n\nPlease notify your IT department.");
}

TEST_F(SupervisorTest, ApproveBySupervisorAsksToTryAgain)
{
    const QString question = "Selected transaction will not continue! \r\nDo you want to try again?";
    // Two queued showings: NURSE1 is refused first, then HEAD1 is approved after the user agrees
    // to try again.
    modal.once<frmSupervisorAccessCode>(signIn("NURSE1", "n1pass"))
        .once<frmSupervisorAccessCode>(signIn("HEAD1", "h1pass"));
    // Answers are used in order: vbOK dismisses the refusal notice and vbYes answers the try-again
    // question, which is why shown()[1] is the question.
    msgbox.answer(vbOK).answer(vbYes);
    EXPECT_TRUE(ApproveBySupervisor(question, vbYesNo + vbInformation));
    EXPECT_EQ(Shell.SupervisorID, "HEAD1");
    EXPECT_EQ(msgbox.shown()[1].text, question);
    EXPECT_EQ(msgbox.shown()[1].buttons, vbYesNo + vbInformation);
    EXPECT_EQ(msgbox.shown()[1].title, "Confirmation");

    // Close on the only showing followed by vbNo gives up; this call also uses the default
    // buttons.
    modal.once<frmSupervisorAccessCode>([](frmSupervisorAccessCode& d) { d.cmdOption[1]->click(); });
    msgbox.answer(vbNo);
    EXPECT_FALSE(ApproveBySupervisor(question));
    EXPECT_EQ(Shell.SupervisorID, "");
}

// The demo hospital as shipped: its codes, rights and check procedure.
class SupervisorDemo : public DemoStationTest {};

TEST_F(SupervisorDemo, OnlyTheHeadNurseApproves)
{
    Shell.StationCode = "CCU";
    Shell.StationName = "Coronary Care Unit";
    MsgBoxScript msgbox;
    ModalScript modal;

    // Sets both fields directly and clicks OK, skipping the Enter-key path.
    const auto signIn = [](const char* id, const char* code) {
        return [id, code](frmSupervisorAccessCode& d) {
            d.txtUserID->setText(id);
            d.txtAccessCode->setText(code);
            d.cmdOption[0]->click();
        };
    };
    msgbox.answer(vbOK);
    modal.once<frmSupervisorAccessCode>(signIn("NURSE1", "nurse1"));
    EXPECT_FALSE(ApproveBySupervisor());
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have supervisory rights.");

    modal.once<frmSupervisorAccessCode>(signIn("HEAD1", "head1"));
    EXPECT_TRUE(ApproveBySupervisor());
    EXPECT_EQ(Shell.SupervisorID, "HEAD1");
    // Each fails if any queued answer or showing was never used.
    msgbox.expectAllUsed();
    modal.expectAllUsed();
}

} // namespace
