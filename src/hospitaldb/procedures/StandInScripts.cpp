#include "hospitaldb/procedures/StandInScripts.h"

#include <QRegularExpression>

namespace hospitaldb {

QString standInFolder()
{
    const QString folder = qEnvironmentVariable("NURSE_HOSPITAL_PROCEDURES");
    return folder.isEmpty() ? QStringLiteral(":/hospitaldb/procedures") : folder;
}

bool isScriptStandIn(const QString& text)
{
    static const QRegularExpression opening(
        QStringLiteral("\\A(?:\\s*--[^\\n]*\\n)*\\s*CREATE\\s+OR\\s+ALTER\\s+PROC(?:EDURE)?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return opening.match(text).hasMatch();
}

void compileStandIns(const std::vector<StandInScript>& files, const tsql::ScriptContext& ctx, tsql::ScriptObjects& out)
{
    for (const StandInScript& f : files) {
        const std::string fileName = "hospitaldb/procedures/" + f.database.toStdString() + "/" + f.name.toStdString() + ".sql";
        const size_t viewsBefore = out.views.size();
        const size_t proceduresBefore = out.procedures.size();
        // The folder names the database, as it does for the SQLite stand-ins.
        const std::string text = "USE " + f.database.toStdString() + ";\nGO\n" + f.text.toStdString();
        tsql::compileScript(text, fileName, ctx, out);
        const bool one = out.views.size() == viewsBefore && out.procedures.size() == proceduresBefore + 1
                         && out.procedures.back().database == f.database.toStdString()
                         && QString::fromStdString(out.procedures.back().name).compare(f.name, Qt::CaseInsensitive) == 0;
        if (!one)
            throw tsql::Error(fileName + ": the file must create the one procedure dbo." + f.name.toStdString()
                              + " and nothing else.");
    }
}

} // namespace hospitaldb
