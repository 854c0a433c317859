#pragma once
#include "db/Connection.h"
#include <QString>
#include <memory>

class QWidget;
namespace hospitaldb { class Server; }

// The user component: signs the user on, opens the one database connection
// the whole program shares, and tells who is signed on.
class clsCurrentuser {
public:
    clsCurrentuser();
    ~clsCurrentuser();

    QString PasswordDeptCode;          // the department of the sign-on ("CCU")
    QWidget* hwndParentForm = nullptr; // owner of the sign-on dialog

    // Shows the sign-on dialog modally; returns when the user has signed on or given up.
    void ShowMain();
    bool Connected() const;

    db::Connection& sqlconnection();

    QString EmployeeCode() const;
    QString EmployeeName() const;
    QString Initial() const;
    QString Station() const;
    // The log-on of every report table.
    QString ServerName() const;
    QString Database() const;
    QString UserID() const;
    QString ServerPassword() const;

    // The gate of the user-rights window: only an administrator of user rights
    // (the component's own list in STATION..tbNurseRightsAdministrators) may
    // pass, after typing her access code again; anyone else is told so and
    // refused without the question.
    bool checkusersettings();
    // True when the signed-on employee administers user rights.
    bool isRightsAdministrator();

    // The embedded server behind the connection (null on SQL Server).
    hospitaldb::Server* embeddedServer() const;

    // Signs on without the dialog: the connection is given and the employee is
    // read from the station's employee table (tests, and the dialog's own last step).
    // False for a refused pair, which changes nothing; a server failure raises db::Error.
    bool signOn(const db::Connection& connection, const QString& employeeCode, const QString& accessCode);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
