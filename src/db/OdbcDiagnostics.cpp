#include "db/OdbcDiagnostics.h"
#include "db/OdbcLibrary.h"
#include <QSqlError>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

void* odbcHandle(const QVariant& h)
{
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(void*)))
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

// At most `length` characters, up to the first NUL.
QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    length = std::find(text, text + length, SQLWCHAR(0)) - text;
    if constexpr (sizeof(SQLWCHAR) == sizeof(char16_t))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
    else
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(text), length);
}

// Qt's own reading of the records: its text, and the numbers it kept (one,
// or several joined by ';').
std::vector<Diagnostic> qtDiagnostics(const QString& message, const QSqlError& e)
{
    std::vector<Diagnostic> records;
    for (const QString& code : e.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = code.trimmed().toInt(&ok);
        records.push_back(Diagnostic{QString(), ok ? n : 0, records.empty() ? message : QString()});
    }
    if (records.empty())
        records.push_back(Diagnostic{QString(), 0, message});
    return records;
}

} // namespace

std::vector<Diagnostic> odbcDiagnostics(OdbcHandle kind, const QVariant& handle)
{
    using GetDiagRec = SQLRETURN(SQL_API*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*,
                                           SQLSMALLINT, SQLSMALLINT*);
    static const auto getDiagRec = odbcFunction<GetDiagRec>("SQLGetDiagRecW");
    std::vector<Diagnostic> records;
    void* h = odbcHandle(handle);
    if (!h || !getDiagRec)
        return records;
    const SQLSMALLINT type = kind == OdbcHandle::Statement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    // Status records are numbered from 1; SQL_NO_DATA follows the last.
    for (SQLSMALLINT n = 1; n < 512; ++n) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> text(512);
        SQLRETURN r = getDiagRec(type, h, n, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (r == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(text.size())) {
            text.resize(size_t(length) + 1);
            r = getDiagRec(type, h, n, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        }
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        const qsizetype shown = std::clamp<qsizetype>(length, 0, qsizetype(text.size()) - 1);
        records.push_back(Diagnostic{fromWide(state, SQL_SQLSTATE_SIZE), int(native), fromWide(text.data(), shown)});
    }
    return records;
}

Error odbcError(const QString& message, const QSqlError& e, OdbcHandle kind, const QVariant& handle)
{
    std::vector<Diagnostic> records = odbcDiagnostics(kind, handle);
    const bool describesAnError =
        std::any_of(records.begin(), records.end(), [](const Diagnostic& d) { return !d.isWarning(); });
    if (!describesAnError)
        records = qtDiagnostics(message, e);
    return Error(message, std::move(records));
}

} // namespace db
