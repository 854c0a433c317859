#include "components/clsDrug.h"

#include "components/Components.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"

db::Connection& clsDrug::lookupConnection()
{
    return isConnected() ? connection() : sharedConnection();
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& locationId, const QVariant&, const QString&)
{
    // With a location the item must be kept there; without one it is looked
    // up by code alone, its stock read at the pharmacy.
    const QString location = locationId.trimmed().isEmpty() ? QStringLiteral("20") : locationId.trimmed();
    db::Recordset rs = owner_.lookupConnection().open(
        QStringLiteral("SELECT I.ItemID, I.ItemName, IsNull(I.Description,'') AS Description, IsNull(I.Inactive,0) AS Inactive, "
                       "IsNull(I.SellingPriceIn,0) AS SellingPriceIn, IsNull(I.SellingPriceOut,0) AS SellingPriceOut, "
                       "IsNull(I.AverageCost,0) AS AverageCost, "
                       "IsNull(H.OnHand,0) AS OnHand, IsNull(G.GenericName,'') AS GenericName, "
                       "IsNull(I.Classification,'') AS Classification, IsNull(I.ClassificationCode,'') AS ClassificationCode "
                       "FROM INVENTORY..tbInvItem AS I Left Outer Join INVENTORY..tbInvGeneric AS G On G.GenericID = I.GenericID "
                       "Left Outer Join INVENTORY..tbInvOnHand AS H On H.ItemID = I.ItemID "
                       "And H.LocationID = ")
        + sql::quote(location) + QStringLiteral(" WHERE I.ItemID = ") + sql::quote(code.trimmed())
        + (locationId.trimmed().isEmpty() ? QString() : QStringLiteral(" AND H.ItemID Is Not Null")));
    if (rs.eof())
        return false;
    DrugCode = rs[QStringLiteral("ItemID")].text();
    DrugName = rs[QStringLiteral("ItemName")].text();
    Description = rs[QStringLiteral("Description")].text();
    Status = rs[QStringLiteral("Inactive")].value().toBool();
    Invent.SellingPriceIn = rs[QStringLiteral("SellingPriceIn")].value().toDouble();
    Invent.SellingPriceOut = rs[QStringLiteral("SellingPriceOut")].value().toDouble();
    Invent.averagecost = rs[QStringLiteral("AverageCost")].value().toDouble();
    Invent.StockOnHand = rs[QStringLiteral("OnHand")].value().toDouble();
    GenericName = rs[QStringLiteral("GenericName")].text();
    Classification.Classification = rs[QStringLiteral("Classification")].text();
    Classification.ClassificationCode = rs[QStringLiteral("ClassificationCode")].text();
    return true;
}

namespace {

db::Recordset listPosted(db::Connection& conn, const QString& idNum, short kind, const char* location)
{
    return conn.open(sql::call(QStringLiteral("Inventory.dbo.nsc_Drug_ListPosted"),
                               {idNum, sql::Arg::bare(QString::number(kind)), QString::fromLatin1(location)}));
}

} // namespace

db::Recordset clsDrugItem::ListPostedDrugs(const QString& idNum, short kind)
{
    return listPosted(owner_.lookupConnection(), idNum, kind, "20");
}

db::Recordset clsDrugItem::ListPostedCSR(const QString& idNum, short kind)
{
    return listPosted(owner_.lookupConnection(), idNum, kind, "21");
}

bool clsDrugGeneric::Search(const QString& code)
{
    db::Recordset rs = owner_.lookupConnection().open(
        QStringLiteral("SELECT GenericID, GenericName, IsNull(Classification,'') AS Classification "
                       "FROM INVENTORY..tbInvGeneric WHERE GenericID = ")
        + sql::quote(code.trimmed()));
    if (rs.eof())
        return false;
    GenericID = rs[QStringLiteral("GenericID")].text();
    GenericName = rs[QStringLiteral("GenericName")].text();
    ClassificationName = rs[QStringLiteral("Classification")].text();
    return true;
}

namespace {

QString plainText(const QVariantList& p, int position)
{
    const QVariant& v = position <= p.size() ? p[position - 1] : QVariant();
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

double numberIn(const QVariantList& p, int position)
{
    const QVariant& v = position <= p.size() ? p[position - 1] : QVariant();
    return v.isValid() ? v.toDouble() : 0.0;
}

QString textAt(const QVariantList& p, int position)
{
    const QVariant& v = position <= p.size() ? p[position - 1] : QVariant();
    return v.isValid() && !v.isNull() ? sql::quote(v.toString()) : QStringLiteral("NULL");
}

QString numberAt(const QVariantList& p, int position)
{
    const QVariant& v = position <= p.size() ? p[position - 1] : QVariant();
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? db::text::exactNumber(n) : QStringLiteral("0");
}

// The return of an issued item: a movement against the charge slip
// that takes the quantity and amount back, and the item's print line on the
// credit memo.
void appendReturn(db::Connection& conn, const QVariantList& p)
{
    // The caller hands the doctor's name; the stock card keeps the code of the
    // stay's attending doctor.
    db::Recordset stay = conn.open(QStringLiteral("SELECT AttendingDr1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ") +
                                   sql::quote(plainText(p, 2).trimmed()));
    const QString doctorCode = stay.eof() || stay.field(0).isNull() ? QStringLiteral("NULL")
                                                                     : sql::quote(stay.field(0).text().trimmed());
    stay.close();
    conn.execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, "
                       "QuantityIssued, Amount, UserID, DoctorCode, Remarks, LocationID, CreditMemoNum, RoomID, TransKind, "
                       "RevenueID, TransType, PatientType, ReturnedBy) VALUES (")
        + QStringList{textAt(p, 1), textAt(p, 2), textAt(p, 3), textAt(p, 4), textAt(p, 5),
                      db::text::exactNumber(-numberIn(p, 6)), numberAt(p, 7), db::text::exactNumber(-numberIn(p, 8)),
                      textAt(p, 9), doctorCode, textAt(p, 13), textAt(p, 12), textAt(p, 25), textAt(p, 14),
                      numberAt(p, 15), textAt(p, 16), textAt(p, 19), sql::quote(QStringLiteral("I")), textAt(p, 28)}
              .join(QStringLiteral(", "))
        + QLatin1Char(')'));
    db::Recordset item = conn.open(
        QStringLiteral("SELECT ItemName, IsNull(Description,'') AS Description FROM INVENTORY..tbInvItem WHERE ItemID = ")
        + sql::quote(plainText(p, 3).trimmed()));
    const QString description =
        item.eof() ? plainText(p, 3).trimmed()
                   : (item[QStringLiteral("ItemName")].text().trimmed() + QLatin1Char(' ')
                      + item[QStringLiteral("Description")].text().trimmed())
                         .trimmed();
    item.close();
    conn.command(QStringLiteral("Inventory.dbo.Pharma_AppendCM"))
        .addParameter(QStringLiteral("@strUserID"), db::ParamType::VarChar, 10, plainText(p, 28))
        .addParameter(QStringLiteral("@strRefNum"), db::ParamType::VarChar, 10, plainText(p, 25))
        .addParameter(QStringLiteral("@strDescription"), db::ParamType::VarChar, 90, description.left(90))
        .addParameter(QStringLiteral("@intQuantity"), db::ParamType::Double, 0, numberIn(p, 6))
        // A credit, as the stock card holds it and as a reprint writes it again.
        .addParameter(QStringLiteral("@monQuantity"), db::ParamType::Currency, 0, -numberIn(p, 8))
        .addParameter(QStringLiteral("@strChargeSlip"), db::ParamType::VarChar, 10, plainText(p, 5))
        .addParameter(QStringLiteral("@intQtyIssued"), db::ParamType::Integer, 0, qRound(numberIn(p, 7)))
        .addParameter(QStringLiteral("@strIdNum"), db::ParamType::VarChar, 10, plainText(p, 2))
        .execute();
}

} // namespace

double clsDrugItem::QuantityIssued(const QString& idNum, const QString& itemCode)
{
    if (itemCode.trimmed().isEmpty())
        return 0;
    db::Recordset rs = owner_.lookupConnection().open(
        sql::call(QStringLiteral("INVENTORY..nsc_Drug_QuantityIssued"), {idNum.trimmed(), itemCode.trimmed()}));
    const double quantity = rs.eof() ? 0.0 : rs[QStringLiteral("Quantity")].value().toDouble();
    rs.close();
    return quantity;
}

namespace {
QString counterValue(db::Connection& conn, const QString& column)
{
    db::Recordset rs = conn.open(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM INVENTORY..tbInvCounters"));
    const QString value = rs.eof() ? QString() : rs.field(0).text().trimmed();
    rs.close();
    return value;
}
} // namespace

QString clsDrugChargeslip::CurrentCreditMemo()
{
    return counterValue(owner_.lookupConnection(), QStringLiteral("CreditMemo"));
}

QString clsDrugChargeslip::CurrentAdjustmentSlip()
{
    return counterValue(owner_.lookupConnection(), QStringLiteral("AdjustmentSlip"));
}

void clsDrugChargeslip::UpdateCreditMemo()
{
    TakeCreditMemo();
}

QString clsDrugChargeslip::TakeCreditMemo()
{
    db::Recordset rs = owner_.lookupConnection().open(QStringLiteral("INVENTORY..nsc_Drug_TakeCreditMemo"));
    const QString taken = rs.eof() ? QString() : rs.field(0).text().trimmed();
    rs.close();
    return taken;
}

void clsDrugItem::AppendStockCard(const QVariantList& p)
{
    if (p.size() >= 28) {
        appendReturn(owner_.lookupConnection(), p);
        return;
    }
    const QString when = textAt(p, 4);
    owner_.lookupConnection().execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, "
                       "QuantityIssued, Amount, UserID, DoctorCode, Remarks, LocationID, CreditMemoNum, RoomID, TransKind, "
                       "RevenueID, TransType, PatientType, HomeMeds) VALUES (")
        + QStringList{textAt(p, 1), textAt(p, 2), textAt(p, 3), when, textAt(p, 5), numberAt(p, 6), numberAt(p, 7),
                      numberAt(p, 8), textAt(p, 9), textAt(p, 10), textAt(p, 11), textAt(p, 12), textAt(p, 13),
                      textAt(p, 14), numberAt(p, 15), textAt(p, 16), textAt(p, 19), textAt(p, 22), numberAt(p, 26)}
              .join(QStringLiteral(", "))
        + QLatin1Char(')'));
}
