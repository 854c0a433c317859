#include "components/clsCodeSearch.h"
#include "components/CodeSearchDialog.h"
#include "controls/Modal.h"
#include "db/Error.h"

bool clsCodeSearch::SearchListing(const QString& searchText, int kind)
{
    switch (kind) {
    case DietList: return searchDiets(searchText);
    default: throw db::Error(QStringLiteral("The code search has no list of kind ") + QString::number(kind) + u'.');
    }
}

bool clsCodeSearch::searchDiets(const QString& searchText)
{
    std::vector<QStringList> entries;
    db::Recordset rs = Connection.open(QStringLiteral("SELECT DietID, Diet, Remarks FROM BUILD_FILE..tbCoDiet ORDER BY Diet"));
    for (; !rs.eof(); rs.moveNext())
        entries.push_back({rs[QStringLiteral("DietID")].trimmed(), rs[QStringLiteral("Diet")].trimmed(),
                           rs[QStringLiteral("Remarks")].text()});
    rs.close();

    const QString company = CompanyName.trimmed();
    CodeSearchDialog dialog(company.isEmpty() ? QStringLiteral("Diet List") : company + QStringLiteral(" - Diet List"),
                            {QStringLiteral("Code"), QStringLiteral("Diet"), QStringLiteral("Remarks")}, entries,
                            searchText);
    showModal(dialog);
    if (dialog.picked() < 0)
        return false;
    const QStringList& e = entries[size_t(dialog.picked())];
    DietRecord.ResultCode = e[0];
    DietRecord.Diet = e[1];
    DietRecord.Remarks = e[2];
    return true;
}
