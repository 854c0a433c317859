#pragma once
// Grids filled from a query: row 0 the headings, column 0 a hidden row-header
// column, the query's columns from column 1 on in their order.
#include <QString>
#include <vector>

class FlexGrid;
namespace db {
class Recordset;
}

struct GridColumn {
    QString heading;
    int width = 0; // twips; 0 hides the column
};

// Clears the grid and gives it the rows, headings and widths (column 0 kept
// at width 0; the columns of `columns` from 1 on).
void layoutGrid(FlexGrid& grid, int rows, const std::vector<GridColumn>& columns);
// The records from row 1 on, the headings kept; no record leaves the grid as
// it is. Fields beyond the grid's columns are left out.
void fillGrid(FlexGrid& grid, db::Recordset& records);
// The picked row's cells from column 1 on in red, every other row in the
// window-text colour.
void colourPickedRow(FlexGrid& grid, int row);
// True when row 1, column 1 holds text and the grid has more than one row.
bool gridIsFilled(const FlexGrid& grid);
