// The main window's menus and toolbar, and the gates of their handlers.
#include "support/NurseTest.h"
#include "components/SignOnDialog.h"
#include "components/clsCurrentuser.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmUserRights.h"
#include "shell/globals.h"
#include "shell/mdiOrMenu.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

class MenuTest : public NurseTest {
protected:
    void SetUp() override
    {
        NurseTest::SetUp();
        resetProgramState();
        Shell.CurrentUser = &user();
        Shell.StationCode = "CCU";
        Shell.StationName = "Coronary Care Unit";
        user().hwndParentForm = &window;
        addEmployee("ACTOR", "5678", "REYES", "JOSE");
    }
    void TearDown() override
    {
        resetProgramState();
        NurseTest::TearDown();
    }
    // The access-code dialog confirms `id`, or is abandoned with Esc when id is empty.
    void accessCode(const QString& id, const QString& code)
    {
        modal.once<frmTransaction_UserValidation>([id, code](frmTransaction_UserValidation& d) {
            if (id.isEmpty()) {
                d.reject();
                return;
            }
            d.txtUserID->setText(id);
            d.txtAccessCode->setText(code);
            d.cmdOK->click();
        });
    }
    void gate(bool pass)
    {
        modal.once<UserSettingsGateDialog>([this, pass](UserSettingsGateDialog& d) {
            if (!pass) {
                d.reject();
                return;
            }
            d.txtAccessCode->setText(TestAccessCode);
            d.cmdOK->click();
        });
    }

    mdiOrMenu window;
};

TEST_F(MenuTest, MenuBarAsLaidOut)
{
    struct Item {
        const char* name;
        const char* caption;
        bool visible;
    };
    const Item items[] = {
        {"mnuOpen", "&Open", true},
        {"mnuChargeSlip", "Charge Slip Setting", true},
        {"mnuUser", "User Settings", true},
        {"mnuDetailed", "Income Report (Detailed)", true},
        {"mnuSummary", "Income Report (Summary)", true},
        {"mnuLedger", "Patient's Ledger", true},
        {"mnuAudit", "Audit Report", false},
        {"mnuMonthly", "Monthly Report", false},
        {"mnuDiet", "Diet List", false},
        {"mnuCensus", "Census Report", false},
        {"mnuDischarge", "Discharges for the Day", false},
        {"mnuAssessment", "&Assessment Entry", false},
        {"mnuDischargeNoticeStatus", "Patient Discharge Notice Status", true},
        {"mnuInfo", "Personal Info", true},
        {"mnuRS", "Request Status", true},
        {"mnuRecvbles", "&Receivable Update", true},
        {"mnuMaintained", "&Maintained Room", false},
        {"mnuExitApps", "Exit Application", true},
    };
    for (const Item& item : items) {
        auto* a = window.findChild<QAction*>(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), item.caption) << item.name;
        EXPECT_EQ(a->isVisible(), item.visible) << item.name;
    }
    QStringList top;
    for (QAction* a : window.menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "R&eports", "&Assessment Entry", "&Inquiry", "&Receivable Update",
                                "&Maintained Room", "&Window", "&Exit"}));
    for (QAction* a : {window.mnuLedger, window.mnuInfo, window.mnuRS, window.mnuAudit})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(window.mnuUser->isEnabled());
    EXPECT_TRUE(window.mnuExitApps->isEnabled());
}

TEST_F(MenuTest, ExitOnlyThroughTheDropDownItemAndWithoutAQuestion)
{
    window.show();
    EXPECT_EQ(window.tbExit->text(), "Exit App.");
    EXPECT_EQ(window.tbExit->toolTip(), "Exit Application");
    window.tbExit->click(); // the face
    window.Toolbar1_ButtonMenuClick("exit"); // keys are compared exactly
    EXPECT_TRUE(window.isVisible());

    window.findChild<QAction*>("ButtonMenu_Exit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(MenuTest, ChargeSlipSettingIsGatedByTheActingUsersRight)
{
    grantRights({20}); // the signed-on user holds it
    grantRights("ACTOR", {3});

    accessCode(QString(), QString()); // abandoned
    window.mnuChargeSlip_Click();
    EXPECT_TRUE(msgbox.shown().empty());

    accessCode("ACTOR", "5678"); // validated, without the right
    msgbox.answer(vbOK);
    window.mnuChargeSlip_Click();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have access right for Charge Slip Setting!");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(msgbox.last().title, "Message");

    msgbox.clear();
    accessCode(TestUserId, TestAccessCode); // validated, with the right
    window.mnuChargeSlip_Click();
    EXPECT_TRUE(msgbox.shown().empty());
    modal.expectAllUsed();
}

TEST_F(MenuTest, UserSettingsGate)
{
    // Refused: the message, then the gate once more, whose yes opens nothing.
    gate(false);
    msgbox.answer(vbOK);
    gate(true);
    window.mnuUser_Click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Invalid Password"});
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(msgbox.last().title, programTitle());
    EXPECT_EQ(modal.shown(), (QStringList{"UserSettingsGateDialog", "UserSettingsGateDialog"}));

    // Passed: the rights window.
    modal.clear();
    msgbox.clear();
    gate(true);
    modal.once<frmUserRights>([](frmUserRights& d) { d.reject(); });
    window.mnuUser_Click();
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_EQ(modal.shown(), (QStringList{"UserSettingsGateDialog", "frmUserRights"}));
}

TEST_F(MenuTest, WindowMenuListsAndActivatesTheChildWindows)
{
    auto* list = new QWidget;
    list->setWindowTitle("Patient List");
    auto* charges = new QWidget;
    charges->setWindowTitle("Post Charges");
    QMdiSubWindow* first = window.showChild(list);
    window.showChild(charges);
    window.show();

    emit window.mnuWindow->aboutToShow();
    const QList<QAction*> actions = window.mnuWindow->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "");
    EXPECT_EQ(actions[1]->text(), "&1 Patient List");
    EXPECT_EQ(actions[2]->text(), "&2 Post Charges");
    EXPECT_TRUE(actions[2]->isChecked());

    actions[1]->trigger();
    EXPECT_EQ(window.mdiArea()->currentSubWindow(), first);
}

} // namespace
