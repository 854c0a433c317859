// Every road out of a window whose exit asks first goes through that question:
// the window's own exit, Ctrl+F4, the Window menu's "Close", the frame's own
// close (title bar, system menu), the main window's close box or Alt+F4 and
// "Exit Application". No keeps the window, its work and the program; Yes
// closes it, and a closed window no longer stands in the way of the next.
#include "workspace/WorkspaceFixture.h"

#include "app/mdiOrMenu.h"
#include "assessments/frmAssessmentEntry.h"
#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "controls/ChildWindows.h"
#include "controls/FlexGrid.h"
#include "shell/frmMessage.h"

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

class WindowExitRoadsTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        patient("00091544", "SANTOS", "MARIA");
        admit("2510233", "00091544");
        main = std::make_unique<mdiOrMenu>();
        main->installAsHost();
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
    }
    QMdiSubWindow* frameOf(QWidget& form)
    {
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->widget() == &form)
                return sub;
        return nullptr;
    }
    // True while `form` is open in its frame.
    bool open(const QPointer<QWidget>& form)
    {
        if (!form || form->isHidden())
            return false;
        QMdiSubWindow* sub = frameOf(*form);
        return sub && sub->isVisible();
    }

    // The roads that close one child window, and those of the whole program.
    using Road = std::function<void(QWidget& form)>;
    struct NamedRoad {
        const char* name;
        Road run;
    };
    std::vector<NamedRoad> windowRoads(const Road& ownExit)
    {
        return {
            {"its own exit", ownExit},
            {"Ctrl+F4",
             [this](QWidget& form) {
                 main->mdiArea()->setActiveSubWindow(frameOf(form));
                 main->activateWindow(); // the nurse presses keys in the program's window
                 ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
                 QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
                 QTest::keyClick(at, Qt::Key_F4, Qt::ControlModifier);
             }},
            {"Window > Close",
             [this](QWidget& form) {
                 main->mdiArea()->setActiveSubWindow(frameOf(form));
                 emit main->mnuWindow->aboutToShow();
                 ASSERT_EQ(main->mnuWindow->actions().last()->text(), "Cl&ose");
                 main->mnuWindow->actions().last()->trigger();
             }},
            {"its frame (title bar, system menu)", [this](QWidget& form) { frameOf(form)->close(); }},
        };
    }
    std::vector<NamedRoad> programRoads()
    {
        return {
            {"the main window's close box, Alt+F4", [this](QWidget&) { main->close(); }},
            {"Exit Application", [this](QWidget&) { main->mnuExitApps_Click(); }},
        };
    }

    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(WindowExitRoadsTest, TheWorkspaceLeavesOnlyThroughItsExitWhateverRoadClosesIt)
{
    frmSearch::Show();
    frmFinal& first = workspace("00091544", "2510233");
    FlexGrid* orders = first.findChild<FlexGrid*>("mshflexOrders");
    ASSERT_NE(orders, nullptr);
    std::vector<NamedRoad> roads = windowRoads([](QWidget& w) { static_cast<frmFinal&>(w).cmdExit->click(); });
    for (NamedRoad& r : programRoads())
        roads.push_back(r);

    // An unsent order is offered for sending, then the exit is asked; No
    // keeps the workspace, whatever road was taken.
    for (const NamedRoad& road : roads) {
        SCOPED_TRACE(road.name);
        frmFinal& w = workspace("00091544", "2510233");
        orders->setTextMatrix(1, 1, "LB");
        opened.clear();
        modal.once<frmMessage>([](frmMessage& d) { d.cmdOption[0]->click(); });
        msgbox.answer(vbNo);
        road.run(w);
        settle();
        EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
        EXPECT_EQ(msgbox.last().title, "Confirmation");
        EXPECT_EQ(opened, QStringList{"cmdSave"}); // the order was sent, not lost
        ASSERT_EQ(frmFinal::Loaded(), &w);
        EXPECT_TRUE(open(&w));
        EXPECT_TRUE(main->isVisible()) << "the program stays while the workspace does";
        orders->setTextMatrix(1, 1, QString()); // as the save leaves it
    }

    // Yes closes it by each road of its own.
    for (const NamedRoad& road : windowRoads([](QWidget& w) { static_cast<frmFinal&>(w).cmdExit->click(); })) {
        SCOPED_TRACE(road.name);
        QPointer<QWidget> w = &workspace("00091544", "2510233");
        msgbox.answer(vbYes);
        road.run(*w);
        settle();
        EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
        EXPECT_EQ(frmFinal::Loaded(), nullptr);
        for (QLabel* label : frmSearch::Loaded()->lblProcedures)
            EXPECT_FALSE(label->isEnabled());
    }
}

TEST_F(WindowExitRoadsTest, PostChargesAndTheCashAssessmentAskTheirExitsQuestionOnEveryRoad)
{
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
        Road exit;
        const char* question;
    };
    const Window windows[] = {
        {"Post Charges", [] { return static_cast<QWidget*>(new frmCharge); },
         [](QWidget& w) { static_cast<frmCharge&>(w).Command1_Click(2); },
         "Are you sure you want to leave Post Charges?"},
        {"Cash Assessment", [] { return static_cast<QWidget*>(new frmCashAssessment); },
         [](QWidget& w) { static_cast<frmCashAssessment&>(w).Command1[2]->click(); },
         "Are you sure you want to leave Cash Assessment Entry?"},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::vector<NamedRoad> roads = windowRoads(window.exit);
        for (const NamedRoad& road : roads) {
            SCOPED_TRACE(road.name);
            QPointer<QWidget> w = window.make();
            showChildMaximized(w);
            msgbox.answer(vbNo);
            road.run(*w);
            settle();
            EXPECT_EQ(msgbox.last().text, window.question);
            EXPECT_TRUE(open(w));

            msgbox.answer(vbYes);
            road.run(*w);
            settle();
            EXPECT_EQ(msgbox.last().text, window.question);
            EXPECT_FALSE(open(w));
            EXPECT_TRUE(w.isNull()) << "a closed window is unloaded";
            EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty()) << "no empty frame stays behind";
        }
        // The program's exit asks too, and No keeps both.
        for (const NamedRoad& road : programRoads()) {
            SCOPED_TRACE(road.name);
            QPointer<QWidget> w = window.make();
            showChildMaximized(w);
            msgbox.answer(vbNo);
            road.run(*w);
            settle();
            EXPECT_EQ(msgbox.last().text, window.question);
            EXPECT_TRUE(open(w));
            EXPECT_TRUE(main->isVisible());
            msgbox.answer(vbYes);
            window.exit(*w);
            settle();
        }
    }
}

TEST_F(WindowExitRoadsTest, TheWalkInAssessmentClosesWithoutAQuestion)
{
    // Its exit asks nothing, and nothing else refuses the close either.
    for (const NamedRoad& road :
         windowRoads([](QWidget& w) { static_cast<frmAssessmentEntry&>(w).Command1[2]->click(); })) {
        SCOPED_TRACE(road.name);
        QPointer<QWidget> w = new frmAssessmentEntry;
        showChildMaximized(w);
        road.run(*w);
        settle();
        EXPECT_FALSE(open(w));
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(WindowExitRoadsTest, TheProgramsExitAsksTheNewestWindowFirstAndStopsAtANo)
{
    frmFinal& w = workspace("00091544", "2510233");
    QPointer<QWidget> charges = new frmCharge;
    showChildMaximized(charges);

    // Post Charges lets go; the workspace is kept, and the program with it.
    msgbox.answer(vbYes).answer(vbNo);
    main->mnuExitApps_Click();
    settle();
    ASSERT_EQ(msgbox.texts(),
              (QStringList{"Are you sure you want to leave Post Charges?", "Do you really want to exit?"}));
    EXPECT_TRUE(charges.isNull());
    EXPECT_EQ(frmFinal::Loaded(), &w);
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(Components.PatientSearch, nullptr) << "nothing was released";

    // Asked again, the workspace lets go and the program ends.
    msgbox.answer(vbYes);
    main->mnuExitApps_Click();
    settle();
    EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
    EXPECT_EQ(frmFinal::Loaded(), nullptr);
    EXPECT_FALSE(main->isVisible());
}

} // namespace
