// The laboratory request-form reprint: its list, the staging of one charge
// slip's lines and the form printed at once.
#include "ResultsFixture.h"

#include "components/ReportEngine.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "results/frmReprintLabForm.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>

#include <QPushButton>

namespace {

class ReprintLabFormTest : public ResultsReportsFixture {
protected:
    void SetUp() override
    {
        ResultsReportsFixture::SetUp();
        HospitalSettings.HospitalAddress = "279 E. RODRIGUEZ AVE.";
        HospitalSettings.HospitalPhone = "8723-0101";
        insert("STATION..tbEmployee", {{"EmployeeID", "N07"}, {"LastName", "D'ANGELO"}, {"FirstName", "ROSA"}});
    }
    void posted(const QString& requestNum, const QString& slip, const QString& section, const Values& more = {})
    {
        insert("STATION..tbNurseCommunicationFile",
               withValues({{"Requestnum", requestNum},
                           {"IDNum", "A1"},
                           {"HospNum", "H1"},
                           {"RevenueID", "LB"},
                           {"ItemID", "E" + requestNum},
                           {"Description", "EXAM " + requestNum},
                           {"SectionID", section},
                           {"SpecimenID", "BLOOD"},
                           {"RequestDate", day(6, 7, 30)},
                           {"UserID", "N07"},
                           {"StationID", "CCU"},
                           {"Stat", "N"},
                           {"TransplantID", "0"},
                           {"DialysisID", "0"},
                           {"ChargeSlip", slip}},
                          more));
    }
    QStringList staged()
    {
        QStringList rows;
        for (const db::Row& r : select("SELECT Source, LabexamID, Specimen, UserID, SectionCode, Nurse, RequestType, "
                                       "AccountNum, RequestNum, DoctorID, PrintedBy "
                                       "FROM laboratory.tbLabRequestForm ORDER BY LineID").rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            rows << cells.join('|');
        }
        return rows;
    }
};

TEST_F(ReprintLabFormTest, TheListShowsThePostedExaminations)
{
    posted("L1", "CS1", "CHE");
    posted("L2", "CS2", "HEM", {{"RecordStatus", "R"}}); // revoked
    posted("L3", "CS3", "HEM", {{"RevenueID", "XR"}});   // not the laboratory's
    open();
    frmReprintLabForm w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "List of Posted Laboratory Exams");
    const FlexGrid& grid = *w.mshflexLabList;
    EXPECT_EQ(grid.Cols(), 13);
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(row(grid, 1), QStringList({"EL1", "EXAM L1", "CS1", "03/06/2025 07:30:00 AM", "CHE", "N", "BLOOD", "0",
                                         "0", "L1", "D'ANGELO, ROSA", "N07"}));
    EXPECT_EQ(grid.TextMatrix(0, 12), "CNURSE");
    EXPECT_EQ(grid.ColWidth(4), 2500);
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    click(*w.mshflexLabList, 1);
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());

    sqlite("DELETE FROM station.tbNurseCommunicationFile");
    frmReprintLabForm empty;
    empty.Form_Load();
    EXPECT_EQ(empty.mshflexLabList->Rows(), 2);
    EXPECT_FALSE(empty.mshflexLabList->isEnabled());
}

TEST_F(ReprintLabFormTest, AReprintStagesTheSlipsLinesAndPrintsTheForm)
{
    posted("L1", "CS1", "CHE", {{"Stat", "Y"}, {"TransplantID", " 1"}, {"DialysisID", "2"}});
    posted("L2", "CS1", "HEM", {{"Stat", "N"}, {"SpecimenID", "O'NEG"}});
    posted("L3", "CS2", "SER");
    insert("LABORATORY..tbLabRequestForm", {{"UserID", TestUserId}, {"LabexamID", "OLD"}});
    insert("LABORATORY..tbLabRequestForm", {{"UserID", "OTHER"}, {"LabexamID", "KEPT"}});
    open();
    frmReprintLabForm w;
    w.Form_Load();
    click(*w.mshflexLabList, 2); // a line of the same charge slip
    w.cmdOption[0]->click();
    EXPECT_TRUE(msgbox.shown().empty());

    EXPECT_EQ(count("laboratory.tbLabRequestForm", "UserID = 'OTHER'"), 1); // another user's line stays
    sqlite("DELETE FROM laboratory.tbLabRequestForm WHERE UserID = 'OTHER'");
    EXPECT_EQ(staged(), QStringList({"NS|EL1|BLOOD|TNURSE|CHE|D'ANGELO, ROSA|Y|H1|L1|D001|TNURSE",
                                     "NS|EL2|O'NEG|TNURSE|HEM|D'ANGELO, ROSA|Y|H1|L2|D001|TNURSE"}));
    EXPECT_EQ(select("SELECT RequestDate FROM laboratory.tbLabRequestForm").rows[0][0].toDateTime(), day(6, 7, 30));
    EXPECT_EQ(Shell.TransplantText, "Transplant");
    EXPECT_EQ(Shell.DialysisText, "Post-Dialysis");

    ASSERT_EQ(printed.size(), 1);
    const QString form = pdfText(printed[0]);
    for (const QString& shown : {QString("279 E. RODRIGUEZ AVE."), QString("8723-0101"), QString("Charge Slip: CS1"),
                                 QString("STAT"), QString("Transplant"), QString("Post-Dialysis"),
                                 QString("In-Patient"), QString("Section: HEM"), ws().txtPatient->text(),
                                 "Hosp. No.: " + ws().txtPno->text(), "Adm. No.: " + ws().txtId->text(),
                                 ws().txtAge->text() + " / " + ws().txtSex->text(), "Room: " + ws().txtRoom->text(),
                                 "Requesting Doctor: " + ws().txtDoctor2->text(), "Requested by: " + TestUserId})
        EXPECT_TRUE(form.contains(shown)) << shown.toStdString() << "\n" << form.toStdString();
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
}

TEST_F(ReprintLabFormTest, OtherCodesKeepTheTextsAndRoutineIsPrinted)
{
    posted("L1", "CS1", "CHE", {{"Stat", " N"}, {"TransplantID", "7"}, {"DialysisID", "1"}});
    open();
    Shell.TransplantText = "Transplant"; // as an earlier request form left it
    frmReprintLabForm w;
    w.Form_Load();
    click(*w.mshflexLabList, 1);
    w.cmdOption[0]->click();
    EXPECT_EQ(Shell.TransplantText, "Transplant");
    EXPECT_EQ(Shell.DialysisText, "Pre-Dialysis");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(pdfText(printed[0]).contains("ROUTINE"));
}

TEST_F(ReprintLabFormTest, AFailureIsToldAndTheWindowStaysUsable)
{
    posted("L1", "CS1", "CHE");
    open();
    frmReprintLabForm w;
    w.Form_Load();
    click(*w.mshflexLabList, 1);
    server().failWhenTextContains("Lab_SaveRequestForm", "The request form is locked");
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("The request form is locked"));
    EXPECT_TRUE(printed.isEmpty());
    server().clearFaults();
    w.cmdOption[0]->click();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(staged().size(), 1);
}

TEST_F(ReprintLabFormTest, ExitClosesWithoutStagingOrPrinting)
{
    posted("L1", "CS1", "CHE");
    open();
    frmReprintLabForm w;
    w.Form_Load();
    w.cmdOption[1]->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_TRUE(printed.isEmpty());
}

} // namespace
