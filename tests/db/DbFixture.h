#pragma once
// A fresh in-memory embedded server with the real schema and no demo rows,
// and the program's connection to it.
#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include <gtest/gtest.h>
#include <memory>

class DbTest : public ::testing::Test {
protected:
    std::shared_ptr<hospitaldb::Server> server =
        std::make_shared<hospitaldb::Server>(hospitaldb::ServerOptions{.inMemory = true, .loadDemo = false});
    db::Connection conn{std::make_shared<hospitaldb::EmbeddedDriver>(server)};

    // A scalar read straight from SQLite, bypassing the client layer.
    QVariant raw(const QString& sqliteSql)
    {
        const db::ResultSet r = server->querySqlite(sqliteSql);
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    }
    long long rawCount(const QString& table)
    {
        return raw(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
};
