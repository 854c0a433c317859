#include "nursing/NursingStatements.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Error.h"
#include "shell/modGlobals.h"

#include <vector>

db::Recordset openNurseNotes(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetNotes"), {idNum}));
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

namespace {

// A note number goes into the text bare: only digits may.
std::optional<QString> noteNumber(const QString& transNum)
{
    const QString number = transNum.trimmed();
    if (number.isEmpty() || !IsAllDigits(number))
        return std::nullopt;
    return number;
}

std::vector<sql::Arg> args(const QStringList& values)
{
    return std::vector<sql::Arg>(values.begin(), values.end());
}

} // namespace

std::optional<db::Recordset> openNurseNote(db::Connection& connection, const QString& transNum)
{
    const std::optional<QString> number = noteNumber(transNum);
    if (!number)
        return std::nullopt;
    return connection.open(QStringLiteral("Select * from station..tbNurseNotes where transnum = ") + *number);
}

void saveNurseNote(db::Connection& connection, const QString& idNum, const QString& when, const QString& text,
                   const QString& shift, const QString& userId, const QString& stationCode)
{
    connection.execute(sql::call(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                                 {idNum, when, text, shift, userId, stationCode}));
}

bool isNoteAuthor(db::Connection& connection, const QString& transNum, const QString& userId)
{
    const std::optional<QString> number = noteNumber(transNum);
    if (!number)
        return false;
    db::Recordset rs = connection.open(QStringLiteral("Select TOP 1 1 from Station..tbNurseNotes Where TransNum = ") +
                                       *number + QStringLiteral(" and UserID =") + sql::quote(userId));
    const bool found = !rs.eof();
    rs.close();
    return found;
}

void updateNurseNote(db::Connection& connection, const QString& shift, const QString& when, const QString& text,
                     const QString& transNum)
{
    const std::optional<QString> number = noteNumber(transNum);
    if (!number)
        throw db::Error(QStringLiteral("\"%1\" is not a note number.").arg(transNum.trimmed()));
    connection.execute(sql::call(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"),
                                 {shift, when, text, sql::Arg::bare(*number)}));
}

void saveVitalSigns(db::Connection& connection, const VitalSignsReading& r)
{
    connection.execute(sql::call(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                                 {r.idNum, r.takenAt, r.bloodPressure, r.temperature, r.pulseRate, r.respiratoryRate,
                                  r.userId}));
}

void saveAllergies(db::Connection& connection, const QString& hospNum, const QStringList& codes,
                   const QString& others)
{
    connection.execute(sql::call(QStringLiteral("STATION..Nurse_Save_Allergy"), args(QStringList{hospNum} + codes + QStringList{others})));
}

void saveNurseProfile(db::Connection& connection, const QStringList& values)
{
    connection.execute(sql::call(QStringLiteral("STATION..Nurse_Save_Profile"), args(values)));
}

void updateAdmissionHistory(db::Connection& connection, const QString& idNum, const QString& admittingDiagnosis,
                            const QString& chiefComplaint, const QString& briefHistory,
                            const QString& physicalExamination)
{
    connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory  Set ADMDiagnosis = ") +
                       sql::quote(admittingDiagnosis.trimmed()) + QStringLiteral(" , ChiefComplaint= ") +
                       sql::quote(chiefComplaint.trimmed()) + QStringLiteral(" , BriefHistory= ") +
                       sql::quote(briefHistory.trimmed()) + QStringLiteral(" , PhysicalExamination= ") +
                       sql::quote(physicalExamination.trimmed()) + QStringLiteral(" Where IDNum = ") +
                       sql::quote(idNum) + QLatin1Char(';'));
}
