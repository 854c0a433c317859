// The ICD-10 code search: a code typed in any of its forms is found at once,
// anything else opens the pick list narrowed by it; a claim takes only
// complete codes.
#include "components/CodeSearchDialog.h"
#include "components/ICDCodeSearch.h"
#include "db/Error.h"
#include "support/StationTest.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

class ICDCodeSearchTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        for (const auto& [code, title] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"I10", "Essential (primary) hypertension"},
                 {"I21", "Acute myocardial infarction"},
                 {"I21.0", "Acute transmural myocardial infarction of anterior wall"},
                 {"I21.4", "Acute subendocardial myocardial infarction"},
                 {"I22.0", "Subsequent myocardial infarction of anterior wall"},
                 {"I63.9", "Cerebral infarction, unspecified"}})
            insert("BUILD_FILE..tbicddiagmain", {{"code", code}, {"Description", title}});
        icd.ActiveConnection = conn();
    }
    // The pick list opens: what it offers, then the keys the nurse presses.
    void pickList(const QString& typed, QList<Qt::Key> keys)
    {
        modal.once<CodeSearchDialog>([this, typed, keys](CodeSearchDialog& d) {
            offered.clear();
            searchBox = d.txtSearch->text();
            QTest::keyClicks(d.txtSearch, typed);
            for (int r = 0; r < d.lstEntries->rowCount(); ++r)
                offered << d.lstEntries->item(r, 0)->text();
            for (Qt::Key key : keys)
                QTest::keyClick(d.txtSearch, key);
            if (d.isVisible())
                d.reject();
        });
    }

    ICDCodeSearch icd;
    QStringList offered;
    QString searchBox;
};

TEST_F(ICDCodeSearchTest, ACodeInAnyOfItsFormsIsFoundWithoutAList)
{
    for (const char* typed : {"I21.0", "i21.0", " I210 ", "i210"}) {
        EXPECT_TRUE(icd.ValidateICDCode(QString::fromLatin1(typed), "Diagnosis")) << typed;
        EXPECT_EQ(icd.clsICD.ICDCode, "I21.0") << typed;
    }
    EXPECT_TRUE(icd.ValidateICDCode("I10", "")); // no kind: a diagnosis
    EXPECT_EQ(icd.clsICD.ICDCode, "I10");
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(ICDCodeSearchTest, AnythingElseIsNarrowedByWordsOfTheTitleAndPicked)
{
    pickList(QString(), {Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(icd.ValidateICDCode("anterior infarction", "Diagnosis"));
    EXPECT_EQ(searchBox, "anterior infarction");
    EXPECT_EQ(offered, (QStringList{"I21.0", "I22.0"})); // both words, in any order
    EXPECT_EQ(icd.clsICD.ICDCode, "I22.0");

    // The nurse narrows further from the code's start, then gives up: no code.
    pickList(" cerebral", {Qt::Key_Escape});
    EXPECT_FALSE(icd.ValidateICDCode("I6", "diagnosis"));
    EXPECT_EQ(offered, QStringList{"I63.9"});
    EXPECT_EQ(icd.clsICD.ICDCode, "");

    // A keyword that matches nothing opens the list for the nurse to correct.
    pickList(QString(), {Qt::Key_Return});
    EXPECT_FALSE(icd.ValidateICDCode("Z99.9", "Diagnosis"));
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(ICDCodeSearchTest, WithoutArgumentsTheWholeListIsOffered)
{
    pickList("SUBEND", {Qt::Key_Return});
    EXPECT_TRUE(icd.ValidateICDCode());
    EXPECT_EQ(searchBox, "");
    EXPECT_EQ(offered, QStringList{"I21.4"});
    EXPECT_EQ(icd.clsICD.ICDCode, "I21.4");
}

TEST_F(ICDCodeSearchTest, AClaimTakesOnlyCompleteCodes)
{
    icd.clsICD.isphilhealth = true;
    pickList(QString(), {Qt::Key_Escape});
    EXPECT_FALSE(icd.ValidateICDCode("I21", "Diagnosis")); // a category divided further
    EXPECT_EQ(offered, (QStringList{"I21.0", "I21.4"}));
    EXPECT_TRUE(icd.ValidateICDCode("I10", "Diagnosis")); // a category that is a code itself
    EXPECT_EQ(icd.clsICD.ICDCode, "I10");

    icd.clsICD.isphilhealth = false;
    EXPECT_TRUE(icd.ValidateICDCode("I21", "Diagnosis"));
    EXPECT_EQ(icd.clsICD.ICDCode, "I21");
}

TEST_F(ICDCodeSearchTest, AnotherKindOrAFailedReadRaises)
{
    EXPECT_THROW(icd.ValidateICDCode("I10", "Procedure"), db::Error);
    sqlite("DROP TABLE build_file.tbicddiagmain");
    EXPECT_THROW(icd.ValidateICDCode("I10", "Diagnosis"), db::Error);
    EXPECT_TRUE(modal.shown().isEmpty());
}

} // namespace
