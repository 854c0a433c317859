// The unused and going-home quantity, the quantity received from the patient
// with the doctor's order date, and the medication sheet.
#include "MedicationFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportMedicationsheet.h"
#include "controls/FlexGrid.h"
#include "medication/MedicationStatements.h"
#include "medication/frmAdministeredMeds.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/settings.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <functional>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Exercises the administered-medicines window: the unused or going-home quantity saved onto a
// stock card line, the quantity received from the patient with the doctor's order date, and the
// medication sheet report. Each test seeds issues with issue(), opens the window and picks a list
// row. It queues message box answers and access codes before the click that raises them, then
// checks both the on-screen labels and the stored rows. The helpers read one stock card or patient
// medicine line back by sequence number and make an unused entry the way a user would. Two
// statement builders are also checked against their exact SQL text.
class UnusedAndPatientTest : public MedicationFixture {
protected:
    // Returns the received quantity and the going-home flag of the stock card line with this
    // sequence number, as text; an untouched line reads as two empty strings. Row 0 is indexed
    // directly, so the line must exist.
    QStringList stockLine(int seq)
    {
        // The CAST makes the flag compare as integer text such as "1".
        const db::ResultSet r = select(
            QStringLiteral("SELECT QuantityRec, CAST(HomeMeds AS INTEGER) FROM inventory.tbInvStockCard WHERE SequenceNumber = %1").arg(seq));
        return {r.rows[0][0].toString(), r.rows[0][1].toString()};
    }
    // Returns the line's received quantity, its order date to the minute and its updating user;
    // IFNULL turns a missing date or user into "-", so an untouched line reads {"0", "-", "-"}.
    QStringList medicineLine(int seq)
    {
        const db::ResultSet r = select(QStringLiteral("SELECT QtyReceived, IFNULL(strftime('%Y-%m-%d %H:%M', OrderDate), '-'), IFNULL(UpdatedBy, '-') "
                                                      "FROM station.tbNursePatientMedicines WHERE SequenceNumber = %1")
                                           .arg(seq));
        return {r.rows[0][0].toString(), r.rows[0][1].toString(), r.rows[0][2].toString()};
    }
    // Ticks the entry, types the quantity and saves, in that order; the text box stays disabled
    // until the tick, so the tick must come first. Any message the save shows must already be
    // queued with msgbox.answer.
    void unused(const QString& quantity)
    {
        window().chkUnusedEntry->setChecked(true);
        window().txtUnused->setText(quantity);
        window().cmdUpdateUnusedMeds->click();
    }
    // Shown after the access code dialog is abandoned; Yes opens the dialog again, No gives the
    // save up.
    static inline const QString RetryQuestion =
        "Transaction data will not be saved! \r\nAre you sure you want to save this transaction?";
};

TEST_F(UnusedAndPatientTest, TheUnusedQuantityIsLimitedByIssuedLessGivenAndWrittenOntoTheStockCardLine)
{
    // Issued 10, given 4, from the patient 3: the unused limit is 10 - 4 = 6, so 7 is refused and
    // 6 accepted.
    issue(11, "D1", 10, 4, 3); // the quantity from the patient does not count here
    frmAdministeredMeds& w = open();
    pick(1);
    EXPECT_TRUE(w.fraUnusedMeds->isEnabled());
    // The quantity box stays disabled until the unused entry is ticked.
    EXPECT_FALSE(w.txtUnused->isEnabled());

    msgbox.answer(vbOK);
    // Text of spaces only counts as missing and is refused before any limit check.
    unused("  ");
    EXPECT_EQ(msgbox.last().text, "Please enter quantity of unused medicine(s).");
    EXPECT_EQ(msgbox.last().icon(), vbCritical);

    msgbox.answer(vbOK);
    unused("7");
    EXPECT_EQ(msgbox.last().text, "Invalid quantity entered! It should be <= 6");
    // A refused quantity puts the stored value back into the box; the line is still unwritten,
    // hence "0".
    EXPECT_EQ(w.txtUnused->text(), "0"); // the stored quantity back
    EXPECT_EQ(stockLine(11), (QStringList{"", ""}));

    msgbox.answer(vbOK);
    unused("6");
    EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
    // A non-zero quantity also sets the going-home flag, and the list is reloaded so column 9
    // shows it.
    EXPECT_EQ(stockLine(11), (QStringList{"6", "1"}));
    EXPECT_EQ(w.mshFlexList->TextMatrix(1, 9), "6"); // reloaded

    pick(1);
    msgbox.answer(vbOK);
    // Saving 0 clears the flag as well as the quantity.
    unused("0");
    EXPECT_EQ(stockLine(11), (QStringList{"0", "0"}));

    // The reference is trimmed and its single quote doubled; the flag follows the quantity being
    // non-zero.
    EXPECT_EQ(unusedQuantityStatement(2, 11, " PH'11 "),
              "Update INVENTORY..tbInvStockCard  Set QuantityRec = 2,  HomeMeds = 1  Where SequenceNumber =11 and  "
              "RefNum = 'PH''11';");
}

TEST_F(UnusedAndPatientTest, AfterAGoingHomeSaveTheListStaysOnThePickedMedicineWithItsDetails)
{
    issue(11, "D1", 10);
    issue(12, "D2", 10, 4);
    issue(13, "D3", 10);
    frmAdministeredMeds& w = open();
    pick(2);
    ASSERT_EQ(w.mshFlexList->TextMatrix(2, 1), "D2");
    msgbox.answer(vbOK);
    unused("5");
    EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
    EXPECT_EQ(stockLine(12), (QStringList{"5", "1"}));
    // After the reload the list stays on row 2, and the detail labels (sequence number in
    // lblMed[4], given quantity in lblMed[7]) are still those of D2.
    EXPECT_EQ(w.mshFlexList->Row(), 2);
    EXPECT_EQ(w.mshFlexList->TextMatrix(2, 9), "5"); // read again
    EXPECT_EQ(w.lblMed[4]->text(), "12 ");
    EXPECT_EQ(w.lblMed[7]->text(), "4 ");
    EXPECT_TRUE(w.fraUnusedMeds->isEnabled());
    EXPECT_GT(w.mshflexMeds->Rows(), 1);
    // The unused entry is unticked after the save.
    EXPECT_FALSE(w.chkUnusedEntry->isChecked()); // nothing typed is carried over
}

TEST_F(UnusedAndPatientTest, AfterAnAdministrationAndAnUpdateFromThePatientTheListStaysOnThePickedMedicine)
{
    issue(11, "D1", 10);
    issue(12, "D2", 10, 4);
    issue(13, "D3", 10);
    frmAdministeredMeds& w = open();
    pick(2);
    ASSERT_EQ(w.mshFlexList->TextMatrix(2, 1), "D2");
    // One save after the other, with no new pick between them.
    const struct {
        const char* save;
        std::function<void()> run;
        const char* message;
        const char* posted; // lblMed[6]: issued less what came back from the patient, signed
        const char* given;  // lblMed[7]
        const char* fromPatient;
    } saves[] = {
        {"administration",
         [&] {
             w.txtQuantity->setText("2");
             // Yes to the confirmation, then OK to the success message.
             msgbox.answer(vbYes).answer(vbOK);
             w.cmdOption[0]->click();
         },
         "Administered medicines successfully recorded.", " 10 ", "6 ", "0"},
        {"from the patient",
         [&] {
             w.chkFromPx->setChecked(true);
             w.txtRecievedFromPx->setText("3");
             // The patient update asks for an access code, queued here before the click.
             accessCode("NURSE1", "n1pass");
             msgbox.answer(vbOK);
             w.cmdUpdate->click();
         },
         "Medicine : D2 tab Successfully Updated.", " 7 ", "6 ", "3"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.save);
        save.run();
        EXPECT_EQ(msgbox.last().text, save.message);
        EXPECT_EQ(w.mshFlexList->Row(), 2);
        EXPECT_EQ(w.lblMed[4]->text(), "12 ");
        EXPECT_EQ(w.lblMed[5]->text(), "D2 tab ");
        EXPECT_EQ(w.lblMed[6]->text(), save.posted);
        EXPECT_EQ(w.lblMed[7]->text(), save.given);
        EXPECT_EQ(w.txtRecievedFromPx->text(), save.fromPatient);
        EXPECT_TRUE(w.fraEntry->isEnabled());
        EXPECT_TRUE(w.fraUnusedMeds->isEnabled());
        EXPECT_GT(w.mshflexMeds->Rows(), 1) << "the medicine's issues are listed";
        EXPECT_TRUE(w.txtQuantity->text().isEmpty()) << "nothing typed is carried over";
    }
}

TEST_F(UnusedAndPatientTest, AnUnusedEntryGoesToThePickedMedicineAndDoesNotSurviveANewPick)
{
    issue(11, "D1", 10);
    issue(12, "D2", 10);
    frmAdministeredMeds& w = open();
    pick(1);
    w.chkUnusedEntry->setChecked(true);
    w.txtUnused->setText("3");
    // Picking another medicine clears an unfinished unused entry.
    pick(2);
    EXPECT_FALSE(w.chkUnusedEntry->isChecked());
    EXPECT_EQ(w.txtUnused->text(), "");

    w.chkUnusedEntry->setChecked(true);
    w.txtUnused->setText("2");
    w.mshFlexList->setRow(1); // the list's current row moved without a pick
    msgbox.answer(vbOK);
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(stockLine(12), (QStringList{"2", "1"}));
    EXPECT_EQ(stockLine(11), (QStringList{"", ""}));

    pick(1);
    msgbox.answer(vbOK);
    // A fraction is refused as an invalid quantity and writes nothing.
    unused("1/2");
    EXPECT_EQ(msgbox.last().text, "You have entered an invalid quantity.");
    EXPECT_EQ(stockLine(11), (QStringList{"", ""}));
}

TEST_F(UnusedAndPatientTest, UpdateWritesTheQuantityFromThePatientAndTheOrderDateUnderAFreshlyValidatedUser)
{
    issue(11, "D1", 10);
    frmAdministeredMeds& w = open();
    pick(1);
    // Update is disabled until the from-patient box is ticked.
    EXPECT_FALSE(w.cmdUpdate->isEnabled());
    w.chkFromPx->setChecked(true);
    EXPECT_TRUE(w.txtRecievedFromPx->isEnabled());
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    w.txtRecievedFromPx->setText("2");
    w.chkOrder->setChecked(true);
    // Once the order date is ticked, the picker has a lower bound.
    EXPECT_EQ(w.dtpOrder->minimumDateTime(), QDateTime(QDate(2025, 3, 5), QTime(8, 0)));
    w.dtpOrder->setDateTime(QDateTime(QDate(2025, 3, 6), QTime(21, 0)));

    // Yes to the order date question, then the access code, then OK to the success message, in the
    // order they appear.
    msgbox.answer(vbYes);
    accessCode("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    w.cmdUpdate->click();
    EXPECT_EQ(msgbox.shown()[0].text, "Are you sure you entered the correct Order Date of the Doctor?");
    EXPECT_EQ(msgbox.shown()[0].buttons, vbYesNo + vbCritical);
    EXPECT_EQ(msgbox.last().text, "Medicine : D1 tab Successfully Updated.");
    // The user written is the one who just gave the access code.
    EXPECT_EQ(medicineLine(11), (QStringList{"2", "2025-03-06 21:00", "NURSE1"}));
    // The update button is disabled again after the save.
    EXPECT_FALSE(w.cmdUpdate->isEnabled());

    // The medicine stays picked, its order date ticked again.
    EXPECT_TRUE(w.chkOrder->isChecked());
    EXPECT_EQ(w.dtpOrder->dateTime(), QDateTime(QDate(2025, 3, 6), QTime(21, 0)));

    // The date goes out as month/day/year with a 12-hour clock, and a missing date as Null.
    EXPECT_EQ(patientMedicinesUpdateStatement(11, 2, QDateTime(QDate(2025, 3, 6), QTime(21, 0)), "NURSE1"),
              "STATION..sp_Nurse_Update_PatientMedicines 11,2,'03/06/2025 09:00:00 PM','NURSE1'");
    EXPECT_EQ(patientMedicinesUpdateStatement(11, 0, std::nullopt, "NURSE1"),
              "STATION..sp_Nurse_Update_PatientMedicines 11,0,Null,'NURSE1'");
}

TEST_F(UnusedAndPatientTest, WithoutOrderDateTheDateIsClearedAndAQuantityThatIsNoNumberGoesAsZero)
{
    // The line starts with 1 from the patient and an order date, so both must be overwritten.
    issue(11, "D1", 10, 0, 1, QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    frmAdministeredMeds& w = open();
    pick(1);
    w.chkOrder->setChecked(false);
    w.chkFromPx->setChecked(true);
    // "/3" is no number and is stored as 0; with the order date unticked, the stored date is
    // cleared.
    w.txtRecievedFromPx->setText("/3");
    accessCode("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    w.cmdUpdate->click();
    EXPECT_EQ(medicineLine(11), (QStringList{"0", "-", "NURSE1"}));
}

TEST_F(UnusedAndPatientTest, AQuantityFromThePatientBeyondItsColumnIsRefusedBeforeTheAccessCode)
{
    issue(11, "D1", 10);
    frmAdministeredMeds& w = open();
    pick(1);
    w.chkOrder->setChecked(false);
    w.chkFromPx->setChecked(true);
    // Twenty digits exceed what the column can hold.
    w.txtRecievedFromPx->setText("99999999999999999999");
    msgbox.answer(vbOK);
    w.cmdUpdate->click();
    // Only the size message appears, so this check runs before the access code dialog.
    EXPECT_EQ(msgbox.texts(), QStringList{"The quantity is too large. A quantity must be less than 100000000000000."});
    EXPECT_EQ(medicineLine(11), (QStringList{"0", "-", "-"}));
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
}

TEST_F(UnusedAndPatientTest, AGivenUpValidationWritesNothingAndTheNextAdministrationAsksForTheCodeFirst)
{
    issue(11, "D1", 10);
    frmAdministeredMeds& w = open();
    pick(1);
    w.chkFromPx->setChecked(true);
    w.txtRecievedFromPx->setText("2");

    // Abandoned, asked again, abandoned, and given up.
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) { d.reject(); });
    msgbox.answer(vbYes);
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) { d.reject(); });
    msgbox.answer(vbNo);
    w.cmdUpdate->click();
    EXPECT_EQ(msgbox.last().text, RetryQuestion);
    EXPECT_EQ(msgbox.last().buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(medicineLine(11), (QStringList{"0", "-", "-"}));
    // Giving up leaves no validated user behind.
    ASSERT_TRUE(Shell.ValidatedUserID.isEmpty());

    // The administration does not go out under nobody.
    w.txtQuantity->setText("1");
    // The administration therefore asks for the code itself instead of saving under an empty user.
    msgbox.answer(vbYes);
    accessCode("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(select("SELECT UserID FROM station.tbNurse_AdministeredMedicines").rows[0][0].toString(), "NURSE1");
}

TEST_F(UnusedAndPatientTest, TheMedicationSheetOpensInTheModalViewerWithItsThreeValues)
{
    HospitalSettings.HospitalName = "ST. LUKE'S HEART CENTER";
    HospitalSettings.HospitalAddress = "QUEZON CITY";
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    // The ID is typed with spaces; the report receives it trimmed.
    ws().txtId->setText(" A1 ");
    QStringList values;
    // Runs while the sheet's dialog is open: it reads the report's three parameters, checks the
    // rendered list and closes the dialog.
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
        EXPECT_EQ(d.windowTitle(), "Medication Sheet");
        const std::shared_ptr<Report> report = currentReport();
        EXPECT_TRUE(report->definition().fileName.endsWith("Medication_Sheet.rpt"));
        for (const char* field : {"IDNum", "HospitalName", "HospitalAddress"})
            values << report->parameterValue(QString(), QString::fromLatin1(field)).toString();
        EXPECT_TRUE(report->render()->html().contains("D1 tab"));
        d.reject();
    });
    w.cmdPrintMedsSheet->click();
    // Checked after the click returns, since the handler only collects the values.
    EXPECT_EQ(values, (QStringList{"A1", "ST. LUKE'S HEART CENTER", "QUEZON CITY"}));
}

TEST_F(UnusedAndPatientTest, TheMedicationSheetLeavesTheDoctorBlankWhenTheStayHasNone)
{
    issue(11, "D1", 10, 4);
    // A doctor the catalogue knows, for the last case.
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D007"}, {"Lastname", "REYES"}, {"Firstname", "MARIA"}});
    const struct {
        QVariant doctor;
        const char* shown;
    } cases[] = {{QVariant(), "<b>Doctor:</b></td><td></td>"},
                 {"D999", "<b>Doctor:</b></td><td></td>"}, // a code the catalogue does not know
                 {"D007", "<b>Doctor:</b></td><td>REYES, MARIA</td>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doctor.toString().toStdString());
        // A null doctor is written as SQL NULL, and any other code is quoted.
        sqlite(QStringLiteral("UPDATE patient_data.tbPatient SET AttendingDr1 = %1 WHERE IDNum = 'A1'")
                   .arg(c.doctor.isNull() ? QStringLiteral("NULL") : "'" + c.doctor.toString() + "'"));
        // Opens the sheet directly with only the ID among its three parameter values.
        OpenReport(reportPath("Medication_Sheet.rpt"), {"A1", "", ""});
        const QString html = currentReport()->render()->html();
        EXPECT_TRUE(html.contains(QLatin1String(c.shown))) << html.toStdString();
        // Releases the report before the next case opens another.
        releaseCurrentReport();
    }
}

} // namespace
