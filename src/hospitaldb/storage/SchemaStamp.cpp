#include "hospitaldb/storage/SchemaStamp.h"
#include <QCryptographicHash>
#include <sqlite3.h>
#include <cstring>

namespace hospitaldb {

namespace {

// -1 when the pragma cannot be read: no stamp can match it.
qint64 headerNumber(sqlite3* db, const std::string& schema, const char* pragma)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = "PRAGMA \"" + schema + "\"." + pragma;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

// Never 0: a file no open stamped has 0.
qint32 stampOf(const QByteArray& declared, qint64 schemaCookie)
{
    const QByteArray digest = QCryptographicHash::hash(declared + ':' + QByteArray::number(schemaCookie),
                                                       QCryptographicHash::Sha1);
    quint32 stamp = 0;
    std::memcpy(&stamp, digest.constData(), sizeof stamp);
    return stamp == 0 ? 1 : qint32(stamp);
}

} // namespace

QByteArray declaredSchemaDigest(const QByteArray& schemaText, const std::string& alsoDeclared)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(schemaText);
    h.addData(QByteArrayView("\n-- and\n"));
    h.addData(QByteArrayView(alsoDeclared.data(), qsizetype(alsoDeclared.size())));
    return h.result();
}

bool schemaStamped(sqlite3* db, const std::string& schema, const QByteArray& declared)
{
    const qint64 cookie = headerNumber(db, schema, "schema_version");
    return cookie >= 0 && headerNumber(db, schema, "application_id") == stampOf(declared, cookie);
}

std::string schemaStamp(sqlite3* db, const std::string& schema, const QByteArray& declared)
{
    return "PRAGMA \"" + schema + "\".application_id = "
           + std::to_string(stampOf(declared, headerNumber(db, schema, "schema_version"))) + ";\n";
}

} // namespace hospitaldb
