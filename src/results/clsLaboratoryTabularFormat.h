#pragma once
// The admission's laboratory results as a table: a heading row per section,
// under it a row per examination with its normal values, and a column per
// day from the first result's day to the last one's, each day's results of
// the examination in its cell.
#include <QString>

class FlexGrid;

class clsLaboratoryTabularFormat {
public:
    QString LabExamID;       // kept for whoever sets it; the table does not read it
    QString AdmissionNumber; // whose results Load_Results shows (trimmed when used)

    // Fills `grid`: row 0 the headings, columns 0 and 1 (examination, normal
    // values) fixed, then the day columns ("mm/dd/yy", a day without any
    // result hidden) and a hidden last column with each examination's code.
    // Without results the grid keeps three empty rows. Raises db::Error.
    void Load_Results(FlexGrid& grid);
};

// The program's one tabular view: made on its first use, released when the
// main window unloads.
clsLaboratoryTabularFormat& LabTabularFormat();
void releaseLabTabularFormat();
