// The seven department pick lists: a tick orders the examination with its
// remarks and its price at the patient's rate class, an untick takes the row
// out, a refused or abandoned tick is taken back, and Close gives the "Other
// Departments" entry back unticked.
#include "OrderingFixture.h"

#include "ordering/frmCTfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class PickListsTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        grantRights({1});
        exam("tbCoNucExam", "NucExamID", "NuclearExam", "MPI", "MYOCARDIAL PERFUSION IMAGING");
        exam("tbCoPTExam", "PTExamID", "PTExam", "CPT", "CHEST PHYSIOTHERAPY");
        exam("tbCoRTSExam", "RTSExamID", "RTSExam", "NEB", "NEBULIZATION");
        exam("tbCoNeuroExam", "NeuroExamID", "NeuroExam", "EEG", "ELECTROENCEPHALOGRAPHY");
        exam("tbCoAudioExam", "AudioExamID", "AudioExam", "PTA", "PURE TONE AUDIOMETRY");
        // Class B, E and F prices tell apart which class an amount was read at.
        for (const char* table : {"tbCoCTExam", "tbCoHSExam", "tbCoNucExam", "tbCoPTExam", "tbCoRTSExam",
                                  "tbCoNeuroExam", "tbCoAudioExam"})
            sqlite(QString("UPDATE build_file.%1 SET RateB = 200, RateE = 500, RateF = 150.5").arg(table));
        openAdmission();
        Shell.PatientType = "I";
    }

    // Ticks the "Other Departments" entry as its own handler leaves it while
    // the department's window is open.
    void tickQuietly(CheckList& list, int index, bool tick)
    {
        const QSignalBlocker quiet(list);
        list.item(index)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }

    DepartmentPickList& window(const char* name) { return *page().pickList(name); }
    // A Stat remark: the row's STAT column shows what the dialog returned.
    void remarksStat()
    {
        remarksOK([this](frmRemarks& d) {
            remarksDepartment = frmRemarks::DeptID;
            d.Option1[1]->setChecked(true);
        });
    }
    QString remarksDepartment;
};

TEST_F(PickListsTest, EachWindowOrdersUnderItsNamesAndPricesAtItsSource)
{
    struct Case {
        const char *window, *caption, *dept, *list, *box, *close, *code;
        const char *priceAtClass, *priceAtRateF; // the stay's class "B"; a special patient
    };
    const Case cases[] = {
        {"frmCTfile", "CT Scan Examinations", "CT", "lstListCT", "txtCtdept", "cmdCtexit", "CTHP", " 200",
         " 150.5"},
        {"frmHeart", "Heart Station Examinations", "HS", "lstListHS", "txtHSDept", "cmdHSexit", "ECG", " 200",
         " 150.5"},
        {"frmNuclear", "Nuclear Medicine Examinations", "NU", "lstListNuclear", "txtNUDept", "cmdNUexit",
         "MPI", " 200", " 150.5"},
        {"frmPTFile", "PTExaminations", "PT", "lstListPT", "txtPtDept", "cmdPTExit", "CPT", " 200", " 150.5"},
        {"frmRTfile", "Pulmonary Examinations", "PA", "lstListRTS", "txtRTdept", "cmdRTExit", "NEB", " 200",
         " 150.5"},
        {"frmNeuRoExams", "Neurology Examinations", "NE", "lstListNeuro", "txtNEDept", "cmdNEexit", "EEG",
         " 200", " 150.5"},
        {"frmAudio", "Audiometry Examinations", "AU", "lstListAudio", "txtAUDept", "cmdAUexit", "PTA", "",
         ""},
    };
    // The stay is in a room of class B; the patient list's pick is of class E.
    insert("PATIENT_DATA..tbRoom",
           {{"RoomID", "CCU-02"}, {"StationID", "CCU"}, {"RoomClassID", "B"}, {"RoomRate", 3000}});
    sqlite("UPDATE patient_data.tbPatient SET RoomID = 'CCU-02'");
    frmFinal::Get().Timer1_Timer();
    for (bool special : {false, true}) {
        sqlite(QString("UPDATE patient_data.tbPatient SET isSpecial = %1").arg(special ? 1 : 0));
        Workspace.PatientRateClass = "E";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.window) + (special ? " special" : ""));
            DepartmentPickList& w = window(c.window);
            EXPECT_EQ(w.windowTitle(), c.caption);
            EXPECT_TRUE(w.findChild<QLineEdit*>(c.box));
            ASSERT_TRUE(w.findChild<QPushButton*>(c.close));
            EXPECT_EQ(w.findChild<QPushButton*>(c.close)->text(), "&Close");
            CheckList& list = *w.findChild<CheckList*>(c.list);
            remarksStat();
            click(list, c.code);
            const int r = page().mshflexOrders->Rows() - 1;
            const QString entry = list.item(rowOf(list, c.code))->text();
            EXPECT_EQ(row(r).mid(0, 2), (QStringList{c.dept, c.code}));
            EXPECT_EQ(row(r)[4], special ? c.priceAtRateF : c.priceAtClass);
            EXPECT_EQ(row(r).mid(6, 5),
                      (QStringList{"Y", "", c.list, entry, QString::number(rowOf(list, c.code))}));
            EXPECT_EQ(remarksDepartment, c.dept); // audiometry too
            EXPECT_TRUE(isTicked(list, c.code));
            click(list, c.code); // and out again
        }
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(PickListsTest, TicksWriteTheFirstLineThenAppendAndUntickingTakesThemOut)
{
    CheckList& ct = *window("frmCTfile").list();
    remarksOK([](frmRemarks& d) {
        EXPECT_FALSE(d.lblSpecimen[1]->isEnabled());
        EXPECT_FALSE(d.cmdSpecimen->isEnabled());
        QTest::keyClicks(d.txtReason, "r/o bleed");
    });
    click(ct, "CTHP");
    remarksOK();
    click(ct, "CTCH");
    EXPECT_EQ(orders(), (QStringList{"CT:CTHP", "CT:CTCH"}));
    EXPECT_EQ(row(1)[16], "R/O BLEED");

    click(ct, "CTHP");
    EXPECT_EQ(orders(), QStringList{"CT:CTCH"});
    // The only line is emptied in every column: nothing of it reaches the next order.
    click(ct, "CTCH");
    EXPECT_EQ(row(1), QStringList(17, QString()));
    EXPECT_EQ(page().mshflexOrders->Rows(), 2);
    EXPECT_EQ(ticked(ct), 0);
}

TEST_F(PickListsTest, ARefusedAbandonedOrFailedTickIsTakenBackWithoutARow)
{
    CheckList& ct = *window("frmCTfile").list();
    const QStringList before = texts(ct);
    insert("STATION..tbNurseCommunicationFile", {{"Requestnum", "880401"},
                                                 {"IDNum", kIdNum},
                                                 {"RevenueID", "CT"},
                                                 {"ItemID", "CTHP"},
                                                 {"Quantity", 1},
                                                 {"StationID", "CCU"},
                                                 {"RequestDate", QDateTime(QDate(2025, 3, 8), QTime(9, 0))}});
    msgbox.answer(vbOK);
    click(ct, "CTHP");
    EXPECT_TRUE(msgbox.last().text.startsWith("The same exam had been requested at..."));
    EXPECT_EQ(msgbox.last().title, "Confirmation");

    remarksEsc();
    click(ct, "CTCH");
    EXPECT_FALSE(RemarksResult.RemarksCancelled);

    // A price that cannot be read ends in the error box.
    sqlite("DROP TABLE build_file.tbCoHSExam");
    msgbox.answer(vbOK);
    remarksOK();
    click(*window("frmHeart").list(), "ECG");
    EXPECT_TRUE(msgbox.last().text.endsWith("\n\nPlease notify your IT department."));

    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_EQ(texts(ct), before);
    EXPECT_EQ(ticked(ct), 0);
    EXPECT_EQ(ticked(*window("frmHeart").list()), 0);
}

TEST_F(PickListsTest, CloseGivesTheDepartmentsEntryBackUntickedAndHidesTheWindow)
{
    department("PT", "Physical Therapy");
    page().initialize();
    CheckList& others = *page().lstListOthers;
    const QString pt = *OthersListItem("Physical Therapy", "PT");
    const QStringList listed = texts(others);
    DepartmentPickList& w = window("frmPTFile");
    w.departmentBox()->setText(pt);
    for (bool tickedBefore : {true, false}) { // unticked already after a by-pass
        SCOPED_TRACE(tickedBefore);
        tickQuietly(others, listed.indexOf(pt), tickedBefore);
        w.show();
        w.findChild<QPushButton*>("cmdPTExit")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(texts(others), listed);
        EXPECT_EQ(ticked(others), 0);
    }
    // Closed, the window stays loaded with its ticks.
    remarksOK();
    click(*w.list(), "CPT");
    w.show();
    w.findChild<QPushButton*>("cmdPTExit")->click();
    EXPECT_EQ(page().pickList("frmPTFile"), &w);
    EXPECT_TRUE(isTicked(*w.list(), "CPT"));
}

TEST_F(PickListsTest, EscapeClosesNoneOfTheSevenWindows)
{
    page().initialize();
    for (const char* name : {"frmCTfile", "frmHeart", "frmNuclear", "frmPTFile", "frmRTfile", "frmNeuRoExams",
                             "frmAudio"}) {
        SCOPED_TRACE(name);
        DepartmentPickList& w = window(name);
        w.show();
        w.list()->setFocus();
        QTest::keyClick(w.list(), Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        w.hide();
    }
}

} // namespace
