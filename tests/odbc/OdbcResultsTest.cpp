// Every result of a statement is read to its end, and an error in any of them
// fails the call. The SQLite ODBC driver refuses a text of several statements
// ("only one SQL statement allowed"), so the statements are played here as
// SQL Server's driver hands them to Qt: a scripted result behind QSqlQuery,
// whose next result fails where the driver's SQLMoreResults returns an error.
#include "support/ErrorOf.h"

#include "db/OdbcResult.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <gtest/gtest.h>

namespace {

// One result of a statement: rows under `columns`, or a row count when there
// are no columns; `error` instead stands for a statement that failed.
struct Played {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    int rowCount = 0;
    QString error;
    QString fetchError; // raised after the rows, while they are fetched
};

Played count(int n) { return Played{.rowCount = n}; }
Played rows(QStringList columns, std::vector<std::vector<QVariant>> values)
{
    return Played{.columns = std::move(columns), .rows = std::move(values)};
}
Played failed(const char* message) { return Played{.error = QString::fromUtf8(message)}; }

// What QODBC's result does with the driver's answers, played from a script.
class ScriptedResult : public QSqlResult {
public:
    ScriptedResult(std::vector<Played> script, int* resultsAskedFor)
        : QSqlResult(nullptr), script_(std::move(script)), asked_(resultsAskedFor)
    {
        enter();
    }

protected:
    QVariant data(int i) override { return current().rows[size_t(at())][size_t(i)]; }
    bool isNull(int i) override { return data(i).isNull(); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override
    {
        if (i >= 0 && size_t(i) < current().rows.size()) {
            setAt(i);
            return true;
        }
        if (!current().fetchError.isEmpty())
            setLastError(QSqlError(QStringLiteral("Unable to fetch next"), current().fetchError,
                                   QSqlError::ConnectionError));
        return false;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(current().rows.size()) - 1); }
    int size() override { return -1; }
    int numRowsAffected() override { return current().columns.isEmpty() ? current().rowCount : -1; }
    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (const QString& c : script_[index_].columns)
            r.append(QSqlField(c, QMetaType::fromType<QString>()));
        return r;
    }
    // SQLMoreResults: the next result, none (SQL_NO_DATA), or the error of
    // the statement that failed.
    bool nextResult() override
    {
        ++*asked_;
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        if (++index_ >= script_.size())
            return false;
        if (!current().error.isEmpty()) {
            setLastError(QSqlError(QStringLiteral("Unable to fetch last"), current().error,
                                   QSqlError::ConnectionError));
            return false;
        }
        enter();
        return true;
    }

private:
    const Played& current() const { return script_[index_]; }
    void enter()
    {
        setSelect(!current().columns.isEmpty());
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

    std::vector<Played> script_;
    size_t index_ = 0;
    int* asked_;
};

TEST(OdbcResults, AnErrorAfterARowCountOrRowsFailsTheCallWithTheServersMessage)
{
    const char* duplicate = "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Violation of PRIMARY KEY "
                            "constraint 'PK_tbBillDailyBill'. Cannot insert duplicate key in object "
                            "'dbo.tbBillDailyBill'.";
    const char* raised = "[FreeTDS][SQL Server]The line was credited already.";
    const struct {
        const char* what;
        std::vector<Played> script;
        const char* expected;
    } cases[] = {
        // A procedure without SET NOCOUNT ON: its first UPDATE reports 1 row.
        {"row count, then a failed insert", {count(1), failed(duplicate)}, duplicate},
        {"two row counts, then a failed insert", {count(1), count(2), failed(duplicate)}, duplicate},
        {"rows, then a RAISERROR", {rows({"Quantity"}, {{2}}), failed(raised)}, raised},
        {"rows, more rows, then a RAISERROR", {rows({"A"}, {{1}}), rows({"B"}, {{2}, {3}}), failed(raised)},
         raised},
        {"rows cut off by an error", {Played{.columns = {"A"}, .rows = {{1}}, .fetchError = raised}}, raised},
        {"an error past a later set of rows",
         {count(1), rows({"A"}, {{1}}), Played{.columns = {"B"}, .rows = {{1}}, .fetchError = raised}},
         raised},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        QSqlQuery q(new ScriptedResult(c.script, &asked));
        EXPECT_EQ(errorOf([&] { db::readOdbcResult(q); }), QString::fromUtf8(c.expected));
    }
}

TEST(OdbcResults, TheFirstRowsAreReturnedAndEveryResultIsReadToItsEnd)
{
    const struct {
        const char* what;
        std::vector<Played> script;
        bool hasRows;
        long long affected;
        std::vector<std::vector<QVariant>> rows;
    } cases[] = {
        {"row counts before the rows",
         {count(1), count(0), rows({"IDNum", "Quantity"}, {{"A1", 2}, {"A2", 5}}), count(3)},
         true,
         -1,
         {{"A1", 2}, {"A2", 5}}},
        {"rows before other rows", {rows({"IDNum"}, {{"A1"}}), rows({"IDNum"}, {{"B9"}})}, true, -1, {{"A1"}}},
        {"no rows at all", {rows({"IDNum"}, {}), count(4)}, true, -1, {}},
        {"row counts only: the first one", {count(3), count(1)}, false, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        QSqlQuery q(new ScriptedResult(c.script, &asked));
        const db::ResultSet r = db::readOdbcResult(q);
        EXPECT_EQ(r.hasRows, c.hasRows);
        EXPECT_EQ(r.recordsAffected, c.affected);
        ASSERT_EQ(r.rows.size(), c.rows.size());
        for (size_t i = 0; i < r.rows.size(); ++i)
            for (size_t j = 0; j < c.rows[i].size(); ++j)
                EXPECT_EQ(r.rows[i][j].toString(), c.rows[i][j].toString()) << i << "," << j;
        // Asked once past each result: the driver said there was no more.
        EXPECT_EQ(asked, int(c.script.size()));
    }
}

} // namespace
