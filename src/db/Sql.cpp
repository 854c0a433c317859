#include "db/Sql.h"
#include "db/Error.h"
#include "db/Text.h"
#include <QSet>
#include <cmath>

namespace sql {

QString quote(const QString& value)
{
    // Inside a T-SQL string literal only the apostrophe is special.
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : value) {
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

Arg::Arg(double v)
{
    if (!std::isfinite(v))
        throw db::Error(QStringLiteral("Invalid numeric value: %1").arg(v));
    text = db::text::displayNumber(v);
}

namespace {

bool isPlainNumber(QStringView s)
{
    // "12", "-150", "1250.5", ".50", "12." - what the program writes bare.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    int digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

// Words that would start a statement of their own if sent bare.
bool isStatementKeyword(const QString& upper)
{
    static const QSet<QString> words = {
        QStringLiteral("ALTER"), QStringLiteral("BACKUP"), QStringLiteral("BEGIN"), QStringLiteral("BREAK"), QStringLiteral("BULK"), QStringLiteral("CHECKPOINT"),
        QStringLiteral("CLOSE"), QStringLiteral("COMMIT"), QStringLiteral("CONTINUE"), QStringLiteral("CREATE"), QStringLiteral("DBCC"), QStringLiteral("DEALLOCATE"),
        QStringLiteral("DECLARE"), QStringLiteral("DELETE"), QStringLiteral("DENY"), QStringLiteral("DISABLE"), QStringLiteral("DROP"), QStringLiteral("ELSE"), QStringLiteral("ENABLE"),
        QStringLiteral("END"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"), QStringLiteral("FETCH"), QStringLiteral("GO"), QStringLiteral("GOTO"), QStringLiteral("GRANT"), QStringLiteral("IF"),
        QStringLiteral("INSERT"), QStringLiteral("KILL"), QStringLiteral("MERGE"), QStringLiteral("OPEN"), QStringLiteral("PRINT"), QStringLiteral("RAISERROR"),
        QStringLiteral("READTEXT"), QStringLiteral("RECONFIGURE"), QStringLiteral("RESTORE"), QStringLiteral("RETURN"), QStringLiteral("REVERT"), QStringLiteral("REVOKE"),
        QStringLiteral("ROLLBACK"), QStringLiteral("SAVE"), QStringLiteral("SELECT"), QStringLiteral("SET"), QStringLiteral("SETUSER"), QStringLiteral("SHUTDOWN"),
        QStringLiteral("THROW"), QStringLiteral("TRUNCATE"), QStringLiteral("UPDATE"), QStringLiteral("UPDATETEXT"), QStringLiteral("USE"), QStringLiteral("WAITFOR"),
        QStringLiteral("WHILE"), QStringLiteral("WITH"), QStringLiteral("WRITETEXT")};
    return words.contains(upper);
}

bool isPlainWord(QStringView s)
{
    // An identifier-like word (True, False, NULL, T12): the server takes it
    // as the text it spells.
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return !isStatementKeyword(s.toString().toUpper());
}

} // namespace

Arg Arg::bare(const QString& raw)
{
    // Sent as it stands when it can only be one value; anything else is sent
    // quoted, so that no text can change the statement around it. An empty
    // value stays empty: the server rejects it as the syntax error it is.
    const QString t = raw.trimmed();
    if (t.isEmpty() || isPlainNumber(t) || isPlainWord(t))
        return Arg(Raw{}, raw);
    return Arg(Raw{}, quote(raw));
}

Arg Arg::null()
{
    return Arg(Raw{}, QStringLiteral("NULL"));
}

namespace {
template <typename It>
QString callText(const QString& procedure, It begin, It end)
{
    QString out = procedure;
    bool first = true;
    for (It it = begin; it != end; ++it) {
        out += first ? QLatin1Char(' ') : QLatin1Char(',');
        out += it->text;
        first = false;
    }
    return out;
}
} // namespace

QString call(const QString& procedure, std::initializer_list<Arg> args)
{
    return callText(procedure, args.begin(), args.end());
}

QString call(const QString& procedure, const std::vector<Arg>& args)
{
    return callText(procedure, args.begin(), args.end());
}

} // namespace sql
