// Keys on the buttons and boxes of the workspace's pages and of Post Charges,
// as on a desktop: Enter presses the button that has the focus, a tab's own
// "&Save" takes Alt+S on that tab, Ctrl+A selects a vital sign's text.
#include "workspace/WorkspaceFixture.h"

#include "charges/frmCharge.h"
#include "controls/MsgBox.h"
#include "nursing/PatientProfilePage.h"
#include "nursing/VitalSignsPage.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

class ButtonKeysTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        patient("00091544", "SANTOS", "MARIA");
        admit("2510233", "00091544");
    }
    frmFinal& shown()
    {
        frmFinal& w = workspace("00091544", "2510233");
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
};

TEST_F(ButtonKeysTest, EnterPressesTheFocusedButtonOfTheWorkspace)
{
    frmFinal& w = shown();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        opened.clear();
        w.cmdNextPatient[0]->setFocus(); // "Height and Weight"
        press(key);
        EXPECT_EQ(opened, QStringList{"frmHtWt"});
    }
    // Enter with a modifier is no press.
    opened.clear();
    w.cmdNextPatient[0]->setFocus();
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ButtonKeysTest, EnterPressesTheFocusedButtonOfPostCharges)
{
    auto* charges = new frmCharge;
    charges->show();
    charges->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(charges));
    QPushButton* exit = charges->Command1[2];
    exit->setFocus();
    msgbox.answer(vbNo);
    press(Qt::Key_Return);
    EXPECT_EQ(msgbox.last().text, "Are you sure you want to leave Post Charges?");
    EXPECT_TRUE(charges->isVisible());
    delete charges;
}

TEST_F(ButtonKeysTest, AltSOnVitalSignsAndTheProfileGoesToThatTabsSave)
{
    grantRights({11}); // the profile
    frmFinal& w = shown();
    auto* vitals = qobject_cast<VitalSignsPage*>(w.pages[3]);
    auto* profile = qobject_cast<PatientProfilePage*>(w.pages[5]);
    ASSERT_TRUE(vitals && profile);
    ASSERT_EQ(w.tabSSTab1->tabText(0), "&Send Requests");
    const struct {
        int tab;
        QPushButton* save;
    } cases[] = {{3, vitals->cmdSaveVitalSign}, {5, profile->cmdSaveprofile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_EQ(c.save->text(), "&Save");
        // Only the key's road is watched here, not what the save does.
        QObject::disconnect(c.save, &QPushButton::clicked, nullptr, nullptr);
        QSignalSpy pressed(c.save, &QPushButton::clicked);
        w.tabSSTab1->setCurrentIndex(c.tab);
        QApplication::processEvents();
        // A disabled Save (the profile's before Edit) keeps the nurse on her tab.
        c.save->setEnabled(false);
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(pressed.count(), 0);
        EXPECT_EQ(w.tabSSTab1->currentIndex(), c.tab);
        c.save->setEnabled(true);
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_EQ(w.tabSSTab1->currentIndex(), c.tab);
    }
    // Elsewhere Alt+S still opens the Send Requests tab.
    w.tabSSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.tabSSTab1->currentIndex(), 0);
}

TEST_F(ButtonKeysTest, CtrlASelectsTheTextOfAVitalSign)
{
    frmFinal& w = shown();
    auto* vitals = qobject_cast<VitalSignsPage*>(w.pages[3]);
    ASSERT_NE(vitals, nullptr);
    w.tabSSTab1->setCurrentIndex(3);
    QApplication::processEvents();
    for (QLineEdit* box : {vitals->txtBloodPressure[0], vitals->txtTemperature, vitals->txtRespiratoryrate,
                           vitals->txtPulserate}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText("98");
        box->setFocus();
        box->setCursorPosition(1);
        press(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), "98");
        EXPECT_EQ(box->text(), "98") << "nothing typed";
    }
}

} // namespace
