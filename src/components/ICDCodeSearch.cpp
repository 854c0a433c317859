#include "components/ICDCodeSearch.h"

#include "components/CodeSearchDialog.h"
#include "controls/Modal.h"
#include "db/Error.h"
#include "db/Recordset.h"

#include <QSet>
#include <vector>

namespace {

// "i210", "I21.0" and " i21.0 " name the same code.
QString bareCode(const QString& code)
{
    return code.trimmed().remove(QLatin1Char('.')).toUpper();
}

} // namespace

bool ICDCodeSearch::ValidateICDCode()
{
    return ValidateICDCode(QString(), QStringLiteral("Diagnosis"));
}

bool ICDCodeSearch::ValidateICDCode(const QString& keyword, const QString& kind)
{
    clsICD.ICDCode.clear();
    const QString k = kind.trimmed();
    if (!k.isEmpty() && k.compare(QLatin1String("Diagnosis"), Qt::CaseInsensitive) != 0)
        throw db::Error(QStringLiteral("The ICD-10 search has no list of kind ") + k + u'.');

    std::vector<QStringList> entries; // code, title
    db::Recordset rs =
        ActiveConnection.open(QStringLiteral("SELECT code, Description FROM BUILD_FILE..tbicddiagmain ORDER BY code"));
    for (; !rs.eof(); rs.moveNext())
        entries.push_back({rs[QStringLiteral("code")].trimmed(), rs[QStringLiteral("Description")].trimmed()});
    rs.close();

    if (clsICD.isphilhealth) {
        // A code with a subdivision in the list is a category, not a code to claim.
        QSet<QString> divided;
        for (const QStringList& e : entries) {
            const qsizetype dot = e[0].indexOf(QLatin1Char('.'));
            if (dot > 0)
                divided.insert(bareCode(e[0].left(dot)));
        }
        std::erase_if(entries, [&](const QStringList& e) {
            return !e[0].contains(QLatin1Char('.')) && divided.contains(bareCode(e[0]));
        });
    }

    const QString wanted = bareCode(keyword);
    if (!wanted.isEmpty()) {
        for (const QStringList& e : entries) {
            if (bareCode(e[0]) == wanted) {
                clsICD.ICDCode = e[0];
                return true;
            }
        }
    }

    CodeSearchDialog dialog(QStringLiteral("ICD-10 Codes"), {QStringLiteral("Code"), QStringLiteral("Description")},
                            entries, keyword);
    dialog.setObjectName(QStringLiteral("ICDCodeSearchDialog"));
    showModal(dialog);
    if (dialog.picked() < 0)
        return false;
    clsICD.ICDCode = entries[size_t(dialog.picked())][0];
    return true;
}
