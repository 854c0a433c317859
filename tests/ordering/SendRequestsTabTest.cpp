// The Send Requests tab as the workspace starts it: the catalogue lists of
// the tab and of the pick lists, the report list's pictures, the orders and
// profile grids.
#include "OrderingFixture.h"

#include "controls/ImageList.h"
#include "hospitaldb/Server.h"
#include "workspace/ActivityPage.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class SendRequestsTabTest : public OrderingFixture {};

TEST_F(SendRequestsTabTest, ListsHoldTheActiveRowsTheLayoutCarriesSorted)
{
    // Status and Common compare exactly: the server's own comparison would
    // let the small letters pass.
    labExam("PLT", "PLATELET COUNT", "HEM", "A", "N");
    labExam("FBS", "FASTING BLOOD SUGAR", "CHE", "a");
    labExam("BUN", "BLOOD UREA NITROGEN", "CHE", "A", "y");
    labExam("LDH", "LACTATE DEHYDROGENASE", "CHE", "I");
    labExam("NA", QVariant(), "CHE");   // no description: a blank one
    labExam("GLUC5", "GLUCOSE", "CHE"); // code too long for the layout
    // A section over three characters cannot be stored here (varchar(3), as
    // SQL Server refuses it too); ExamListItemTest covers the layout's guard.
    exam("tbCoXrayExam", "XrayexamID", "XrayExam", "SKL", "SKULL AP AND LATERAL", "A", "N");
    exam("tbCoCTExam", "CtExamID", "CTExam", "CTAB", "WHOLE ABDOMEN CT SCAN", "A",
         "N"); // pick lists ignore Common
    exam("tbCoCTExam", "CtExamID", "CTExam", "CTCA", "CT CORONARY ANGIOGRAPHY", "I");
    department("", "No Code");
    SendRequestsPage& p = page();

    EXPECT_EQ(texts(*p.lstListLaboratory),
              (QStringList{*ExamListItem("", "LB", "NA", "CHE"),
                           *ExamListItem("COMPLETE BLOOD COUNT", "LB", "CBC", "HEM"),
                           *ExamListItem("LIPID PROFILE", "LB", "LIPP", "CHE"),
                           *ExamListItem("TROPONIN I", "LB", "TROP", "SER")}));
    EXPECT_EQ(texts(*p.lstListXray),
              (QStringList{*ExamListItem("CHEST PA", "XR", "CXPA"), *ExamListItem("KUB", "XR", "KUB")}));
    EXPECT_EQ(texts(*p.lstListUltra), QStringList{*ExamListItem("WHOLE ABDOMEN", "US", "WAB")});
    EXPECT_EQ(texts(*p.lstListOthers),
              (QStringList{*OthersListItem("CT Scan", "CT"), *OthersListItem("Mammography", "MI")}));
    EXPECT_EQ(texts(list("lstListCT")), (QStringList{*ExamListItem("CHEST CT SCAN, PLAIN", "CT", "CTCH"),
                                                     *ExamListItem("CRANIAL CT SCAN, PLAIN", "CT", "CTHP"),
                                                     *ExamListItem("WHOLE ABDOMEN CT SCAN", "CT", "CTAB")}));
    EXPECT_EQ(texts(list("lstListHS")), QStringList{*ExamListItem("12-LEAD ECG", "HS", "ECG")});
    EXPECT_EQ(list("lstListNeuro").count(), 0);
    for (const char* window :
         {"frmPTFile", "frmCTfile", "frmRTfile", "frmAudio", "frmHeart", "frmNuclear", "frmNeuRoExams"})
        EXPECT_FALSE(p.pickList(window)->isVisible()) << window; // loaded, hidden
    EXPECT_EQ(ticked(*p.lstListLaboratory), 0);
    EXPECT_EQ(Shell.PendingExamPrefix, "The same exam had been requested at...");
    EXPECT_EQ(Shell.PendingExamSuffix, "   and it is pending.");
}

TEST_F(SendRequestsTabTest, EachPickListHoldsItsOwnDepartmentsCatalogue)
{
    const struct {
        const char *window, *caption, *list, *table, *key, *name, *department;
    } kinds[] = {
        {"frmPTFile", "PTExaminations", "lstListPT", "tbCoPTExam", "PTExamID", "PTExam", "PT"},
        {"frmCTfile", "CT Scan Examinations", "lstListCT", "tbCoCTExam", "CtExamID", "CTExam", "CT"},
        {"frmRTfile", "Pulmonary Examinations", "lstListRTS", "tbCoRTSExam", "RTSExamID", "RTSExam", "PA"},
        {"frmAudio", "Audiometry Examinations", "lstListAudio", "tbCoAudioExam", "AudioExamID", "AudioExam",
         "AU"},
        {"frmHeart", "Heart Station Examinations", "lstListHS", "tbCoHSExam", "HSExamID", "HSExam", "HS"},
        {"frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "tbCoNucExam", "NucExamID",
         "NuclearExam", "NU"},
        {"frmNeuRoExams", "Neurology Examinations", "lstListNeuro", "tbCoNeuroExam", "NeuroExamID",
         "NeuroExam", "NE"},
    };
    for (const auto& k : kinds)
        exam(k.table, k.key, k.name, "Z1", QString("LAST OF ") + k.department);
    SendRequestsPage& p = page();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.window);
        DepartmentPickList* window = p.pickList(k.window);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), k.caption);
        EXPECT_EQ(window->list(), &list(k.list));
        const QStringList entries = texts(*window->list());
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.last(), *ExamListItem(QString("LAST OF ") + k.department, k.department, "Z1"));
        for (const QString& entry : entries)
            EXPECT_EQ(readExamListItem(entry).department, k.department);
    }
}

TEST_F(SendRequestsTabTest, AnUnreadableCatalogueLeavesOnlyItsOwnListEmpty)
{
    server().failWhenTextContains("STATION..LaboratoryExams");
    server().failWhenTextContains("STATION..CTExams");
    server().failWhenTextContains("tbNurse_ReportList");
    SendRequestsPage& p = page();
    EXPECT_EQ(p.lstListLaboratory->count(), 0);
    EXPECT_EQ(list("lstListCT").count(), 0);
    EXPECT_EQ(p.lstListXray->count(), 2);
    EXPECT_EQ(p.lstListOthers->count(), 2);
    EXPECT_EQ(list("lstListHS").count(), 1);
    EXPECT_EQ(p.mshflexOrders->Cols(), 18); // the steps before and after ran
    EXPECT_FALSE(frmFinal::Get().activity->mshflexReports->isEnabled());
    EXPECT_EQ(Shell.PendingExamSuffix, "   and it is pending.");
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(SendRequestsTabTest, StartingAgainGivesTheSameListsUntickedAndEmptyGrids)
{
    SendRequestsPage& p = page();
    const QStringList lab = texts(*p.lstListLaboratory), ct = texts(list("lstListCT"));
    orderFrom(*p.lstListLaboratory, 1);
    orderFrom(list("lstListCT"), 0);
    p.mshflexProfileList->setTextMatrix(1, 1, "HDL");
    p.mshflexProfileList->setTextMatrix(1, 3, "LIPP");
    Shell.SpecimenCode = "BLD";

    frmFinal::Get().Form_Initialize();
    EXPECT_EQ(texts(*p.lstListLaboratory), lab);
    EXPECT_EQ(texts(list("lstListCT")), ct);
    EXPECT_EQ(ticked(*p.lstListLaboratory) + ticked(list("lstListCT")), 0);
    EXPECT_EQ(p.mshflexOrders->Rows(), 2);
    EXPECT_TRUE(p.ordersEmpty());
    EXPECT_FALSE(p.hasUnsentWork());
    EXPECT_EQ(p.mshflexProfileList->Rows(), 2);
    EXPECT_EQ(p.mshflexProfileList->TextMatrix(1, 1), "");
    EXPECT_EQ(Shell.SpecimenCode, "0");
}

TEST_F(SendRequestsTabTest, OrdersGridLayoutAndTheAmountColumnBySetting)
{
    for (bool showAmount : {false, true}) {
        SCOPED_TRACE(showAmount);
        sqlite("DELETE FROM patient_data.tbHospitalInfo");
        insert("PATIENT_DATA..tbHospitalInfo", {{"Company", "TEST HOSPITAL"}, {"IsShowAmount", showAmount}});
        frmFinal::Get().Form_Initialize();
        const FlexGrid& g = *page().mshflexOrders;
        ASSERT_EQ(g.Cols(), 18);
        EXPECT_EQ(g.Rows(), 2);
        const int widths[] = {1, 820, 820, 4001, 820, showAmount ? 820 : 0, 820, 820, 3320, 0, 0, 0, 0,
                              0, 0,   0,   0,    0};
        for (int c = 0; c < 18; ++c)
            EXPECT_EQ(g.ColWidth(c), widths[c]) << c;
        EXPECT_EQ(g.TextMatrix(0, 1), "DEPT");
        EXPECT_EQ(g.TextMatrix(0, 3), "DESCRIPTION" + QString(38, ' '));
        EXPECT_EQ(g.TextMatrix(0, 14), "DIALYSIS");
        EXPECT_EQ(g.ColAlignment(1), flexAlignLeftCenter);
        EXPECT_EQ(g.ColAlignment(4), flexAlignGeneral);
    }
    const FlexGrid& profile = *page().mshflexProfileList;
    EXPECT_FALSE(profile.isVisibleTo(&page()));
    EXPECT_EQ(profile.Cols(), 5);
    EXPECT_EQ(profile.TextMatrix(0, 3), "ProfileID");
    EXPECT_EQ(profile.ColWidth(2), 2000);
}

TEST_F(SendRequestsTabTest, ReportRowsTakePicturesByRowNumberUpToTheTenth)
{
    for (int i = 0; i < 12; ++i)
        insert("STATION..tbNurse_ReportList", {{"ReportType", QString::number(i)},
                                               {"ReportName", QString("Report %1").arg(QChar('A' + i))},
                                               {"RecordStatus", 1}});
    page();
    ActivityPage& a = *frmFinal::Get().activity;
    const FlexGrid& g = *a.mshflexReports;
    ASSERT_EQ(g.Rows(), 13);
    EXPECT_TRUE(g.isEnabled());
    const auto shown = [&](int row) {
        return g.model()
            ->index(row - 1, 1)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .pixmap(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const auto image = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    ImageList& images = *a.imgListReports;
    EXPECT_EQ(images.count(), 11);
    EXPECT_EQ(images.tag(11), "lt");
    EXPECT_EQ(shown(1), image(images.picture(1)));
    EXPECT_EQ(shown(2), image(images.picture(2)));
    images.setMaskColor(0xFFFFFF);
    EXPECT_EQ(shown(3), image(images.Overlay(3, 4)));
    EXPECT_EQ(shown(4), image(images.Overlay(6, 5)));
    EXPECT_EQ(shown(5), image(images.picture(5)));
    for (int row = 6; row <= 10; ++row)
        EXPECT_EQ(shown(row), image(images.picture(row + 1))) << row;
    EXPECT_FALSE(g.hasCellPicture(11, 2));
    EXPECT_FALSE(g.hasCellPicture(12, 2));
    EXPECT_EQ(g.RowHeight(12), 280);
    EXPECT_EQ(g.TextMatrix(12, 3), "Report L");

    sqlite("DELETE FROM station.tbNurse_ReportList");
    frmFinal::Get().Form_Initialize();
    EXPECT_FALSE(g.isEnabled());
    EXPECT_FALSE(g.hasCellPicture(1, 2));
}

TEST_F(SendRequestsTabTest, ListsActOnATickOnlyNotOnMovingThroughThem)
{
    CheckList& lab = *page().lstListLaboratory;
    QSignalSpy ticks(&lab, &CheckList::TickChanged);
    lab.setFocus();
    lab.setCurrentRow(0);
    QTest::keyClick(&lab, Qt::Key_Down);
    QTest::keyClick(&lab, Qt::Key_Down);
    QTest::keyClick(&lab, Qt::Key_Up);
    EXPECT_EQ(lab.currentRow(), 1);
    EXPECT_EQ(ticks.count(), 0);
    QTest::keyClick(&lab, Qt::Key_Space);
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_EQ(ticks.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(lab.isTicked(1));
    QTest::keyClick(&lab, Qt::Key_Space);
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_FALSE(lab.isTicked(1));
}

} // namespace
