#pragma once
// The employee search shared by the user-rights window and the employee picker.
#include <QString>

class FlexGrid;
class QLineEdit;

// Empties the grid and gives it the heading and widths of the employee list.
void InitUserGrid(FlexGrid& grid);

// Lists the station's employees matching `searchText` (as typed) in the grid.
// Without rows the grid stays empty and is disabled; with rows it is enabled.
// Returns whether rows came back. Raises db::Error when the server fails.
bool SearchUsers(FlexGrid& grid, const QString& searchText);

// SearchUsers from a window's search box: a server failure is shown to the
// user and counts as no rows.
bool SearchUsersFromWindow(FlexGrid& grid, const QString& searchText);

// The employee on the grid's current row into the code and name boxes.
// False, and nothing changed, when the grid is disabled or the row holds no
// employee.
bool PickUser(const FlexGrid& grid, QLineEdit& codeBox, QLineEdit& nameBox);
