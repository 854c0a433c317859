#include "components/clsDrug.h"

#include "components/Components.h"
#include "db/Recordset.h"
#include "db/Sql.h"

db::Connection& clsDrug::lookupConnection()
{
    return isConnected() ? connection() : sharedConnection();
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& locationId, const QVariant&, const QString&)
{
    db::Recordset rs = owner_.lookupConnection().open(
        QStringLiteral("SELECT I.ItemID, I.ItemName, IsNull(I.SellingPriceIn,0) AS SellingPriceIn, "
                       "IsNull(I.AverageCost,0) AS AverageCost, IsNull(H.OnHand,0) AS OnHand "
                       "FROM INVENTORY..tbInvItem AS I Inner Join INVENTORY..tbInvOnHand AS H On H.ItemID = I.ItemID "
                       "WHERE H.LocationID = ")
        + sql::quote(locationId.trimmed()) + QStringLiteral(" AND I.ItemID = ") + sql::quote(code.trimmed())
        + QStringLiteral(" AND IsNull(I.Inactive,0) = 0"));
    if (rs.eof())
        return false;
    DrugCode = rs[QStringLiteral("ItemID")].text();
    DrugName = rs[QStringLiteral("ItemName")].text();
    Invent.SellingPriceIn = rs[QStringLiteral("SellingPriceIn")].value().toDouble();
    Invent.averagecost = rs[QStringLiteral("AverageCost")].value().toDouble();
    Invent.StockOnHand = rs[QStringLiteral("OnHand")].value().toDouble();
    return true;
}
