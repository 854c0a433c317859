#include "receivables/ReceivablesStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"

#include <QVariant>

db::Recordset OpenReceivableStays(db::Connection& conn, bool outPatients, const QString& lastName,
                                  const QString& hospNum, const QString& idNum)
{
    return conn.open(QStringLiteral("STATION.. sp_Get_Recievable_CCUPatient  ") +
                     sql::quote(outPatients ? QStringLiteral("O") : QStringLiteral("A")) + QLatin1Char(',') +
                     sql::quote(lastName) + QLatin1Char(',') + sql::quote(hospNum) + QLatin1Char(',') +
                     sql::quote(idNum));
}

bool IsCashBasisStay(db::Connection& conn, const QString& idNum, const QString& patientType)
{
    db::Recordset rs = conn.open(QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis ") +
                                 sql::quote(idNum.trimmed()) + QLatin1Char(',') + sql::quote(patientType.trimmed()));
    return !rs.eof();
}

std::optional<QString> AdmissionDiet(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT "
                       "OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where "
                       "tbpatient2.Idnum = ") +
        sql::quote(idNum));
    if (rs.eof())
        return std::nullopt;
    return rs[QStringLiteral("Diet")].text();
}

std::optional<std::pair<QString, QString>> MembershipAndAdmissionType(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership ") +
                                 sql::quote(idNum.trimmed()));
    if (rs.eof())
        return std::nullopt;
    return std::make_pair(rs[QStringLiteral("Membership")].text(), rs[QStringLiteral("ADMType")].text());
}

std::vector<std::pair<QString, QString>> ChargingDepartments(db::Connection& conn)
{
    std::vector<std::pair<QString, QString>> out;
    for (db::Recordset rs = conn.open(QStringLiteral("STATION..sp_CCU_ChargingCodes")); !rs.eof(); rs.moveNext())
        out.emplace_back(rs[QStringLiteral("RevenueID")].text(), rs[QStringLiteral("ItemName")].text());
    return out;
}

std::optional<LineLeft> VerifyPostedLine(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                       const QString& chargeSlip, const QString& department)
{
    db::Recordset rs = conn.open(
        sql::call(QStringLiteral("STATION..sp_VerifyNurse_Charges"), {idNum, itemCode, chargeSlip, department}));
    return LineLeftOf(rs);
}

void ClearLateCharges(db::Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    conn.execute((id.endsWith(QLatin1Char('B')) ? QStringLiteral(" Update Patient_Data..tbOutPatient ")
                                                : QStringLiteral(" Update Patient_Data..tbPatient ")) +
                 QStringLiteral(" Set LateCharges = 0 ") + QStringLiteral(" Where IDNum =") + sql::quote(id) +
                 QStringLiteral(";"));
}
