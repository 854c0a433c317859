#include "components/clsListDrugs.h"

#include "components/CodeSearchDialog.h"
#include "controls/Modal.h"
#include "db/Field.h"
#include "db/Recordset.h"

#include <QLineEdit>

QString clsListDrugs::ShowList(QLineEdit& box, bool)
{
    const QString statement =
        byGenericName()
            ? QStringLiteral("SELECT GenericID, GenericName, Isnull(Classification,'') FROM INVENTORY..tbInvGeneric "
                             "ORDER BY GenericName")
            : QStringLiteral("SELECT ItemID, ItemName, Isnull(Description,'') FROM INVENTORY..tbInvItem "
                             "WHERE Inactive = 0 and IsDrug = %1 ORDER BY ItemName")
                  .arg(DrugsORCSR ? 1 : 0);
    std::vector<QStringList> entries;
    db::Recordset rs = connection().open(statement);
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
