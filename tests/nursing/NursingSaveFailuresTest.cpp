// A save of the nursing tabs that fails on the server: everything it wrote is
// undone first, so that the error box holds no transaction open.
#include "NursingFixture.h"

#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "nursing/NurseNotesPage.h"
#include "nursing/PatientProfilePage.h"
#include "nursing/VitalSignsPage.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace {

class NursingSaveFailuresTest : public NursingFixture {};

TEST_F(NursingSaveFailuresTest, AFailedStatementRollsBackTheWholeSaveBeforeItsBox)
{
    grantRights({11});
    insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", "A1"}, {"ADMDiagnosis", "CHEST PAIN"}});
    const auto saveProfile = [this] {
        PatientProfilePage& p = profile();
        p.cmdUpdate->click();
        p.chkAllergy[3]->setChecked(true);
        p.txtSkin->setPlainText("Warm");
        ws().txtADMDiagnosis->setText("ACUTE MI");
        accessCode(TestUserId, TestAccessCode);
        p.cmdSaveprofile->click();
    };
    const auto profileUnchanged = [this] {
        EXPECT_EQ(count("patient_data.tbMasterAllergies"), 0);
        EXPECT_EQ(count("station.tbNurseProfile"), 0);
        EXPECT_EQ(count("patient_data.tbPatientHistory", "ADMDiagnosis = 'CHEST PAIN'"), 1);
        EXPECT_TRUE(profile().txtSkin->toPlainText() == "Warm"); // the entry stays
    };
    const struct {
        const char* fault; // a fragment of the failing statement
        int tab;
        std::function<void()> save;
        std::function<void()> unchanged;
        bool saveEnabledAfter;
    } cases[] = {
        {"Nurse_SaveNursingNotes", 4,
         [this] {
             notes().txtNotesEntry->setPlainText("Slept well");
             accessCode(TestUserId, TestAccessCode);
             notes().cmdSaveNotes[0]->click();
         },
         [this] {
             EXPECT_EQ(count("station.tbNurseNotes"), 0);
             EXPECT_EQ(notes().txtNotesEntry->toPlainText(), "Slept well");
             EXPECT_FALSE(notes().cmdSaveNotes[0]->isEnabled());
         },
         false},
        {"Nurse_UpdateVitalSigns", 3,
         [this] {
             vitals().txtBloodPressure[0]->setText("120");
             vitals().txtTemperature->setText("37");
             vitals().cmdSaveVitalSign->click();
         },
         [this] {
             EXPECT_EQ(count("station.tbNurseVitalSigns"), 0);
             EXPECT_EQ(vitals().txtBloodPressure[0]->text(), "120");
         },
         true},
        {"Nurse_Save_Allergy", 5, saveProfile, profileUnchanged, true},
        {"Nurse_Save_Profile", 5, saveProfile, profileUnchanged, true},
        // After the second statement the save is already disabled: Edit again.
        {"tbPatientHistory  Set", 5, saveProfile, profileUnchanged, false},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        chooseTab(c.tab);
        server().clearFaults();
        server().failWhenTextContains(c.fault, "Disk full");
        std::vector<std::pair<QString, bool>> boxes; // text, transaction open while shown
        const MsgBoxHook previous = setMsgBoxHook([&](const QString& prompt, int, const QString&) {
            boxes.emplace_back(prompt, server().inTransaction());
            return vbOK;
        });
        c.save();
        setMsgBoxHook(previous);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, errorBox("Disk full"));
        EXPECT_FALSE(boxes[0].second) << "the box was shown before the rollback";
        EXPECT_FALSE(server().inTransaction());
        c.unchanged();
        QPushButton* save = c.tab == 4 ? notes().cmdSaveNotes[0]
                            : c.tab == 3 ? vitals().cmdSaveVitalSign
                                         : profile().cmdSaveprofile;
        EXPECT_EQ(save->isEnabled(), c.saveEnabledAfter);
    }
}

} // namespace
