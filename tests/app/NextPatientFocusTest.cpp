// The next patient opened from the patient list while the workspace stays
// open starts where a new workspace starts: not on the side button last used
// for the patient before, so that Enter presses nothing.
#include "workspace/WorkspaceFixture.h"

#include "app/mdiOrMenu.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <memory>

namespace {

class NextPatientFocusTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        patient("00091544", "SANTOS", "MARIA");
        patient("00091611", "GARCIA", "ELENA");
        patient("00091702", "LIM", "ROSARIO");
        admit("2510233", "00091544");
        admit("2510240", "00091611");
        admit("2510245", "00091702");
        main = std::make_unique<mdiOrMenu>();
        main->installAsHost();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        main.reset();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WorkspaceFixture::TearDown();
    }
    // File > Open brings the list forward; the nurse clicks the patient's row
    // and the workspace's label of the list.
    frmFinal& openFromList(const QString& idNum)
    {
        main->mnuOpen_Click();
        QApplication::processEvents();
        frmSearch& list = *frmSearch::Loaded();
        FlexGrid& g = *list.mshflexList;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 2) == idNum)
                g.setRow(r);
        EXPECT_EQ(g.TextMatrix(g.Row(), 2), idNum);
        EXPECT_TRUE(list.mshflexList_Click());
        list.lblProcedures_Click(0);
        frmFinal& w = *frmFinal::Loaded();
        w.Timer1_Timer(); // the header's tick
        QApplication::processEvents();
        EXPECT_EQ(w.txtId->text(), idNum);
        return w;
    }
    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(NextPatientFocusTest, TheNextPatientOpensOnTheNewWorkspacesFocusAndEnterPressesNothing)
{
    grantRights({1, 3, 4, 5});
    frmFinal& first = openFromList("2510233");
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start && first.isAncestorOf(start)) << "a new workspace has the focus";
    const QString startName = start->objectName();

    const struct {
        int button;
        const char* caption;
        const char* window;
        const char* next;
    } cases[] = {
        {10, "Add Additional Doctors", "frmDoctors", "2510240"},
        {9, "Medicines Administered", "frmAdministeredMeds", "2510245"},
        {0, "Height and Weight", "frmHtWt", "2510233"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        frmFinal& w = *frmFinal::Loaded();
        QPushButton* button = w.cmdNextPatient[c.button];
        ASSERT_EQ(button->text(), c.caption);
        opened.clear();
        if (c.button == 9)
            accessCode(TestUserId, TestAccessCode);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(opened, QStringList{c.window});
        ASSERT_EQ(QApplication::focusWidget(), button);

        frmFinal& next = openFromList(c.next);
        ASSERT_EQ(&next, &w) << "the workspace stayed open";
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), &next);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), startName);
        opened.clear();
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
    }
}

} // namespace
