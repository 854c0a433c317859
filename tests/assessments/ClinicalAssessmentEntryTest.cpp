// The clinical assessment's entry grid: opening, line removal and numbering,
// the look-ups and prices of each kind of line, and the remarks dialog.
#include "AssessmentsFixture.h"

#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "support/EntryBoxLine.h"
#include "support/FeeTexts.h"
#include "support/LongEntryGrid.h"

#include <QTreeWidget>
#include <functional>

namespace {

class ClinicalEntryTest : public AssessmentsFixture {
protected:
    // Runs `f` in a clinical assessment just opened, then in a cash one.
    void inClinicalAndCash(const std::function<void()>& f)
    {
        for (bool cash : {false, true}) {
            SCOPED_TRACE(cash ? "cash" : "clinical");
            if (cash)
                openCash();
            else
                open();
            f();
            delete window.data();
        }
    }
};

TEST_F(ClinicalEntryTest, OpensOnLineOneWithTheDepartmentPromptAndAnEmptyList)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Assessment Entry For Clinical Departments");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 0).trimmed(), "1");
    EXPECT_FALSE(box().isHidden());
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(window->lblMessage->text(), "Enter Department Code.");
    EXPECT_FALSE(window->txtMessage->isHidden());
    EXPECT_FALSE(window->mshflexList->isEnabled());
    EXPECT_EQ(window->lblDeptCode->text(), "CCU");
}

// Four numbered lines with a description each.
void fourLines(FlexGrid& g, LineEntryGrid& entry)
{
    g.setRows(5);
    for (int r = 1; r <= 4; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, "LB");
        g.setTextMatrix(r, 3, QStringLiteral("EXAM %1").arg(r));
    }
    entry.lineCounter = 4;
}

QStringList numbersAndNames(FlexGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, 0).trimmed() + ":" + g.TextMatrix(r, 3);
    return out;
}

TEST_F(ClinicalEntryTest, F3RemovesTheCurrentLineAndRenumbers)
{
    open();
    struct Case {
        int current;
        QStringList after;
    } cases[] = {
        {3, {"1:EXAM 1", "2:EXAM 2", "3:EXAM 4"}},
        {1, {"1:EXAM 2", "2:EXAM 3", "3:EXAM 4"}},
    };
    for (const Case& c : cases) {
        fourLines(grid(), *window->entry);
        grid().setRow(c.current);
        QTest::keyClick(&box(), Qt::Key_F3);
        EXPECT_EQ(numbersAndNames(grid()), c.after) << c.current;
        EXPECT_EQ(window->RowCounter(), 3);
    }
    // The only line is emptied and keeps number 1.
    while (grid().Rows() > 2)
        grid().RemoveItem(grid().Rows() - 1);
    grid().setRow(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(numbersAndNames(grid()), QStringList{"1:"});
    EXPECT_EQ(cell(1, 1), "");
}

// F3 in the clinical and the cash assessment: the next line lands where the
// editor shows it, and the line that moved up into the current row is left alone.
TEST_F(ClinicalEntryTest, AfterF3WhatIsTypedGoesToTheLineTheEditorShows)
{
    inClinicalAndCash([&] {
        grid().setRows(4);
        const QStringList lines[] = {{"XR", "CXR", "CHEST PA", "1", "500", "500"},
                                     {"LB", "FBS", "FASTING BLOOD SUGAR", "2", "200", "400"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 6; ++c)
                grid().setTextMatrix(r, c, lines[r - 1][c - 1]);
        window->entry->lineCounter = 3;
        grid().setRow(1);
        grid().setCol(1);
        QTest::keyClick(&box(), Qt::Key_F3);
        EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{2, 1}));
        EXPECT_EQ(currentCell(grid()), (EntryBoxCell{2, 1}));
        enter("CS");
        QStringList first;
        for (int c = 1; c <= 6; ++c)
            first << cell(1, c);
        EXPECT_EQ(first, lines[1]);
        EXPECT_EQ(cell(2, 1), "CS");
    });
}

// Eleven lines and the view at its foot, in the clinical and the cash
// assessment: F3 and Delete shorten the grid and the view scrolls up by
// itself; the editor stays in sight with the keyboard.
TEST_F(ClinicalEntryTest, PastTheViewF3AndDeleteLeaveTheEditorInSightWithTheKeyboard)
{
    inClinicalAndCash([&] {
        OnScreen screen;
        activate(*window);
        ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
        f3OnALineInView(grid(), box(), 11, "IC");
        ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
        deleteALineInView(grid(), box(), *window->Command1[4], screen, 12, "IC");
        screen.expectAllUsed();
    });
}

// Delete at every length, view and place, in the clinical and the cash
// assessment: the next line typed goes on a line of its own after the
// others; the line that moved up into the gap stays as it was.
TEST_F(ClinicalEntryTest, AfterDeleteTheNextLineGoesOnALineOfItsOwn)
{
    inClinicalAndCash([&] {
        for (const DeleteCase& c : deleteCases())
            deleteAndTypeTheNextCharge(*window, grid(), box(), *window->entry, *window->Command1[4], c,
                                       {"CS", "2001", "1"}, {"CS", "2001", "GAUZE PAD", "1", "10", "10"});
    });
}

// The user's scroll takes the editor along with its cell, in the clinical
// and the cash assessment.
TEST_F(ClinicalEntryTest, TheUsersScrollTakesTheEditorAlongWithItsCell)
{
    inClinicalAndCash([&] {
        userScrollsTakeTheEditorAlong(*window, grid(), box(), *window->entry);
    });
}

TEST_F(ClinicalEntryTest, DeleteAndIgnoreRenumberAndCount)
{
    open();
    fourLines(grid(), *window->entry);
    grid().setRow(2);
    msgbox.answer(vbYes);
    window->Command1[4]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Are you sure to delete EXAM 2?"});
    EXPECT_EQ(numbersAndNames(grid()), (QStringList{"1:EXAM 1", "2:EXAM 3", "3:EXAM 4"}));
    EXPECT_EQ(window->RowCounter(), 3);

    window->Command1[1]->click(); // Ignore
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(window->RowCounter(), 1);

    ok();
    window->Command1[4]->click();
    EXPECT_EQ(msgbox.texts().last(), "Row cannot be deleted because there are no entries yet.");
}

TEST_F(ClinicalEntryTest, LaboratoryExamWithItsSpecimenAndRemarks)
{
    open();
    labLine("CBC", "fasting");
    EXPECT_EQ(cell(1, 2), "CBC");
    EXPECT_EQ(cell(1, 3), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(cell(1, 4), "1");
    EXPECT_EQ(cell(1, 5), "300");
    EXPECT_EQ(cell(1, 6), "300");
    EXPECT_EQ(cell(1, 15), "WB");
    EXPECT_EQ(cell(1, 16), "fasting");
    // Complete after its look-up: the next line is there, numbered.
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(2, 0), " 2") << "numbered as line 1 is, with its leading blank";
    EXPECT_EQ(grid().Col(), 4);
}

TEST_F(ClinicalEntryTest, LaboratoryQuantityUpToTheExamMaximum)
{
    sqlite("UPDATE build_file.tbCoLabExam SET Isprocedure = 1, Openquantity = 1, MaxQty = 3 WHERE LabexamID "
           "= 'FBS';");
    open();
    labLine("FBS");
    ok(2);
    enter("4");
    EXPECT_TRUE(box().isHidden());
    window->mshflexEntry_EnterCell();
    enter("1.5");
    EXPECT_EQ(msgbox.texts(), (QStringList{"Quantity should be > 0 and <=  3.",
                                           "You are only allowed to enter whole number for quantity."}));
    EXPECT_TRUE(box().isHidden());
    EXPECT_EQ(cell(1, 4), "1");
    window->mshflexEntry_EnterCell();
    enter("3");
    EXPECT_EQ(cell(1, 4), "3");
    EXPECT_EQ(cell(1, 6), "600");
}

TEST_F(ClinicalEntryTest, XrayOnThePortableMachineAtItsIcuRate)
{
    struct Case {
        const char* name;
        bool icu;
        const char* portable; // the parameter, "" when not set
        int answer;
        QString price;
    } cases[] = {
        {"rate class", false, "", vbNo, "500"},
        {"portable default", false, "", vbYes, "600"},
        {"ICU and portable", true, "250", vbYes, "950"},
    };
    for (const Case& c : cases) {
        sqlite("DELETE FROM station.tbNurseSetup;");
        if (c.icu)
            setParameter("UseICURatesClinical", "1");
        if (*c.portable)
            setParameter("RadioPortableAmount", c.portable);
        delete window.data();
        open();
        enter("XR");
        msgbox.answer(c.answer);
        remarks();
        enter("CXR");
        EXPECT_EQ(msgbox.texts(), QStringList{"Use Portable Machine?"}) << c.name;
        EXPECT_EQ(cell(1, 5), c.price) << c.name;
        EXPECT_EQ(cell(1, 6), c.price) << c.name;
        msgbox.clear();
    }
}

TEST_F(ClinicalEntryTest, AnIcuRateMissingRefusesTheLineAsZeroPriced)
{
    setParameter("UseICURatesClinical", "1");
    open();
    enter("LB");
    remarks();
    ok();
    enter("FBS");
    EXPECT_EQ(msgbox.texts(), QStringList{"Record(s) indicate that the amount of the item is zero(0). \r\n"
                                          "Please contact EDP for further assistance."});
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    for (int c = 0; c <= 16; ++c)
        EXPECT_EQ(cell(1, c), "") << c;
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(ClinicalEntryTest, QuantityRulesOfOtherLines)
{
    open();
    enter("CS");
    enter("2001");
    EXPECT_EQ(cell(1, 5), "10");
    EXPECT_EQ(cell(1, 4), "1");
    ok(2);
    enter("0");
    window->mshflexEntry_EnterCell();
    enter("1.5");
    EXPECT_EQ(msgbox.texts(), (QStringList{"Quantity should be greater than zero(0).",
                                           "You are only allowed to enter whole number for quantity."}));
    window->mshflexEntry_EnterCell();
    enter("02");
    EXPECT_EQ(cell(1, 4), "02");
    EXPECT_EQ(cell(1, 6), "20");
}

TEST_F(ClinicalEntryTest, PsiOxygenAndStatStayWithTheirOwnLine)
{
    setting("isstat", 1);
    open();
    // 250 PSI at 40: two and a half units; Stat "No" keeps it.
    psiLine(250, vbNo);
    EXPECT_EQ(cell(1, 4).trimmed(), "250");
    EXPECT_EQ(cell(1, 6), "100");
    EXPECT_EQ(cell(1, 11), "1");
    // Stat "Yes" adds 10 % of the PSI amount.
    grid().setRow(1);
    grid().setCol(4);
    window->mshflexEntry_EnterCell();
    msgbox.answer(vbYes);
    modal.once<frmPSIReading>([](frmPSIReading& d) {
        d.txtTank->setText("7");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("2000");
        d.txtLastReading->setText("1750");
        d.lblExit[1]->click();
    });
    msgbox.answer(vbYes);
    enter("1");
    EXPECT_EQ(cell(1, 6), "110");

    // A doctor's fee on the next line is not blocked by the oxygen line, and
    // takes only its own line's Stat answer.
    grid().setRow(2);
    grid().setCol(1);
    window->mshflexEntry_EnterCell();
    enter("MD");
    enter("D001");
    EXPECT_EQ(cell(2, 3), "CRUZ, JUAN");
    msgbox.answer(vbNo);
    enter("2");
    EXPECT_EQ(grid().Col(), 5);
    enter("100");
    EXPECT_EQ(cell(2, 5), "100");
    EXPECT_EQ(cell(2, 6), "200");
}

// Oxygen answered No: the typed quantity by its value, the amount and the
// Stat surcharge of every unit on that value; a text that is no number is
// refused naming the line.
TEST_F(ClinicalEntryTest, AnOxygenQuantityTypedIsTakenByItsValue)
{
    setting("isstat", 1); // CashStatRate 10
    open();
    enter("OX");
    remarks();
    enter("OX02"); // OXYGEN TANK at 40
    msgbox.answer(vbNo).answer(vbNo);
    enter("1/2");
    EXPECT_EQ((QStringList{cell(1, 4), cell(1, 5), cell(1, 6), cell(1, 11)}),
              (QStringList{"0.5", "40", "20", "0"}));

    // A number shows as typed, and is charged by its value.
    const struct {
        const char* typed;
        int stat;
        QStringList qtyAmount;
    } typedAsShown[] = {{"02", vbNo, {"02", "80"}}, {"2.50", vbYes, {"2.50", "110"}}}; // 2.5 x 40 + 2.5 x 4
    for (const auto& c : typedAsShown) {
        grid().setRow(1);
        grid().setCol(4);
        window->mshflexEntry_EnterCell();
        msgbox.answer(vbNo).answer(c.stat);
        enter(c.typed);
        EXPECT_EQ((QStringList{cell(1, 4), cell(1, 6)}), c.qtyAmount) << c.typed;
    }

    grid().setRow(1);
    grid().setCol(4);
    window->mshflexEntry_EnterCell();
    msgbox.answer(vbNo).answer(vbYes);
    enter("1/2");
    EXPECT_EQ(cell(1, 6), "22") << "0.5 x 40 + 0.5 x 4";

    grid().setRow(1);
    grid().setCol(4);
    window->mshflexEntry_EnterCell();
    msgbox.clear();
    msgbox.answer(vbNo).answer(vbOK);
    enter("1/0");
    EXPECT_EQ(msgbox.texts(),
              (QStringList{"Is this a PSI Oxygen?", "The quantity of OXYGEN TANK is not a number. Please "
                                                    "enter a number or a fraction such as 1/2."}));
    EXPECT_EQ((QStringList{cell(1, 4), cell(1, 6)}), (QStringList{"0.5", "22"})) << "the line as it was";

    // A negative quantity, pasted, is refused at once.
    grid().setRow(1);
    grid().setCol(4);
    window->mshflexEntry_EnterCell();
    msgbox.clear();
    msgbox.answer(vbNo).answer(vbOK);
    enter("-1/2");
    EXPECT_EQ(msgbox.texts(), (QStringList{"Is this a PSI Oxygen?", "Quantity should be greater than zero(0)."}));
    EXPECT_EQ((QStringList{cell(1, 4), cell(1, 6)}), (QStringList{"0.5", "22"})) << "the line as it was";

    // Zero is taken as typed, Stat or not, and charges nothing.
    for (const int stat : {vbNo, vbYes}) {
        grid().setRow(1);
        grid().setCol(4);
        window->mshflexEntry_EnterCell();
        msgbox.clear();
        msgbox.answer(vbNo).answer(stat);
        enter("0");
        EXPECT_EQ(msgbox.texts(), (QStringList{"Is this a PSI Oxygen?", "Is it Stat/Holiday?"})) << stat;
        EXPECT_EQ((QStringList{cell(1, 4), cell(1, 6), cell(1, 11)}), (QStringList{"0", "0", "0"})) << stat;
    }
}

TEST_F(ClinicalEntryTest, ADoctorsLineIsDoneAtItsFeeTypedWhereTheNurseSeesIt)
{
    for (const bool shown : {false, true}) {
        setting("IsShowAmount", shown ? 1 : 0);
        open();
        enter("MD");
        enter("D001");
        enter("1");
        EXPECT_EQ(grid().Rows(), 2) << shown << ": no next line before the fee";
        EXPECT_EQ(grid().Col(), 5) << shown;
        EXPECT_FALSE(box().isHidden()) << shown;
        EXPECT_GE(box().width(), twips(grid().ColWidth(4) - 20)) << shown << ": as wide as the quantity's box";
        // A fee that is no plain number is refused as such, before the
        // minimum could measure its leading digits.
        for (const QString& unreadable : feesThatAreNoPlainNumber()) {
            msgbox.clear();
            msgbox.answer(vbOK);
            enter(unreadable);
            EXPECT_EQ(msgbox.texts(), QStringList{feeIsNoNumber("CRUZ, JUAN")}) << shown << unreadable.toStdString();
            EXPECT_EQ((QStringList{cell(1, 5), cell(1, 6)}), (QStringList{"0", "0"})) << shown << unreadable.toStdString();
            EXPECT_EQ(grid().Col(), 5) << shown;
        }
        // An empty fee is a fee of nothing, not one of unreadable digits.
        msgbox.clear();
        msgbox.answer(vbOK);
        enter("");
        EXPECT_EQ(msgbox.texts(), QStringList{"Quantity should be greater than zero(0)."}) << shown;
        EXPECT_EQ((QStringList{cell(1, 5), cell(1, 6)}), (QStringList{"0", "0"})) << shown;
        msgbox.answer(vbOK);
        enter("-1500.50");
        EXPECT_EQ(msgbox.last().text, "Quantity should be greater than zero(0).") << shown;
        enter("500");
        EXPECT_EQ(cell(1, 6), "500") << shown;
        EXPECT_EQ(grid().Rows(), 3) << shown;
        EXPECT_EQ(grid().Row(), 2) << shown;
        EXPECT_EQ(grid().Col(), 1) << shown;
        EXPECT_LT(box().width(), twips(grid().ColWidth(4))) << shown << ": the department's box again";
        delete window.data();
    }
}

TEST_F(ClinicalEntryTest, ExamsOfTheOtherClinicalDepartmentsFromTheirOwnLists)
{
    struct Case {
        const char* dept;
        const char* table;
        const char* key;
        const char* nameColumn;
        const char* code;
        const char* name;
        double price;
    } cases[] = {
        {"CT", "BUILD_FILE..tbCoCTExam", "CtExamID", "CTExam", "CTHP", "CRANIAL CT SCAN, PLAIN", 4500},
        {"HS", "BUILD_FILE..tbCoHSExam", "HSExamID", "HSExam", "ECG", "12-LEAD ECG", 400},
        {"NU", "BUILD_FILE..tbCoNucExam", "NucExamID", "NuclearExam", "MPI", "MYOCARDIAL PERFUSION IMAGING", 16000},
        {"PT", "BUILD_FILE..tbCoPTExam", "PTExamID", "PTExam", "CPT", "CHEST PHYSIOTHERAPY", 500},
        {"PA", "BUILD_FILE..tbCoRTSExam", "RTSExamID", "RTSExam", "NEB", "NEBULIZATION, PER SESSION", 250},
    };
    open();
    for (const Case& c : cases) {
        exam(c.table, c.key, c.nameColumn, c.code, c.name, c.price);
        new QTreeWidgetItem(window->lvwDepartments, {c.dept, QString::fromLatin1(c.dept) + " NAME"});
    }
    int line = 1;
    for (const Case& c : cases) {
        enter(c.dept);
        remarks(QStringLiteral("for ") + c.dept);
        enter(QString::fromLatin1(c.code).toLower());
        const QString price = QString::number(c.price);
        EXPECT_EQ((QStringList{cell(line, 2), cell(line, 3), cell(line, 4), cell(line, 5), cell(line, 6),
                               cell(line, 16)}),
                  (QStringList{c.code, c.name, "1", price, price, QStringLiteral("for ") + c.dept}))
            << c.dept;
        enter("1");
        ++line;
    }
    EXPECT_EQ(grid().Rows(), line + 1);
}

TEST_F(ClinicalEntryTest, StatYesChargesTheSurchargeOnEveryUnit)
{
    setting("isstat", 1);
    open();
    enter("MD");
    enter("D001");
    msgbox.answer(vbYes);
    enter("2");
    enter("100");
    EXPECT_EQ(cell(1, 6), "220");
    EXPECT_EQ(Charges.StatHolidayAnswer, "Y");
    // Rounded once, after the surcharge: 2 x 0.135 + 2 x 0.0135 = 0.297.
    grid().setRow(1);
    grid().setCol(5);
    window->mshflexEntry_EnterCell();
    enter("0.135");
    EXPECT_EQ(cell(1, 6), "0.3");
}

// A Stat line is rounded once, after the surcharge on every unit
// (CashStatRate 30): 1 x 0.125 x 1.3 = 0.1625 -> 0.16; 3 x 0.125 + 3 x
// 0.0375 = 0.4875 -> 0.49; 1 x 0.185 x 1.3 = 0.2405 -> 0.24. Oxygen read by
// pressure, 123 PSI at 10.01 per 100: 12.3123 -> 12.31; with Stat, 12.3123 x
// 1.3 = 16.00599 -> 16.01 (rounded before the surcharge too: 12.31 x 1.3 =
// 16.003 -> 16.00).
TEST_F(ClinicalEntryTest, AStatLineIsRoundedOnceAfterItsSurcharge)
{
    setting("isstat", 1);
    setting("CashStatRate", 30);
    for (auto [id, price] : {std::pair{"3001", 0.125}, {"3002", 0.185}}) {
        insert("INVENTORY..tbInvItem", {{"ItemID", id}, {"ItemName", "SWAB"}, {"SellingPriceIn", price}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", id}, {"OnHand", 100}});
    }
    sqlite("UPDATE build_file.tbCoOtherRevenue SET RateA = 10.01, RateE = 10.01 WHERE OtherRevenueID = 'OX02';");
    struct Case {
        const char* code;
        const char* typed; // "PSI": a reading of 123 PSI consumed
        int stat;
        QString amount;
    } cases[] = {
        {"3001", "1", vbYes, "0.16"}, {"3001", "3", vbYes, "0.49"}, {"3002", "1", vbYes, "0.24"},
        {"3001", "3", vbNo, "0.38"},  {"OX02", "PSI", vbNo, "12.31"}, {"OX02", "PSI", vbYes, "16.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.typed << " " << c.stat);
        open();
        if (QLatin1String(c.typed) == QLatin1String("PSI")) {
            psiLine(123, c.stat);
        } else {
            enter("CS");
            enter(c.code);
            msgbox.answer(c.stat);
            enter(c.typed);
        }
        EXPECT_EQ(cell(1, 6), c.amount);
        msgbox.expectAllUsed();
        delete window.data();
    }
}

TEST_F(ClinicalEntryTest, RemarksDialogSpecimens)
{
    struct Case {
        const char* exam;
        const char* dept;
        QString shown;
        bool listShown;
        QString code;
    } cases[] = {
        {"FBS", "LB", "None", false, "0"},
        {"CBC", "LB", "WHOLE BLOOD", false, "WB"},
        {"RBS", "LB", "", true, ""},
        {"CXR", "XR", "", false, ""},
    };
    for (const Case& c : cases) {
        frmClinicalAssessmentRemarks d;
        d.ExamID = c.exam;
        d.DeptID = c.dept;
        d.Form_Load();
        EXPECT_EQ(d.fraSpecimen->isHidden(), QLatin1String(c.dept) != "LB") << c.exam;
        EXPECT_EQ(d.lblSpecimen[1]->text(), c.shown) << c.exam;
        EXPECT_EQ(d.Picture1->isHidden(), !c.listShown) << c.exam;
        EXPECT_EQ(Assessments.AssessmentSpecimenCode, c.code) << c.exam;
    }
    // Several: Ok before a pick is refused and the list comes back; a pick closes.
    frmClinicalAssessmentRemarks d;
    d.ExamID = "RBS";
    d.DeptID = "LB";
    d.Form_Load();
    EXPECT_EQ(d.mshflexSpecimen->Rows(), 3);
    d.Picture1->hide();
    ok();
    d.cmdOption->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Please select specimen."});
    EXPECT_FALSE(d.Picture1->isHidden());
    d.mshflexSpecimen->setRow(2);
    d.mshflexSpecimen_Click();
    d.txtRemarks->setPlainText("  patient's\nsecond line  ");
    d.cmdOption->click();
    EXPECT_EQ(Assessments.AssessmentSpecimenCode, d.mshflexSpecimen->TextMatrix(2, 1));
    EXPECT_EQ(Assessments.AssessmentRemarks, "patient`s  second line");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ClinicalEntryTest, RemarksOfBlanksComeBackEmptyAndTheBoxHoldsAHundred)
{
    frmClinicalAssessmentRemarks d;
    d.ExamID = "CXR";
    d.DeptID = "XR";
    d.Form_Load();
    d.txtRemarks->setPlainText(QString(120, 'x'));
    EXPECT_EQ(d.txtRemarks->toPlainText().size(), 100);
    d.txtRemarks->setPlainText("   ");
    d.cmdOption->click();
    EXPECT_EQ(Assessments.AssessmentRemarks, "");
    EXPECT_EQ(Assessments.AssessmentSpecimenCode, "");
}

} // namespace
