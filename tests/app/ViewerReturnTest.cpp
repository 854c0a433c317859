// A report viewer opened from the workspace, closed by any road: the nurse is
// back in the workspace on the control she was on, and the main window's title
// names the workspace again.
#include "workspace/WorkspaceFixture.h"

#include "app/mdiOrMenu.h"
#include "components/ReportEngine.h"
#include "support/ReportViewers.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <utility>

namespace {

class ViewerReturnTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        patient("00091544", "SANTOS", "MARIA");
        admit("2510233", "00091544");
        main = std::make_unique<mdiOrMenu>();
        main->installAsHost();
        main->setWindowTitle("Quorvix");
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        deleteReportViewers();
        main.reset();
        settle();
        WorkspaceFixture::TearDown();
    }
    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(ViewerReturnTest, ClosingTheViewerGivesTheFocusAndTheTitleBackToTheWorkspace)
{
    frmSearch::Show();
    frmFinal& w = workspace("00091544", "2510233");
    settle();
    QPushButton* print = w.cmdNextPatient[0];
    QMdiArea& area = *main->mdiArea();
    QMdiSubWindow* workspaceFrame = area.activeSubWindow();
    ASSERT_TRUE(workspaceFrame && workspaceFrame->widget() == &w);
    const QString title = main->windowTitle();
    ASSERT_TRUE(title.contains("[" + w.windowTitle())) << title.toStdString();

    // Every road out of the viewer: it closes itself (a report with nothing
    // to show), its frame's close box, Ctrl+F4 and Window > Close.
    const std::pair<const char*, std::function<void(QMdiSubWindow*)>> roads[] = {
        {"itself", [](QMdiSubWindow* v) { v->widget()->close(); }},
        {"close box", [](QMdiSubWindow* v) { v->close(); }},
        {"Ctrl+F4", [](QMdiSubWindow* v) { QTest::keyClick(v->widget(), Qt::Key_F4, Qt::ControlModifier); }},
        {"Window > Close", [this](QMdiSubWindow*) { main->mnuCloseWindow->trigger(); }},
    };
    for (const auto& [road, close] : roads) {
        SCOPED_TRACE(road);
        // The control the nurse was on as a report of the workspace opened.
        print->setFocus();
        OpenReport(reportPath("Diet_List.Rpt"), {QString("CCU")});
        ShowReport(false, QStringLiteral("Vital Signs"), false, false);
        settle();
        QPointer<QMdiSubWindow> viewer = area.activeSubWindow();
        ASSERT_TRUE(viewer && viewer != workspaceFrame);
        close(viewer);
        settle();
        EXPECT_TRUE(!viewer || viewer->isHidden());
        EXPECT_EQ(area.activeSubWindow(), workspaceFrame);
        EXPECT_EQ(QApplication::focusWidget(), print);
        EXPECT_EQ(main->windowTitle(), title);
    }
}

// The viewer goes back to the window that opened it, not to the one the nurse
// looked at last before returning to the viewer.
TEST_F(ViewerReturnTest, TheViewerGoesBackToItsOpenerNotToTheWindowUsedLast)
{
    frmSearch::Show();
    frmFinal& w = workspace("00091544", "2510233");
    settle();
    QMdiArea& area = *main->mdiArea();
    QMdiSubWindow* workspaceFrame = area.activeSubWindow();
    ASSERT_TRUE(workspaceFrame && workspaceFrame->widget() == &w);
    QPushButton* print = w.cmdNextPatient[0];
    print->setFocus();
    OpenReport(reportPath("Diet_List.Rpt"), {QString("CCU")});
    ShowReport(false, QStringLiteral("Vital Signs"), false, false);
    settle();
    QPointer<QMdiSubWindow> viewer = area.activeSubWindow();
    ASSERT_TRUE(viewer && viewer != workspaceFrame);

    QMdiSubWindow* list = nullptr;
    for (QMdiSubWindow* s : area.subWindowList())
        if (s->widget() == frmSearch::Loaded())
            list = s;
    ASSERT_TRUE(list);
    area.setActiveSubWindow(list);
    settle();
    area.setActiveSubWindow(viewer);
    settle();
    main->mnuCloseWindow->trigger();
    settle();
    EXPECT_EQ(area.activeSubWindow(), workspaceFrame);
    EXPECT_EQ(QApplication::focusWidget(), print);
    EXPECT_TRUE(main->windowTitle().endsWith("[" + w.windowTitle() + "]")) << main->windowTitle().toStdString();
}

} // namespace
