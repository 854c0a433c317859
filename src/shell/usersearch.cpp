/*
 * Fills a FlexGrid with the station's employees from a stored procedure and copies the chosen
 * row's code and name into two text boxes. SearchUsers resets the grid before every query, so an
 * earlier result never survives a search that returns no rows.
 */
#include "shell/usersearch.h"

#include "controls/FlexGrid.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QLineEdit>

void InitUserGrid(FlexGrid& grid)
{
    grid.Clear();
    grid.setRows(2);
    grid.setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    // Column 0 is the narrow blank first column of the heading.
    const int widths[] = {80, 1200, 3000, 1900};
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, widths[c]);
}

bool SearchUsers(FlexGrid& grid, const QString& searchText)
{
    InitUserGrid(grid);
    db::Recordset rs = sharedConnection().open(sql::call(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                                                         {Shell.StationCode.trimmed(), searchText}));
    const bool found = !rs.eof();
    if (found)
        grid.setDataSource(rs);
    rs.close();
    grid.setEnabled(found);
    return found;
}

bool SearchUsersFromWindow(FlexGrid& grid, const QString& searchText)
{
    try {
        return SearchUsers(grid, searchText);
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
    }
    return false;
}

bool PickUser(const FlexGrid& grid, QLineEdit& codeBox, QLineEdit& nameBox)
{
    const int row = grid.Row();
    // Fixed rows, a disabled grid and a row outside the grid all count as no employee. Column 1
    // holds the code and column 2 the name.
    if (!grid.isEnabled() || row < grid.FixedRows() || row >= grid.Rows())
        return false;
    const QString code = grid.TextMatrix(row, 1);
    if (code.trimmed().isEmpty())
        return false;
    codeBox.setText(code);
    nameBox.setText(grid.TextMatrix(row, 2));
    return true;
}
