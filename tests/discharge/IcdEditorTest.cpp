// What fills the case-rate order's diagnosis grid: the ICD-10 code editor, the
// two description dialogs and the posted procedures.
#include "CaseRateFixture.h"
#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/ICDCodeSearch.h"
#include "controls/FlexGrid.h"
#include "controls/WindowCatalog.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "discharge/frmSpecificProcedure.h"
#include "shell/clsParameters.h"
#include "shell/frmCustomMessage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>

namespace {

constexpr quint32 Green = 0xC0FFC0, Cyan = 0xFFFFC0;

class IcdEditorTest : public CaseRateFixture {
protected:
    void SetUp() override
    {
        CaseRateFixture::SetUp();
        icd.ActiveConnection = conn();
        Components.ICDSearch = &icd;
        insert("MEDICARE..tbMedPackage", {{"PACKAGEID", "SP1"}, {"Package", "PCI"}, {"Amount", 30000},
                                          {"PF", 9000}, {"caseratepercentage", 50}, {"HCIPercentage", 60},
                                          {"PFPercentage", 40}, {"isAllowSecondCR", 1}});
        insert("MEDICARE..tbMed_Procedures", {{"rvscode", "92920"}, {"PackageID", "SP1"}, {"Description", "PTCA"}});
        insert("MEDICARE..tbMed_Procedures", {{"rvscode", "33010"}, {"PackageID", "NOPK"}, {"Description", "PERI"}});
    }
    // A procedure posted to A1's account.
    void posted(const char* rvs, const char* description)
    {
        insert("BILLING..tbBillDailyBill", {{"IDNum", "A1"}, {"RevenueID", "OR"}, {"ItemID", rvs},
                                            {"Description", description}, {"Quantity", 1}, {"Amount", 1000},
                                            {"TransDate", QDateTime(QDate(2025, 3, 6), QTime(9, 0))}, {"DrCr", "D"}});
    }
    // Types into the code editor of a row and presses Enter.
    void type(frmHBPSCaseRate& w, int row, const QString& text, bool enter = true)
    {
        w.mshflxICD->setRow(row);
        w.mshflxICD->setCol(1);
        w.ShowDiagEditor(1, row);
        w.txtDiagEntry->selectAll(); // typed over what the cell held
        QTest::keyClicks(w.txtDiagEntry, text);
        if (enter)
            QTest::keyClick(w.txtDiagEntry, Qt::Key_Return);
    }
    // The next custom message, read and closed.
    void expectMessage(QString* into)
    {
        modal.once<frmCustomMessage>([into](frmCustomMessage& d) {
            *into = d.txtMessage->toPlainText();
            d.accept();
        });
    }
    static QString cell(frmHBPSCaseRate& w, int r, int c) { return w.mshflxICD->TextMatrix(r, c); }
    ICDCodeSearch icd;
};

TEST_F(IcdEditorTest, TheDiagnosisDialogWritesItsTextByTheRowsKind)
{
    auto w = open();
    FlexGrid& g = *w->mshflxICD;
    g.setRow(1);
    g.setTextMatrix(1, 3, "OLD");
    struct Case {
        const char* rvs;
        const char* text;
        const char *col0, *col3;
        bool accepted;
    };
    const Case cases[] = {{"", " NEW WORDING ", " NEW WORDING ", " NEW WORDING ", true},
                          {"92920", "DX TEXT", "DX TEXT", "OLD", true},
                          {"", "   ", "", "OLD", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g.setTextMatrix(1, 0, "");
        g.setTextMatrix(1, 3, "OLD");
        g.setTextMatrix(1, 2, c.rvs);
        frmSpecificDiagnosis d(*w);
        d.txtFinal->setPlainText(c.text);
        if (!c.accepted)
            msgbox.answer(vbOK);
        d.cmdOk->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(g.TextMatrix(1, 0), c.col0);
        EXPECT_EQ(g.TextMatrix(1, 3), c.col3);
        if (!c.accepted)
            EXPECT_EQ(msgbox.last().text, "Please provide description of final diagnosis.");
    }
    frmSpecificDiagnosis d(*w);
    w->blnCancelled = false;
    d.cmdCancel->click();
    EXPECT_TRUE(w->blnCancelled);
    EXPECT_EQ(g.TextMatrix(1, 3), "OLD");
}

TEST_F(IcdEditorTest, TheProcedureDialogWritesTheShownText)
{
    auto w = open();
    w->mshflxICD->setRow(2);
    frmSpecificProcedure d(*w);
    msgbox.answer(vbOK);
    d.cmdOk->click();
    EXPECT_EQ(msgbox.last().text, "Please enter the Final RVS Description.");
    QTest::keyClicks(d.txtProcedure, "ptca, lad");
    d.cmdOk->click();
    EXPECT_EQ(cell(*w, 2, 3), "PTCA, LAD");
    frmSpecificProcedure again(*w);
    w->blnCancelled = false;
    again.cmdCancel->click();
    EXPECT_TRUE(w->blnCancelled);
}

// The window catalogue makes the description dialogs as the nurse meets them,
// over an order row to write into: OK takes the text, as on her road.
TEST_F(IcdEditorTest, TheDescriptionDialogsTheCatalogueMakesWriteIntoTheirOrdersRow)
{
    for (const char* cls : {"frmSpecificProcedure", "frmSpecificDiagnosis"}) {
        SCOPED_TRACE(cls);
        std::unique_ptr<QWidget> window(makeCataloguedWindow(QString::fromLatin1(cls)));
        ASSERT_TRUE(window);
        window->show();
        QPlainTextEdit* text = window->findChild<QPlainTextEdit*>(
            QString::fromLatin1(std::strcmp(cls, "frmSpecificProcedure") == 0 ? "txtProcedure" : "txtFinal"));
        ASSERT_TRUE(text);
        text->setPlainText("PTCA OF THE LAD");
        window->findChild<QPushButton*>("cmdOk")->click();
        EXPECT_EQ(static_cast<QDialog*>(window.get())->result(), QDialog::Accepted);
        EXPECT_TRUE(msgbox.texts().isEmpty()) << msgbox.texts().join('|').toStdString();
        frmHBPSCaseRate* order = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<frmHBPSCaseRate*>(w))
                order = o;
        ASSERT_TRUE(order);
        EXPECT_EQ(cell(*order, 1, 3), "PTCA OF THE LAD");
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(IcdEditorTest, TheWordingListsFromSubDescriptionsPartsOrOneText)
{
    auto w = open();
    frmSpecificDiagnosis d(*w);
    d.SplitDiagnosis(" ONE ; TWO ", "B00.2");
    ASSERT_EQ(d.flxDiagnoses->Rows(), 3);
    EXPECT_EQ(d.flxDiagnoses->TextMatrix(2, 0), "TWO");
    frmSpecificDiagnosis single(*w);
    single.SetDiagnosis("  JUST THIS ");
    ASSERT_EQ(single.flxDiagnoses->Rows(), 2);
    EXPECT_EQ(single.flxDiagnoses->TextMatrix(1, 0), "JUST THIS");
    // A double-click takes the wording into the final text.
    single.flxDiagnoses->setRow(1);
    emit single.flxDiagnoses->DblClick();
    EXPECT_EQ(single.txtFinal->toPlainText(), "JUST THIS");
    EXPECT_TRUE(single.txtFinal->isEnabled());
}

TEST_F(IcdEditorTest, TheCodeEditorsPaths)
{
    diagnoses({"B00.2"});
    auto w = open();
    QString message;

    // Two characters: asked for three.
    expectMessage(&message);
    type(*w, 2, "A0");
    EXPECT_EQ(message, "Please enter at least three characters for the search keyword.");

    // A code another row holds, in any case.
    expectMessage(&message);
    type(*w, 2, "b00.2");
    EXPECT_EQ(message, "B00.2 is already selected. Please double-check the code.");
    EXPECT_EQ(cell(*w, 2, 1), "");

    // A code without case rate.
    type(*w, 2, "D00.4");
    EXPECT_EQ(cell(*w, 2, 1), "D00.4");
    EXPECT_EQ(cell(*w, 2, 3), "MASTER D");
    EXPECT_EQ(cell(*w, 2, 5), "No case rate.");
    EXPECT_EQ(w->mshflxICD->CellForeColor(2, 5), 0xFFu);
    EXPECT_TRUE(w->mshflxICD->isEnabled());

    // Several wordings: cancelled leaves the row as it was, chosen writes it.
    modal.once<frmSpecificDiagnosis>([](frmSpecificDiagnosis& d) { d.cmdCancel->click(); });
    type(*w, 3, "A00.1");
    EXPECT_EQ(cell(*w, 3, 1), "");
    EXPECT_EQ(cell(*w, 3, 3), "");
    modal.once<frmSpecificDiagnosis>([](frmSpecificDiagnosis& d) {
        EXPECT_EQ(d.txtICD->text(), "A00.1");
        EXPECT_EQ(d.flxDiagnoses->TextMatrix(2, 0), "Second wording A");
        d.flxDiagnoses->setRow(2);
        emit d.flxDiagnoses->DblClick();
        d.cmdOk->click();
    });
    type(*w, 3, "A00.1");
    EXPECT_EQ(cell(*w, 3, 1), "A00.1");
    EXPECT_EQ(cell(*w, 3, 3), "Second wording A");
    EXPECT_EQ(cell(*w, 3, 6), "10,000");

    // An empty keyword from a search button: the search's own list, on the row beside it.
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        QTest::keyClicks(d.txtSearch, "MASTER C");
        QTest::keyClick(d.txtSearch, Qt::Key_Return);
    });
    w->cmdICDSearch_Click(3);
    EXPECT_EQ(cell(*w, 4, 1), "C00.3");
    EXPECT_EQ(w->mshflxICD->Col(), 3);
}

TEST_F(IcdEditorTest, EnterOnTheCodeOfAFirstCaseRateRowUntagsIt)
{
    diagnoses({"A00.1"});
    savedTag("A00.1", "1");
    auto w = open();
    w->flxCaseRate1Dr->setTextMatrix(1, 2, "5,000");
    ASSERT_EQ(w->mshflxICD->CellBackColor(1, 3), Green);
    modal.once<frmSpecificDiagnosis>([](frmSpecificDiagnosis& d) {
        d.txtFinal->setPlainText("KEPT");
        d.cmdOk->click();
    });
    w->mshflxICD->setRow(1);
    w->mshflxICD->setCol(1);
    w->ShowDiagEditor(1, 1);
    QTest::keyClick(w->txtDiagEntry, Qt::Key_Return);
    EXPECT_NE(w->mshflxICD->CellBackColor(1, 3), Green);
    EXPECT_EQ(w->lblCase1->text(), "Attending Doctor:");
    EXPECT_EQ(w->flxCaseRate1Dr->TextMatrix(1, 2), "");
    EXPECT_EQ(cell(*w, 1, 6), "10,000");
    EXPECT_EQ(w->lblHF->text(), "");
}

TEST_F(IcdEditorTest, TypingOverAStoredCodeTakesItOffAtOnce)
{
    posted("92920", "PTCA");
    diagnoses({"B00.2", "A00.1"});
    savedTag("B00.2", "2");
    savedTag("A00.1", "1", "92920");
    auto w = open();
    ASSERT_EQ(w->lblHF->text(), "27,000"); // 6,000 and the procedure's 21,000
    // A diagnosis row: the whole row goes with its tag.
    type(*w, 1, "X", false);
    EXPECT_EQ(cell(*w, 1, 1), "");
    EXPECT_EQ(cell(*w, 1, 3), "");
    EXPECT_EQ(cell(*w, 1, 6), "");
    EXPECT_NE(w->mshflxICD->CellBackColor(1, 3), Cyan);
    EXPECT_FALSE(w->flxCaseRate2Dr->isEnabled());
    // A row with a procedure: only the ICD code and its text go.
    type(*w, 2, "X", false);
    EXPECT_EQ(cell(*w, 2, 1), "");
    EXPECT_EQ(cell(*w, 2, 0), "");
    EXPECT_EQ(cell(*w, 2, 2), "92920");
    EXPECT_EQ(w->mshflxICD->CellBackColor(2, 3), Green);
    EXPECT_EQ(w->lblHF->text(), "21,000");
}

TEST_F(IcdEditorTest, TheGridGrowsAndTheButtonsFollowItsScrolling)
{
    const char* codes[] = {"A00.1", "B00.2", "C00.3", "D00.4"};
    for (int i = 0; i < 12; ++i) {
        const QString code = QStringLiteral("Z%1.0").arg(i, 2, 10, QLatin1Char('0'));
        insert("BUILD_FILE..tbicddiagmain", {{"code", code}, {"Description", "EXTRA " + code}});
        insert("PATIENT_DATA..TBPATIENTDIAGNOSIS", {{"IDNUM", "A1"}, {"DIAGNOSISID", code}, {"ORDERNUMBER", i + 1}});
    }
    auto w = open();
    FlexGrid& g = *w->mshflxICD;
    ASSERT_EQ(g.Rows(), 13);
    EXPECT_FALSE(w->cmdICDSearch[8]->isHidden());
    EXPECT_TRUE(w->cmdICDSearch[9]->isHidden());
    // A code typed into a row in the middle: the row stays where it is.
    g.setTextMatrix(11, 1, "");
    type(*w, 11, codes[3]);
    EXPECT_EQ(g.Rows(), 13);
    EXPECT_EQ(cell(*w, 11, 1), "D00.4");
    // The last row: one more row, scrolled near the bottom.
    type(*w, 12, codes[2]);
    EXPECT_EQ(g.Rows(), 14);
    EXPECT_GT(g.TopRow(), 4); // rows minus 8, or as far as the grid scrolls
    // Scrolled by two rows, the first button acts on row 3.
    g.setTopRow(3);
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.reject(); });
    w->cmdICDSearch_Click(0);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(modal.shown().size(), 1);
}

TEST_F(IcdEditorTest, PostedProceduresBecomeRowsWithTheirSavedTags)
{
    posted("92920", "PTCA");
    posted("33010", "PERICARDIOCENTESIS");
    posted("93510", "NOT AN INSURER CODE"); // no RVS code of the insurer: not an operation here
    savedTag("Q00.0", "2", "92920");
    diagnoses({"A00.1", "B00.2", "C00.3", "D00.4", "A00.1", "B00.2", "C00.3", "D00.4", "A00.1"});
    auto w = open();
    FlexGrid& g = *w->mshflxICD;
    EXPECT_EQ(w->flxRVS->Rows(), 3);
    // Every row had a code: the procedures follow, with an empty row after them.
    ASSERT_EQ(g.Rows(), 13);
    EXPECT_EQ(cell(*w, 10, 2), "33010");
    EXPECT_EQ(cell(*w, 10, 5), "");
    EXPECT_EQ(g.CellForeColor(10, 5), 0xFFu);
    EXPECT_EQ(cell(*w, 10, 6), ""); // zero fee shows empty
    EXPECT_EQ(cell(*w, 11, 2), "92920");
    EXPECT_EQ(cell(*w, 11, 5), "PCI");
    EXPECT_EQ(g.CellBackColor(11, 3), Cyan); // saved second case rate: its 50 % shares
    EXPECT_EQ(cell(*w, 11, 6), "18,000");
    EXPECT_EQ(cell(*w, 11, 7), "12,000");
    EXPECT_TRUE(w->flxCaseRate2Dr->isEnabled());
    EXPECT_EQ(cell(*w, 12, 2), "");
}

TEST_F(IcdEditorTest, AProcedureAlreadyInTheGridIsNotCopiedAgain)
{
    posted("92920", "PTCA");
    diagnoses({"A00.1"});
    savedTag("A00.1", "1", "92920");
    auto w = open();
    int rows = 0;
    for (int r = 1; r < w->mshflxICD->Rows(); ++r)
        rows += cell(*w, r, 2) == "92920";
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(w->mshflxICD->CellBackColor(1, 3), Green);
    EXPECT_EQ(w->lblCase1->text(), "Case Rate 1 Doctor:");
}

TEST_F(IcdEditorTest, TheEditItemsOpenTheDialogsOnTheRow)
{
    posted("92920", "PTCA");
    diagnoses({"A00.1"});
    savedTag("A00.1", "", "92920");
    auto w = open();
    w->showPopupMenu = [&w](QMenu&, const QPoint&) { w->mnuEditRVS->trigger(); };
    modal.once<frmSpecificProcedure>([](frmSpecificProcedure& d) {
        EXPECT_EQ(d.txtRVS->text(), "92920");
        EXPECT_EQ(d.txtOriginalProcedure->toPlainText(), "PTCA");
        d.txtProcedure->setPlainText("PTCA OF THE LAD");
        d.cmdOk->click();
    });
    w->mshflxICD_RightClick(1, QPoint());
    EXPECT_EQ(cell(*w, 1, 3), "PTCA OF THE LAD");
    w->showPopupMenu = [&w](QMenu&, const QPoint&) { w->mnuEdit->trigger(); };
    modal.once<frmSpecificDiagnosis>([](frmSpecificDiagnosis& d) {
        EXPECT_EQ(d.txtFinal->toPlainText(), "Case rate text A;Second wording A");
        d.txtFinal->setPlainText("ANTERIOR STEMI");
        d.cmdOk->click();
    });
    w->mshflxICD_RightClick(1, QPoint());
    EXPECT_EQ(cell(*w, 1, 0), "ANTERIOR STEMI");
    EXPECT_EQ(cell(*w, 1, 3), "PTCA OF THE LAD");
}

} // namespace
