#include "discharge/DischargeStatements.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "workspace/WorkspaceState.h"

DischargeNotice readDischargeNotice(db::Connection& conn, const QString& idNum)
{
    DischargeNotice notice;
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum.trimmed()}));
    if (rs.eof()) {
        rs.close();
        return notice;
    }
    const auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].text(); };
    const auto stamp = [&rs](const char* column) {
        const db::Field f = rs[QString::fromLatin1(column)];
        return f.isNull() ? QDateTime() : f.toDateTime();
    };
    notice.exists = true;
    const db::Field status = rs[QStringLiteral("RecordStatus")];
    notice.RecordStatus = status.isNull() ? QStringLiteral(" ") : status.text();
    notice.OrderedDate = stamp("OrderedDate");
    notice.BillUpTo = stamp("BillUpTo");
    notice.OperationDate = stamp("OperationDate");
    notice.procedures = text("procedures");
    notice.FinalDiagnosis = text("FinalDiagnosis");
    notice.medicalfees = text("medicalfees");
    notice.Remarks = text("Remarks");
    notice.Noticedate = stamp("Noticedate");
    rs.close();
    return notice;
}

QString dischargeNoticeStatement(const DischargeNoticeValues& v)
{
    return sql::call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                     {v.idNum, v.userId, formatDateTimeAmPm(v.sentAt), formatDateTimeAmPm(v.ordered),
                      formatDateTimeAmPm(v.billUpTo), formatDateTimeAmPm(v.operation), v.diagnosis, v.operationText,
                      v.medicalFees, v.remarks, v.status, v.patientName.trimmed(), v.patientType, sql::Arg::null(),
                      sql::Arg::bare(v.autoOrderTime ? QStringLiteral("1") : QStringLiteral("0"))});
}

void sendDischargeNotice(db::Connection& conn, const DischargeNoticeValues& values)
{
    conn.execute(dischargeNoticeStatement(values));
}

void revokeDischargeNotice(db::Connection& conn, const QString& idNum, const QString& userId, const QString& reason)
{
    conn.execute(sql::call(QStringLiteral("Billing..sp_Billing_RevokeHBPS"), {idNum.trimmed(), userId, reason}));
}

bool hasOpenOxygenTank(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT A.Idnum, Status FROM PATIENT_DATA..tbpatient2 AS A LEFT OUTER JOIN "
                       "station..tbOpenCloseTank AS B ON A.idnum = B.idnum where A.Idnum = ") +
        sql::quote(idNum) + QStringLiteral(" and B.status = 1"));
    const bool open = !rs.eof() && rs[QStringLiteral("Status")].text().trimmed() == QLatin1String("1");
    rs.close();
    return open;
}

void replaceProfessionalFees(db::Connection& conn, const QString& idNum, const QString& caseType,
                             const std::vector<ProfessionalFeeRow>& rows)
{
    conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ") + sql::quote(idNum) +
                 QStringLiteral(" and ISNULL(CASETYPE,'') = ") + sql::quote(caseType));
    for (const ProfessionalFeeRow& r : rows)
        conn.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,"
                                    "CASETYPE) VALUES(") +
                     sql::quote(idNum) + u',' + sql::quote(r.doctorId) + QStringLiteral(", ") +
                     sql::quote(r.doctorName) + u',' + sql::quote(r.pf) + u',' +
                     sql::quote(QString::number(r.orderNumber)) + u',' + sql::quote(caseType) + u')');
}

void replaceCaseRateRows(db::Connection& conn, const QString& idNum, const std::vector<CaseRateRow>& rows)
{
    conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ") + sql::quote(idNum));
    int number = 0;
    for (const CaseRateRow& r : rows) {
        if (r.icd.isEmpty())
            continue;
        ++number;
        conn.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM,DIAGNOSISID,ORDERNUMBER,"
                                    "PRIMARYDIAGNOSIS) VALUES (") +
                     sql::quote(idNum) + QStringLiteral(", ") + sql::quote(r.icd) + u',' +
                     sql::quote(QString::number(number)) + u',' +
                     sql::quote(number == 1 ? QStringLiteral("Y") : QStringLiteral("N")) + u')');
    }
    conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ") + sql::quote(idNum));
    for (const CaseRateRow& r : rows)
        conn.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, "
                                    "RVSDESCRIPTION) VALUES (") +
                     sql::quote(idNum) + QStringLiteral(", ") + sql::quote(r.caseType) + u',' + sql::quote(r.rvs) +
                     u',' + sql::quote(r.icd) + u',' + sql::quote(r.icdDescription) + QStringLiteral(", ") +
                     sql::quote(r.rvsDescription) + u')');
}

void replaceBillingChecklist(db::Connection& conn, const QString& idNum, const std::vector<int>& doneItems,
                             const QString& userId)
{
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList Where IDNum =") +
                 sql::quote(idNum.trimmed()) + u';');
    for (int item : doneItems)
        conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                               {idNum.trimmed(), item, userId.trimmed()}));
}

void deleteCaseRateOrderRows(db::Connection& conn, const QString& idNum, bool withDiagnoses)
{
    conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ") + sql::quote(idNum));
    if (!withDiagnoses)
        return;
    conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ") + sql::quote(idNum));
    conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ") + sql::quote(idNum));
}

// ---- station queues: final discharge, instruction sheet, claim slips ----------

db::Recordset openDischargeQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge"), {stationCode.trimmed()}));
}

db::Recordset openInstructionSheetQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"), {stationCode.trimmed()}));
}

db::Recordset openClaimSlipQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(QStringLiteral("Station..sp_Nurse_Get_Patient_ClaimSlip"), {stationCode.trimmed()}));
}

QString finalDiagnosisStatement(const QString& idNum, const QString& diagnosis)
{
    return QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis =") + sql::quote(diagnosis.trimmed())
           + QStringLiteral(" Where IDNum = ") + sql::quote(idNum.trimmed()) + QStringLiteral(";");
}

DischargeSheet readDischargeSheet(db::Connection& conn, const QString& idNum)
{
    DischargeSheet sheet;
    db::Recordset rs = conn.open(
        sql::call(QStringLiteral("Station..sp_Nurse_Get_DischargeInstructions_MedicationsSheet"), {idNum.trimmed()}));
    if (!rs.eof()) {
        const auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].text(); };
        sheet.exists = true;
        sheet.CivilStatus = text("CivilStatus");
        sheet.Sex = text("Sex");
        sheet.Age = text("Age");
        sheet.Physician = text("Physician");
        sheet.FinalDiagnosis = text("FinalDiagnosis");
        sheet.Instructions = text("Instructions");
        sheet.Medications = text("Medications");
        sheet.CheckUpTo = text("CheckUpTo");
        sheet.CheckUpInOn = text("CheckUpInOn");
        sheet.TransNum = rs[QStringLiteral("TransNum")].toLongLong();
    }
    rs.close();
    return sheet;
}

QString dischargeSheetStatement(const DischargeSheetValues& v)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
                     {v.idNum.trimmed(), v.instructions.trimmed(), v.medications.trimmed(), v.userId.trimmed(),
                      v.userId.trimmed(), v.checkUpTo.trimmed(), v.checkUpInOn.trimmed(),
                      sql::Arg::bare(v.changed ? QStringLiteral("True") : QStringLiteral("False")),
                      sql::Arg(v.transNum)})
           + QStringLiteral(";");
}

QString claimSlipPrintedStatement(const QString& idNum, const QString& userId)
{
    return QStringLiteral("Update BILLING..tbBillClaimSlip Set NurseID =") + sql::quote(userId.trimmed())
           + QStringLiteral(", status = 'P' where IDNum =") + sql::quote(idNum.trimmed()) + QStringLiteral(";");
}

// ---- room transfer, maintained rooms, transfer notifications ------------------

#include <QLocale>

QString rateText(double rate)
{
    QString text = QLocale::c().toString(rate, 'f', 4);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

QString roomTransferStatement(const RoomTransferValues& v)
{
    return sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                     {v.idNum, v.newRoom, formatDateTimeAmPm(v.when), v.userId, sql::Arg::bare(rateText(v.rate)),
                      QStringLiteral("1")})
           + QStringLiteral(", ") + sql::quote(v.station);
}

QString roomTransferRequestStatement(const RoomTransferValues& v)
{
    return sql::call(QStringLiteral("STATION..NurseReq_RmTransfer"),
                     {v.idNum, v.newRoom, formatDateTimeAmPm(v.when), v.userId.trimmed(),
                      sql::Arg::bare(rateText(v.rate)), QStringLiteral("1")});
}

MaintainedRoom readMaintainedRoom(db::Connection& conn, const QString& idNum)
{
    MaintainedRoom room;
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {idNum}));
    if (!rs.eof()) {
        room.exists = true;
        room.OldRoomID = rs[QStringLiteral("OldRoomID")].text();
        room.Station = rs[QStringLiteral("Station")].text();
        room.RoomRate = rs[QStringLiteral("RoomRate")].toDouble();
    }
    rs.close();
    return room;
}

QString closeMaintainedRoomStatement(const QString& idNum, const QString& userId, const QString& code)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"), {idNum, userId, code});
}

QString changeMaintainedRoomStatement(const QString& idNum, const QString& room, const QString& station, qint64 rate,
                                      const QString& userId, const QString& previousRoom)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"),
                     {idNum, room.trimmed(), station.trimmed(), sql::Arg(static_cast<long long>(rate)), userId,
                      previousRoom});
}

namespace {

// Refuses, inside the caller's transaction, a transfer or request that would
// change nothing or move a stay that has left: the room must exist, the
// admission be in the hospital and not in that room already. Read here, not
// left to the procedure, so that no installation reports a move that did not
// happen or moves a discharged stay's room charges.
void checkRoomTransfer(db::Connection& conn, const RoomTransferValues& v, bool request)
{
    const QString notDone = request ? QStringLiteral("The request was not sent.") : QStringLiteral("The patient was not transferred.");
    const QString room = v.newRoom.trimmed();
    db::Recordset rooms = conn.open(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbRoom WHERE RoomID = ") + sql::quote(room));
    const bool roomExists = !rooms.eof();
    rooms.close();
    if (!roomExists)
        throw db::Error(QStringLiteral("Room %1 does not exist. %2").arg(room, notDone));
    db::Recordset stay = conn.open(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ") +
                                   sql::quote(v.idNum.trimmed()) + QStringLiteral(" AND DischargeDate IS NULL"));
    const bool inHospital = !stay.eof();
    const QString current = inHospital ? stay[QStringLiteral("RoomID")].text().trimmed() : QString();
    stay.close();
    if (!inHospital)
        throw db::Error(QStringLiteral("Admission %1 is not in the hospital. %2").arg(v.idNum.trimmed(), notDone));
    if (current.compare(room, Qt::CaseInsensitive) == 0)
        throw db::Error(QStringLiteral("The patient is already in room %1.").arg(room) +
                        (request ? QStringLiteral(" The request was not sent.") : QString()));
}

} // namespace

void sendRoomTransferRequest(db::Connection& conn, const RoomTransferValues& values)
{
    db::runInTransaction(conn, [&](db::Connection&) {
        checkRoomTransfer(conn, values, true);
        conn.execute(roomTransferRequestStatement(values));
    });
}

bool transferRoom(db::Connection& conn, const RoomTransferValues& values)
{
    bool keeps = false;
    db::runInTransaction(conn, [&](db::Connection&) {
        checkRoomTransfer(conn, values, false);
        conn.execute(roomTransferStatement(values));
        keeps = readMaintainedRoom(conn, values.idNum).exists;
        if (keeps)
            conn.execute(closeMaintainedRoomStatement(values.idNum, values.userId, QStringLiteral("R")));
    });
    return keeps;
}

QString dischargeNoticeStatus(db::Connection& conn, const QString& idNum, bool* exists)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {idNum}));
    *exists = !rs.eof();
    const QString status = *exists ? rs[QStringLiteral("RecordStatus")].text() : QString();
    rs.close();
    return status;
}

bool hasPendingRequests(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..List_PendingRequest"), {idNum}));
    const bool any = !rs.eof();
    rs.close();
    return any;
}

db::Recordset openTransferNotifications(db::Connection& conn, const QString& stationCode, int kind)
{
    return conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                               {stationCode, kind == 1 ? 1 : 2}));
}

QString transferNotificationStatement(const QString& hospNum, const QString& idNum, const QString& userId,
                                      const QString& oldRoom, const QString& newRoom, const QString& transNum,
                                      int mode)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                     {hospNum, idNum, userId, oldRoom, newRoom, sql::Arg::bare(QString::number(transNum.trimmed().toLongLong())),
                      mode});
}
