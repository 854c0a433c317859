/*
 * Builds the medicine and supply pick lists from the inventory tables. The first ShowList lists
 * the active items that have an on-hand row at one location, with their stock, naming each by its
 * generic name when byGenericName is on and the item has one. The second ShowList lists every
 * active item of the drug or supply kind, or every generic, and shows no stock. Both read on the
 * component's connection or the shared one, show a modal CodeSearchDialog and answer column 0 of
 * the picked row, or "" when nothing is picked.
 */
#include "components/clsListDrugs.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "controls/Modal.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"

#include <QLineEdit>

QString clsListDrugs::ShowList(const QString& searchText, bool, const QString& locationId)
{
    db::Connection& conn = isConnected() ? connection() : sharedConnection();
    // byGenericName is virtual and clsListGeneric turns it on. The generic comes from a left join,
    // so when an item has no generic, IsNull falls back to the brand name.
    const QString name = byGenericName() ? QStringLiteral("IsNull(G.GenericName, I.ItemName)") : QStringLiteral("I.ItemName");
    // The inner join on tbInvOnHand leaves out any item that has no on-hand row at the location.
    // An item whose row holds a null quantity is still listed, showing 0.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT I.ItemID, ") + name
        + QStringLiteral(" AS ItemName, IsNull(I.Description,'') AS Description, IsNull(H.OnHand,0) AS OnHand "
                         "FROM INVENTORY..tbInvItem AS I Inner Join INVENTORY..tbInvOnHand AS H On H.ItemID = I.ItemID "
                         "Left Outer Join INVENTORY..tbInvGeneric AS G On G.GenericID = I.GenericID "
                         "WHERE H.LocationID = ")
        + sql::quote(locationId.trimmed()) + QStringLiteral(" AND IsNull(I.Inactive,0) = 0 ORDER BY I.ItemName, I.ItemID"));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).text(), rs.field(1).text(), rs.field(2).text(),
                        db::text::displayNumber(rs.field(3).value().toDouble())});
    rs.close();
    // The dialog takes shown by move, so rows stays whole and can turn the picked index back into
    // a code.
    std::vector<QStringList> shown = rows;
    const QString typed = searchText.trimmed();
    // The list opens unfiltered only when the typed text starts with a digit and its leading
    // number is 0 or cannot be read. For example "0" lists everything, while letters or an empty
    // box narrow the list by the text as typed.
    const bool listAll = db::text::leadingNumber(typed).value_or(0) == 0 && !typed.isEmpty()
                         && typed.front().isDigit();
    CodeSearchDialog dialog(DrugsORCSR ? QStringLiteral("Medicines") : QStringLiteral("Supplies"),
                            {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Description"),
                             QStringLiteral("On Hand")},
                            std::move(shown), listAll ? QString() : typed);
    showModal(dialog);
    // rows holds the same order as the list shown, so the picked index addresses it directly.
    return dialog.picked() < 0 ? QString() : rows[size_t(dialog.picked())][0];
}

QString clsListDrugs::ShowList(QLineEdit& box, bool)
{
    // In the generic case no inactive or kind filter applies, so every generic is listed whatever
    // DrugsORCSR is. In the item case, IsDrug is matched to 1 for drugs and 0 for supplies.
    const QString statement =
        byGenericName()
            ? QStringLiteral("SELECT GenericID, GenericName, Isnull(Classification,'') FROM INVENTORY..tbInvGeneric "
                             "ORDER BY GenericName")
            : QStringLiteral("SELECT ItemID, ItemName, Isnull(Description,'') FROM INVENTORY..tbInvItem "
                             "WHERE Inactive = 0 and IsDrug = %1 ORDER BY ItemName")
                  .arg(DrugsORCSR ? 1 : 0);
    std::vector<QStringList> entries;
    db::Recordset rs = (isConnected() ? connection() : sharedConnection()).open(statement);
    for (; !rs.eof(); rs.moveNext())
        entries.push_back({rs.field(0).text(), rs.field(1).text(), rs.field(2).text()});
    rs.close();
    const QString caption = byGenericName() ? QStringLiteral("Generic Names")
                                            : (DrugsORCSR ? QStringLiteral("Drugs") : QStringLiteral("Supplies"));
    CodeSearchDialog dialog(caption,
                            {QStringLiteral("Code"), QStringLiteral("Name"),
                             byGenericName() ? QStringLiteral("Classification") : QStringLiteral("Description")},
                            entries, box.text().trimmed());
    showModal(dialog);
    return dialog.picked() < 0 ? QString() : entries[size_t(dialog.picked())][0];
}
