#pragma once
// The text of a catalogue entry. Every operation that ticks, prices, finds or
// gives back an examination reads its department, section and code out of the
// entry's text at fixed positions (counted from 1):
//
//   1-45   description, first letter capital, the rest small, blank-filled
//   46-50  blanks
//   51-52  department ("LB", "XR", "US", "PT", "CT", "PA", "AU", "HS", "NU", "NE")
//   laboratory:   53-55 section, blank-filled;  56-59 code, right-aligned
//   other lists:  53 a blank;                   54-57 code, right-aligned
//
// The lists are narrow: only the description is in view.
//
// An entry of "Other Departments" is the department's name, 100 blanks and its
// revenue code, the department being the entry's last two characters.
#include <QString>
#include <optional>

// The entry of an examination; none for a row the layout cannot carry (a code
// over four characters, a laboratory section over three). A missing
// description counts as a blank one. The section is read for "LB" only.
std::optional<QString> ExamListItem(const QString& description, const QString& department,
                                    const QString& code, const QString& section = QString());

struct ExamListFields {
    QString description;
    QString department;
    QString section; // laboratory entries only
    QString code;
};
ExamListFields readExamListItem(const QString& entry);

// The entry of a department of "Other Departments"; none without a revenue code.
std::optional<QString> OthersListItem(const QString& itemName, const QString& revenueId);
QString othersListDepartment(const QString& entry);
