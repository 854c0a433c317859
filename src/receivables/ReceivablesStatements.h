#pragma once
// The statements of the receivable update: SQL text and quoting in one
// place. Each runs on the connection given and raises db::Error on a
// failure; the windows do the talking.
#include "charges/ChargesStatements.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Recordset;
} // namespace db

// The stays that may still take late charges, found by what was typed ("A"
// admissions, "O" visits); the values go as typed.
db::Recordset OpenReceivableStays(db::Connection& conn, bool outPatients, const QString& lastName,
                                  const QString& hospNum, const QString& idNum);
// The stay's charges of the station are on cash basis.
bool IsCashBasisStay(db::Connection& conn, const QString& idNum, const QString& patientType);
// The diet of an admission; none without a row (a null diet reads blank).
std::optional<QString> AdmissionDiet(db::Connection& conn, const QString& idNum);
// Membership and admission type of a stay; none without a row.
std::optional<std::pair<QString, QString>> MembershipAndAdmissionType(db::Connection& conn, const QString& idNum);
// The departments the station charges: code and name, in the server's order.
std::vector<std::pair<QString, QString>> ChargingDepartments(db::Connection& conn);

// What is left of a posted line of the stay; none when the server finds no such line.
std::optional<LineLeft> VerifyPostedLine(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                       const QString& chargeSlip, const QString& department);
// Clears the stay's late-charges mark (the visit's for a number ending in "B").
void ClearLateCharges(db::Connection& conn, const QString& idNum);
