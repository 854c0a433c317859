#pragma once
// What the charging windows (Post Charges, the assessments, the receivable
// update) ask of their department list and their entry grid.
class FlexGrid;
class QString;
class QTreeWidget;

// True when the department list (its first column) holds the code, blanks
// aside; never for an empty code.
bool departmentListed(const QTreeWidget& departments, const QString& code);

// True when a line other than `current` has the current line's department and
// the code. The grid's last line, the empty one being typed, is not counted.
bool codeOnAnotherLine(const FlexGrid& grid, int current, int deptCol, int codeCol, const QString& code);
