// The workspace's keys as the nurse presses them: the tabs' access keys, those
// that two tabs or a tab and a button share, and the function keys behind the
// side buttons' rights.
#include "WorkspaceFixture.h"

#include "controls/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

namespace {

class WorkspaceKeysTest : public WorkspaceFixture {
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
    static void press(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
};

TEST_F(WorkspaceKeysTest, AltLMovesOnBetweenVitalSignsAndTheLaboratoryResults)
{
    grantRights({10}); // viewing results
    frmFinal& w = shown();
    QTabWidget* outer = w.tabSSTab1;
    auto* results = w.findChild<QTabWidget*>("tabSSTab2");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(outer->tabText(3), "Vita&L Signs");
    ASSERT_EQ(results->tabText(3), "&Laboratory");
    struct Step {
        const char* name;
        int tab, strip; // where Alt+L is pressed (strip -1: as it is)
        int toTab, toStrip;
    };
    const Step steps[] = {
        {"from another tab to Vital Signs", 0, -1, 3, -1},
        {"pressed again: on to the laboratory results", -1, -1, 2, 3},
        {"and again: back to Vital Signs", -1, -1, 3, -1},
        {"from the X-ray results to the laboratory's, the nearer", 2, 0, 2, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.tab >= 0)
            outer->setCurrentIndex(s.tab);
        if (s.strip >= 0)
            results->setCurrentIndex(s.strip);
        QApplication::processEvents();
        press(w, Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(outer->currentIndex(), s.toTab);
        if (s.toStrip >= 0)
            EXPECT_EQ(results->currentIndex(), s.toStrip);
    }
}

TEST_F(WorkspaceKeysTest, AltCMovesOnBetweenTheClinicalSummaryAndCentralSupplyWithoutPressingIt)
{
    frmFinal& w = shown();
    QTabWidget* outer = w.tabSSTab1;
    QPushButton* supply = w.cmdNextPatient[2];
    ASSERT_EQ(outer->tabText(6), "&Clinical Summary");
    ASSERT_EQ(supply->text(), "&Central Supply");
    outer->setCurrentIndex(0);
    QApplication::processEvents();
    struct Step {
        const char* name;
        bool onButton; // the focus on Central Supply, else the summary on show
    };
    const Step steps[] = {
        {"from another tab to the Clinical Summary", false},
        {"pressed again: on to Central Supply", true},
        {"and again: back to the Clinical Summary", false},
        {"and again: Central Supply once more", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        press(w, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(outer->currentIndex(), 6);
        EXPECT_EQ(QApplication::focusWidget() == supply, s.onButton);
    }
    // Reached by the shared key, the button only took the focus.
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
}

TEST_F(WorkspaceKeysTest, EveryTabKeyReachesItsTabFromEveryTabAndAltSThePagesOwnSave)
{
    grantRights({10, 11, 12}); // results, profile, operation schedule
    frmFinal& w = shown();
    QTabWidget* outer = w.tabSSTab1;
    auto* results = w.findChild<QTabWidget*>("tabSSTab2");
    ASSERT_NE(results, nullptr);
    const char* captions[] = {"&Send Requests", "Nurses Activity Request", "&View  Results", "Vita&L Signs",
                              "&Nurses Notes",  "Patient Pro&File",        "&Clinical Summary", "Schedule Operation"};
    for (int t = 0; t < 8; ++t)
        ASSERT_EQ(outer->tabText(t), captions[t]);
    // Buttons on the pages that share a letter with a tab.
    for (const auto& [name, caption] : {std::pair{"cmdPrintVitalSigns", "Print &Vital Signs"},
                                        std::pair{"cmdClinical_0", "&View"}}) {
        QPushButton* b = w.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_EQ(b->text(), caption);
    }
    // The Saves' presses are counted, not run.
    const char* saveNames[] = {"cmdSave", "cmdSaveVitalSign", "cmdSaveprofile"}; // on tabs 0, 3, 5
    const int saveTabs[] = {0, 3, 5};
    std::vector<std::unique_ptr<QSignalSpy>> saves;
    for (const char* name : saveNames) {
        QPushButton* b = w.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_EQ(b->text(), "&Save");
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        b->setEnabled(true);
        saves.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    }
    QPushButton* supply = w.cmdNextPatient[2];

    const Qt::Key keys[] = {Qt::Key_S, Qt::Key_V, Qt::Key_L, Qt::Key_N, Qt::Key_F, Qt::Key_C};
    // The tab on show after the key, pressed with the row's tab on show (the
    // results strip on its X-ray tab). On tabs 0, 3 and 5 Alt+S presses the
    // page's own Save and the tab stays. Alt+L on Vital Signs or the results
    // goes on to the laboratory results; Alt+C on the Clinical Summary goes on
    // to the Central Supply button, which only takes the focus.
    const int to[8][6] = {
        //  S  V  L  N  F  C
        {0, 2, 3, 4, 5, 6}, // Send Requests
        {0, 2, 3, 4, 5, 6}, // Nurses Activity Request
        {0, 2, 2, 4, 5, 6}, // View Results
        {3, 2, 2, 4, 5, 6}, // Vital Signs
        {0, 2, 3, 4, 5, 6}, // Nurses Notes
        {5, 2, 3, 4, 5, 6}, // Patient Profile
        {0, 2, 3, 4, 5, 6}, // Clinical Summary
        {0, 2, 3, 4, 5, 6}, // Schedule Operation
    };
    for (int from = 0; from < 8; ++from) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(QStringLiteral("Alt+%1 on tab %2").arg(QChar(keys[k])).arg(from).toStdString());
            outer->setCurrentIndex(from);
            results->setCurrentIndex(0);
            QApplication::processEvents();
            outer->tabBar()->setFocus();
            for (auto& spy : saves)
                spy->clear();
            press(w, keys[k], Qt::AltModifier);
            EXPECT_EQ(outer->currentIndex(), to[from][k]);
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(saves[s]->count(), keys[k] == Qt::Key_S && from == saveTabs[s] ? 1 : 0) << saveNames[s];
            if (keys[k] == Qt::Key_L && to[from][k] == 2)
                EXPECT_EQ(results->currentIndex(), 3) << "the laboratory results";
            EXPECT_EQ(QApplication::focusWidget() == supply, keys[k] == Qt::Key_C && from == 6);
        }
    }
    // No key pressed a page's other button or opened a window.
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
}

TEST_F(WorkspaceKeysTest, F8AndF9RefuseAUserWithoutTheRightsOfTheirButtons)
{
    grantRights({});
    frmFinal& w = shown();
    const struct {
        Qt::Key key;
        const char* refusal;
    } cases[] = {
        {Qt::Key_F8, "Sorry,you don't have access right to Discharge and Transfer Room of Patient!"},
        {Qt::Key_F9, "Sorry, you don't have access right to Send Clearance/Discharge Order."},
    };
    for (const auto& c : cases) {
        msgbox.answer(vbOK);
        press(w, c.key);
        EXPECT_EQ(msgbox.last().text, c.refusal);
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();

    // With the rights the same keys go through.
    grantRights({5, 6});
    press(w, Qt::Key_F8);
    press(w, Qt::Key_F9);
    EXPECT_EQ(opened, (QStringList{"frmDischargeMenu", "frmHBPS"}));
}

} // namespace
