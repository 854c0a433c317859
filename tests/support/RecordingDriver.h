#pragma once
// A driver that passes everything on to a real one and keeps the texts it was
// given: what the server receives, byte for byte.
#include "db/Driver.h"
#include <QStringList>

class RecordingDriver : public db::Driver {
public:
    explicit RecordingDriver(db::Driver& inner) : inner_(inner) {}
    QStringList sent;

    db::ResultSet execute(const QString& sql) override
    {
        sent << sql;
        return inner_.execute(sql);
    }
    db::ResultSet executeCommand(const QString& procedure, const std::vector<db::Parameter>& params) override
    {
        sent << procedure;
        return inner_.executeCommand(procedure, params);
    }
    void beginTrans() override { inner_.beginTrans(); }
    void commitTrans() override { inner_.commitTrans(); }
    void rollbackTrans() override { inner_.rollbackTrans(); }
    bool inTransaction() const override { return inner_.inTransaction(); }
    void setCommandTimeout(int seconds) override { inner_.setCommandTimeout(seconds); }
    QString currentDatabase() const override { return inner_.currentDatabase(); }
    QString connectionString() const override { return inner_.connectionString(); }
    void close() override { inner_.close(); }

private:
    db::Driver& inner_;
};

// The same, with where each transaction begins and ends among the texts, so
// that a test sees which statements a save sent inside its transaction.
class TransactionRecordingDriver : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void beginTrans() override
    {
        sent << QStringLiteral("BEGIN");
        RecordingDriver::beginTrans();
    }
    void commitTrans() override
    {
        sent << QStringLiteral("COMMIT");
        RecordingDriver::commitTrans();
    }
    void rollbackTrans() override
    {
        sent << QStringLiteral("ROLLBACK");
        RecordingDriver::rollbackTrans();
    }
};
