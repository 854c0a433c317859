#pragma once
// What is left of one posted line of a charge. The server verifies a charge by
// its key (stay, slip, department, item), which may hold several lines, and
// the bills and the stock card keep no reference from a credit to the line it
// credited. A revoke must credit only what is left of the line picked, never
// what belongs to another line of the key, so the key's revokes are given to
// its lines by this rule:
//   1. a revoke that is a line negated (quantity and amount) is that line's;
//   2. any other revoke (a part of a line, or a line the billing office changed
//      afterwards) goes, in posting order, to the line with the least left
//      that still holds it whole, first among the lines of the revoke's own
//      unit price (a line whose quantity was raised after its credit keeps
//      it); one that no line holds stays the key's;
//   3. a return (the stock card's C) is no revoke of any line: it comes off
//      the key as a whole, which the verify row already counts.
// A revoke then credits the smaller of what is left of its line and what is
// left of the key.
#include "charges/ChargesStatements.h"

#include <optional>
#include <stdexcept>
#include <vector>

// One row of a key as the verify counts it (a credit negative).
struct KeyRow {
    enum class Kind { Posted, Revoke, Return };
    Kind kind = Kind::Posted;
    double quantity = 0, amount = 0;
};
// What is left of the line listed as `quantity` and `amount` among the rows of
// its key (in posting order); among equal lines, the one with the most left.
// A line the rows do not hold is left as listed.
LineLeft LeftOfLine(const std::vector<KeyRow>& rows, double quantity, double amount);
// The rows of the picked line's key on the bills and the stock card.
std::vector<KeyRow> ReadKeyRows(db::Connection& conn, const PickedLine& line);

// What a revoke of the picked line credits (RevokeCredit of what is left of
// the line and of its key, `left` the verify row), or why it credits nothing:
// the key has nothing left, or the key holds more but the line's own share is
// credited already.
struct RevokeVerdict {
    std::optional<LineLeft> credit;
    bool lineCreditedInFull = false;
};
RevokeVerdict PickedLineCredit(db::Connection& conn, const PickedLine& line, const std::optional<LineLeft>& left);

// Raised inside a revoke's transaction when the line has nothing left to
// credit by the time it saves: the window rolls back and refuses.
struct NothingLeftToRevoke : std::runtime_error {
    explicit NothingLeftToRevoke(bool lineCreditedInFull)
        : std::runtime_error("nothing left to revoke"), lineCreditedInFull(lineCreditedInFull) {}
    bool lineCreditedInFull;
};
