// The main window's "&Assessment Entry": hidden and disabled, its handler
// tests right 9 and opens one walk-in window whose labels are the station's
// first nine charging departments.
#include "support/StationTest.h"

#include "app/mdiOrMenu.h"
#include "assessments/frmAssessmentEntry.h"
#include "workspace/WorkspaceState.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

class AssessmentMenuTest : public StationTest {
protected:
    void TearDown() override
    {
        window.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetWorkspaceState();
        StationTest::TearDown();
    }
    QList<frmAssessmentEntry*> walkInWindows()
    {
        QList<frmAssessmentEntry*> found;
        for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
            if (auto* w = qobject_cast<frmAssessmentEntry*>(sub->widget()))
                found << w;
        return found;
    }
    void departments(int n)
    {
        sqlite("DELETE FROM station.tbNurseChargingCodes;");
        for (int i = 0; i < n; ++i)
            insert("STATION..tbNurseChargingCodes", {{"RevenueID", QStringLiteral("D%1").arg(QChar('A' + i))},
                                                     {"ItemName", QStringLiteral(" DEPT %1 ").arg(i)},
                                                     {"SortOrder", i}});
    }
    mdiOrMenu window;
};

TEST_F(AssessmentMenuTest, HiddenDisabledEntryOpensOneWindowWithRightNine)
{
    window.installAsHost();
    EXPECT_FALSE(window.mnuAssessment->menuAction()->isVisible());
    EXPECT_FALSE(window.mnuAssessment->menuAction()->isEnabled());
    departments(12);
    msgbox.answer(vbOK);
    window.mnuAssessment_Click();
    EXPECT_EQ(msgbox.last().text, "Sorry, you don't have access right for Assessment Entry!");
    EXPECT_EQ(msgbox.last().title, "Message");
    EXPECT_TRUE(walkInWindows().isEmpty());

    grantRights({9});
    window.mnuAssessment_Click();
    ASSERT_EQ(walkInWindows().size(), 1);
    frmAssessmentEntry* w = walkInWindows().first();
    EXPECT_EQ(w->windowTitle(), "ASSESSMENT ENTRY");
    EXPECT_EQ(w->lblDepartment[0]->text(), "DA - DEPT 0");
    EXPECT_EQ(w->lblDepartment[8]->text(), "DI - DEPT 8");
    EXPECT_TRUE(w->CheckDepartment("DI"));
    EXPECT_FALSE(w->CheckDepartment("DJ")) << "rows past the ninth label are not offered";

    // Opened again: the same window, its labels rewritten, its lines kept.
    departments(9);
    sqlite("UPDATE station.tbNurseChargingCodes SET ItemName = 'RENAMED' WHERE RevenueID = 'DA';");
    w->txtName->setText("KEPT");
    window.mnuAssessment_Click();
    ASSERT_EQ(walkInWindows().size(), 1);
    EXPECT_EQ(w->lblDepartment[0]->text(), "DA - RENAMED");
    EXPECT_EQ(w->txtName->text(), "KEPT");
}

} // namespace
