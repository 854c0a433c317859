/*
 * Lists what was issued to an admission, read through a stored procedure, and lets the nurse pick
 * one line. Both public entry points only build a caption and hand over to pick. pick reads the
 * rows, shows them in a modal CodeSearchDialog, then records the picked line's charge slip and
 * quantity in Chargeslip and IssuedQuantity before answering the item code.
 */
#include "components/clsIssuedMedicines.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "controls/Modal.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"

#include <QLabel>

QString clsIssuedMedicines::ListIssuedbyDrugs(const QString& idNum, const QString& title)
{
    // The title is used as the caption unchanged, whereas ShowList builds its caption from the
    // slip and the patient label.
    return pick(idNum, QString(), title);
}

QString clsIssuedMedicines::ShowList(const QString& idNum, const QString& chargeSlip, const QLabel* patientName)
{
    // For example, slip " 123 " with no label gives "Issued on Charge Slip 123"; a label that is
    // null or blank also leaves the name off.
    QString caption = QStringLiteral("Issued on Charge Slip ") + chargeSlip.trimmed();
    if (patientName && !patientName->text().trimmed().isEmpty())
        caption += QStringLiteral(" - ") + patientName->text().trimmed();
    return pick(idNum, chargeSlip, caption);
}

QString clsIssuedMedicines::listStatement(const QString& idNum, const QString& chargeSlip) const
{
    // The location argument follows DrugsORCSR: "20" for medicines, "21" for supplies. All
    // arguments are trimmed and passed in the order admission, location, slip.
    return sql::call(QStringLiteral("INVENTORY..nsc_Drug_ListIssued"),
                     {idNum.trimmed(), DrugsORCSR ? QStringLiteral("20") : QStringLiteral("21"), chargeSlip.trimmed()});
}

QString clsIssuedMedicines::pick(const QString& idNum, const QString& chargeSlip, const QString& caption)
{
    // If this component was never connected, the program's shared connection is used.
    db::Connection& conn = isConnected() ? connection() : sharedConnection();
    db::Recordset rs = conn.open(listStatement(idNum, chargeSlip));
    std::vector<QStringList> rows;
    // The quantities are kept as numbers beside the formatted rows, so a pick sets IssuedQuantity
    // from the value and not from its display text.
    std::vector<double> issued;
    for (; !rs.eof(); rs.moveNext()) {
        issued.push_back(rs[QStringLiteral("Issued")].value().toDouble());
        rows.push_back({rs[QStringLiteral("ChargeSlip")].text(), rs[QStringLiteral("ItemID")].text(),
                        rs[QStringLiteral("ItemName")].text(), db::text::displayNumber(issued.back()),
                        rs[QStringLiteral("IssueDate")].text()});
    }
    rs.close();
    CodeSearchDialog dialog(caption,
                            {QStringLiteral("Charge Slip"), QStringLiteral("Code"), QStringLiteral("Description"),
                             QStringLiteral("Qty. Issued"), QStringLiteral("Date Issued")},
                            rows, QString());
    showModal(dialog);
    const int picked = dialog.picked();
    // A cancelled dialog gives a negative pick; both fields are then cleared so a caller cannot
    // read values left from an earlier pick.
    if (picked < 0) {
        Chargeslip.clear();
        IssuedQuantity = 0;
        return QString();
    }
    // The picked index addresses rows in the order read; column 0 holds the charge slip and column
    // 1 the item code.
    Chargeslip = rows[size_t(picked)][0];
    IssuedQuantity = issued[size_t(picked)];
    return rows[size_t(picked)][1];
}
