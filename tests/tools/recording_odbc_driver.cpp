// An ODBC driver for the tests of the client layer's SQL Server connection:
// it answers as SQL Server does to what Qt's ODBC driver asks on connecting,
// returns no rows, and appends the text of every statement it is given, one
// a line, to the file that RECORDING_ODBC_LOG names, after the connection
// string the driver manager handed it ("CONNECT <string>"). A statement containing
// the text of RECORDING_ODBC_REFUSE (when set) fails with a server's message,
// or with the diagnostic records that RECORDING_ODBC_DIAGNOSTICS lists (one a
// line: "SQLSTATE|native number|message"), as SQL Server follows a statement's
// error with others.
// The driver manager loads it from the data source's Driver= path.
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Record {
    std::string state;
    SQLINTEGER native = 0;
    std::string message;
};

struct Handle {
    SQLSMALLINT type;
    std::vector<Record> records; // those of the last call that failed
};

// RECORDING_ODBC_DIAGNOSTICS, or the one record of a refusal.
std::vector<Record> refusal(const std::string& sql)
{
    const char* listed = std::getenv("RECORDING_ODBC_DIAGNOSTICS");
    if (!listed || !*listed)
        return {Record{"42000", 50000, "The server refused: " + sql}};
    std::vector<Record> records;
    std::string rest = listed;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string line = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        const size_t a = line.find('|');
        const size_t b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        records.push_back(Record{line.substr(0, a), SQLINTEGER(std::atoi(line.substr(a + 1, b - a - 1).c_str())),
                                 line.substr(b + 1)});
    }
    return records;
}

SQLRETURN copyText(const char* text, SQLPOINTER out, SQLINTEGER size, void* length, bool shortLength)
{
    const auto n = SQLINTEGER(std::strlen(text));
    if (length) {
        if (shortLength)
            *static_cast<SQLSMALLINT*>(length) = SQLSMALLINT(n);
        else
            *static_cast<SQLINTEGER*>(length) = n;
    }
    if (out && size > 0) {
        const SQLINTEGER copied = n < size ? n : size - 1;
        std::memcpy(out, text, size_t(copied));
        static_cast<char*>(out)[copied] = '\0';
        if (copied < n)
            return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

void record(const std::string& statement)
{
    const char* path = std::getenv("RECORDING_ODBC_LOG");
    if (!path || !*path)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", statement.c_str());
        std::fclose(f);
    }
}

} // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* out)
{
    *out = new Handle{type, {}};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE handle)
{
    delete static_cast<Handle*>(handle);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (value)
        *static_cast<SQLUINTEGER*>(value) = attribute == SQL_ATTR_AUTOCOMMIT ? SQL_AUTOCOMMIT_ON : 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (value)
        *static_cast<SQLULEN*>(value) = 0; // SQL_NONSCROLLABLE, and no other attribute is read
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                   SQLSMALLINT outSize, SQLSMALLINT* outLength, SQLUSMALLINT)
{
    const std::string given = inLength == SQL_NTS ? std::string(reinterpret_cast<const char*>(in))
                                                  : std::string(reinterpret_cast<const char*>(in), size_t(inLength));
    record("CONNECT " + given);
    return copyText(given.c_str(), out, outSize, outLength, true);
}

SQLRETURN SQL_API SQLConnect(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length)
{
    const char* text = nullptr;
    switch (type) {
    case SQL_DBMS_NAME:
        text = "Microsoft SQL Server";
        break;
    case SQL_DBMS_VER:
        text = "16.00.4135";
        break;
    case SQL_DRIVER_NAME:
        text = "librecording_odbc_driver.so";
        break;
    case SQL_DRIVER_VER:
        text = "01.00.0000";
        break;
    case SQL_DRIVER_ODBC_VER:
    case SQL_ODBC_VER:
        text = "03.00";
        break;
    case SQL_MULT_RESULT_SETS:
        text = "Y";
        break;
    case SQL_IDENTIFIER_QUOTE_CHAR:
        text = "\"";
        break;
    case SQL_DATA_SOURCE_NAME:
    case SQL_DATABASE_NAME:
    case SQL_SERVER_NAME:
    case SQL_USER_NAME:
        text = "";
        break;
    default:
        break;
    }
    if (text)
        return copyText(text, value, size, length, true);
    // A number: the driver supports nothing optional.
    if (value && size == SQLSMALLINT(sizeof(SQLUSMALLINT)))
        *static_cast<SQLUSMALLINT*>(value) = 0;
    else if (value)
        *static_cast<SQLUINTEGER*>(value) = 0;
    if (length)
        *length = size == SQLSMALLINT(sizeof(SQLUSMALLINT)) ? SQLSMALLINT(sizeof(SQLUSMALLINT))
                                                            : SQLSMALLINT(sizeof(SQLUINTEGER));
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length)
{
    const std::string sql = length == SQL_NTS ? std::string(reinterpret_cast<const char*>(text))
                                              : std::string(reinterpret_cast<const char*>(text), size_t(length));
    record(sql);
    static_cast<Handle*>(statement)->records.clear();
    const char* refuse = std::getenv("RECORDING_ODBC_REFUSE");
    if (refuse && *refuse && sql.find(refuse) != std::string::npos) {
        static_cast<Handle*>(statement)->records = refusal(sql);
        return SQL_ERROR;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT, SQLCHAR*, SQLINTEGER) { return SQL_ERROR; }
SQLRETURN SQL_API SQLExecute(SQLHSTMT) { return SQL_ERROR; }

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT* count)
{
    *count = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN* count)
{
    *count = -1;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLFetch(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT, SQLSMALLINT, SQLLEN) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLGetData(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                                 SQLSMALLINT*, SQLSMALLINT*)
{
    return SQL_ERROR;
}
SQLRETURN SQL_API SQLColAttribute(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*, SQLLEN*)
{
    return SQL_ERROR;
}
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT, SQLUSMALLINT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCancel(SQLHSTMT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLTables(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                            SQLSMALLINT)
{
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLColumns(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                             SQLSMALLINT)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                                SQLCHAR* message, SQLSMALLINT size, SQLSMALLINT* length)
{
    auto* h = static_cast<Handle*>(handle);
    if (!h || record < 1 || size_t(record) > h->records.size())
        return SQL_NO_DATA;
    const Record& r = h->records[size_t(record - 1)];
    if (state)
        std::snprintf(reinterpret_cast<char*>(state), 6, "%s", r.state.c_str());
    if (native)
        *native = r.native;
    return copyText(r.message.c_str(), message, size, length, true);
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLSMALLINT,
                                  SQLSMALLINT*)
{
    return SQL_NO_DATA;
}

} // extern "C"
