#include "components/clsDrug.h"

#include "db/Field.h"
#include "db/Recordset.h"
#include "db/Sql.h"

bool clsDrug::SearchDrug(const QString& code, const QString& location)
{
    db::Recordset rs = connection().open(
        QStringLiteral("SELECT I.ItemID, I.ItemName, Isnull(I.Description,'') AS Description, I.Inactive, "
                       "Isnull(I.SellingPriceIn,0) AS SellingPriceIn, Isnull(H.OnHand,0) AS OnHand "
                       "FROM INVENTORY..tbInvItem I Left Outer Join INVENTORY..tbInvOnHand H "
                       "On H.ItemID = I.ItemID and H.LocationID = ") +
        sql::quote(location) + QStringLiteral(" WHERE I.ItemID = ") + sql::quote(code.trimmed()));
    if (rs.eof())
        return false;
    DrugCode = rs[QStringLiteral("ItemID")].text();
    DrugName = rs[QStringLiteral("ItemName")].text();
    Description = rs[QStringLiteral("Description")].text();
    Status = rs[QStringLiteral("Inactive")].value().toBool();
    Invent.SellingPriceIn = rs[QStringLiteral("SellingPriceIn")].toDouble();
    Invent.StockOnHand = rs[QStringLiteral("OnHand")].toDouble();
    return true;
}

bool clsDrugGeneric::Search(const QString& code)
{
    db::Recordset rs = drug_.connection().open(
        QStringLiteral("SELECT GenericID, GenericName, Isnull(Classification,'') AS Classification "
                       "FROM INVENTORY..tbInvGeneric WHERE GenericID = ") +
        sql::quote(code.trimmed()));
    if (rs.eof())
        return false;
    GenericID = rs[QStringLiteral("GenericID")].text();
    GenericName = rs[QStringLiteral("GenericName")].text();
    ClassificationName = rs[QStringLiteral("Classification")].text();
    return true;
}
