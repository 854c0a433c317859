// The clinical assessment on the demo hospital as shipped: every clinical
// department the stay can be assessed for prices an exam of its own list, and
// the saved lines keep the exam's name in the list and on the slip.
#include "assessments/AssessmentsState.h"
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/CellNumbers.h"
#include "charges/ChargesState.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmReportMedicationsheet.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Recordset.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "support/DemoStationTest.h"
#include "support/ModalScript.h"
#include "support/MsgBoxScript.h"
#include "workspace/SubsystemWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ClinicalDemoTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        resetChargesState();
        resetAssessmentsState();
        codeSearch.Connection = connection();
        Components.CodeSearch = &codeSearch;
        Components.DrugLookup = &drugs;
        Components.SupplyList = &supplies;
    }
    void TearDown() override
    {
        msgbox.expectAllUsed();
        resetChargesState();
        resetAssessmentsState();
        DemoStationTest::TearDown();
    }

    MsgBoxScript msgbox;
    ModalScript modal;
    clsCodeSearch codeSearch;
    clsDrug drugs;
    clsListDrugs supplies;
};

TEST_F(ClinicalDemoTest, EachClinicalDepartmentPricesAnExamOfItsOwnListAndSavesItsName)
{
    const QString idNum = QStringLiteral("2510233");
    Shell.StationCode = "CCU";
    SubsystemWindowInputs in;
    db::Connection conn(connection());
    // Every clinical department, as when the hospital assesses without the cash-basis check.
    for (db::Recordset rs = conn.open("STATION..sp_Nurse_Get_Assess_ClinicalDeparment '" + idNum + "',1"); !rs.eof();
         rs.moveNext())
        in.departments.append({rs["RevenueID"].trimmed(), rs["ItemName"].text()});
    in.headerBoxes = {{"txtId", idNum}, {"txtPno", "00091544"}, {"txtRoom", "CCU-02"}};
    in.stay.idNum = idNum;
    in.stay.hospNum = "00091544";
    in.stay.room = "CCU-02";
    in.stay.patientType = "I";
    in.stay.attendingDoctorCode = "D001";
    frmAssessmentClinical window;
    window.applyInputs(in);
    window.show();
    const FlexGrid& grid = *window.mshflexEntry;
    const auto enter = [&](const QString& text) {
        window.txtEntry->setText(text);
        QTest::keyClick(window.txtEntry, Qt::Key_Return);
    };

    const struct {
        const char* dept;
        const char* code;
        const char* name;
    } cases[] = {
        {"CT", "CTHP", "CRANIAL CT SCAN, PLAIN"},
        {"HS", "ECG", "12-LEAD ECG"},
        {"NU", "MPI", "MYOCARDIAL PERFUSION IMAGING"},
        {"PT", "CPT", "CHEST PHYSIOTHERAPY"},
        {"PA", "NEB", "NEBULIZATION, PER SESSION"},
    };
    int line = 1;
    for (const auto& c : cases) {
        enter(c.dept);
        modal.once<frmClinicalAssessmentRemarks>([](frmClinicalAssessmentRemarks& d) { d.cmdOption->click(); });
        enter(c.code);
        EXPECT_EQ(grid.TextMatrix(line, 2), c.code) << c.dept;
        EXPECT_EQ(grid.TextMatrix(line, 3), c.name) << c.dept;
        EXPECT_GT(cellNumber(grid.TextMatrix(line, 6)), 0) << c.dept;
        msgbox.answer(vbNo); // the demo asks Stat/Holiday after every quantity
        enter("1");
        ++line;
    }
    EXPECT_EQ(grid.Rows(), line + 1) << "every line complete";

    modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) { d.cmdOption->click(); });
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("nurse1");
        d.cmdOK->click();
    });
    QStringList slip; // the lines staged for the slip while it is shown
    QString number;
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& viewer) {
        for (db::Recordset rs = conn.open("SELECT AssessNum, ItemID, Description FROM STATION..tbCCUAssessPrint");
             !rs.eof(); rs.moveNext()) {
            number = rs["AssessNum"].trimmed();
            slip << rs["ItemID"].trimmed() + ":" + rs["Description"].trimmed();
        }
        viewer.reject();
    });
    window.Command1[0]->click();
    QStringList expected, listed;
    for (const auto& c : cases)
        expected << QString(c.code) + ":" + c.name;
    const FlexGrid& list = *window.mshflexList;
    for (int r = 1; r < list.Rows(); ++r)
        if (!number.isEmpty() && list.TextMatrix(r, 6).trimmed() == number)
            listed << list.TextMatrix(r, 4).trimmed() + ":" + list.TextMatrix(r, 5).trimmed();
    slip.sort();
    listed.sort();
    expected.sort();
    EXPECT_EQ(slip, expected);
    EXPECT_EQ(listed, expected);
}

} // namespace
