#include "assessments/AssessmentsStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/quantityvalue.h"

#include <vector>

std::optional<QString> TakeAssessmentNumber(db::Connection& conn)
{
    db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from STATION..tbCCUChargeSlip"));
    if (rs.eof())
        return std::nullopt;
    const QString number = QStringLiteral("CU") + rs[QStringLiteral("AssessNum")].text().trimmed();
    rs.setValue(QStringLiteral("AssessNum"), rs[QStringLiteral("AssessNum")].value().toLongLong() + 1);
    rs.update();
    rs.close();
    ClearAssessmentPrint(conn, number);
    return number;
}

void ClearAssessmentPrint(db::Connection& conn, const QString& assessmentNumber)
{
    conn.execute(QStringLiteral("Delete STATION..tbCCUAssessPrint Where AssessNum = ") + sql::quote(assessmentNumber));
}

QList<QPair<QString, QString>> ChargingDepartmentRows(db::Connection& conn)
{
    QList<QPair<QString, QString>> rows;
    for (db::Recordset rs = conn.open(QStringLiteral("STATION..sp_CCU_ChargingCodes")); !rs.eof(); rs.moveNext())
        rows.append({rs[QStringLiteral("RevenueID")].text(), rs[QStringLiteral("ItemName")].text()});
    return rows;
}

void AppendAssessmentLine(db::Connection& conn, const QStringList& values)
{
    std::vector<sql::Arg> args;
    for (const QString& v : values)
        args.emplace_back(args.size() == 5 ? quantityValueText(v) : v);
    conn.execute(sql::call(QStringLiteral("STATION..sp_CCU_AssessmentEntry"), args));
}

void StageAssessmentPrint(db::Connection& conn, const QString& assessmentNumber, bool reprint)
{
    conn.execute((reprint ? QStringLiteral("STATION..sp_CCU_PrintAssessment  ")
                          : QStringLiteral("STATION..sp_CCU_PrintAssessment ")) +
                 sql::quote(assessmentNumber));
}

db::Recordset OpenClinicalAssessments(db::Connection& conn, const QString& idNum)
{
    return conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {idNum, "CU"}));
}

db::Recordset OpenCashAssessments(db::Connection& conn, const QString& idNum)
{
    return conn.open(sql::call(QStringLiteral("STATION..sp_CCU_AssessmentStatus"), {idNum}));
}

void RevokeAssessment(db::Connection& conn, const QString& idNum, const QString& listedId,
                      const QString& userId, const QString& reason)
{
    conn.execute(
        sql::call(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"), {idNum, listedId, userId, reason}));
}
