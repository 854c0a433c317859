#pragma once
// The station report list of the workspace's activity tab: what a report
// type ("0" to "9") prints, with its preparation and parameter values.
#include <QString>

// Prints the report of `reportType` into a new viewer window; `idNum` is the
// workspace's admission (for the reports of one stay). Any other type does
// nothing. A refused right or a cancelled date dialog ends without printing;
// an error shows the standard error box.
void PrintStationReport(const QString& reportType, const QString& idNum);
