#include "support/DemoStationTest.h"
#include "support/NurseTest.h"

#include "components/SignOnDialog.h"
#include "components/clsCurrentuser.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "hospitaldb/ReadOnlyFileSystem.h"
#include "components/modEncryption.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

QString encoded(const QString& code)
{
    return CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey), code);
}

// N1 works in the CCU, X1 in the ICU and for the CCU too, A1 everywhere.
QString employeeRows()
{
    return QStringLiteral(
               "INSERT INTO station.tbEmployee (EmployeeID, LastName, FirstName, MiddleName, Initial, "
               "Position, "
               "DepartmentID, AccessCode) VALUES "
               "('N1', 'Cruz', 'Ana', 'Bautista', 'ABC', 'Staff Nurse', 'CCU', '%1'),"
               "('X1', 'Reyes', 'Jose', NULL, NULL, 'Staff Nurse', 'ICU', '%2'),"
               "('I1', 'Lim', 'Ivy', NULL, 'IL', 'Staff Nurse', 'ICU', '%2'),"
               "('A1', 'Santos', 'Maria', '', 'MS', 'Administrator', 'ALL', '%3');"
               "INSERT INTO station.tbEmployeeDepartment (EmployeeID, DepartmentID) VALUES ('X1', 'CCU');")
        .arg(encoded(QStringLiteral("secret")), encoded(QStringLiteral("jose")),
             encoded(QStringLiteral("O'Hara")));
}

// Shows a scripted dialog as the user would see it, so that focus moves for real.
void present(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
}

void typeAndEnter(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

class SignOnCheck : public HospitalTest {
protected:
    void SetUp() override
    {
        HospitalTest::SetUp();
        sqlite(employeeRows());
        user.PasswordDeptCode = QStringLiteral("CCU");
    }

    clsCurrentuser user;
};

TEST_F(SignOnCheck, RightCodeSignsOnAndKeepsTheConnection)
{
    ASSERT_TRUE(user.signOn(conn(), QStringLiteral(" n1 "), QStringLiteral(" secret ")));
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("N1"));
    EXPECT_EQ(user.EmployeeName(), QStringLiteral("Cruz, Ana Bautista"));
    EXPECT_EQ(user.Initial(), QStringLiteral("ABC"));
    EXPECT_EQ(user.Station(), QStringLiteral("CCU"));
    EXPECT_EQ(user.ServerName(), QStringLiteral("(embedded)"));
    EXPECT_EQ(user.Database(), QStringLiteral(":memory:"));
    EXPECT_EQ(user.embeddedServer(), &server());
    // The shared connection is the one given: it sees the same data.
    db::Recordset rs =
        user.sqlconnection().open(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbEmployee"));
    EXPECT_EQ(rs[QStringLiteral("n")].toInt(), 4);
}

TEST_F(SignOnCheck, StationsAnEmployeeMayWorkFor)
{
    struct Case {
        const char* id;
        const char* code;
        const char* department;
        bool accepted;
    } cases[] = {
        {"X1", "jose", "CCU", true},                                  // an extra department
        {"X1", "jose", "ICU", true},                                  // the home department
        {"X1", "jose", "ACSU", false},  {"I1", "jose", "CCU", false}, // same code, but no right to the CCU
        {"A1", "O'Hara", "ACSU", true},                               // "ALL" works everywhere
        {"A1", "O'Hara", "CCU", true},  {"N1", "secret", "ICU", false},
    };
    for (const Case& c : cases) {
        clsCurrentuser u;
        u.PasswordDeptCode = QString::fromLatin1(c.department);
        EXPECT_EQ(u.signOn(conn(), QString::fromLatin1(c.id), QString::fromLatin1(c.code)), c.accepted)
            << c.id << " for " << c.department;
        EXPECT_EQ(u.Connected(), c.accepted);
    }
}

TEST_F(SignOnCheck, RefusedPairChangesNothing)
{
    const char* refused[][2] = {
        {"N1", "wrong"},
        {"N1", "SECRET"}, // codes are case-sensitive: the encoded forms differ
        {"N1", ""},
        {"", "secret"},
        {"NOBODY", "secret"},
        {"A1", "secret"}, // another employee's code
        {"N1' OR '1'='1", "secret"},
        {"N1'--", "x"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(user.signOn(conn(), QString::fromLatin1(r[0]), QString::fromLatin1(r[1])))
            << r[0] << "/" << r[1];
        EXPECT_FALSE(user.Connected());
        EXPECT_TRUE(user.EmployeeCode().isEmpty());
    }
    // The table is intact after the apostrophes.
    EXPECT_EQ(count(QStringLiteral("station.tbEmployee")), 4);

    // A refused try after a sign-on leaves the signed-on employee in place.
    ASSERT_TRUE(user.signOn(conn(), QStringLiteral("N1"), QStringLiteral("secret")));
    EXPECT_FALSE(user.signOn(conn(), QStringLiteral("A1"), QStringLiteral("wrong")));
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("N1"));
}

TEST_F(SignOnCheck, NamesAndInitialWithoutMiddleNameOrInitial)
{
    ASSERT_TRUE(user.signOn(conn(), QStringLiteral("X1"), QStringLiteral("jose")));
    EXPECT_EQ(user.EmployeeName(), QStringLiteral("Reyes, Jose"));
    EXPECT_EQ(user.Initial(), QStringLiteral("JR"));
    EXPECT_EQ(user.Station(), QStringLiteral("ICU"));
}

TEST_F(SignOnCheck, ServerFailureIsRaisedNotTakenForARefusal)
{
    server().failWhenTextContains(QStringLiteral("sp_Check_User_Department_Access"),
                                  QStringLiteral("Server went away"));
    try {
        user.signOn(conn(), QStringLiteral("N1"), QStringLiteral("secret"));
        ADD_FAILURE() << "no error raised";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Server went away"));
    }
    EXPECT_FALSE(user.Connected());
    EXPECT_THROW(user.signOn(db::Connection(), QStringLiteral("N1"), QStringLiteral("secret")), db::Error);
}

// Records the statements the component sends.
class RecordingDriver : public db::Driver {
public:
    explicit RecordingDriver(std::shared_ptr<db::Driver> inner) : inner_(std::move(inner)) {}
    db::ResultSet execute(const QString& sql) override
    {
        sent.push_back(sql);
        return inner_->execute(sql);
    }
    db::ResultSet executeCommand(const QString& p, const std::vector<db::Parameter>& params) override
    {
        return inner_->executeCommand(p, params);
    }
    void beginTrans() override { inner_->beginTrans(); }
    void commitTrans() override { inner_->commitTrans(); }
    void rollbackTrans() override { inner_->rollbackTrans(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    void setCommandTimeout(int s) override { inner_->setCommandTimeout(s); }
    QString currentDatabase() const override { return inner_->currentDatabase(); }
    QString connectionString() const override { return connectionStringText; }
    void close() override { inner_->close(); }

    QStringList sent;
    QString connectionStringText;

private:
    std::shared_ptr<db::Driver> inner_;
};

TEST_F(SignOnCheck, SendsOnlyTheEncodedCodeAndTakesLogOnFromTheConnectionString)
{
    auto recorder = std::make_shared<RecordingDriver>(std::make_shared<hospitaldb::EmbeddedDriver>(
        dynamic_cast<hospitaldb::EmbeddedDriver&>(*conn().driver()).sharedServer()));
    recorder->connectionStringText = QStringLiteral(
        "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;DATABASE=STATION;UID=ccu;PWD={p;w}}d}");
    ASSERT_TRUE(user.signOn(db::Connection(recorder), QStringLiteral("N1 "), QStringLiteral("secret")));
    ASSERT_EQ(recorder->sent.size(), 1);
    EXPECT_EQ(recorder->sent.at(0), QStringLiteral("Station..sp_Check_User_Department_Access 'N1','%1','CCU'")
                                        .arg(encoded(QStringLiteral("secret"))));
    EXPECT_FALSE(recorder->sent.at(0).contains(QStringLiteral("secret")));
    EXPECT_EQ(user.ServerName(), QStringLiteral("sqlhis01"));
    EXPECT_EQ(user.Database(), QStringLiteral("STATION"));
    EXPECT_EQ(user.UserID(), QStringLiteral("ccu"));
    EXPECT_EQ(user.ServerPassword(), QStringLiteral("p;w}d"));
    EXPECT_EQ(user.embeddedServer(), nullptr);

    recorder->sent.clear();
    user.signOn(db::Connection(recorder), QStringLiteral("O'NEIL"), QStringLiteral("x"));
    EXPECT_TRUE(recorder->sent.at(0).startsWith(
        QStringLiteral("Station..sp_Check_User_Department_Access 'O''NEIL','")));
}

TEST_F(SignOnCheck, CheckUserSettingsAsksTheSignedOnUsersCodeAgain)
{
    EXPECT_FALSE(user.checkusersettings()); // nobody signed on: no dialog
    EXPECT_TRUE(modal.shown().isEmpty());

    // A user who does not administer rights is refused without the question,
    // whatever code she could type.
    ASSERT_TRUE(user.signOn(conn(), QStringLiteral("N1"), QStringLiteral("secret")));
    msgbox.answer(vbOK);
    EXPECT_FALSE(user.checkusersettings());
    EXPECT_EQ(msgbox.last().text, QStringLiteral("Only an administrator of user rights may change them. "
                                                 "Please ask your system administrator."));
    EXPECT_TRUE(modal.shown().isEmpty());
    msgbox.clear();

    sqlite("INSERT INTO station.tbNurseRightsAdministrators (EmployeeID) VALUES ('N1')");
    QString typed;
    modal.on<UserSettingsGateDialog>([&](UserSettingsGateDialog& d) {
        present(d);
        typeAndEnter(d.txtAccessCode, typed);
    });
    typed = QStringLiteral("secret");
    EXPECT_TRUE(user.checkusersettings());

    typed = QStringLiteral("jose"); // another employee's code is not the signed-on user's
    msgbox.answer(vbOK);
    EXPECT_FALSE(user.checkusersettings());
    EXPECT_EQ(msgbox.last().text, QStringLiteral("The access code is not valid."));

    // The apostrophe cannot be typed: "sec'ret" arrives as "secret".
    typed = QStringLiteral("sec'ret");
    EXPECT_TRUE(user.checkusersettings());

    modal.on<UserSettingsGateDialog>(
        [](UserSettingsGateDialog& d) { QTest::keyClick(d.txtAccessCode, Qt::Key_Escape); });
    EXPECT_FALSE(user.checkusersettings());
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

// The sign-on dialog on an embedded hospital in a folder of its own.
class SignOnDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The demo hospital, the dialog's first choice, opens in the application
        // data folder, which every test process has to itself (TestMain).
        ASSERT_TRUE(folder.isValid());
        // The dialog remembers the last server choice: each test starts from none.
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        hospitaldb::ServerOptions options;
        options.dataFolder = folder.path();
        options.loadDemo = false;
        hospitaldb::Server(options).runScript(employeeRows());
        user.PasswordDeptCode = QStringLiteral("CCU");
    }
    void TearDown() override
    {
        msgbox.expectAllUsed();
        modal.expectAllUsed();
    }

    void chooseFolder(SignOnDialog& d, const QString& path)
    {
        d.optDataFolder->setChecked(true);
        d.txtDataFolder->setText(QDir::toNativeSeparators(path));
    }
    // Types ID and code, each followed by Enter.
    void typePair(SignOnDialog& d, const QString& id, const QString& code)
    {
        d.txtUserID->clear();
        d.txtAccessCode->clear();
        typeAndEnter(d.txtUserID, id);
        EXPECT_EQ(QApplication::focusWidget(), d.txtAccessCode); // Enter moved on to the code
        typeAndEnter(d.txtAccessCode, code);
    }

    QTemporaryDir folder;
    QTemporaryDir settingsFolder;
    clsCurrentuser user;
    MsgBoxScript msgbox;
    ModalScript modal;
};

TEST_F(SignOnDialogTest, RefusedPairLetsTheUserTryAgainThenSignsOn)
{
    msgbox.answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        present(d);
        // Choosing the folder puts the cursor in its box; Enter there moves on to the ID.
        d.optDataFolder->setChecked(true);
        EXPECT_EQ(QApplication::focusWidget(), d.txtDataFolder);
        typeAndEnter(d.txtDataFolder, QDir::toNativeSeparators(folder.path()));
        EXPECT_EQ(QApplication::focusWidget(), d.txtUserID);

        typePair(d, QStringLiteral("N1"), QStringLiteral("wrong"));
        EXPECT_TRUE(d.isVisible()); // still open for another try
        EXPECT_TRUE(d.txtAccessCode->text().isEmpty());
        // The apostrophe is swallowed in the ID.
        typePair(d, QStringLiteral("N'1"), QStringLiteral("secret"));
    });
    user.ShowMain();

    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text,
              QStringLiteral("The employee ID or the access code is not valid for the department CCU."));
    EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("N1"));
    EXPECT_EQ(user.ServerName(), QStringLiteral("(embedded)"));
    EXPECT_EQ(QDir(user.Database()), QDir(folder.path()));
    ASSERT_NE(user.embeddedServer(), nullptr);
    EXPECT_EQ(QDir(user.embeddedServer()->dataFolder()), QDir(folder.path()));
}

TEST_F(SignOnDialogTest, EscGivesUp)
{
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseFolder(d, folder.path());
        QTest::keyClick(d.txtUserID, Qt::Key_Escape);
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
}

TEST_F(SignOnDialogTest, MissingInputAndUnusableServerAreExplained)
{
    QTemporaryDir empty;
    msgbox.answer(vbOK).answer(vbNo).answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseFolder(d, folder.path());
        d.cmdOK->click(); // no ID
        // A folder without a hospital: the user declines creating one.
        chooseFolder(d, empty.path());
        d.txtUserID->setText(QStringLiteral("N1"));
        d.cmdOK->click();
        // SQL Server without a name.
        d.optSqlServer->setChecked(true);
        d.cmdOK->click();
        EXPECT_TRUE(d.isVisible());
        d.cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    const QStringList texts = msgbox.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Please enter your employee ID."));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("holds no hospital databases")));
    EXPECT_EQ(msgbox.shown()[1].buttonSet(), vbYesNo);
    EXPECT_EQ(texts[2], QStringLiteral("Please enter the SQL Server name or the ODBC data source."));
    EXPECT_TRUE(QDir(empty.path()).isEmpty()); // nothing was created there
}

TEST_F(SignOnDialogTest, DemoHospitalListsItsUsers)
{
    // Start from no demo hospital: the dialog creates it.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/hospital"))
        .removeRecursively();
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        EXPECT_TRUE(d.optDemo->isChecked()); // the first choice
        present(d);
        d.loadDemoUsers();
        const QString listed = d.lblDemoUsers->text();
        for (const char* expected : {"ADMIN", "NURSE1", "CLERK1", "nurse1"})
            EXPECT_TRUE(listed.contains(QString::fromLatin1(expected)))
                << expected << " in " << listed.toStdString();
        typePair(d, QStringLiteral("nurse1"), QStringLiteral("nurse1"));
    });
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("NURSE1"));
}

} // namespace

class DemoRightsAdministrators : public DemoStationTest {};

TEST_F(DemoRightsAdministrators, OnlyTheAdministratorMayOpenUserSettings)
{
    EXPECT_FALSE(nurse().isRightsAdministrator()); // NURSE1
    clsCurrentuser admin;
    admin.PasswordDeptCode = QStringLiteral("CCU");
    ASSERT_TRUE(admin.signOn(connection(), QStringLiteral("ADMIN"), QStringLiteral("admin")));
    EXPECT_TRUE(admin.isRightsAdministrator());
}

TEST_F(SignOnDialogTest, AFolderMissingOneFileIsNamedNotOfferedAsNew)
{
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(QStringLiteral("STATION.db"))));
    msgbox.answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseFolder(d, folder.path());
        d.txtUserID->setText(QStringLiteral("N1"));
        d.txtAccessCode->setText(QStringLiteral("secret"));
        d.cmdOK->click();
        d.cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(msgbox.texts().size(), 1);
    // The folder, found and refused, is named as what failed: the server was reached.
    EXPECT_TRUE(msgbox.texts()[0].startsWith(QStringLiteral("The hospital data folder could not be opened.\n\n")))
        << msgbox.texts()[0].toStdString();
    EXPECT_FALSE(msgbox.texts()[0].contains(QStringLiteral("holds no hospital databases")));
    EXPECT_TRUE(msgbox.texts()[0].contains(QStringLiteral("STATION.db"))) << msgbox.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("STATION.db")))); // nothing written
}

// A folder whose doctors' keys an earlier order kept apart (Š and š) and
// SQL Server takes as one: the server refuses it, and the sign-on heads the
// server's account with the folder that could not be opened, not with a
// server that could not be reached.
TEST_F(SignOnDialogTest, AFolderRefusedOverKeysOfOneLetterCaseIsHeadedAsTheFolder)
{
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder.path()).filePath(QStringLiteral("BUILD_FILE.db")).toUtf8().constData(), &raw),
                  SQLITE_OK);
        // An order by the bytes, which tells Š from š; the folder marked as indexed under it.
        sqlite3_create_collation(raw, "TSQL", SQLITE_UTF8, nullptr, [](void*, int n1, const void* s1, int n2, const void* s2) {
            const int c = std::memcmp(s1, s2, size_t(std::min(n1, n2)));
            return c != 0 ? c : n1 - n2;
        });
        EXPECT_EQ(sqlite3_exec(raw,
                               "INSERT INTO tbCoDoctor (DoctorID, Lastname) VALUES ('\xC5\xA0K1', 'SANTOS'), "
                               "('\xC5\xA1K1', 'SANTOS'); PRAGMA user_version = 0",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    msgbox.answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseFolder(d, folder.path());
        d.txtUserID->setText(QStringLiteral("N1"));
        d.txtAccessCode->setText(QStringLiteral("secret"));
        d.cmdOK->click();
        EXPECT_TRUE(d.isVisible());
        d.cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(msgbox.texts().size(), 1);
    const QString text = msgbox.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("The hospital data folder could not be opened.\n\nThe data folder holds "
                                               "keys that differ only in the case of a letter")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("- BUILD_FILE..tbCoDoctor (DoctorID): \"\xC5\xA0K1\" and \"\xC5\xA1K1\"")))
        << text.toStdString();
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
}

// Every way the server refuses a data folder as it stands is headed as the
// folder, not as a server that could not be reached: a folder whose files
// the signing-on account may only read (another account's, 0644), a file of
// the server's own it may only read, a file to be brought up to this
// version it may only read, the server's own files damaged, and a folder
// that cannot be made. (The tests may run as root, whom no file mode stops:
// the file system answers as it does for such an account.)
TEST_F(SignOnDialogTest, EveryRefusalOfAFolderIsHeadedAsTheFolder)
{
    const auto copyOfHospital = [&](const QString& path) {
        QDir().mkpath(path);
        for (const QString& file : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::copy(QDir(folder.path()).filePath(file), QDir(path).filePath(file));
    };
    const auto overwrite = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    };
    const QString kCannotWrite = QStringLiteral("(attempt to write a readonly database)");
    struct Refusal {
        const char* label;
        QStringList readOnly; // the files the account may only read; "*": the folder and all its files
        std::function<void(const QString& folder)> prepare;
        std::function<QString(const QString& folder)> expected;
    };
    const auto shown = [](const QString& folder, const char* file) {
        return QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(file)));
    };
    const Refusal refusals[] = {
        {"the folder and its files another account's", {"*"}, nullptr,
         [&](const QString& f) {
             QStringList files;
             for (const char* file : {"server.db", "STATION.db", "PATIENT_DATA.db", "BILLING.db", "INVENTORY.db",
                                      "BUILD_FILE.db", "MEDICARE.db", "RADIOLOGY.db", "LABORATORY.db",
                                      "HEMODIALYSIS.db", "SCHEDULE.db"})
                 files << QLatin1Char('"') + shown(f, file) + QLatin1Char('"');
             return QStringLiteral("The database files %1 cannot be written %2: the workstation's user may only read "
                                   "them. Have the hospital's IT staff give that user the right to change them, or "
                                   "choose another data folder.")
                 .arg(files.join(QStringLiteral(", ")), kCannotWrite);
         }},
        {"the server's own file only read", {"server.db"}, nullptr,
         [&](const QString& f) {
             return QStringLiteral("The embedded server's own file \"%1\" cannot be written %2: the workstation's user "
                                   "may only read it, and every save takes its lock there. Have the hospital's IT "
                                   "staff give that user the right to change the file, or choose another data folder.")
                 .arg(shown(f, "server.db"), kCannotWrite);
         }},
        {"a file to be brought up to this version only read", {"STATION.db"},
         [](const QString& f) {
             sqlite3* raw = nullptr;
             ASSERT_EQ(sqlite3_open(QDir(f).filePath(QStringLiteral("STATION.db")).toUtf8().constData(), &raw),
                       SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(raw, "DROP INDEX ix_tbCCUChargePrint_SlipHost", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(raw);
         },
         [&](const QString& f) {
             return QStringLiteral("The database file \"%1\" cannot be written %2: the workstation's user may only "
                                   "read it. Have the hospital's IT staff give that user the right to change it, or "
                                   "choose another data folder.")
                 .arg(shown(f, "STATION.db"), kCannotWrite);
         }},
        {"the server's own file not the server's", {},
         [&](const QString& f) { overwrite(QDir(f).filePath(QStringLiteral("server.db"))); },
         [&](const QString& f) {
             return QStringLiteral("The file \"%1\" is not the embedded server's own file: it is not an SQLite "
                                   "database file. Move it out of the data folder, or choose another data folder.")
                 .arg(shown(f, "server.db"));
         }},
        {"the gate damaged", {}, [&](const QString& f) { overwrite(QDir(f).filePath(QStringLiteral("server.gate"))); },
         [&](const QString& f) {
             return QStringLiteral("The embedded server's own file \"%1\" is damaged (file is not a database). It "
                                   "holds no hospital data: move it out of the data folder and start again (the "
                                   "server makes it anew), or choose another data folder.")
                 .arg(shown(f, "server.gate"));
         }},
    };
    QTemporaryDir copies;
    int n = 0;
    for ([[maybe_unused]] const Refusal& r : refusals)
        msgbox.answer(vbOK);
    msgbox.answer(vbYes).answer(vbOK); // the folder that cannot be made: made on a Yes
    msgbox.answer(vbOK);               // the wrong code
    QStringList expected;
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        d.txtUserID->setText(QStringLiteral("N1"));
        d.txtAccessCode->setText(QStringLiteral("secret"));
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.label);
            const QString path = copies.filePath(QString::number(++n));
            copyOfHospital(path);
            if (r.prepare)
                r.prepare(path);
            const bool wholeFolder = r.readOnly == QStringList{QStringLiteral("*")};
            QStringList files;
            for (const QString& file :
                 wholeFolder ? QDir(path).entryList(QDir::Files | QDir::Hidden) : r.readOnly)
                files << QDir(path).filePath(file);
            std::unique_ptr<ReadOnlyFileSystem> fs;
            if (!files.isEmpty())
                fs = std::make_unique<ReadOnlyFileSystem>(files);
            if (wholeFolder)
                fs->refuseFolder();
            chooseFolder(d, path);
            d.cmdOK->click();
            expected << QStringLiteral("The hospital data folder could not be opened.\n\n") + r.expected(path);
        }
        // A folder under a file: no account can make it.
        QFile plain(copies.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString underAFile = copies.filePath(QStringLiteral("plain/hospital"));
        chooseFolder(d, underAFile);
        d.cmdOK->click();
        expected << QStringLiteral("The hospital data folder could not be opened.\n\nThe folder \"%1\" cannot be created.")
                        .arg(QDir::toNativeSeparators(underAFile));
        // The server reached and the folder open: the sign-on goes on.
        chooseFolder(d, folder.path());
        d.txtAccessCode->setText(QStringLiteral("wrong"));
        d.cmdOK->click();
        d.cmdCancel->click();
    });
    user.ShowMain();
    QStringList texts = msgbox.texts();
    ASSERT_EQ(texts.size(), expected.size() + 2) << texts.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(texts.takeAt(expected.size() - 1).contains(QStringLiteral("holds no hospital databases")));
    EXPECT_EQ(texts.takeLast(), QStringLiteral("The employee ID or the access code is not valid for the department CCU."));
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(texts[i], expected[i]);
    EXPECT_FALSE(user.Connected());
}
