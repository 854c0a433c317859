#include "components/clsConfinementResults.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"

namespace {

struct ResultTable {
    const char* kind;
    const char* results;
    const char* catalogue;
    const char* key;
    const char* name;
};
const ResultTable kResults[] = {
    {clsConfinementResults::XrayResults, "RADIOLOGY..tbXRResult", "BUILD_FILE..tbCoXrayExam", "XrayexamID", "XrayExam"},
    {clsConfinementResults::UltrasoundResults, "RADIOLOGY..tbUlResult", "BUILD_FILE..tbCoUltraExam", "UltraexamID", "UltraExam"},
    {clsConfinementResults::CTResults, "RADIOLOGY..tbCTResult", "BUILD_FILE..tbCoCTExam", "CtExamID", "CTExam"},
};

} // namespace

QString plainTextOfRtf(const QString& text)
{
    if (!text.startsWith(QLatin1String("{\\rtf")))
        return text;
    QString out;
    int depth = 0, skipFrom = -1; // a group that holds no text (fonts, colours, info) is skipped whole
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            ++depth;
            continue;
        }
        if (c == u'}') {
            if (depth == skipFrom)
                skipFrom = -1;
            --depth;
            continue;
        }
        if (c == u'\\') {
            qsizetype j = i + 1;
            if (j < text.size() && !text[j].isLetter()) { // an escaped symbol
                if (skipFrom < 0 && (text[j] == u'\\' || text[j] == u'{' || text[j] == u'}'))
                    out += text[j];
                i = j;
                continue;
            }
            while (j < text.size() && text[j].isLetter())
                ++j;
            const QString word = text.mid(i + 1, j - i - 1);
            while (j < text.size() && (text[j].isDigit() || text[j] == u'-'))
                ++j;
            if (j < text.size() && text[j] == u' ')
                ++j;
            i = j - 1;
            if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") ||
                word == QLatin1String("stylesheet") || word == QLatin1String("info"))
                skipFrom = depth;
            else if (skipFrom < 0 && (word == QLatin1String("par") || word == QLatin1String("line")))
                out += u'\n';
            else if (skipFrom < 0 && word == QLatin1String("tab"))
                out += u'\t';
            continue;
        }
        if (skipFrom < 0 && c != u'\r' && c != u'\n')
            out += c;
    }
    return out.trimmed();
}

db::Recordset clsConfinementResults::GetConfinementResults(const QString& connectionString, const QString& idNum,
                                                           const QString& kind)
{
    db::Connection connection;
    if (!resolveComponentConnection(connectionString, connection))
        throw db::Error(QStringLiteral("The confinement results could not reach the server."));
    const QString k = kind.trimmed(), stay = sql::quote(idNum.trimmed());
    if (k == QLatin1String(Medicines))
        return connection.open(QStringLiteral("Select OrderDate As TransDate, Isnull(Description,'') As [Drug Name], "
                                              "Isnull(Dosage,'') As Dosage, QtyIssued As Quantity "
                                              "From STATION..tbNursePatientMedicines Where IDNum = ") +
                               stay + QStringLiteral(" Order By OrderDate, SequenceNumber"));
    for (const ResultTable& t : kResults) {
        if (k != QLatin1String(t.kind))
            continue;
        db::ResultSet rows =
            connection
                .open(QStringLiteral("Select Isnull(E.%1,'') As Examination, R.TransDate As [Exam. Date], "
                                     "Isnull(R.Interpretation,'') As Interpretation From %2 R "
                                     "Left Outer Join %3 E On R.ItemCode = E.%4 "
                                     "Where R.IDNum = %5 and R.Verified = 1 Order By R.TransDate, R.Requestnum")
                          .arg(QLatin1String(t.name), QLatin1String(t.results), QLatin1String(t.catalogue),
                               QLatin1String(t.key), stay))
                .result();
        for (db::Row& row : rows.rows)
            row[2] = plainTextOfRtf(row[2].toString());
        return db::Recordset(std::move(rows));
    }
    throw db::Error(QStringLiteral("Unknown kind of confinement results: ") + kind);
}
