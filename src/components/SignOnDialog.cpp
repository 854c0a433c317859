#include "components/SignOnDialog.h"

#include "components/clsCurrentuser.h"
#include "controls/DialogRules.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/OdbcDriver.h"
#include "db/OdbcDrivers.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "hospitaldb/storage/DataFolder.h"
#include "components/modEncryption.h"
#include "controls/ErrorBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Sign On");
// The server choices, as remembered between starts.
const QString kChoiceGroup = QStringLiteral("SignOn");
const QString kDemo = QStringLiteral("demo");
const QString kFolder = QStringLiteral("folder");
const QString kSqlServer = QStringLiteral("sqlserver");

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Enter runs `onEnter` instead of pressing the dialog's default button.
void enterMovesOn(QWidget& box, std::function<void()> onEnter)
{
    onKeyPress(box, [onEnter = std::move(onEnter)](int& keyAscii) {
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        onEnter();
    });
}

// The wait cursor while a server opens.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The dialog's button row: `okCaption` (the default button) and Cancel.
QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okCaption, QPushButton*& ok, QPushButton*& cancel)
{
    ok = named(new QPushButton(okCaption, dialog), "cmdOK");
    cancel = named(new QPushButton(QStringLiteral("Cancel"), dialog), "cmdCancel");
    ok->setDefault(true);
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    return buttons;
}

// Any file of a hospital makes the folder one: a folder missing some of them
// must get the server's message naming them, not the offer of a new demo.
bool holdsHospital(const QString& folder)
{
    const QDir dir(folder);
    for (const char* name : {"server", "STATION", "PATIENT_DATA", "BILLING", "INVENTORY", "BUILD_FILE", "MEDICARE",
                             "RADIOLOGY", "LABORATORY", "HEMODIALYSIS", "SCHEDULE"})
        if (QFileInfo::exists(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".db"))))
            return true;
    return false;
}

} // namespace

SignOnDialog::SignOnDialog(clsCurrentuser& user, QWidget* parent) : QDialog(parent), user_(user)
{
    setObjectName(QStringLiteral("SignOnDialog"));
    keepDialogEscape(*this); // Escape gives up the sign-on.
    setWindowTitle(kTitle);
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("Nursing Station Sign On"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* department = named(new QLabel(this), "lblDepartment");
    department->setText(QStringLiteral("Department: %1").arg(user_.PasswordDeptCode.trimmed()));

    // Server.
    auto* serverBox = new QGroupBox(QStringLiteral("Server"), this);
    optDemo = named(new QRadioButton(QStringLiteral("&Demo hospital (embedded)"), serverBox), "optDemo");
    optDataFolder = named(new QRadioButton(QStringLiteral("Hospital data &folder (embedded)"), serverBox),
                          "optDataFolder");
    optSqlServer = named(new QRadioButton(QStringLiteral("&SQL Server (ODBC)"), serverBox), "optSqlServer");
    auto* choice = new QButtonGroup(this);
    for (QRadioButton* b : {optDemo, optDataFolder, optSqlServer})
        choice->addButton(b);
    optDemo->setChecked(true);

    txtDataFolder = named(new QLineEdit(serverBox), "txtDataFolder");
    txtDataFolder->setPlaceholderText(QStringLiteral("Folder holding the hospital's databases"));
    cmdBrowse = named(new QPushButton(QStringLiteral("&Browse..."), serverBox), "cmdBrowse");
    cmdBrowse->setAutoDefault(false);

    cboDriver = named(new QComboBox(serverBox), "cboDriver");
    {
        // Each driver with its kind: the encryption row offers what it takes.
        const std::vector<db::OdbcDriverEntry> installed = db::installedOdbcDrivers();
        for (const QString& name : db::sqlServerDrivers(installed)) {
            const auto entry = std::find_if(installed.begin(), installed.end(),
                                            [&](const db::OdbcDriverEntry& d) { return d.name == name; });
            cboDriver->addItem(name, int(db::odbcDriverKind(entry != installed.end() ? *entry
                                                                                      : db::OdbcDriverEntry{name, {}})));
        }
    }
    txtServer = named(new QLineEdit(serverBox), "txtServer");
    txtServer->setPlaceholderText(QStringLiteral("Server name, or ODBC data source"));
    chkDataSource =
        named(new QCheckBox(QStringLiteral("ODBC data source (DSN)"), serverBox), "chkDataSource");
    txtDatabase = named(new QLineEdit(QStringLiteral("STATION"), serverBox), "txtDatabase");
    txtLogin = named(new QLineEdit(serverBox), "txtLogin");
    txtPassword = named(new QLineEdit(serverBox), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    // Microsoft's Driver 18 encrypts by default and refuses a server whose
    // certificate the workstation cannot check: IT chooses here.
    cboEncrypt = named(new QComboBox(serverBox), "cboEncrypt");
    cboEncrypt->addItems({QStringLiteral("Driver's default"), QStringLiteral("Yes"), QStringLiteral("No")});
    chkTrustServerCertificate = named(
        new QCheckBox(QStringLiteral("Trust the server's certificate"), serverBox), "chkTrustServerCertificate");
    auto* encryptRow = new QHBoxLayout;
    encryptRow->addWidget(cboEncrypt);
    encryptRow->addWidget(chkTrustServerCertificate, 1);

    // The fields of a choice sit indented under its button.
    auto* folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(24, 0, 0, 0);
    folderRow->addWidget(txtDataFolder, 1);
    folderRow->addWidget(cmdBrowse);
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(txtServer, 1);
    serverRow->addWidget(chkDataSource);
    auto* sqlForm = new QFormLayout;
    sqlForm->setContentsMargins(24, 0, 0, 0);
    sqlForm->addRow(QStringLiteral("Driver:"), cboDriver);
    sqlForm->addRow(QStringLiteral("Server:"), serverRow);
    sqlForm->addRow(QStringLiteral("Database:"), txtDatabase);
    sqlForm->addRow(QStringLiteral("Login:"), txtLogin);
    sqlForm->addRow(QStringLiteral("Password:"), txtPassword);
    sqlForm->addRow(QStringLiteral("Encryption:"), encryptRow);
    auto* serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(optDemo);
    serverLayout->addWidget(optDataFolder);
    serverLayout->addLayout(folderRow);
    serverLayout->addWidget(optSqlServer);
    serverLayout->addLayout(sqlForm);

    // Employee.
    auto* employeeBox = named(new QGroupBox(QStringLiteral("Employee"), this), "fraEmployee");
    txtUserID = named(new QLineEdit(employeeBox), "txtUserID");
    txtAccessCode = named(new QLineEdit(employeeBox), "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    auto* employeeForm = new QFormLayout(employeeBox);
    employeeForm->addRow(QStringLiteral("&Employee ID:"), txtUserID);
    employeeForm->addRow(QStringLiteral("&Access code:"), txtAccessCode);
    QFont entryFont = txtUserID->font();
    entryFont.setPointSizeF(entryFont.pointSizeF() * 1.25);
    txtUserID->setFont(entryFont);
    txtAccessCode->setFont(entryFont);
    // The ID and the code go into the check's statement text. (The server's
    // own log-on boxes may legitimately hold an apostrophe.)
    swallowApostrophe(*employeeBox);

    lblDemoUsers = named(new QLabel(this), "lblDemoUsers");
    lblDemoUsers->setTextFormat(Qt::RichText);
    lblDemoUsers->setWordWrap(true);

    auto* buttons = okCancelButtons(this, QStringLiteral("Sign &On"), cmdOK, cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(department);
    layout->addWidget(serverBox);
    layout->addWidget(employeeBox);
    layout->addWidget(lblDemoUsers);
    layout->addWidget(buttons);
    // The dialog keeps to its contents as the demo list comes and goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    serverBox->setMinimumWidth(460);

    // Keyboard first: Enter walks through the boxes of the chosen server, then
    // to the employee, and signs on from the access code.
    const auto enterGoesTo = [](QWidget* from, QWidget* to) {
        enterMovesOn(*from, [to] { to->setFocus(); });
    };
    enterGoesTo(optDemo, txtUserID);
    enterGoesTo(optDataFolder, txtDataFolder);
    enterGoesTo(optSqlServer, txtServer);
    enterGoesTo(txtDataFolder, txtUserID);
    enterGoesTo(txtServer, txtDatabase);
    enterGoesTo(chkDataSource, txtDatabase);
    enterGoesTo(txtDatabase, txtLogin);
    enterGoesTo(txtLogin, txtPassword);
    enterGoesTo(txtPassword, txtUserID);
    enterGoesTo(txtUserID, txtAccessCode);
    enterMovesOn(*txtAccessCode, [this] { signOn(); });

    connect(cmdOK, &QPushButton::clicked, this, &SignOnDialog::signOn);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Hospital data folder"),
                                                                 txtDataFolder->text());
        if (!folder.isEmpty())
            txtDataFolder->setText(QDir::toNativeSeparators(folder));
    });
    connect(choice, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (!on)
            return;
        updateServerFields();
        if (!isVisible())
            return;
        if (optDemo->isChecked())
            loadDemoUsers();
        else
            (optDataFolder->isChecked() ? txtDataFolder : txtServer)->setFocus();
    });
    connect(chkDataSource, &QCheckBox::toggled, this, &SignOnDialog::updateServerFields);
    connect(cboDriver, &QComboBox::currentIndexChanged, this, &SignOnDialog::updateServerFields);
    restoreServerChoice();
    updateServerFields();
    txtUserID->setFocus();
}

SignOnDialog::~SignOnDialog() = default;

void SignOnDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // It comes before the main window is on the screen.
    if ((!parentWidget() || !parentWidget()->isVisible()) && screen())
        move(screen()->availableGeometry().center() - rect().center());
    txtUserID->setFocus();
    // Opening the demo hospital may first create it: let the dialog paint
    // first. (A real timer: it waits for the dialog's own event loop.)
    if (optDemo->isChecked() && !demoUsersLoaded_)
        QTimer::singleShot(10, this, [this] {
            if (optDemo->isChecked() && !demoUsersLoaded_)
                loadDemoUsers();
        });
}

void SignOnDialog::updateServerFields()
{
    const bool folder = optDataFolder->isChecked();
    const bool sqlServer = optSqlServer->isChecked();
    txtDataFolder->setEnabled(folder);
    cmdBrowse->setEnabled(folder);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtServer, chkDataSource, txtDatabase, txtLogin, txtPassword})
        w->setEnabled(sqlServer);
    // A data source names its own driver and its own encryption.
    for (QWidget* w : std::initializer_list<QWidget*>{cboDriver, cboEncrypt})
        w->setEnabled(sqlServer && !chkDataSource->isChecked());
    // Only a driver that takes it is offered the trust of any certificate.
    const bool trustTaken = db::honoursTrustServerCertificate(chosenDriverKind());
    chkTrustServerCertificate->setEnabled(sqlServer && !chkDataSource->isChecked() && trustTaken);
    chkTrustServerCertificate->setToolTip(
        trustTaken ? QString()
                   : QStringLiteral("FreeTDS checks the server's certificate only against the authorities that "
                                    "\"ca file\" names in freetds.conf."));
    lblDemoUsers->setVisible(optDemo->isChecked());
}

void SignOnDialog::restoreServerChoice()
{
    QSettings settings;
    settings.beginGroup(kChoiceGroup);
    const QString server = settings.value(QStringLiteral("Server")).toString();
    (server == kFolder ? optDataFolder : server == kSqlServer ? optSqlServer : optDemo)->setChecked(true);
    txtDataFolder->setText(settings.value(QStringLiteral("DataFolder")).toString());
    const int driver = cboDriver->findText(settings.value(QStringLiteral("Driver")).toString());
    if (driver >= 0)
        cboDriver->setCurrentIndex(driver); // otherwise the first: that driver is gone
    txtServer->setText(settings.value(QStringLiteral("SqlServer")).toString());
    chkDataSource->setChecked(settings.value(QStringLiteral("DataSource"), false).toBool());
    txtDatabase->setText(settings.value(QStringLiteral("Database"), txtDatabase->text()).toString());
    txtLogin->setText(settings.value(QStringLiteral("Login")).toString());
    cboEncrypt->setCurrentIndex(qBound(0, settings.value(QStringLiteral("Encrypt"), 0).toInt(), cboEncrypt->count() - 1));
    chkTrustServerCertificate->setChecked(settings.value(QStringLiteral("TrustServerCertificate"), false).toBool());
}

void SignOnDialog::rememberServerChoice() const
{
    QSettings settings;
    settings.beginGroup(kChoiceGroup);
    settings.setValue(QStringLiteral("Server"), optDataFolder->isChecked()  ? kFolder
                                                : optSqlServer->isChecked() ? kSqlServer
                                                                            : kDemo);
    settings.setValue(QStringLiteral("DataFolder"), txtDataFolder->text().trimmed());
    settings.setValue(QStringLiteral("Driver"), cboDriver->currentText());
    settings.setValue(QStringLiteral("SqlServer"), txtServer->text().trimmed());
    settings.setValue(QStringLiteral("DataSource"), chkDataSource->isChecked());
    settings.setValue(QStringLiteral("Database"), txtDatabase->text().trimmed());
    settings.setValue(QStringLiteral("Login"), txtLogin->text().trimmed()); // never the password
    settings.setValue(QStringLiteral("Encrypt"), cboEncrypt->currentIndex());
    settings.setValue(QStringLiteral("TrustServerCertificate"), chkTrustServerCertificate->isChecked());
}

QString SignOnDialog::chosenServerKey() const
{
    if (optDemo->isChecked())
        return QStringLiteral("demo");
    if (optDataFolder->isChecked())
        return QStringLiteral("folder\n") +
               QDir::cleanPath(QDir::fromNativeSeparators(txtDataFolder->text().trimmed()));
    return QStringList{QStringLiteral("odbc"),
                       cboDriver->currentText(),
                       txtServer->text().trimmed(),
                       chkDataSource->isChecked() ? QStringLiteral("dsn") : QStringLiteral("server"),
                       txtDatabase->text().trimmed(),
                       txtLogin->text(),
                       txtPassword->text(),
                       QString::number(cboEncrypt->currentIndex()),
                       chkTrustServerCertificate->isChecked() ? QStringLiteral("trust") : QString()}
        .join(QLatin1Char('\n'));
}

std::shared_ptr<db::Driver> SignOnDialog::openEmbedded(bool demo)
{
    hospitaldb::ServerOptions options;
    if (!demo) {
        const QString folder = QDir::fromNativeSeparators(txtDataFolder->text().trimmed());
        options.dataFolder = folder;
        options.loadDemo = false;
        if (!holdsHospital(folder)) {
            const int answer =
                MsgBox(QStringLiteral("The folder \"%1\" holds no hospital databases.\n\n"
                                      "Create the demo hospital in it?")
                           .arg(QDir::toNativeSeparators(folder)),
                       vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation"));
            if (answer != vbYes)
                return nullptr;
            if (!QDir().mkpath(folder))
                throw hospitaldb::FolderRefused(QStringLiteral("The folder \"%1\" cannot be created.")
                                                    .arg(QDir::toNativeSeparators(folder)));
            options.loadDemo = true;
        }
    }
    WaitCursor wait;
    auto server = std::make_shared<hospitaldb::Server>(options);
    return std::make_shared<hospitaldb::EmbeddedDriver>(std::move(server));
}

db::OdbcDriverKind SignOnDialog::chosenDriverKind() const
{
    const QVariant kind = cboDriver->currentData();
    return kind.isValid() ? db::OdbcDriverKind(kind.toInt()) : db::OdbcDriverKind::Other;
}

db::OdbcSettings SignOnDialog::odbcSettings() const
{
    db::OdbcSettings settings;
    settings.dataSourceOrServer = txtServer->text().trimmed();
    settings.isDataSource = chkDataSource->isChecked();
    settings.driverName = cboDriver->currentText();
    settings.database = txtDatabase->text().trimmed();
    settings.userId = txtLogin->text().trimmed();
    settings.password = txtPassword->text();
    if (!settings.isDataSource) {
        static const db::OdbcEncryption choices[] = {db::OdbcEncryption::DriverDefault, db::OdbcEncryption::Yes,
                                                     db::OdbcEncryption::No};
        settings.encryption = choices[qBound(0, cboEncrypt->currentIndex(), 2)];
        settings.trustServerCertificate =
            chkTrustServerCertificate->isChecked() && db::honoursTrustServerCertificate(chosenDriverKind());
    }
    return settings;
}

// The connection to the chosen server, reused while the choice stays the same;
// null after telling the user why there is none.
std::shared_ptr<db::Driver> SignOnDialog::connectChosenServer()
{
    const QString key = chosenServerKey();
    if (driver_ && key == driverKey_)
        return driver_;
    driver_.reset();
    driverKey_.clear();

    if (optDataFolder->isChecked() && txtDataFolder->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please choose the hospital data folder."), vbExclamation, kTitle);
        txtDataFolder->setFocus();
        return nullptr;
    }
    if (optSqlServer->isChecked() && txtServer->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the SQL Server name or the ODBC data source."), vbExclamation,
               kTitle);
        txtServer->setFocus();
        return nullptr;
    }

    std::shared_ptr<db::Driver> driver;
    QString heading, problem;
    try {
        if (optSqlServer->isChecked()) {
            WaitCursor wait;
            driver = std::make_shared<db::OdbcDriver>(odbcSettings());
        } else {
            driver = openEmbedded(optDemo->isChecked());
        }
    } catch (const hospitaldb::FolderRefused& e) {
        // The server refused the folder as it stands (a file missing,
        // foreign, damaged or not to be opened, a file or the folder the
        // user may only read, keys it cannot index): the folder, not the
        // server, is what IT must look at.
        heading = QStringLiteral("The hospital data folder could not be opened.");
        problem = errorText(e);
    } catch (const std::exception& e) {
        heading = QStringLiteral("The server could not be reached.");
        problem = errorText(e);
    }

    if (!problem.isEmpty()) {
        MsgBox(heading + QStringLiteral("\n\n") + problem, vbCritical, kTitle);
        return nullptr;
    }
    if (driver) {
        driver_ = driver;
        driverKey_ = key;
        rememberServerChoice();
    }
    return driver;
}

void SignOnDialog::signOn()
{
    const QString id = txtUserID->text().trimmed();
    if (id.isEmpty()) {
        MsgBox(QStringLiteral("Please enter your employee ID."), vbExclamation, kTitle);
        txtUserID->setFocus();
        return;
    }
    const std::shared_ptr<db::Driver> driver = connectChosenServer();
    if (!driver)
        return;

    bool accepted = false;
    QString problem;
    try {
        accepted = user_.signOn(db::Connection(driver), id, txtAccessCode->text());
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    if (!problem.isEmpty()) {
        MsgBox(problem + QStringLiteral("\n\nPlease notify your IT department."), vbCritical,
               QStringLiteral("Notification"));
        return;
    }
    if (!accepted) {
        MsgBox(QStringLiteral("The employee ID or the access code is not valid for the department %1.")
                   .arg(user_.PasswordDeptCode.trimmed()),
               vbExclamation, kTitle);
        txtAccessCode->clear();
        txtAccessCode->setFocus();
        return;
    }
    accept();
}

void SignOnDialog::loadDemoUsers()
{
    demoUsersLoaded_ = true;
    QString html;
    try {
        if (!driver_ || driverKey_ != QLatin1String("demo")) {
            driver_ = openEmbedded(true);
            driverKey_ = QStringLiteral("demo");
        }
        db::Connection connection(driver_);
        db::Recordset rs =
            connection.open(QStringLiteral("SELECT EmployeeID, LastName, FirstName, Position, AccessCode "
                                           "FROM STATION..tbEmployee ORDER BY EmployeeID"));
        const QString key = QString::fromLatin1(AccessCodeKey);
        for (; !rs.eof(); rs.moveNext()) {
            // Demo codes are shown so that anyone can try the demo; a real
            // hospital is never listed.
            const QString code =
                CryptAccessCode(QStringLiteral("D"), key, rs[QStringLiteral("AccessCode")].trimmed());
            const QString name = (rs[QStringLiteral("LastName")].trimmed() + QStringLiteral(", ") +
                                  rs[QStringLiteral("FirstName")].trimmed());
            html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(rs[QStringLiteral("EmployeeID")].trimmed().toHtmlEscaped(), code.toHtmlEscaped(),
                             name.toHtmlEscaped(), rs[QStringLiteral("Position")].trimmed().toHtmlEscaped());
        }
        rs.close();
        html = html.isEmpty() ? QStringLiteral("The demo hospital has no employees.")
                              : QStringLiteral("Demo users (employee ID, access code):"
                                               "<table cellspacing=\"0\" cellpadding=\"2\">") +
                                    html + QStringLiteral("</table>");
    } catch (const std::exception& e) {
        html = QStringLiteral("The demo hospital could not be opened: ") + errorText(e).toHtmlEscaped();
    }
    lblDemoUsers->setText(html);
}

UserSettingsGateDialog::UserSettingsGateDialog(std::function<bool(const QString&)> check, QWidget* parent)
    : QDialog(parent), check_(std::move(check))
{
    setObjectName(QStringLiteral("UserSettingsGateDialog"));
    keepDialogEscape(*this); // Escape gives up.
    setWindowTitle(QStringLiteral("User Rights"));
    setModal(true);

    auto* prompt = new QLabel(QStringLiteral("Please enter your access code to open the user rights."), this);
    txtAccessCode = named(new QLineEdit(this), "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    auto* buttons = okCancelButtons(this, QStringLiteral("OK"), cmdOK, cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(txtAccessCode);
    layout->addWidget(buttons);

    swallowApostrophe(*this);
    enterMovesOn(*txtAccessCode, [this] { runCheck(); });
    connect(cmdOK, &QPushButton::clicked, this, &UserSettingsGateDialog::runCheck);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtAccessCode->setFocus();
}

void UserSettingsGateDialog::runCheck()
{
    bool passed = false;
    QString problem;
    try {
        passed = check_(txtAccessCode->text());
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    if (!problem.isEmpty())
        MsgBox(problem + QStringLiteral("\n\nPlease notify your IT department."), vbCritical,
               QStringLiteral("Notification"));
    else if (!passed)
        MsgBox(QStringLiteral("The access code is not valid."), vbInformation,
               QStringLiteral("Notification"));
    if (passed)
        accept();
    else
        reject();
}
