// The main window's "Receivable Update": its right, the menus it turns off
// and one window however often it is chosen.
#include "support/StationTest.h"
#include "controls/ChildWindows.h"

#include "app/mdiOrMenu.h"
#include "components/ReportEngine.h"
#include "shell/globals.h"
#include "workspace/WorkspaceState.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class ReceivableMenuTest : public StationTest {
protected:
    void TearDown() override
    {
        {
            ClosingWithoutQuestions unasked; // the windows' exits are not what these tests ask about
            window.mdiArea()->closeAllSubWindows();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetWorkspaceState();
        StationTest::TearDown();
    }
    int receivableWindows()
    {
        int n = 0;
        for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
            n += sub->widget() && sub->widget()->inherits("frmRecievable");
        return n;
    }
    mdiOrMenu window;
};

TEST_F(ReceivableMenuTest, RightThirteenOpensOneWindowAndTurnsTheSelectionMenusOff)
{
    window.installAsHost();
    for (QAction* a : {window.mnuInfo, window.mnuRS, window.mnuLedger})
        a->setEnabled(true);
    ReportPrintAllowed = false;
    msgbox.answer(vbOK);
    window.mnuRecvbles->trigger();
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have access right for Receivable Entry!");
    EXPECT_EQ(msgbox.last().title, "Message");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_TRUE(ReportPrintAllowed);
    EXPECT_EQ(receivableWindows(), 0);
    EXPECT_TRUE(window.mnuInfo->isEnabled());

    grantRights({13});
    EXPECT_TRUE(window.mnuRecvbles->isEnabled());
    window.mnuRecvbles->trigger();
    window.mnuRecvbles->trigger();
    EXPECT_EQ(receivableWindows(), 1);
    for (QAction* a : {window.mnuInfo, window.mnuRS, window.mnuLedger})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

} // namespace
