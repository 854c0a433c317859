// The missing-admission-data dialog and the patient information window.
#include "ActivityFixture.h"
#include "controls/FlexGrid.h"
#include "hospitaldb/Server.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmFinal.h"
#include "workspace/frmInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using PatientDataDialogsTest = ActivityFixture;

TEST_F(PatientDataDialogsTest, MissingDataSaveKeepsTheDietAndShowsTheTextsAtOnce)
{
    // A server whose procedure stores the diet code it is given, empty or not:
    // only the stay's own code keeps its diet.
    server().registerSqlProcedure("STATION", "Nurse_UpdatePatientHistory",
                                  "-- @IDNum varchar(15)\n-- @DietID varchar(10)\n-- @ADMDiagnosis varchar(max)\n"
                                  "-- @ChiefComplaint varchar(max)\n"
                                  "UPDATE patient_data.tbPatientHistory SET ADMDiagnosis = ?3, ChiefComplaint = ?4 "
                                  "WHERE IDNum = ?1;\n"
                                  "UPDATE patient_data.tbPatient2 SET DietID = ?2 WHERE IDNum = ?1;\n");
    frmCheckData dlg(ws());
    EXPECT_EQ(dlg.txtEntry[0]->toPlainText(), "ACUTE MI");
    EXPECT_EQ(dlg.txtEntry[1]->toPlainText(), "CHEST PAIN");
    dlg.txtEntry[0]->setPlainText("ACUTE ANTERIOR WALL MI");
    dlg.txtEntry[1]->setPlainText("CHEST PAIN, O'CLOCK 3 AM"); // pasted apostrophe
    dlg.cmdOption[0]->click();

    const db::ResultSet h = select("SELECT ADMDiagnosis, ChiefComplaint FROM patient_data.tbPatientHistory");
    EXPECT_EQ(h.rows[0][0].toString(), "ACUTE ANTERIOR WALL MI");
    EXPECT_EQ(h.rows[0][1].toString(), "CHEST PAIN, O'CLOCK 3 AM");
    EXPECT_EQ(select("SELECT DietID FROM patient_data.tbPatient2").rows[0][0].toString(), "LS");
    EXPECT_EQ(ws().txtADMDiagnosis->text(), "ACUTE ANTERIOR WALL MI");
    EXPECT_EQ(ws().txtDiagnosis->toPlainText(), "ACUTE ANTERIOR WALL MI");
    EXPECT_EQ(ws().txtChiefComplaints->text(), "CHEST PAIN, O'CLOCK 3 AM");
    EXPECT_EQ(ws().txtAdiet->text(), "LOW SALT DIET");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PatientDataDialogsTest, AFailedMissingDataSaveIsReportedAndRolledBack)
{
    frmCheckData dlg(ws());
    dlg.txtEntry[0]->setPlainText("CHANGED");
    server().failWhenTextContains("Nurse_UpdatePatientHistory", "Disk full");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Disk full\n\nPlease notify your IT department.");
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(select("SELECT ADMDiagnosis FROM patient_data.tbPatientHistory").rows[0][0].toString(), "ACUTE MI");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(PatientDataDialogsTest, PatientInformationShowsOneAdmissionsData)
{
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A2"}, {"HospNum", "H2"}, {"RoomID", "CCU-07"}});
    FlexGrid list;
    list.setRows(3);
    list.setCols(5);
    for (int c = 1; c <= 4; ++c) {
        const QStringList row1 = {"H1", "A1", "DELA CRUZ, ROBERTO", "2025-03-05 08:00:00"};
        const QStringList row2 = {"H2", "A2", "SANTOS, MARIA", "not a date"};
        list.setTextMatrix(1, c, row1[c - 1]);
        list.setTextMatrix(2, c, row2[c - 1]);
    }
    frmInfo first(list, 1);
    EXPECT_EQ(first.lblPatient->text(), "DELA CRUZ, ROBERTO");
    EXPECT_EQ(first.lblInfo[2]->text(), "03/05/2025 08:00:00 AM");
    EXPECT_EQ(first.lblInfo[3]->text(), "CCU-01");
    // The patient search still points at A1: the room is still A2's own.
    frmInfo second(list, 2);
    EXPECT_EQ(second.lblInfo[0]->text(), "H2");
    EXPECT_EQ(second.lblInfo[1]->text(), "A2");
    EXPECT_EQ(second.lblInfo[2]->text(), "not a date");
    EXPECT_EQ(second.lblInfo[3]->text(), "CCU-07");
}

} // namespace
