#include "medication/MedicationStatements.h"

#include "components/Components.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"
#include "shell/pricing.h"

namespace {

QString number(double value) { return db::text::displayNumber(value); }

} // namespace

QString medicationDateText(const QDateTime& moment)
{
    return QLocale::c().toString(moment, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void refreshPatientMedicines(db::Connection& conn, const QString& idNum)
{
    conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"),
                           {idNum}) +
                 QLatin1Char(';'));
}

db::Recordset readPatientMedicines(db::Connection& conn, const QString& idNum)
{
    return conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {idNum}));
}

db::Recordset readItemTransactions(db::Connection& conn, const QString& idNum, const QString& drugCode)
{
    return conn.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem"), {idNum, drugCode}));
}

db::Recordset readPostedDrugs(db::Connection& conn, const QString& idNum, const QString& drugCode,
                              const QString& requestNum)
{
    return conn.open(sql::call(QStringLiteral("Inventory.dbo.Drug_ListPostedDrugs"),
                               {idNum, QStringLiteral("3"), drugCode, requestNum}));
}

db::Recordset readAdministeredDetails(db::Connection& conn, const QString& idNum, const QString& drugCode,
                                      const QString& requestNum)
{
    return conn.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_AdministeredMeds_Details"), {idNum, drugCode, requestNum}));
}

QString advanceInsertStatement(const PendingAdvance& a, const QString& userId, const QString& transNo)
{
    return QStringLiteral("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, "
                          "CurrentAmount, AmountAdministered, NurseID, Transdate, Hostname, TransNo) VALUES (") +
           QStringList{sql::quote(a.idNum), sql::quote(a.drugId), sql::quote(a.drugName), sql::quote(a.unit),
                       sql::quote(a.postedAmount), sql::quote(a.currentAmount), sql::quote(a.amountAdministered),
                       sql::quote(userId)}
               .join(QLatin1Char(',')) +
           QStringLiteral(",GETDATE(),HOST_NAME(),") + sql::quote(transNo) + QLatin1Char(')');
}

db::Recordset readLastAdvanceEntry(db::Connection& conn, const QString& idNum, const QString& drugId)
{
    return conn.open(QStringLiteral("SELECT TOP 1 * FROM STATION..tbAdvMedicineQty WHERE IDNUM = ") +
                     sql::quote(idNum) + QStringLiteral(" and DRUGID = ") + sql::quote(drugId) +
                     QStringLiteral(" ORDER BY TRANSDATE DESC"));
}

QString GetNextTransNo(db::Connection& conn)
{
    db::Recordset rs =
        conn.open(QStringLiteral("select top 1 TransNum  from STATION..tbNurse_AdministeredMedicines order by TransNum desc"));
    if (rs.eof())
        return QString();
    return number(rs[QStringLiteral("TransNum")].toDouble() + 1);
}

QString administrationStatement(const Administration& a)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines"),
                     {a.idNum, a.drugCode, sql::Arg::bare(number(a.quantity)), a.requestNum,
                      medicationDateText(a.administered), a.userId, a.userId, a.transRequestNum}) +
           QStringLiteral(", ") + sql::quote(a.remarks);
}

void saveAdministration(db::Connection& conn, const Administration& a, const std::optional<PendingAdvance>& advance)
{
    conn.beginTrans();
    try {
        if (advance)
            conn.execute(advanceInsertStatement(*advance, a.userId, GetNextTransNo(conn)));
        conn.execute(administrationStatement(a));
        conn.commitTrans();
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
}

QString unusedQuantityStatement(double quantity, double sequenceNumber, const QString& refNum)
{
    return QStringLiteral("Update INVENTORY..tbInvStockCard  Set QuantityRec = ") + number(quantity) +
           QStringLiteral(",  HomeMeds = ") + QLatin1Char(quantity > 0 ? '1' : '0') +
           QStringLiteral("  Where SequenceNumber =") + number(sequenceNumber) + QStringLiteral(" and  RefNum = ") +
           sql::quote(refNum.trimmed()) + QLatin1Char(';');
}

QString patientMedicinesUpdateStatement(double requestNum, double receivedFromPatient,
                                        const std::optional<QDateTime>& orderDate, const QString& userId)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines"),
                     {sql::Arg::bare(number(requestNum)), sql::Arg::bare(number(receivedFromPatient)),
                      orderDate ? sql::Arg(medicationDateText(*orderDate)) : sql::Arg::bare(QStringLiteral("Null")),
                      userId});
}

// ---- Return requests and the credit memos of posted returns ----

db::Recordset readPendingReturnedItems(db::Connection& conn, const QString& idNum)
{
    return conn.open(sql::call(QStringLiteral("STATION..LoadPendingReturnedItems"), {idNum}));
}

bool revokeReturnRequest(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                         const QString& itemId, const QString& creditMemo)
{
    long long changed = 0;
    conn.execute(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'R' WHERE IDNum = ") +
                     sql::quote(idNum) + QStringLiteral(" and ChargeSlip = ") + sql::quote(chargeSlip) +
                     QStringLiteral(" and ItemID = ") + sql::quote(itemId) + QStringLiteral(" and CreditMemo = ") +
                     sql::quote(creditMemo) + QStringLiteral(" and isnull(RecordStatus,'') = ''"),
                 &changed);
    return changed > 0;
}

std::optional<bool> readPharmaSeniorDiscounted(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(QStringLiteral("Select PharmaSeniorDiscounted from Patient_Data..tbPatient Where IdNum = ") +
                                 sql::quote(idNum.trimmed()));
    if (rs.eof())
        return std::nullopt;
    return rs[QStringLiteral("PharmaSeniorDiscounted")].value().toBool();
}

QString readCreditMemoReason(db::Connection& conn, const QString& creditMemo)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select Isnull(Remarks,'') As Remarks From BILLING..tbBillAdjustInfo Where Refnum = ") +
        sql::quote(creditMemo.trimmed()) + QLatin1Char(';'));
    return rs.eof() ? QString() : rs[QStringLiteral("Remarks")].text();
}

db::Recordset readCreditMemoLines(db::Connection& conn, const QString& idNum, const QString& creditMemo)
{
    return conn.open(sql::call(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), {idNum.trimmed(), creditMemo.trimmed()}));
}

void rebuildCreditMemoPrint(const QString& userId, const QString& idNum, const QString& creditMemo,
                            const std::vector<CreditMemoLine>& lines)
{
    db::Connection& conn = sharedConnection();
    conn.beginTrans();
    try {
        EraseCreditMemo(userId, idNum, creditMemo);
        for (const CreditMemoLine& line : lines)
            AppendCreditMemo(userId, creditMemo, line.description, line.quantity, line.amount, line.chargeSlip, 0, idNum);
        conn.commitTrans();
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
}
