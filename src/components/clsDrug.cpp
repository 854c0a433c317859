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
    db::Recordset rs = owner_.lookupConnection().open(
        QStringLiteral("SELECT I.ItemID, I.ItemName, IsNull(I.SellingPriceIn,0) AS SellingPriceIn, "
                       "IsNull(I.SellingPriceOut,0) AS SellingPriceOut, IsNull(I.Description,'') AS Description, "
                       "IsNull(I.AverageCost,0) AS AverageCost, IsNull(H.OnHand,0) AS OnHand "
                       "FROM INVENTORY..tbInvItem AS I Inner Join INVENTORY..tbInvOnHand AS H On H.ItemID = I.ItemID "
                       "WHERE H.LocationID = ")
        + sql::quote(locationId.trimmed()) + QStringLiteral(" AND I.ItemID = ") + sql::quote(code.trimmed())
        + QStringLiteral(" AND IsNull(I.Inactive,0) = 0"));
    if (rs.eof())
        return false;
    DrugCode = rs[QStringLiteral("ItemID")].text();
    DrugName = rs[QStringLiteral("ItemName")].text();
    Description = rs[QStringLiteral("Description")].text();
    Invent.SellingPriceIn = rs[QStringLiteral("SellingPriceIn")].value().toDouble();
    Invent.SellingPriceOut = rs[QStringLiteral("SellingPriceOut")].value().toDouble();
    Invent.averagecost = rs[QStringLiteral("AverageCost")].value().toDouble();
    Invent.StockOnHand = rs[QStringLiteral("OnHand")].value().toDouble();
    return true;
}

namespace {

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

} // namespace

void clsDrugItem::AppendStockCard(const QVariantList& p)
{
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
