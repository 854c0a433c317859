// What the four nursing tabs share: their way back to the patient list.
#include "NursingFixture.h"

#include "controls/MsgBox.h"
#include "nursing/ClinicalSummaryPage.h"
#include "nursing/NurseNotesPage.h"
#include "nursing/PatientProfilePage.h"
#include "nursing/VitalSignsPage.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class NursingTabsTest : public NursingFixture {};

TEST_F(NursingTabsTest, EachExitAsksBeforeLeavingTheWorkspace)
{
    open();
    QPushButton* const exits[] = {vitals().cmdVitalExit[0], notes().cmdNotesExit, profile().cmdEXitProfile,
                                  summary().cmdClinical[1]};
    for (QPushButton* exit : exits) {
        SCOPED_TRACE(exit->objectName().toStdString());
        msgbox.answer(vbNo);
        exit->click();
        EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
        EXPECT_EQ(msgbox.last().title, "Confirmation");
        EXPECT_NE(frmFinal::Loaded(), nullptr);
        msgbox.clear();
    }
    // Without a patient in the header the notes' and the profile's exits do nothing.
    ws().txtPatient->setText(" ");
    notes().cmdNotesExit->click();
    profile().cmdEXitProfile->click();
    EXPECT_TRUE(msgbox.shown().empty());
}

} // namespace
