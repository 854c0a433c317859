// The price look-up of an examination and its text in the orders grid, and
// the staged STAT requests of a user.
#include "ordering/OrderingStatements.h"
#include "support/NurseTest.h"

namespace {

class OrderingStatementsTest : public HospitalTest {};

TEST_F(OrderingStatementsTest, AmountsAreWrittenWithASignPosition)
{
    const std::pair<QVariant, QString> cases[] = {
        {150, " 150"},   {12.5, " 12.5"}, {0, " 0"},      {-20, "-20"},      {-0.25, "-0.25"},
        {1234567.8901, " 1234567.8901"}, {"99.50", " 99.5"}, {QVariant(), ""},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(examAmountText(amount), text) << amount.toString().toStdString();
}

TEST_F(OrderingStatementsTest, ThePriceIsTheExamsRateOfTheClassInItsDepartmentsCatalogue)
{
    insert("BUILD_FILE..tbCoLabExam", {{"LabexamID", "CBC"}, {"RateA", 300}, {"RateE", 350}, {"RateH", 12.5}});
    insert("BUILD_FILE..tbCoXrayExam", {{"XrayexamID", "CBC"}, {"RateE", 450}});
    insert("BUILD_FILE..tbCoRTSExam", {{"RTSExamID", "ABG"}, {"RateF", 1500}});
    insert("BUILD_FILE..tbCoUltraExam", {{"UltraexamID", "WAB"}}); // no prices
    const struct {
        const char *dept, *rateClass, *code, *amount;
    } cases[] = {
        {"LB", "E", "CBC", " 350"}, {"LB", "A", " CBC ", " 300"}, {"LB", "H", "CBC", " 12.5"},
        {"XR", "E", "CBC", " 450"}, // the same code in another department
        {"PA", "F", "ABG", " 1500"}, {"US", "E", "WAB", ""},       // a null price
        {"LB", "Z", "CBC", ""},      {"LB", "E", "NONE", ""},     {"MI", "E", "CBC", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readExamAmount(conn(), c.dept, c.rateClass, c.code), c.amount)
            << c.dept << " " << c.rateClass << " " << c.code;

    // One row for a known examination, none for an unknown one.
    EXPECT_EQ(conn().open("STATION..Nurse_GetExamAmount 'LB','E','CBC'").recordCount(), 1);
    EXPECT_EQ(conn().open("STATION..Nurse_GetExamAmount 'LB','E','ABG'").recordCount(), 0);
}

TEST_F(OrderingStatementsTest, StatRequestsAreCountedForTheUser)
{
    EXPECT_FALSE(UserHasStatRequests(conn(), "E001"));
    insert("STATION..tbNurse_StatRequest", {{"UserID", "E002"}, {"ExamID", "CBC"}});
    EXPECT_FALSE(UserHasStatRequests(conn(), "E001"));
    insert("STATION..tbNurse_StatRequest", {{"UserID", "E001"}, {"ExamID", "TROP"}});
    EXPECT_TRUE(UserHasStatRequests(conn(), "E001"));
    EXPECT_TRUE(UserHasStatRequests(conn(), "E001 "));
    EXPECT_FALSE(UserHasStatRequests(conn(), "O'HARA"));
}

} // namespace
