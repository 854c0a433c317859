#include "charges/LineCredits.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"

#include <cmath>

namespace {

// Amounts are money (four places), quantities typed with a few places at most.
constexpr double kNothing = 0.00005;

bool same(double a, double b)
{
    return std::fabs(a - b) < kNothing;
}

struct LineState {
    double quantity, amount;    // as posted
    double quantityLeft, amountLeft;
};

} // namespace

LineLeft LeftOfLine(const std::vector<KeyRow>& rows, double quantity, double amount)
{
    std::vector<LineState> lines;
    std::vector<const KeyRow*> revokes;
    for (const KeyRow& row : rows) {
        if (row.kind == KeyRow::Kind::Posted)
            lines.push_back({row.quantity, row.amount, row.quantity, row.amount});
        else if (row.kind == KeyRow::Kind::Revoke)
            revokes.push_back(&row);
    }
    // 1. A revoke that is a line negated is that line's.
    std::vector<const KeyRow*> unmatched;
    for (const KeyRow* r : revokes) {
        bool matched = false;
        for (LineState& l : lines) {
            if (same(l.amountLeft, l.amount) && same(l.quantityLeft, l.quantity) && same(-r->amount, l.amount)
                && same(-r->quantity, l.quantity)) {
                l.amountLeft = 0;
                l.quantityLeft = 0;
                matched = true;
                break;
            }
        }
        if (!matched)
            unmatched.push_back(r);
    }
    // 2. Any other goes to the line with the least left that holds it whole,
    // first among the lines of its own unit price: the billing office may
    // have changed the quantity of the line after it was credited, never the
    // credit.
    const auto unitPrice = [](double quantity, double amount) {
        return std::fabs(quantity) < kNothing ? 0.0 : amount / quantity;
    };
    for (const KeyRow* r : unmatched) {
        const double credit = -r->amount, price = unitPrice(r->quantity, r->amount);
        LineState* best = nullptr;
        for (const bool samePrice : {true, false}) {
            for (LineState& l : lines)
                if (l.amountLeft >= kNothing && l.amountLeft >= credit - kNothing
                    && (!samePrice || (price != 0 && same(unitPrice(l.quantity, l.amount), price)))
                    && (!best || l.amountLeft < best->amountLeft - kNothing))
                    best = &l;
            if (best)
                break;
        }
        if (!best)
            continue; // the key's: the verify row counts it
        best->amountLeft -= credit;
        best->quantityLeft = std::max(0.0, best->quantityLeft + r->quantity);
    }
    const LineState* picked = nullptr;
    for (const LineState& l : lines)
        if (same(l.quantity, quantity) && same(l.amount, amount)
            && (!picked || l.amountLeft > picked->amountLeft + kNothing))
            picked = &l;
    if (!picked)
        return LineLeft{amount, quantity};
    return LineLeft{std::max(0.0, picked->amountLeft), std::max(0.0, picked->quantityLeft)};
}

std::vector<KeyRow> ReadKeyRows(db::Connection& conn, const PickedLine& line)
{
    const QString slip = sql::quote(line.chargeSlip.trimmed()), item = sql::quote(line.itemCode.trimmed()),
                  idNum = sql::quote(line.idNum.trimmed()), dept = sql::quote(line.department.trimmed());
    // The key's lines as the verify reads them, in posting order. A bill's
    // credit is a revoke; the stock card tells a revoke (D) from a return (C).
    const QString statements[] = {
        QStringLiteral("Select Quantity, Amount, IsCredit, '' As TransType From BILLING..BillLines Where IDNum = %1 "
                       "and ItemID = %2 and ChargeSlip = %3 and RevenueID = %4 Order By TransDate, TransNum")
            .arg(idNum, item, slip, dept),
        QStringLiteral("Select Quantity, Amount, IsCredit, IsNull(TransType,'') As TransType From "
                       "INVENTORY..StockCardLines Where IdNum = %1 and ItemId = %2 and RefNum = %3 and Department = %4 "
                       "Order By TransDate, SequenceNumber")
            .arg(idNum, item, slip, dept)};
    std::vector<KeyRow> rows;
    for (const QString& statement : statements) {
        for (db::Recordset rs = conn.open(statement); !rs.eof(); rs.moveNext()) {
            KeyRow row;
            row.quantity = rs[QStringLiteral("Quantity")].value().toDouble();
            row.amount = rs[QStringLiteral("Amount")].value().toDouble();
            if (rs[QStringLiteral("IsCredit")].value().toInt() != 0)
                row.kind = rs[QStringLiteral("TransType")].text().trimmed().toUpper() == QLatin1String("C")
                               ? KeyRow::Kind::Return
                               : KeyRow::Kind::Revoke;
            rows.push_back(row);
        }
    }
    return rows;
}

RevokeVerdict PickedLineCredit(db::Connection& conn, const PickedLine& line, const std::optional<LineLeft>& left)
{
    RevokeVerdict verdict;
    if (line.amount < 0 || line.quantity < 0)
        return verdict; // a revocation's own line
    const LineLeft own = LeftOfLine(ReadKeyRows(conn, line), line.quantity, line.amount);
    if (own.amount < kNothing) {
        verdict.lineCreditedInFull = left && left->amount >= kNothing;
        return verdict;
    }
    verdict.credit = RevokeCredit(left, *own.quantity, own.amount);
    return verdict;
}
