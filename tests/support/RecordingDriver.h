#pragma once
// A driver that passes everything on to a real one and keeps the texts it was
// given: what the server receives, byte for byte.
#include "db/Driver.h"
#include "db/Error.h"
#include <QStringList>
#include <functional>
#include <optional>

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
    QString workstationId() const override { return inner_.workstationId(); }

protected:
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

// Answers as SQL Server does when it picks this session as a deadlock's
// victim: the first `times` texts containing `fragment` end with error 1205,
// the server having rolled the whole transaction back; the client still
// thinks it open until it rolls back itself (which then does nothing).
//
// That is the explicit form (BEGIN TRANSACTION): after the error the
// session runs in autocommit, and the save's COMMIT fails. In the
// manual-commit form (Microsoft's ODBC drivers with autocommit off, the
// session in implicit-transaction mode) the client's driver never hears of
// the rollback: the next statement that reads or writes a table opens a new
// transaction, which the save's commit then commits as if nothing happened.
//
// failOn() plays any other error, ending the whole transaction as SQL Server
// does under SET XACT_ABORT ON or after a trigger's rollback, or only the
// statement (XACT_ABORT OFF, a broken key or a value too long).
class DeadlockingDriver : public TransactionRecordingDriver {
public:
    using TransactionRecordingDriver::TransactionRecordingDriver;
    enum class Ends { Statement, Transaction };
    void deadlockOn(const QString& fragment, int times = 1)
    {
        failOn(fragment,
               db::Error(QStringLiteral("Transaction (Process ID 57) was deadlocked on lock resources with another "
                                        "process and has been chosen as the deadlock victim. Rerun the transaction."),
                         1205),
               Ends::Transaction, times);
    }
    void failOn(const QString& fragment, const db::Error& error, Ends ends, int times = 1)
    {
        fragment_ = fragment;
        times_ = times;
        error_ = error;
        ends_ = ends;
    }
    // The manual-commit form: `serverGivesUp` rolls back the server's open
    // transaction behind the client's back (see ManualCommitDeadlocks).
    void manualCommit(std::function<void()> serverGivesUp) { serverGivesUp_ = std::move(serverGivesUp); }
    db::ResultSet execute(const QString& sql) override
    {
        if (times_ > 0 && sql.contains(fragment_, Qt::CaseInsensitive)) {
            --times_;
            sent << sql;
            if (ends_ == Ends::Transaction) {
                if (serverGivesUp_) {
                    serverGivesUp_();
                } else if (inner_.inTransaction()) {
                    inner_.rollbackTrans();
                    gaveUp_ = true;
                }
            }
            throw *error_;
        }
        return TransactionRecordingDriver::execute(sql);
    }
    void beginTrans() override
    {
        gaveUp_ = false;
        TransactionRecordingDriver::beginTrans();
    }
    void commitTrans() override
    {
        if (gaveUp_)
            throw db::Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        TransactionRecordingDriver::commitTrans();
    }
    void rollbackTrans() override
    {
        if (gaveUp_) {
            gaveUp_ = false;
            sent << QStringLiteral("ROLLBACK");
            return;
        }
        TransactionRecordingDriver::rollbackTrans();
    }
    bool inTransaction() const override { return gaveUp_ || TransactionRecordingDriver::inTransaction(); }

private:
    QString fragment_;
    int times_ = 0;
    std::optional<db::Error> error_;
    Ends ends_ = Ends::Transaction;
    bool gaveUp_ = false;
    std::function<void()> serverGivesUp_;
};
