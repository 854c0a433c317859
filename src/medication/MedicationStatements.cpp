#include "medication/MedicationStatements.h"

#include "components/Components.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"
#include "db/Transaction.h"
#include "medication/MedicationNumbers.h"
#include "medication/ReturnCredit.h"
#include "shell/linelock.h"
#include "shell/pricing.h"

#include <cmath>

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

QString administrationStatement(const Administration& a)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines"),
                     {a.idNum, a.drugCode, sql::Arg::bare(number(a.quantity)), a.requestNum,
                      medicationDateText(a.administered), a.userId, a.userId, a.transRequestNum}) +
           QStringLiteral(", ") + sql::quote(a.remarks);
}

namespace {

// Held by every administration that writes an advance row, from before its
// procedure runs to its commit.
const QString kAdministrationNumberKey = QStringLiteral("number|STATION..tbNurse_AdministeredMedicines");

QString administrationNumberQuery(const Administration& a)
{
    return QStringLiteral("select top 1 TransNum from STATION..tbNurse_AdministeredMedicines where IDNum = ") +
           sql::quote(a.idNum.trimmed()) + QStringLiteral(" and DrugID = ") + sql::quote(a.drugCode.trimmed()) +
           QStringLiteral(" and RequestNum = ") + sql::quote(a.requestNum.trimmed()) +
           QStringLiteral(" order by TransNum desc");
}

} // namespace

QString administrationBeyondIssueMessage(const IssueBalance& balance, double quantity)
{
    // Quantities are typed with at most a few decimals: a rounding error of
    // the sums is no excess.
    if (quantity <= balance.left() + 1e-9)
        return QString();
    return QStringLiteral("You have entered an invalid quantity. Only ") + number(std::max(balance.left(), 0.0)) +
           QStringLiteral(" can be administered: ") + balance.describe(QStringLiteral("posted")) + QLatin1Char('.');
}

std::optional<double> readAdvanceLeft(db::Connection& conn, const QString& idNum, const QString& drugId)
{
    db::Recordset rs = readLastAdvanceEntry(conn, idNum, drugId);
    if (rs.eof())
        return std::nullopt;
    const db::Field current = rs[QStringLiteral("CurrentAmount")];
    const db::Field given = rs[QStringLiteral("AmountAdministered")];
    if (current.isNull() || given.isNull())
        return std::nullopt;
    // Through the number text, as the dialog shows it: 0.3 - 0.1 is 0.2.
    return db::text::displayNumber(current.toDouble() - given.toDouble()).toDouble();
}

void saveAdministration(db::Connection& conn, const Administration& a, std::optional<PendingAdvance> advance)
{
    const std::optional<PendingAdvance> listed = advance;
    db::runInTransaction(conn, [&](db::Connection&) {
        advance = listed; // a rerun after a deadlock starts over
        QStringList keys;
        if (!a.chargeSlip.trimmed().isEmpty())
            keys << lineLockKey(a.idNum, a.chargeSlip, a.drugCode);
        // The advance entries of a drug for a stay are one chain, whatever
        // issue they are given from: one key for the stay and the drug.
        if (advance)
            keys << lineLockKey(advance->idNum, QString(), advance->drugId) << kAdministrationNumberKey;
        lockLines(conn, keys);
        if (!a.chargeSlip.trimmed().isEmpty()) {
            const IssueBalance balance =
                readIssueBalance(conn, a.idNum, a.chargeSlip, kMedicineListDepartment, a.drugCode);
            if (balance.onCard) {
                if (const QString beyond = administrationBeyondIssueMessage(balance, a.quantity); !beyond.isEmpty())
                    throw AdministrationRefused(beyond);
            }
        }
        if (advance) {
            // What is left now, not what the dialog showed: another workstation
            // may have given a dose from the same chain since.
            if (const std::optional<double> left = readAdvanceLeft(conn, advance->idNum, advance->drugId)) {
                // Amounts are typed with a few places at most: a rounding error is no excess.
                if (plainQuantity(advance->amountAdministered).value_or(0) > *left + 1e-9)
                    throw AdministrationRefused(kAdvanceBeyondCurrent);
                advance->currentAmount = db::text::displayNumber(*left);
            }
        }
        conn.execute(administrationStatement(a));
        if (advance) {
            // The advance row carries the number its administration got, read
            // back in this transaction: under the number's lock no other
            // workstation's administration comes in between, where a number
            // read when the dialog saved may since have gone to another.
            db::Recordset taken = conn.open(administrationNumberQuery(a));
            if (taken.eof() || taken.field(0).isNull())
                throw db::Error(QStringLiteral("The administration was given no transaction number."));
            const QString transNo = number(taken.field(0).toDouble());
            taken.close();
            conn.execute(advanceInsertStatement(*advance, a.userId, transNo));
        }
    });
}

QString unusedQuantityStatement(double quantity, double sequenceNumber, const QString& refNum)
{
    return QStringLiteral("Update INVENTORY..tbInvStockCard  Set QuantityRec = ") + number(quantity) +
           QStringLiteral(",  HomeMeds = ") + QLatin1Char(quantity > 0 ? '1' : '0') +
           QStringLiteral("  Where SequenceNumber =") + number(sequenceNumber) + QStringLiteral(" and  RefNum = ") +
           sql::quote(refNum.trimmed()) + QLatin1Char(';');
}

std::optional<double> readGoingHomeLimit(db::Connection& conn, const QString& idNum, double sequenceNumber,
                                         const QString& refNum)
{
    // The list is read as the window reads it: by position (4 issued, 5
    // administered, 10 the stock-card line, 11 its reference), whatever the
    // installed procedure calls its columns; QtyLeft, where it is given, by name.
    enum { Issued = 3, Administered = 4, Sequence = 9, Reference = 10 };
    db::Recordset rs = readPatientMedicines(conn, idNum);
    if (rs.fieldCount() <= Reference)
        throw db::Error(QStringLiteral("The medicine list gives %1 columns; at least %2 are needed.")
                            .arg(rs.fieldCount())
                            .arg(Reference + 1));
    const bool hasLeft = rs.hasField(QStringLiteral("QtyLeft"));
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(Sequence).value().toDouble() != sequenceNumber ||
            rs.field(Reference).text().trimmed().compare(refNum.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // An installation whose list gives no QtyLeft: the issue as listed.
        const double issued =
            (hasLeft ? rs[QStringLiteral("QtyLeft")] : rs.field(Issued)).value().toDouble();
        return issued - rs.field(Administered).value().toDouble();
    }
    return std::nullopt;
}

std::optional<double> saveUnusedQuantity(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                         double quantity, double sequenceNumber, const QString& refNum,
                                         double listedLimit)
{
    conn.beginTrans();
    try {
        lockLines(conn, {lineLockKey(idNum, refNum, itemCode)});
        const std::optional<double> now = readGoingHomeLimit(conn, idNum, sequenceNumber, refNum);
        const double limit = now ? std::min(*now, listedLimit) : listedLimit;
        // Quantities are typed with a few places at most: a rounding error of the sums is no excess.
        if (quantity > limit + 1e-9) {
            conn.rollbackTrans();
            return limit;
        }
        conn.execute(unusedQuantityStatement(quantity, sequenceNumber, refNum));
        conn.commitTrans();
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
    return std::nullopt;
}

QString patientMedicinesUpdateStatement(double requestNum, double receivedFromPatient,
                                        const std::optional<QDateTime>& orderDate, const QString& userId)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines"),
                     {sql::Arg::bare(number(requestNum)), sql::Arg::bare(number(receivedFromPatient)),
                      orderDate ? sql::Arg(medicationDateText(*orderDate)) : sql::Arg::bare(QStringLiteral("Null")),
                      userId});
}

// ---- Returns of issued medicines and supplies (the return window) ----

#include "components/Components.h"
#include "components/clsDrug.h"
#include "medication/MedicationNumbers.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"

#include <QRegularExpression>

namespace {

const QString CommunicationProcedure = QStringLiteral("sp_Nurse_Save_CreditMemo_CommunicationFile");

// A cell sent bare: its text when it is a plain number, 0 when empty, and
// otherwise the number it begins with, so that no cell text reaches the SQL.
QString bareCell(const QString& cell)
{
    static const QRegularExpression plain(QStringLiteral(R"(^\s*-?(\d+(\.\d*)?|\.\d+)\s*$)"));
    if (cell.trimmed().isEmpty())
        return QStringLiteral("0");
    if (plain.match(cell).hasMatch())
        return cell.trimmed();
    return db::text::displayNumber(::number(cell));
}

} // namespace

QString actualAmountStatement(const QString& chargeSlip, const QString& itemCode)
{
    return sql::call(QStringLiteral("INVENTORY..Pharma_GetActualAmount"), {chargeSlip, itemCode});
}

QString readActualAmount(db::Connection& conn, const QString& chargeSlip, const QString& itemCode)
{
    db::Recordset rs = conn.open(actualAmountStatement(chargeSlip, itemCode));
    const QString amount =
        rs.eof() ? QStringLiteral("0") : patternNumber(rs[QStringLiteral("Amount")].value().toDouble(), false);
    rs.close();
    return amount;
}

QString pendingReturnRequestStatement(const QString& idNum, const QString& chargeSlip, const QString& itemCode)
{
    return QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION WHERE IDNUM = ") + sql::quote(idNum) +
           QStringLiteral(" AND ChargeSlip = ") + sql::quote(chargeSlip) + QStringLiteral(" and ItemID = ") +
           sql::quote(itemCode) + QStringLiteral(" and isnull(RecordStatus,'') = ''");
}

bool hasPendingReturnRequest(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                             const QString& itemCode)
{
    db::Recordset rs = conn.open(pendingReturnRequestStatement(idNum, chargeSlip, itemCode));
    const bool pending = !rs.eof();
    rs.close();
    return pending;
}

QString returnRevenue(bool supplies) { return supplies ? QStringLiteral("CC") : QStringLiteral("PC"); }
QString returnLocation(bool supplies) { return supplies ? QStringLiteral("21") : QStringLiteral("20"); }

QString returnLogBookStatement(const QString& stationCode, const QString& idNum, const QString& revenue,
                               const QString& itemCode, const QString& chargeSlip)
{
    return QStringLiteral(" Update STATION..tbNurseLogBook  Set StationID = ") + sql::quote(stationCode.trimmed()) +
           QStringLiteral("  Where IDNum = ") + sql::quote(idNum) + QStringLiteral("  and RevenueID = ") +
           sql::quote(revenue) + QStringLiteral(" and ItemID = ") + sql::quote(itemCode.trimmed()) +
           QStringLiteral("  and ReferenceNum = ") + sql::quote(chargeSlip.trimmed()) + QLatin1Char(';');
}

QString creditMemoCommunicationStatement(const ReturnPosting& posting, const ReturnLine& line,
                                         const QString& creditMemo, const std::optional<QString>& reason)
{
    const QString revenue = posting.hiddenSave ? QStringLiteral("PC") : returnRevenue(posting.supplies);
    QString text = QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile ") +
                   QStringList{sql::quote(posting.hospNum), sql::quote(posting.idNum), sql::quote(revenue),
                               sql::quote(line.code), bareCell(line.qtyIssued), bareCell(line.qtyReturned),
                               bareCell(line.amount), sql::quote(line.chargeSlip), sql::quote(creditMemo),
                               sql::quote(QString()), sql::quote(posting.userId), sql::quote(posting.stationCode)}
                       .join(QLatin1Char(','));
    if (reason)
        text += QLatin1Char(',') + sql::quote(*reason);
    return text;
}

QString returnBillAdjustmentStatement(const ReturnPosting& posting, const ReturnLine& line, const QString& creditMemo)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                     {posting.idNum, returnRevenue(posting.supplies), line.code,
                      sql::Arg::bare(db::text::displayNumber(::number(line.amount))), posting.supervisorId.trimmed(),
                      sql::Arg::bare(db::text::displayNumber(::number(line.qtyReturned))), creditMemo,
                      posting.reason.trimmed()});
}

QString creditMemoRemarksStatement(const QString& reason, const QString& creditMemo)
{
    return QStringLiteral("Update INVENTORY..tbInvStockcard  Set Remarks = ") + sql::quote(reason.trimmed()) +
           QStringLiteral("  Where CreditMemoNum = ") + sql::quote(creditMemo) + QLatin1Char(';');
}

QVariantList returnStockCardPositions(const ReturnPosting& posting, const ReturnLine& line, const QString& creditMemo,
                                      const QDateTime& when)
{
    const QString revenue = posting.hiddenSave ? QStringLiteral("PC") : returnRevenue(posting.supplies);
    QVariantList p(28);
    p[0] = posting.hospNum;
    p[1] = posting.idNum;
    p[2] = line.code;
    p[3] = QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    p[4] = line.chargeSlip.trimmed();
    p[5] = ::number(line.qtyReturned);
    p[6] = ::number(line.qtyIssued);
    p[7] = ::number(line.amount);
    p[8] = posting.userId;
    p[9] = QString();
    p[10] = posting.doctor;
    p[11] = posting.hiddenSave ? QStringLiteral("20") : returnLocation(posting.supplies);
    p[12] = QString();
    p[13] = posting.room;
    p[14] = QVariant::fromValue<short>(1);
    p[15] = revenue;
    p[16] = revenue;
    p[18] = QStringLiteral("C");
    p[23] = QVariant::fromValue<short>(2);
    p[24] = creditMemo;
    p[25] = QVariant::fromValue<short>(0);
    p[27] = posting.userId;
    return p;
}

bool communicationTakesReason()
{
    return GetParamCount(QStringLiteral("STATION"), CommunicationProcedure) > 12;
}

QString takeCreditMemoNumber()
{
    for (;;) {
        const QString number = Components.DrugLookup->Drug.Chargeslip.TakeCreditMemo();
        // No counter row, no number: a return is never saved without one.
        if (number.isEmpty())
            throw db::Error(QStringLiteral(
                "No credit-memo number could be taken: INVENTORY..tbInvCounters has no row. Nothing was saved."));
        if (!IsCreditMemoUsed(number))
            return number;
    }
}

QString IssueBalance::describe(const QString& issuedWord) const
{
    QStringList parts{number(issued) + QLatin1Char(' ') + issuedWord};
    if (returned != 0)
        parts << number(returned) + QStringLiteral(" returned");
    if (administered != 0)
        parts << number(administered) + QStringLiteral(" administered");
    return parts.join(QStringLiteral(", "));
}

QString issuingDepartment(bool supplies)
{
    return supplies ? QStringLiteral("CS") : QStringLiteral("PH");
}

IssueBalance readIssueBalance(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                              const QString& department, const QString& itemCode)
{
    IssueBalance balance;
    // The card's lines as the server counts them (a credit negative, whatever
    // sign it was stored with): a cancellation takes off the issue, a return
    // is told apart.
    db::Recordset card = conn.open(
        QStringLiteral("Select Quantity, IsNull(Amount,0) As Amount, IsNull(TransType,'') As TransType, IsCredit "
                       "From INVENTORY..StockCardLines "
                       "Where IdNum = ") +
        sql::quote(idNum.trimmed()) + QStringLiteral(" and RefNum = ") + sql::quote(chargeSlip.trimmed()) +
        QStringLiteral(" and Department = ") + sql::quote(department.trimmed()) + QStringLiteral(" and ItemId = ") +
        sql::quote(itemCode.trimmed()));
    for (; !card.eof(); card.moveNext()) {
        balance.onCard = true;
        const double quantity = card[QStringLiteral("Quantity")].value().toDouble();
        const double amount = card[QStringLiteral("Amount")].value().toDouble();
        balance.credited = balance.credited || card[QStringLiteral("IsCredit")].value().toInt() != 0;
        if (card[QStringLiteral("TransType")].text().trimmed().toUpper() == QLatin1String("C")) {
            balance.returned -= quantity;
            balance.returnedAmount -= amount;
        } else {
            balance.issued += quantity;
            balance.issuedAmount += amount;
        }
    }
    card.close();
    // The medicine list holds only the pharmacy's issues: its administrations
    // draw on them, never on what another department issued on the slip.
    if (department.trimmed().compare(kMedicineListDepartment, Qt::CaseInsensitive) != 0)
        return balance;
    db::Recordset given = conn.open(
        QStringLiteral("Select IsNull(QtyAdministered,0) As QtyAdministered From STATION..tbNursePatientMedicines "
                       "Where IDNum = ") +
        sql::quote(idNum.trimmed()) + QStringLiteral(" and DrugID = ") + sql::quote(itemCode.trimmed()) +
        QStringLiteral(" and RefNum = ") + sql::quote(chargeSlip.trimmed()));
    for (; !given.eof(); given.moveNext())
        balance.administered += given[QStringLiteral("QtyAdministered")].value().toDouble();
    given.close();
    return balance;
}

QString returnBeyondIssueMessage(const IssueBalance& balance, double quantity)
{
    // Quantities are typed with at most a few decimals: a rounding error of
    // the sums is no excess.
    if (quantity <= balance.left() + 1e-9)
        return QString();
    return QStringLiteral("Quantity returned is greater than what is left to return. Only ") +
           number(std::max(balance.left(), 0.0)) + QStringLiteral(" can be returned: ") +
           balance.describe(QStringLiteral("issued")) + QLatin1Char('.');
}

QString writeReturnLines(db::Connection& conn, const ReturnPosting& posting, const std::vector<ReturnLine>& lines)
{
    QString creditMemo;
    QStringList keys;
    for (const ReturnLine& line : lines)
        keys << lineLockKey(posting.idNum, line.chargeSlip, line.code);
    lockLines(conn, keys);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReturnLine& line = lines[i];
        if (i == 0) {
            creditMemo = takeCreditMemoNumber();
            // Print lines left under this number by an earlier attempt go;
            // no other memo's lines are touched.
            if (posting.eraseFirst)
                EraseCreditMemo(posting.userId, posting.idNum.trimmed(), creditMemo);
        }
        // Whatever let the line through, no return goes beyond what is left
        // of its issue; the error undoes the whole posting.
        const IssueBalance balance =
            readIssueBalance(conn, posting.idNum, line.chargeSlip, issuingDepartment(posting.supplies), line.code);
        const QString beyond = returnBeyondIssueMessage(balance, ::number(line.qtyReturned));
        if (!beyond.isEmpty())
            throw db::Error(beyond);
        // The credit is what the issue read here leaves, not the figure the
        // window showed: a return saved meanwhile elsewhere is counted.
        ReturnLine credited = line;
        if (const double credit = returnCredit(balance, ::number(line.qtyReturned)); ::number(line.amount) != credit)
            credited.amount = returnCreditText(credit);
        if (posting.direct || posting.hiddenSave) {
            GetServerDate();
            Components.DrugLookup->Drug.AppendStockCard(
                returnStockCardPositions(posting, credited, creditMemo, Shell.ServerDateTime));
        }
        if (posting.hiddenSave) {
            conn.execute(creditMemoCommunicationStatement(posting, credited, creditMemo, std::nullopt));
            continue;
        }
        if (posting.direct)
            conn.execute(returnLogBookStatement(posting.stationCode, posting.idNum, returnRevenue(posting.supplies),
                                                credited.code, credited.chargeSlip));
        conn.execute(creditMemoCommunicationStatement(posting, credited, creditMemo,
                                                      posting.reasonInRecord ? std::optional(posting.reason.trimmed())
                                                                             : std::nullopt));
        if (posting.direct) {
            conn.execute(returnBillAdjustmentStatement(posting, credited, creditMemo));
            if (!posting.reason.trimmed().isEmpty())
                conn.execute(creditMemoRemarksStatement(posting.reason, creditMemo));
        }
    }
    return creditMemo;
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
    db::runInTransaction(sharedConnection(), [&](db::Connection&) {
        EraseCreditMemo(userId, idNum, creditMemo);
        for (const CreditMemoLine& line : lines)
            AppendCreditMemo(userId, creditMemo, line.description, line.quantity, line.amount, line.chargeSlip, 0, idNum);
    });
}
