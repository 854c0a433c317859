#pragma once
// The list of the charges posted to an admission by the station, as every
// window that shows it lays it out: the heading captions, the widths from the
// grid's own width, one row per posted line (revocations included) in the
// order the server gives them.
#include <QString>

class FlexGrid;

// Fills `list`; true when the admission has posted charges. Without any, or
// when the query fails, the list keeps one empty row and is disabled (a
// failure then raises db::Error to the caller).
bool LoadPostedChargesList(FlexGrid& list, const QString& hospNum, const QString& idNum, const QString& stationCode);
