#pragma once
// What the in-house components share: the connection they are handed at
// start-up, and the middle-tier objects' life on their server.
#include "db/Connection.h"
#include <QString>
#include <functional>

namespace db { class Field; }

// A component connected by a connection string. The components live beside
// the program and work on the server it signed on to: a string that names
// the signed-on server's connection resolves to it; any other string does not.
class ConnectedComponent {
public:
    bool isConnected() const { return connected_; }
    db::Connection& connection() { return connection_; }

protected:
    bool connectTo(const QString& connectionString);

private:
    db::Connection connection_;
    bool connected_ = false;
};

// Resolves a connection string to an open connection; false when it names no
// reachable server. The default looks at the signed-on user's connection.
using ComponentConnectionResolver = std::function<bool(const QString& connectionString, db::Connection& out)>;
bool resolveComponentConnection(const QString& connectionString, db::Connection& out);
// Seam for tests: returns the resolver it replaces (an empty one restores the default).
ComponentConnectionResolver setComponentConnectionResolver(ComponentConnectionResolver resolver);

// A nurse-activity object created on the middle-tier server named by the
// hospital settings (empty: on this workstation). Class_Terminate ends its
// work there before it is released.
class MiddleTierComponent {
public:
    explicit MiddleTierComponent(QString serverName) : serverName_(std::move(serverName)) {}
    virtual ~MiddleTierComponent() = default;
    QString serverName() const { return serverName_; }
    void Class_Terminate() { terminated_ = true; }
    bool isTerminated() const { return terminated_; }

private:
    QString serverName_;
    bool terminated_ = false;
};

// How the nurse-activity lists write a date and time: "MM/dd/yyyy hh:mm:ss AM";
// a null date is an empty text.
QString listDateTime(const db::Field& field);
