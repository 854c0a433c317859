// A window whose exit asks first (Post Charges, the cash assessment, Receivable
// Entry), opened from the workspace and closed by any road, its question
// answered from inside the box's own event loop as on screen: No keeps it; Yes
// brings the nurse back to the workspace on the button she opened it with,
// and the main title names the workspace again. The program's exit, stopped
// at the workspace's No, does the same.
#include "workspace/WorkspaceFixture.h"

#include "app/mdiOrMenu.h"
#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "controls/ChildWindows.h"
#include "receivables/frmRecievable.h"
#include "support/OnScreen.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

class AskingWindowReturnTest : public WorkspaceFixture {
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
    QMdiSubWindow* frameOf(QWidget& form)
    {
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->widget() == &form)
                return sub;
        return nullptr;
    }
    bool open(const QPointer<QWidget>& form)
    {
        if (!form || form->isHidden())
            return false;
        QMdiSubWindow* sub = frameOf(*form);
        return sub && sub->isVisible();
    }
    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(AskingWindowReturnTest, EveryRoadOutGivesTheWorkspaceBackItsFocusAndTitle)
{
    frmSearch::Show();
    frmFinal& w = workspace("00091544", "2510233");
    settle();
    QMdiArea& area = *main->mdiArea();
    QMdiSubWindow* workspaceFrame = area.activeSubWindow();
    ASSERT_TRUE(workspaceFrame && workspaceFrame->widget() == &w);
    const QString title = main->windowTitle();
    ASSERT_TRUE(title.startsWith("Quorvix - [Clinical Procedures")) << title.toStdString();

    using Exit = std::function<void(QWidget&)>;
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
        Exit exit; // its own exit button
        const char* question;
        QPushButton* from; // the workspace's control the nurse was on
    };
    const Window windows[] = {
        {"Post Charges", [] { return static_cast<QWidget*>(new frmCharge); },
         [](QWidget& f) { static_cast<frmCharge&>(f).Command1[2]->click(); },
         "Are you sure you want to leave Post Charges?", w.cmdNextPatient[5]},
        {"Cash Assessment", [] { return static_cast<QWidget*>(new frmCashAssessment); },
         [](QWidget& f) { static_cast<frmCashAssessment&>(f).Command1[2]->click(); },
         "Are you sure you want to leave Cash Assessment Entry?", w.cmdNextPatient[7]},
        {"Receivable Entry", [] { return static_cast<QWidget*>(new frmRecievable); },
         [](QWidget& f) { static_cast<frmRecievable&>(f).Command1[2]->click(); },
         "Are you sure you want to leave Receivable Entry?", w.cmdNextPatient[0]},
    };
    struct Road {
        const char* name;
        std::function<void(QWidget& form, const Window&)> run;
        bool program; // the program's exit: the workspace asks next, and says No
    };
    const Road roads[] = {
        {"its own exit", [](QWidget& f, const Window& win) { win.exit(f); }, false},
        {"Ctrl+F4",
         [](QWidget&, const Window&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
         },
         false},
        {"Window > Close",
         [this](QWidget&, const Window&) {
             emit main->mnuWindow->aboutToShow();
             ASSERT_EQ(main->mnuWindow->actions().last()->text(), "Cl&ose");
             main->mnuWindow->actions().last()->trigger();
         },
         false},
        {"its frame's close box", [this](QWidget& f, const Window&) { frameOf(f)->close(); }, false},
        {"Exit Application", [this](QWidget&, const Window&) { main->mnuExitApps_Click(); }, true},
    };

    for (const Window& win : windows) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(win.name) + " by " + road.name);
            // The nurse is on a button of the workspace as the window opens.
            area.setActiveSubWindow(workspaceFrame);
            win.from->setFocus();
            settle();
            ASSERT_EQ(QApplication::focusWidget(), win.from);
            QPointer<QWidget> form = win.make();
            showChildMaximized(form);
            settle();
            ASSERT_TRUE(open(form));
            ASSERT_EQ(area.activeSubWindow(), frameOf(*form));
            form->setFocus(); // she works in it

            {
                OnScreen screen;
                screen.answer(vbNo);
                road.run(*form, win);
                settle();
                EXPECT_EQ(screen.boxes(), QStringList{win.question});
                EXPECT_TRUE(open(form)) << "No keeps the window";
                screen.expectAllUsed();
            }
            {
                OnScreen screen;
                screen.answer(vbYes);
                if (road.program)
                    screen.answer(vbNo);
                road.run(*form, win);
                settle();
                QStringList asked{win.question};
                if (road.program)
                    asked << "Do you really want to exit?";
                EXPECT_EQ(screen.boxes(), asked);
                screen.expectAllUsed();
            }
            EXPECT_FALSE(open(form));
            EXPECT_TRUE(main->isVisible());
            EXPECT_EQ(area.activeSubWindow(), workspaceFrame);
            EXPECT_EQ(QApplication::focusWidget(), win.from)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            EXPECT_EQ(main->windowTitle(), title);
            delete form; // a window the test keeps out of the way
        }
    }
}

} // namespace
