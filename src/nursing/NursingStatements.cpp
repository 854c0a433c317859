#include "nursing/NursingStatements.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/modGlobals.h"

db::Recordset openNurseNotes(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetNotes"), {idNum}));
}

std::optional<db::Recordset> openNurseNote(db::Connection& connection, const QString& transNum)
{
    // The number goes into the text bare: only digits may.
    const QString number = transNum.trimmed();
    if (number.isEmpty() || !IsAllDigits(number))
        return std::nullopt;
    return connection.open(QStringLiteral("Select * from station..tbNurseNotes where transnum = ") + number);
}

db::Recordset openMasterAllergies(db::Connection& connection, const QString& hospNum)
{
    return connection.open(QStringLiteral("Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum =") +
                           sql::quote(hospNum));
}

db::Recordset openNurseProfile(db::Connection& connection, const QString& hospNum, const QString& idNum)
{
    return connection.open(QStringLiteral("Select * from STATION..tbNurseProfile where Hospnum = ") +
                           sql::quote(hospNum) + QStringLiteral(" and IDNum = ") + sql::quote(idNum));
}

db::Recordset openAdmissionHistoryTexts(db::Connection& connection, const QString& idNum)
{
    return connection.open(
        QStringLiteral(" Select Isnull(BriefHistory,'') As BriefHistory,  Isnull(PhysicalExamination,'') As "
                       "PhysicalExamination  From PATIENT_DATA..tbPatientHistory Where IDNum = ") +
        sql::quote(idNum.trimmed()) + QLatin1Char(';'));
}
