/*
 * Tests the shell's exam-ordering checks: pending and repeat-request warnings, specimen lookup,
 * STAT defaults, laboratory profiles on grids, and maximum quantities. Each test seeds rows
 * through the StationTest fixture's insert and scripts a message-box answer with msgbox.answer
 * before the call that shows the box. It then checks the return value together with the recorded
 * box text, buttons and title. ProfileTest builds a three-member LIPID profile and grids shaped
 * like the windows' own, so the profile functions run against an orders grid and its checkable
 * laboratory list. A last test runs the same checks against the demo hospital data.
 */
#include "support/DemoStationTest.h"
#include "support/StationTest.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "shell/examchecks.h"
#include "shell/globals.h"
#include "shell/otherinfo.h"
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

namespace {

const QDateTime kToday9am(QDate(2025, 3, 8), QTime(9, 0, 0)); // the fixed clock's day
// One day before kToday9am at the same hour, used wherever a request or process time must not fall
// on the clock's day.
const QDateTime kYesterday(QDate(2025, 3, 7), QTime(9, 0, 0));

class ExamChecksTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // The pending box text is built from these two strings around the request time, so every
        // expected pending message depends on them being set before a check runs.
        Shell.PendingExamPrefix = QStringLiteral("The same exam had been requested at...");
        Shell.PendingExamSuffix = QStringLiteral("   and it is pending.");
    }

    // Adds a request for patient A1. Status and process date default to null, and a null status
    // counts as open in the pending check.
    void request(const QString& num, const QString& item, const QString& dept, const QVariant& status,
                 const QDateTime& requested, const QVariant& processed = QVariant())
    {
        insert("STATION..tbNurseCommunicationFile", {{"Requestnum", num},
                                                     {"IDNum", "A1"},
                                                     {"RevenueID", dept},
                                                     {"ItemID", item},
                                                     {"RequestDate", requested},
                                                     {"RecordStatus", status},
                                                     {"ProcessDate", processed}});
    }
    // A null stat gives an exam with no STAT rule, as FREE shows in the STAT test.
    void labExam(const QString& id, const QString& name, const QVariant& stat = QVariant())
    {
        insert("BUILD_FILE..tbCoLabExam", {{"LabexamID", id}, {"LabExam", name}, {"stat", stat}});
    }

    // A grid shaped as the windows make them: heading row and one blank line.
    static void shape(FlexGrid& grid, int cols)
    {
        grid.setCols(cols);
        // Row 0 is the heading and row 1 the blank line that LoadProfileExams fills before it
        // appends.
        grid.setRows(2);
    }
};

// ---------------------------------------------------------------------------
// Pending and repeated requests

TEST_F(ExamChecksTest, IsExamPendingOnlyForAnOpenRequestOfTheSameItem)
{
    request("1", "CBC", "LB", QVariant(), kYesterday);
    request("2", "FBS", "LB", "X", kYesterday, kToday9am);
    request("3", "K", "LB", "R", kYesterday);
    request("4", "NA", "LB", " ", kYesterday); // a blank status is open too

    // FBS is processed (status X), K has status R, CBC is asked under XR instead of LB, and A2 is
    // another patient, so none is pending and no box appears.
    EXPECT_FALSE(IsExamPending("A1", "FBS", "LB"));
    EXPECT_FALSE(IsExamPending("A1", "K", "LB"));
    EXPECT_FALSE(IsExamPending("A1", "CBC", "XR"));
    EXPECT_FALSE(IsExamPending("A2", "CBC", "LB"));
    EXPECT_TRUE(msgbox.shown().empty());

    msgbox.answer(vbOK);
    // Blanks around patient, item and department and a lower-case item still match the CBC
    // request.
    EXPECT_TRUE(IsExamPending(" A1 ", " cbc", "LB "));
    ASSERT_EQ(msgbox.shown().size(), 1u);
    // The request time sits between the SetUp prefix and suffix, written as month/day/year with a
    // 12-hour clock and AM/PM.
    EXPECT_EQ(msgbox.last().text,
              "The same exam had been requested at...03/07/2025 09:00:00 AM   and it is pending.");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    EXPECT_EQ(msgbox.last().title, "Confirmation");

    // Each box needs its own scripted answer, so NA gets a second one.
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsExamPending("A1", "NA", "LB"));
}

TEST_F(ExamChecksTest, ConfirmRepeatProcessedAsksOnlyForTodayAndRefusesOnNo)
{
    // CBC was processed on the clock's day. FBS was processed the day before, which must not
    // trigger the question.
    request("1", "CBC", "LB", "X", kYesterday, kToday9am);
    request("2", "FBS", "LB", "X", kYesterday, kYesterday);

    EXPECT_FALSE(ConfirmRepeatProcessed("A1", "FBS", "LB")); // processed yesterday
    EXPECT_TRUE(msgbox.shown().empty());

    // A No answer makes the function return true, meaning the repeat is refused. A Yes answer
    // returns false and lets it go ahead.
    msgbox.answer(vbNo);
    EXPECT_TRUE(ConfirmRepeatProcessed("A1", "CBC", "LB"));
    EXPECT_EQ(msgbox.last().text,
              "This Request has been PROCCESSED TODAY AT 03/08/2025 09:00:00 AM! Do you wish to REPEAT it ?");
    EXPECT_EQ(msgbox.last().buttons, vbCritical + vbYesNo);
    // This title carries a trailing space, unlike the other boxes' titles.
    EXPECT_EQ(msgbox.last().title, "Confirmation ");

    msgbox.answer(vbYes);
    EXPECT_FALSE(ConfirmRepeatProcessed("A1", "CBC", "LB"));
}

TEST_F(ExamChecksTest, ConfirmRepeatPostedSeesTodaysChargeButNotItsRevocation)
{
    // Each charge line is billed on slip S1 under XR, with an amount of 100 times the quantity.
    auto charge = [&](const QString& item, double qty, const QDateTime& when) {
        insert("BILLING..tbBillDailyBill", {{"IDNum", "A1"},
                                            {"Refnum", "S1"},
                                            {"RevenueID", "XR"},
                                            {"ItemID", item},
                                            {"Quantity", qty},
                                            {"Amount", 100.0 * qty},
                                            {"TransDate", when}});
    };
    charge("CHEST", 1, kToday9am);
    charge("SKULL", -1, kToday9am); // a credit line alone is no posting
    charge("ABD", 1, kYesterday);

    // SKULL has only a negative-quantity line and ABD was charged the day before, so neither call
    // asks.
    EXPECT_FALSE(ConfirmRepeatPosted("A1", "SKULL", "XR"));
    EXPECT_FALSE(ConfirmRepeatPosted("A1", "ABD", "XR"));
    EXPECT_TRUE(msgbox.shown().empty());

    msgbox.answer(vbNo);
    // CHEST's positive line on the clock's day triggers the question, and No again returns true.
    EXPECT_TRUE(ConfirmRepeatPosted("A1", "CHEST", "XR"));
    EXPECT_EQ(msgbox.last().text, "This Item has been POSTED TODAY AT 03/08/2025 09:00:00 AM! Do you wish to REPEAT it ?");
    EXPECT_EQ(msgbox.last().buttons, vbCritical + vbYesNo);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
}

// ---------------------------------------------------------------------------
// Specimen and STAT default

TEST_F(ExamChecksTest, GetLabSpecimenByNumberOfSpecimens)
{
    // CBC links to one specimen and K to two. URINE has no link rows at all.
    insert("BUILD_FILE..tbCoLabSpecimen", {{"SpecimenID", "BLD"}, {"Specimen", "BLOOD"}});
    insert("BUILD_FILE..tbCoLabSpecimen", {{"SpecimenID", "SER"}, {"Specimen", "SERUM"}});
    insert("BUILD_FILE..tbCoLabExamSpecimen", {{"LabexamID", "CBC"}, {"SpecimenID", "BLD"}});
    insert("BUILD_FILE..tbCoLabExamSpecimen", {{"LabexamID", "K"}, {"SpecimenID", "BLD"}});
    insert("BUILD_FILE..tbCoLabExamSpecimen", {{"LabexamID", "K"}, {"SpecimenID", "SER"}});

    struct Case {
        const char* exam;
        const char* description;
        const char* code;
        bool several;
    };
    // One specimen gives its name and code. Two give empty strings and set SeveralSpecimens. None
    // gives "None" with code "0".
    for (const Case& c : {Case{" CBC ", "BLOOD", "BLD", false}, Case{"K", "", "", true},
                          Case{"URINE", "None", "0", false}}) {
        // Both outputs start as junk, so each expected value must be written by the call rather
        // than left over from an earlier case.
        QString out = QStringLiteral("junk");
        Shell.SpecimenCode = QStringLiteral("junk");
        EXPECT_EQ(GetLabSpecimen(c.exam, out), c.description) << c.exam;
        EXPECT_EQ(out, c.code) << c.exam;
        EXPECT_EQ(Shell.SpecimenCode, c.code) << c.exam;
        EXPECT_EQ(Shell.SeveralSpecimens, c.several) << c.exam;
    }
}

TEST_F(ExamChecksTest, SetStatDefaultFollowsTheRuleThenDayAndHour)
{
    labExam("FREE", "FREE CHOICE");
    labExam("ALWAYS", "ALWAYS STAT", "Y");
    labExam("NEVER", "NEVER STAT", "N");

    // The clock's day is the Saturday case. The two Wednesday times sit exactly at 17:00 and one
    // second after it.
    const QDateTime saturday(QDate(2025, 3, 8), QTime(10, 0, 0));
    const QDateTime wednesday5pm(QDate(2025, 3, 5), QTime(17, 0, 0));
    const QDateTime wednesdayLater(QDate(2025, 3, 5), QTime(17, 0, 1));
    struct Case {
        const char* exam;
        QDateTime now;
        bool stat;           // the option selected
        bool routineEnabled; // Option1(0)
        bool statEnabled;    // Option1(1)
    };
    // With no rule, STAT is picked on the weekend day and after 17:00, and routine at 17:00
    // exactly, with both options enabled. Y forces STAT and disables routine. N forces routine and
    // disables STAT.
    for (const Case& c : {Case{"FREE", saturday, true, true, true}, Case{"FREE", wednesday5pm, false, true, true},
                          Case{"FREE", wednesdayLater, true, true, true}, Case{"ALWAYS", wednesday5pm, true, false, true},
                          Case{"NEVER", saturday, false, true, false}}) {
        // The server clock is set per case, because the default depends on the day and hour it
        // reports.
        server().setFixedClock(c.now);
        QWidget dialog;
        QRadioButton routine(&dialog), stat(&dialog);
        // Start from the opposite state so that every outcome is the function's doing.
        (c.stat ? routine : stat).setChecked(true);
        // The enable states also start opposite to the expected ones.
        routine.setEnabled(!c.routineEnabled);
        stat.setEnabled(!c.statEnabled);
        SetStatDefault(c.exam, routine, stat);
        const std::string what = std::string(c.exam) + " " + c.now.toString().toStdString();
        EXPECT_EQ(stat.isChecked(), c.stat) << what;
        EXPECT_EQ(routine.isChecked(), !c.stat) << what;
        EXPECT_EQ(routine.isEnabled(), c.routineEnabled) << what;
        EXPECT_EQ(stat.isEnabled(), c.statEnabled) << what;
    }
}

TEST_F(ExamChecksTest, SetStatDefaultLeavesTheDialogAloneForAnUnknownExam)
{
    QWidget dialog;
    QRadioButton routine(&dialog), stat(&dialog);
    routine.setChecked(true);
    stat.setEnabled(false);
    // With no catalogue row, the check and enable states stay as they were set.
    SetStatDefault("NOSUCH", routine, stat);
    EXPECT_TRUE(routine.isChecked());
    EXPECT_FALSE(stat.isEnabled());
}

// ---------------------------------------------------------------------------
// Laboratory profiles

class ProfileTest : public ExamChecksTest {
protected:
    void SetUp() override
    {
        ExamChecksTest::SetUp();
        labExam("LIPID", "LIPID PROFILE");
        labExam("CHOL", "CHOLESTEROL");
        labExam("HDL", "HDL");
        labExam("TRIG", "TRIGLYCERIDES");
        labExam("CBC", "CBC");
        // LIPID's members are CHOL, HDL and TRIG. CBC is a laboratory exam that belongs to no
        // profile.
        for (const char* member : {"CHOL", "HDL", "TRIG"})
            insert("BUILD_FILE..tbCoLabProfile", {{"ProfileID", "LIPID"}, {"MemberExamID", member}});
        // The profile grid holds member code, member name, profile code and profile name in
        // columns 1 to 4. The orders grid needs columns up to 16.
        shape(profile, 5);
        shape(orders, 18);
        // Sorting moves list entries away from their insertion order, so column 11 must be filled
        // by indexOrders once every line exists.
        labList.setSortingEnabled(true);
        // A line's list entry is unticked only when column 9 names this object, as the ultrasound
        // line with another name shows.
        labList.setObjectName("lstListLaboratory");
    }

    // An orders-grid line picked from the laboratory list.
    void order(int row, const QString& code, const QString& listText)
    {
        // Grows the grid only when the row lies past its end, so row 1 reuses the blank line.
        if (row >= orders.Rows())
            orders.setRows(row + 1);
        // Column 1 holds the department, column 2 the exam code, column 9 the list's object name
        // and column 10 the list text.
        orders.setTextMatrix(row, 1, "LB");
        orders.setTextMatrix(row, 2, code);
        orders.setTextMatrix(row, 9, labList.objectName());
        orders.setTextMatrix(row, 10, listText);
        // The list holds the ticked entry; column 11 is its index.
        auto* item = new QListWidgetItem(listText);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        labList.addItem(item);
    }
    // Matches each order line to a list entry by text. Lines whose text is not in the list keep
    // whatever column 11 already held.
    void indexOrders()
    {
        for (int r = 1; r < orders.Rows(); ++r)
            for (int i = 0; i < labList.count(); ++i)
                if (labList.item(i)->text() == orders.TextMatrix(r, 10))
                    orders.setTextMatrix(r, 11, QString::number(i));
    }
    // PartiallyChecked stands for an entry missing or present more than once, so either case fails
    // any comparison in these tests.
    Qt::CheckState listState(const QString& text) const
    {
        const auto found = labList.findItems(text, Qt::MatchExactly);
        return found.size() == 1 ? found[0]->checkState() : Qt::PartiallyChecked;
    }

    FlexGrid profile, orders;
    QListWidget labList;
};

TEST_F(ProfileTest, LoadProfileExamsFillsTheBlankLineFirstAndAppendsAfter)
{
    // CBC has no profile rows, so the call returns false and the grid keeps its single blank line.
    EXPECT_FALSE(LoadProfileExams("CBC", profile));
    EXPECT_EQ(profile.Rows(), 2);
    EXPECT_EQ(profile.TextMatrix(1, 1), "");

    // The three members fill blank row 1 and then append rows 2 and 3, giving 4 rows. The trimmed
    // profile code still matches.
    ASSERT_TRUE(LoadProfileExams(" LIPID ", profile));
    ASSERT_EQ(profile.Rows(), 4);
    EXPECT_EQ(profile.TextMatrix(1, 1), "CHOL");
    EXPECT_EQ(profile.TextMatrix(1, 2), "CHOLESTEROL");
    EXPECT_EQ(profile.TextMatrix(1, 3), "LIPID");
    EXPECT_EQ(profile.TextMatrix(1, 4), "LIPID PROFILE");
    EXPECT_EQ(profile.TextMatrix(3, 1), "TRIG");

    // Members are appended again, not merged: 4 + 3 = 7 rows.
    ASSERT_TRUE(LoadProfileExams("LIPID", profile)); // picked twice: twice the members
    EXPECT_EQ(profile.Rows(), 7);
}

TEST_F(ProfileTest, OrderedMemberIsReplacedByTheProfile)
{
    order(1, "CBC", "CBC");
    order(2, "HDL", "HDL");
    order(3, "TRIG", "TRIGLYCERIDES");
    indexOrders();
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));

    msgbox.answer(vbOK);
    // The last argument is the grid column holding the exam code: 2 on the orders grid, 1 on the
    // request grid.
    EXPECT_TRUE(IsOrderInProfile(profile, orders, 2));
    EXPECT_EQ(msgbox.last().text, "The Exam HDL in the ORDER LIST is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(msgbox.last().buttons, vbExclamation);
    EXPECT_EQ(msgbox.last().title, "Notification");

    // The HDL and TRIG lines are deleted, leaving CBC in row 1 and 2 rows in total. Their list
    // entries are unticked but stay, so the count is still 3.
    RemoveProfileExams(profile, orders, 2, &labList);
    ASSERT_EQ(orders.Rows(), 2);
    EXPECT_EQ(orders.TextMatrix(1, 2), "CBC");
    EXPECT_EQ(listState("HDL"), Qt::Unchecked);
    EXPECT_EQ(listState("TRIGLYCERIDES"), Qt::Unchecked);
    EXPECT_EQ(listState("CBC"), Qt::Checked);
    EXPECT_EQ(labList.count(), 3);
    // With no member left on the grid, the check finds nothing and needs no answer.
    EXPECT_FALSE(IsOrderInProfile(profile, orders, 2));
}

TEST_F(ProfileTest, OnlyOrderLineIsBlankedNotRemoved)
{
    order(1, "CHOL", "CHOLESTEROL");
    // Values in columns 5, 15 and 16 show how far the blanking reaches.
    orders.setTextMatrix(1, 5, "1");
    orders.setTextMatrix(1, 15, "x");
    orders.setTextMatrix(1, 16, "kept");
    indexOrders();
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));

    // The only order line is cleared in columns 1 to 15 instead of deleted, so the grid keeps 2
    // rows and column 16 survives.
    RemoveProfileExams(profile, orders, 2, &labList);
    EXPECT_EQ(orders.Rows(), 2);
    for (int c = 1; c <= 15; ++c)
        EXPECT_EQ(orders.TextMatrix(1, c), "") << c;
    EXPECT_EQ(orders.TextMatrix(1, 16), "kept");
    EXPECT_EQ(listState("CHOLESTEROL"), Qt::Unchecked);
}

TEST_F(ProfileTest, OnTheOrdersGridOnlyLaboratoryLinesAreMembers)
{
    // An ultrasound exam sharing a member's code, and a laboratory member
    // ordered through the request grid (no list to give it back to).
    order(1, "CBC", "CBC");
    orders.setRows(4);
    // Row 2's code equals the member HDL, but column 1 says US and column 9 names another list.
    const std::pair<int, QString> ultrasound[] = {
        {1, "US"}, {2, "HDL"}, {9, "lstListUltra"}, {10, "HDL ULTRA"}, {11, "0"}};
    for (const auto& [c, text] : ultrasound)
        orders.setTextMatrix(2, c, text);
    orders.setTextMatrix(3, 1, "LB");
    orders.setTextMatrix(3, 2, "TRIG");
    // Column 11 is 0 here and on the ultrasound line, which is CBC's list index. Since neither
    // line names lstListLaboratory, CBC must stay ticked.
    orders.setTextMatrix(3, 11, "0");
    // Row 3 has no list text and the ultrasound text is not in the list, so both keep the 0 set
    // above.
    indexOrders();
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));

    msgbox.answer(vbOK);
    EXPECT_TRUE(IsOrderInProfile(profile, orders, 2));
    EXPECT_EQ(msgbox.last().text, "The Exam TRIGLYCERIDES in the ORDER LIST is included in this Profile(LIPID PROFILE)");
    RemoveProfileExams(profile, orders, 2, &labList);
    // Only the TRIG line goes; the ultrasound line stays in row 2.
    ASSERT_EQ(orders.Rows(), 3);
    EXPECT_EQ(orders.TextMatrix(2, 1), "US");
    EXPECT_EQ(listState("CBC"), Qt::Checked); // nothing given back in its place
    EXPECT_EQ(labList.count(), 1);
}

TEST_F(ProfileTest, RequestGridUsesColumnOneAndHasNoListToGiveBackTo)
{
    FlexGrid request;
    shape(request, 8);
    request.setTextMatrix(1, 1, "HDL");
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsOrderInProfile(profile, request, 1));
    // No list is passed, so the code is blanked in place and the single line remains.
    RemoveProfileExams(profile, request, 1);
    EXPECT_EQ(request.TextMatrix(1, 1), "");
}

TEST_F(ProfileTest, IsExamInProfileWarnsOnAMemberOnly)
{
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));
    // A non-member shows no box and needs no scripted answer.
    EXPECT_FALSE(IsExamInProfile("CBC", profile));
    EXPECT_TRUE(msgbox.shown().empty());
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsExamInProfile("TRIG", profile));
    EXPECT_EQ(msgbox.last().text, "This Exam TRIGLYCERIDES is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(msgbox.last().buttons, vbExclamation);
    EXPECT_EQ(msgbox.last().title, "Notification");
}

TEST_F(ProfileTest, RemoveProfileRowsTakesOnlyThatProfilesMembers)
{
    // ELEC's single member NA is appended after LIPID's three rows, giving 5.
    insert("BUILD_FILE..tbCoLabProfile", {{"ProfileID", "ELEC"}, {"MemberExamID", "NA"}});
    ASSERT_TRUE(LoadProfileExams("LIPID", profile));
    ASSERT_TRUE(LoadProfileExams("ELEC", profile));
    ASSERT_EQ(profile.Rows(), 5);

    // Neither a code with no profile rows nor an empty code removes anything.
    RemoveProfileRows("CBC", profile); // not a profile
    RemoveProfileRows("", profile);
    EXPECT_EQ(profile.Rows(), 5);

    // The trimmed code removes LIPID's three rows, and NA moves up to row 1.
    RemoveProfileRows(" LIPID ", profile);
    ASSERT_EQ(profile.Rows(), 2);
    EXPECT_EQ(profile.TextMatrix(1, 1), "NA");

    RemoveProfileRows("ELEC", profile); // the last member: blanked, the grid keeps its line
    EXPECT_EQ(profile.Rows(), 2);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(profile.TextMatrix(1, c), "");
}

// ---------------------------------------------------------------------------
// Maximum quantity

TEST_F(ExamChecksTest, MaxQtyOnlyForOpenQuantityProcedures)
{
    // Each argument may be null to leave that catalogue field empty.
    auto xray = [&](const char* id, const QVariant& proc, const QVariant& open, const QVariant& max) {
        insert("BUILD_FILE..tbCoXrayExam",
               {{"XrayexamID", id}, {"Isprocedure", proc}, {"Openquantity", open}, {"MaxQty", max}});
    };
    xray("BOTH", true, true, 5);
    xray("PROC", true, false, 5);
    xray("OPEN", QVariant(), true, 5);
    xray("NOMAX", true, true, QVariant());
    struct Case {
        const char* code;
        double max;
    };
    // Only a procedure with open quantity and a MaxQty yields that value. Each other case,
    // including an unknown code, yields 1.
    for (const Case& c : {Case{" BOTH ", 5}, Case{"PROC", 1}, Case{"OPEN", 1}, Case{"NOMAX", 1}, Case{"NOSUCH", 1}})
        EXPECT_DOUBLE_EQ(GetXrayMaxQty(c.code), c.max) << c.code;

    insert("BUILD_FILE..tbCoLabExam", {{"LabexamID", "ABG"}, {"Isprocedure", true}, {"Openquantity", true}, {"MaxQty", 3}});
    insert("BUILD_FILE..tbCoUltraExam",
           {{"UltraexamID", "DOPP"}, {"Isprocedure", true}, {"Openquantity", true}, {"MaxQty", 2}});
    EXPECT_DOUBLE_EQ(GetLabMaxQty("ABG"), 3);
    EXPECT_DOUBLE_EQ(GetUltraMaxQty("DOPP"), 2);
    EXPECT_DOUBLE_EQ(GetUltraMaxQty("ABG"), 1); // each lookup reads its own catalogue
}

// ---------------------------------------------------------------------------
// The demo hospital as shipped: each check can be met both ways.

class ExamChecksDemo : public DemoStationTest {};

TEST_F(ExamChecksDemo, ChecksAnswerFromTheDemoHospital)
{
    // The demo fixture does not run ExamChecksTest::SetUp, so the pending strings are set here.
    Shell.PendingExamPrefix = QStringLiteral("The same exam had been requested at...");
    Shell.PendingExamSuffix = QStringLiteral("   and it is pending.");
    // A local script takes the box answers. expectAllUsed at the end checks that every scripted
    // answer was consumed.
    MsgBoxScript msgbox;

    msgbox.answer(vbOK);
    EXPECT_TRUE(IsExamPending("2510255", "CBC", "LB"));
    EXPECT_FALSE(IsExamPending("2510231", "CBC", "LB")); // processed

    QString code;
    EXPECT_EQ(GetLabSpecimen("CBC", code), "Whole blood (EDTA)");
    EXPECT_EQ(code, "WB");
    // RBS has more than one specimen: an empty description and SeveralSpecimens set.
    EXPECT_EQ(GetLabSpecimen("RBS", code), "");
    EXPECT_TRUE(Shell.SeveralSpecimens);
    EXPECT_EQ(GetLabSpecimen("LDH", code), "None");

    FlexGrid profile;
    profile.setCols(5);
    profile.setRows(2);
    // Five rows means four members: one in the blank line and three appended.
    EXPECT_TRUE(LoadProfileExams("LIPP", profile));
    EXPECT_EQ(profile.Rows(), 5);
    EXPECT_FALSE(LoadProfileExams("CBC", profile));

    EXPECT_DOUBLE_EQ(GetLabMaxQty("CBG"), 6);
    EXPECT_DOUBLE_EQ(GetLabMaxQty("CBC"), 1);
    EXPECT_DOUBLE_EQ(GetXrayMaxQty("EXTR"), 4);

    // Ten spaces separate the package type from the tag text.
    const QString vip = QString(10, QLatin1Char(' ')) + "( Patient is Tag As VIP PATIENT )";
    EXPECT_TRUE(LoadOtherInfo("2510250").startsWith("Executive Package Type : EXECUTIVE CARDIAC PACKAGE" + vip));
    EXPECT_TRUE(LoadOtherInfo("2510238").contains("Executive Package Type : PERMANENT PACEMAKER PACKAGE"));
    EXPECT_EQ(LoadOtherInfo("2510249").left(19), "Clinical Procedures");
    // DialysisText is read after all three LoadOtherInfo calls.
    EXPECT_EQ(Shell.DialysisText, "Post-Dialysis");

    msgbox.expectAllUsed();
}

} // namespace
