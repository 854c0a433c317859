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

// A note or request number goes into the text bare: only digits may.
std::optional<QString> bareNumber(const QString& transNum)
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
    const std::optional<QString> number = bareNumber(transNum);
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
    const std::optional<QString> number = bareNumber(transNum);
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
    const std::optional<QString> number = bareNumber(transNum);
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

db::Recordset openOperatingRooms(db::Connection& connection)
{
    return connection.open(QStringLiteral("SCHEDULE..sp_List_ORRooms "));
}

db::Recordset openScheduleSettings(db::Connection& connection)
{
    return connection.open(QStringLiteral("Select * from SCHEDULE..tbORApplication"));
}

db::Recordset openDaySchedule(db::Connection& connection, const QDate& day)
{
    return connection.open(sql::call(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"),
                                     {day.toString(QStringLiteral("MM/dd/yyyy "))}));
}

db::Recordset openScheduleRequests(db::Connection& connection, const QString& stationCode)
{
    return connection.open(sql::call(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {stationCode}));
}

void revokeScheduleRequest(db::Connection& connection, const QString& key1, const QString& key2,
                           const QString& userId, const QString& requestNumber)
{
    // The number goes in bare: only digits may.
    const std::optional<QString> number = bareNumber(requestNumber);
    if (!number)
        throw db::Error(QStringLiteral("\"%1\" is not a request number.").arg(requestNumber.trimmed()));
    connection.execute(sql::call(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                                 {key1, key2, userId, sql::Arg::bare(*number)}));
}

db::Recordset openExtraAttendingDoctors(db::Connection& connection, const QString& idNum)
{
    const auto doctor = [](int n, int column) {
        const QString dr = QStringLiteral("A.AttendingDr%1").arg(column), alias = QStringLiteral("D%1").arg(n);
        return QStringLiteral("  Isnull(%1,'') ADr%2Code,  Case Isnull(%1,'')  When '' then ''  Else Isnull(%3.Lastname,'') "
                              "+ ', ' + Isnull(%3.Firstname,'') + ' ' + Isnull(%3.Middlename,'')  End ADr%2Name")
            .arg(dr)
            .arg(n)
            .arg(alias);
    };
    return connection.open(QStringLiteral("Select") + doctor(3, 5) + u',' + doctor(4, 6) + u',' + doctor(5, 7) +
                           QStringLiteral("  From PATIENT_DATA..tbPatient A  Left Outer  Join BUILD_FILE..tbCoDoctor D3 "
                                          " On A.AttendingDr5 = D3.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D4 "
                                          " On A.AttendingDr6 = D4.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D5 "
                                          " On A.AttendingDr7 = D5.DoctorID  Where A.IDNum = ") +
                           sql::quote(idNum.trimmed()) + QLatin1Char(';'));
}

void savePatientDoctors(db::Connection& connection, const QString& idNum, const QStringList& codes)
{
    QStringList values{idNum.trimmed()};
    for (const QString& code : codes)
        values << code.trimmed();
    connection.execute(QLatin1Char(' ') + sql::call(QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), args(values)));
}

QDateTime scheduleServerTime(db::Connection& connection)
{
    db::Recordset rs = connection.open(QStringLiteral("SCHEDULE..sp_Get_TransactionDate"));
    if (rs.eof())
        throw db::Error(QStringLiteral("The scheduling database gave no time."));
    const QDateTime now = rs[QStringLiteral("Tdate")].toDateTime();
    rs.close();
    return now;
}

void saveOperationRequest(db::Connection& connection, const OperationRequest& r)
{
    connection.execute(sql::call(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"),
                                 {r.schedule, r.details, r.schedule, r.idNum, r.userId, r.procedureCode, r.surgeonCode,
                                  r.anesthesiologistCode, r.hospNum, r.stationCode, r.remarks}));
}

void postedMedicines(db::Connection& connection, const QString& idNum)
{
    connection.execute(sql::call(QStringLiteral("STATION..Nurse_GetPostedMedicines"), {idNum}));
}
