#include "ordering/ExamListItem.h"

namespace {

constexpr int kDescriptionWidth = 45;
constexpr int kCodeWidth = 4;
constexpr int kSectionWidth = 3;
const QString kLaboratory = QStringLiteral("LB");

} // namespace

std::optional<QString> ExamListItem(const QString& description, const QString& department,
                                    const QString& code, const QString& section)
{
    // Trailing blanks of a fixed-width code column are no part of the code.
    QString examCode = code;
    while (examCode.endsWith(QLatin1Char(' ')))
        examCode.chop(1);
    if (examCode.size() > kCodeWidth)
        return std::nullopt;
    const bool laboratory = department == kLaboratory;
    const QString sectionCode = section.trimmed();
    if (laboratory && sectionCode.size() > kSectionWidth)
        return std::nullopt;

    const QString shown =
        (description.left(1).toUpper() + description.mid(1, kDescriptionWidth - 1).toLower()).trimmed();
    QString entry = shown.leftJustified(kDescriptionWidth) + QString(5, QLatin1Char(' ')) + department;
    entry += laboratory ? sectionCode.leftJustified(kSectionWidth) : QStringLiteral(" ");
    return entry + examCode.rightJustified(kCodeWidth);
}

ExamListFields readExamListItem(const QString& entry)
{
    ExamListFields f;
    f.description = entry.left(kDescriptionWidth).trimmed();
    f.department = entry.mid(50, 2).trimmed();
    if (f.department == kLaboratory) {
        f.section = entry.mid(52, kSectionWidth).trimmed();
        f.code = entry.mid(55, kCodeWidth).trimmed();
    } else {
        f.code = entry.mid(53, kCodeWidth).trimmed();
    }
    return f;
}

std::optional<QString> OthersListItem(const QString& itemName, const QString& revenueId)
{
    const QString code = revenueId.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return itemName.trimmed() + QString(100, QLatin1Char(' ')) + code;
}

QString othersListDepartment(const QString& entry)
{
    return entry.right(2);
}
