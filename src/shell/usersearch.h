#pragma once
// The employee search shared by the user-rights window and the employee picker.
#include <QString>

class FlexGrid;

// Empties the grid and gives it the heading and widths of the employee list.
void InitUserGrid(FlexGrid& grid);

// Lists the station's employees matching `searchText` (as typed) in the grid.
// Without rows the grid stays empty and is disabled; with rows it is enabled.
// Returns whether rows came back. Raises db::Error when the server fails.
bool SearchUsers(FlexGrid& grid, const QString& searchText);
