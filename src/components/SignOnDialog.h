#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsCurrentuser;
namespace db {
class Driver;
struct OdbcSettings;
enum class OdbcDriverKind;
}

// The sign-on dialog of the user component: which server to work on, then the
// employee ID and access code. It closes accepted only once the component has
// signed the employee on; a refused pair or connection leaves it open for
// another try, and Esc gives up.
class SignOnDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignOnDialog(clsCurrentuser& user, QWidget* parent = nullptr);
    ~SignOnDialog() override;

    // Server choice.
    QRadioButton* optDemo;       // the demo hospital in the default data folder
    QRadioButton* optDataFolder; // an embedded hospital in a folder of the user's choice
    QRadioButton* optSqlServer;  // the hospital's SQL Server through ODBC
    QComboBox* cboDriver;        // the ODBC driver that reaches it by server name
    QLineEdit* txtDataFolder;
    QPushButton* cmdBrowse;
    QLineEdit* txtServer; // server name, or ODBC data source with chkDataSource
    QCheckBox* chkDataSource;
    QLineEdit* txtDatabase;
    QLineEdit* txtLogin;
    QLineEdit* txtPassword;
    QComboBox* cboEncrypt;                // "Driver's default", "Yes", "No"
    QCheckBox* chkTrustServerCertificate; // accept a certificate the workstation cannot check
    // The employee.
    QLineEdit* txtUserID;
    QLineEdit* txtAccessCode;
    QLabel* lblDemoUsers; // who may sign on to the demo hospital
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Connects to the chosen server and signs on; closes the dialog on success.
    void signOn();
    // Lists the employees of the demo hospital (opening it when needed).
    void loadDemoUsers();
    // What the SQL Server choice asks of the ODBC driver.
    db::OdbcSettings odbcSettings() const;
    // The kind of the driver chosen in cboDriver.
    db::OdbcDriverKind chosenDriverKind() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<db::Driver> connectChosenServer();
    std::shared_ptr<db::Driver> openEmbedded(bool demo);
    QString chosenServerKey() const;
    void updateServerFields();
    // The server choice of the last connection made, for the next start.
    void restoreServerChoice();
    void rememberServerChoice() const;

    clsCurrentuser& user_;
    // The server last connected to, kept across tries while the choice stays.
    std::shared_ptr<db::Driver> driver_;
    QString driverKey_;
    bool demoUsersLoaded_ = false;
};

// The small gate before the user-rights window: the signed-on employee types
// the access code again. `check` decides; a refused code closes it rejected.
class UserSettingsGateDialog : public QDialog {
    Q_OBJECT
public:
    UserSettingsGateDialog(std::function<bool(const QString& accessCode)> check, QWidget* parent = nullptr);

    QLineEdit* txtAccessCode;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void runCheck();
    std::function<bool(const QString&)> check_;
};
