// The fixed-column texts of the catalogue entries, built and read back.
#include "ordering/ExamListItem.h"

#include <gtest/gtest.h>

namespace {

// An entry put together by its positions: description (1-45), five blanks,
// department (51-52), then the laboratory section or one blank, then the code.
QString positions(const QString& description, const QString& department, const QString& middle,
                  const QString& code)
{
    return description.leftJustified(45) + QStringLiteral("     ") + department + middle + code;
}

struct Case {
    const char* what;
    QString description, department, code, section;
    std::optional<QString> entry; // none: left out of its list
    QString shownDescription, readCode;
};

TEST(ExamListItem, EntriesHoldTheirFieldsAtFixedPositions)
{
    const QString fifty = QStringLiteral("ABCDEFGHIJ").repeated(5);
    const Case cases[] = {
        {"laboratory, two-character section and code", "COMPLETE BLOOD COUNT", "LB", "PT", "HE",
         positions("Complete blood count", "LB", "HE ", "  PT"), "Complete blood count", "PT"},
        {"laboratory, three-character section, four-character code", "troponin I", "LB", "TROP", " SER ",
         positions("Troponin i", "LB", "SER", "TROP"), "Troponin i", "TROP"},
        {"laboratory without description", QString(), "LB", "K", "CHE", positions("", "LB", "CHE", "   K"),
         "", "K"},
        {"description cut at 45", fifty, "XR", "CXPA", QString(),
         positions(QStringLiteral("A") + fifty.mid(1, 44).toLower(), "XR", " ", "CXPA"),
         QStringLiteral("A") + fifty.mid(1, 44).toLower(), "CXPA"},
        {"leading blank keeps the first letter small", " ECG, TWELVE LEAD", "HS", "ECG", QString(),
         positions("ecg, twelve lead", "HS", " ", " ECG"), "ecg, twelve lead", "ECG"},
        {"three-character X-ray code", "CHEST PA", "XR", "CXP", QString(),
         positions("Chest pa", "XR", " ", " CXP"), "Chest pa", "CXP"},
        {"trailing blanks of a fixed-width code", "CT HEAD", "CT", "CTH   ", QString(),
         positions("Ct head", "CT", " ", " CTH"), "Ct head", "CTH"},
        {"code over four characters", "CHEST PA", "XR", "CXPAL", QString(), std::nullopt, {}, {}},
        {"laboratory section over three characters", "SODIUM", "LB", "NA", "CHEM", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> entry = ExamListItem(c.description, c.department, c.code, c.section);
        ASSERT_EQ(entry, c.entry);
        if (!entry)
            continue;
        const ExamListFields f = readExamListItem(*entry);
        EXPECT_EQ(f.description, c.shownDescription);
        EXPECT_EQ(f.department, c.department);
        EXPECT_EQ(f.section, c.department == "LB" ? c.section.trimmed() : QString());
        EXPECT_EQ(f.code, c.readCode);
        EXPECT_EQ(entry->right(4).trimmed(), c.readCode); // the readers' short way to the code
    }
    EXPECT_EQ(ExamListItem("COMPLETE BLOOD COUNT", "LB", "PT", "HE")->size(), 59);
    EXPECT_EQ(ExamListItem("CHEST PA", "XR", "CXP")->size(), 57);
}

TEST(OthersListItem, NameHundredBlanksAndTheDepartmentLast)
{
    const QString entry = *OthersListItem(" Physical Therapy ", " PT ");
    EXPECT_EQ(entry, QStringLiteral("Physical Therapy") + QString(100, ' ') + "PT");
    EXPECT_EQ(othersListDepartment(entry), "PT");
    EXPECT_EQ(OthersListItem(QString(), "MI"), QString(100, ' ') + "MI");
    EXPECT_EQ(OthersListItem("No Code", "  "), std::nullopt);
}

} // namespace
