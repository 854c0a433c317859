#pragma once
// The list of the charges posted to an admission by the station, as every
// window that shows it lays it out: the heading captions, the widths from the
// grid's own width, one row per posted line (revocations included) in the
// order the server gives them.
#include "charges/ChargesStatements.h"
#include "charges/LineCredits.h"

#include <QString>
#include <functional>
#include <optional>

class FlexGrid;
namespace db {
class Connection;
}

// Fills `list`; true when the admission has posted charges. Without any, or
// when the query fails, the list keeps one empty row and is disabled (a
// failure then raises db::Error to the caller).
bool LoadPostedChargesList(FlexGrid& list, const QString& hospNum, const QString& idNum, const QString& stationCode);

// The save of a revoke of a listed line, in one transaction of the shared
// connection: the line's lock is taken first (lineLockKey), then what is left
// of the line is read there (`readLeft`, the verify
// row; none: the line is credited as listed), and so whether the picked
// line's own credits are used up; the credit is PickedLineCredit's, and
// `write` writes it. Nothing left: rolled back, NothingLeft, or
// LineCreditedInFull when only the line's own share is gone (the window
// refuses it then, no lock held). An error: shown, rolled back, Failed.
enum class RevokeOutcome { Revoked, NothingLeft, LineCreditedInFull, Failed };
RevokeOutcome SaveRevoke(const std::function<std::optional<LineLeft>(db::Connection&)>& readLeft,
                         const PickedLine& picked,
                         const std::function<void(db::Connection&, const LineLeft& credit)>& write);
