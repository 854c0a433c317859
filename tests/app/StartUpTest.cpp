// The main window's start-up, start-up timer, activation and shut-down.
#include "support/NurseTest.h"
#include "components/ReportEngine.h"
#include "components/ComponentConnection.h"
#include "components/ICDCodeSearch.h"
#include "components/Patient.h"
#include "components/SignOnDialog.h"
#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "app/ProgramLook.h"
#include "controls/Announcer.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "shell/frmSplash.h"
#include "shell/globals.h"
#include "app/mdiOrMenu.h"
#include "app/InstanceLock.h"
#include "shell/settings.h"
#include "controls/ErrorBox.h"
#include "components/Components.h"
#include "db/Error.h"
#include "db/Recordset.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <pwd.h>
#include <tuple>
#include <unistd.h>

namespace {

class StartUpTest : public NurseTest {
protected:
    void SetUp() override
    {
        NurseTest::SetUp();
        resetProgramState();
        ASSERT_TRUE(lockDir.isValid());
        mdiOrMenu::setInstanceLockPath(lockDir.filePath("nursestation.lock"));
    }
    void TearDown() override
    {
        window.reset();
        setComponentConnectionResolver({});
        mdiOrMenu::setInstanceLockPath(QString());
        resetProgramState();
        NurseTest::TearDown();
    }

    void hospitalRow(const QVariant& siteCode, bool byGeneric = false)
    {
        insert("PATIENT_DATA..tbHospitalInfo", {{"Company", "SAN LORENZO MEDICAL CENTER"},
                                                {"clientname", siteCode},
                                                {"MTSServerName", "APPSRV01"},
                                                {"Bygeneric", byGeneric}});
    }
    // The sign-on dialog signs the test user on over the test's server.
    void signOnInDialog()
    {
        modal.once<SignOnDialog>([this](SignOnDialog& d) {
            ASSERT_TRUE(Components.CurrentUser->signOn(conn(), TestUserId, TestAccessCode));
            d.accept();
        });
    }
    bool load()
    {
        window = std::make_unique<mdiOrMenu>();
        return window->Load();
    }
    static QString version()
    {
        return QStringLiteral("%1.%2.%3").arg(NURSE_VERSION_MAJOR).arg(NURSE_VERSION_MINOR).arg(NURSE_VERSION_PATCH);
    }

    QTemporaryDir lockDir;
    std::unique_ptr<mdiOrMenu> window;
};

TEST_F(StartUpTest, SecondInstanceIsRefusedBeforeSignOn)
{
    InstanceLock running;
    ASSERT_EQ(running.tryLock(mdiOrMenu::instanceLockPath()), InstanceLock::Outcome::Held);
    msgbox.answer(vbOK);

    EXPECT_FALSE(load());
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, "Program is already loaded.");
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(msgbox.last().title, "Warning");
    EXPECT_TRUE(modal.shown().isEmpty()); // no sign-on dialog
    EXPECT_EQ(Components.CurrentUser, nullptr);
    EXPECT_TRUE(running.isLocked()); // the running instance keeps its lock
}

TEST_F(StartUpTest, LockIsReleasedAtShutDownSoTheNextStartWorks)
{
    hospitalRow("SLMC");
    signOnInDialog();
    modal.on<frmSplash>([](frmSplash& d) { d.accept(); });
    ASSERT_TRUE(load());
    window->close();
    signOnInDialog();
    EXPECT_TRUE(load());
}

// Each person's lock is in their own home: another person's running program
// (at a workstation shared by several accounts) keeps nobody else out.
TEST_F(StartUpTest, AnotherUsersRunningProgramDoesNotKeepAUserOut)
{
    hospitalRow("SLMC");
    QTemporaryDir homeOfA;
    ASSERT_TRUE(homeOfA.isValid());
    InstanceLock programOfA;
    ASSERT_EQ(programOfA.tryLock(homeOfA.filePath("nursestation.lock")), InstanceLock::Outcome::Held);

    signOnInDialog();
    modal.on<frmSplash>([](frmSplash& d) { d.accept(); });
    EXPECT_TRUE(load()) << msgbox.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgbox.shown().empty());
    window->close();
    window.reset();

    // A's own second start is still refused.
    mdiOrMenu::setInstanceLockPath(homeOfA.filePath("nursestation.lock"));
    msgbox.answer(vbOK);
    EXPECT_FALSE(load());
    EXPECT_EQ(msgbox.texts(), QStringList{"Program is already loaded."});
    EXPECT_TRUE(programOfA.isLocked());
}

TEST_F(StartUpTest, AFileNoRunningProgramHoldsKeepsNobodyOut)
{
    hospitalRow("SLMC");
    modal.on<frmSplash>([](frmSplash& d) { d.accept(); });
    const QString lock = mdiOrMenu::instanceLockPath();
    // What a power cut, a renamed machine or another PC of the same home leaves behind.
    const struct {
        const char* label;
        QByteArray content;
    } leftovers[] = {
        {"empty", QByteArray()},
        {"random bytes", QByteArray::fromHex("9f3c00ffe1027a5b88c4d9000117aa")},
        {"a dead program of another machine", QByteArray("4194301\nnursestation\nWARD-PC-07\n")},
    };
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.label);
        {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(leftover.content);
        }
        signOnInDialog();
        EXPECT_TRUE(load()) << msgbox.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(msgbox.shown().empty());
        InstanceLock another;
        EXPECT_EQ(another.tryLock(lock), InstanceLock::Outcome::HeldByAnother); // the program holds it now
        window->close();
        EXPECT_EQ(another.tryLock(lock), InstanceLock::Outcome::Held); // and gives it up at shut-down
        another.unlock();
        window.reset();
        msgbox.clear();
    }
}

TEST_F(StartUpTest, TheSystemLetsGoOfTheLockOfAProgramThatWasKilled)
{
    hospitalRow("SLMC");
    modal.on<frmSplash>([](frmSplash& d) { d.accept(); });
    const QString lock = mdiOrMenu::instanceLockPath();
    // Another program holds the lock on its own open file, then is killed.
    QProcess other;
    other.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("exec 9>>\"$0\" && flock -n 9 && echo held && exec sleep 60"), lock});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(other.waitForReadyRead(30000));
    ASSERT_EQ(other.readAll(), QByteArray("held\n"));

    msgbox.answer(vbOK);
    EXPECT_FALSE(load());
    EXPECT_EQ(msgbox.texts(), QStringList{"Program is already loaded."});
    window.reset();
    msgbox.clear();

    other.kill();
    ASSERT_TRUE(other.waitForFinished());
    signOnInDialog();
    EXPECT_TRUE(load()) << msgbox.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgbox.shown().empty());
}

// The environment a program starts with: from the desktop or from a shell,
// with or without a runtime folder or a home of its own.
class LockPlaceTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        mdiOrMenu::setInstanceLockPath(QString()); // the program's own choice of file
        for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "XDG_DATA_HOME"})
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    void TearDown() override
    {
        for (const auto& [name, wasSet, value] : saved)
            wasSet ? qputenv(name, value) : qunsetenv(name);
        StartUpTest::TearDown();
    }
    std::vector<std::tuple<const char*, bool, QByteArray>> saved;
    QTemporaryDir elsewhere;
};

TEST_F(LockPlaceTest, ThePersonsLockIsInOnePlaceWhateverTheEnvironment)
{
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const QString home = QFile::decodeName(account->pw_dir);
    const QString lock = mdiOrMenu::instanceLockPath();
    EXPECT_EQ(lock, home + QStringLiteral("/.local/share/Hospital IT/nursestation/nursestation.lock"));
    const std::function<void()> environments[] = {
        [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path())); },
        [] { qunsetenv("XDG_RUNTIME_DIR"); },
        [&] { qputenv("HOME", QFile::encodeName(elsewhere.path())); },
        [&] { qputenv("XDG_DATA_HOME", QFile::encodeName(elsewhere.path())); },
    };
    for (const auto& environment : environments) {
        environment();
        EXPECT_EQ(mdiOrMenu::instanceLockPath(), lock);
    }
}

TEST_F(StartUpTest, GivingUpTheSignOnEndsTheProgram)
{
    modal.once<SignOnDialog>([](SignOnDialog& d) { d.reject(); });
    msgbox.answer(vbOK);

    EXPECT_FALSE(load());
    EXPECT_EQ(msgbox.texts(), QStringList{"Connection failed."});
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(msgbox.last().title, "Warning");
    EXPECT_FALSE(Shell.SignedOn);
    EXPECT_EQ(Components.CurrentUser, nullptr); // released again
    EXPECT_EQ(Components.PatientSearch, nullptr);
}

TEST_F(StartUpTest, SignedOnAtTheCoronaryCareUnit)
{
    hospitalRow("SLMC");
    signOnInDialog();

    ASSERT_TRUE(load());
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_EQ(window->windowTitle(), "Quorvix - Coronary Care Unit " + version());
    // Boxes titled with the program's title carry the name the caption begins with.
    EXPECT_EQ(programTitle(), "Quorvix");
    EXPECT_EQ(Shell.StationCode, "CCU");
    EXPECT_EQ(Shell.StationName, "Coronary Care Unit");
    EXPECT_TRUE(Shell.SignedOn);
    EXPECT_TRUE(ReportPrintAllowed);
    EXPECT_FALSE(Shell.AllowPriceEdit);
    EXPECT_EQ(Shell.ServerDateTime, fixedNow());
    EXPECT_EQ(HospitalSettings.HospitalName, "SAN LORENZO MEDICAL CENTER");

    // Status bar: the user, the server, the server's date as the date's tooltip.
    EXPECT_EQ(window->Panels[0]->text(), "USER'S INITIAL ");
    EXPECT_EQ(window->Panels[1]->text(), Components.CurrentUser->Initial());
    EXPECT_EQ(window->Panels[2]->text(), "DELA CRUZ, MARIA SANTOS");
    EXPECT_EQ(window->Panels[7]->text(), "Server Name : " + Components.CurrentUser->ServerName());
    EXPECT_EQ(window->Panels[6]->toolTip(), QLocale().toString(QDate(2025, 3, 8), QLocale::LongFormat));

    db::Connection& c = Components.CurrentUser->sqlconnection();
    EXPECT_EQ(c.commandTimeout(), 120);
    EXPECT_EQ(c.cursorLocation(), 3);

    // Every component made and connected; the second list lists supplies.
    EXPECT_EQ(window->chainFailure(), QString());
    EXPECT_EQ(dynamic_cast<clsListGeneric*>(Components.DrugList), nullptr);
    EXPECT_TRUE(Components.DrugList->isConnected());
    EXPECT_TRUE(Components.DrugLookup->isConnected());
    EXPECT_TRUE(Components.PatientRecord->isConnected());
    EXPECT_TRUE(Components.IssuedMedicines->isConnected());
    EXPECT_TRUE(Components.ChargeSlipList->isConnected());
    EXPECT_FALSE(Components.SupplyList->isConnected()); // brand names: one list connection
    EXPECT_FALSE(Components.SupplyList->DrugsORCSR);
    EXPECT_TRUE(Components.ICDSearch->ActiveConnection.isOpen());
    EXPECT_EQ(Components.CodeSearch->MTS_Server, "APPSRV01");
    EXPECT_TRUE(Components.CodeSearch->SearchMode);
    EXPECT_TRUE(Components.CodeSearch->isInitialized());
    EXPECT_EQ(Components.CodeSearch->CompanyName, "SAN LORENZO MEDICAL CENTER");
    EXPECT_EQ(Components.NurseRequests->serverName(), "APPSRV01");
    ASSERT_NE(Components.KeyPressHelper, nullptr);

    EXPECT_TRUE(window->tmrComm->isActive());
    EXPECT_TRUE(window->tmrButton->isActive());
    EXPECT_TRUE(window->tmrRoomTransfer->isActive());
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_FALSE(window->tmrChkDischarge->isActive());
    EXPECT_FALSE(Shell.CharacterLoaded);
    for (QWidget* alert : {static_cast<QWidget*>(window->cmdCommunication), static_cast<QWidget*>(window->cmdDischarge),
                           static_cast<QWidget*>(window->cmdClaimSlip),
                           static_cast<QWidget*>(window->cmdRoomTransferNotification),
                           static_cast<QWidget*>(window->cmdDCRInstructionsMedicationSheet)})
        EXPECT_TRUE(alert->isHidden()) << alert->objectName().toStdString();
}

TEST_F(StartUpTest, StrokeUnitSiteSignsOnAsCcuButShowsTheStrokeUnit)
{
    hospitalRow(" zqk ");
    signOnInDialog();

    ASSERT_TRUE(load());
    EXPECT_EQ(Components.CurrentUser->PasswordDeptCode, "CCU");
    EXPECT_EQ(Shell.StationCode, "ACSU");
    EXPECT_EQ(Shell.StationName, "Acute Stroke Unit");
    EXPECT_EQ(window->windowTitle(), "Quorvix - Acute Stroke Unit " + version());

    frmSplash splash;
    EXPECT_EQ(splash.shownName(), "NURSEAcSU");
    EXPECT_TRUE(splash.lblTrademark->isHidden());
}

TEST_F(StartUpTest, GenericNameHospitalConnectsTheSupplyListToo)
{
    hospitalRow("SLMC", true);
    signOnInDialog();

    ASSERT_TRUE(load());
    EXPECT_NE(dynamic_cast<clsListGeneric*>(Components.DrugList), nullptr);
    EXPECT_TRUE(Components.SupplyList->isConnected());
    EXPECT_FALSE(Components.SupplyList->DrugsORCSR);
}

// The connection strings are resolved in chain order: drug look-up, drug
// list, patient header, issued medicines, charge slips, then the supply list
// (generic-name hospitals only). The refused one ends the chain and is named.
TEST_F(StartUpTest, ConnectionChainStopsAtTheFirstRefusalAndSaysWhichOnce)
{
    struct Case {
        int refuse;
        const char* failure;
        const char* title;
    };
    const Case cases[] = {
        {1, "DrugLookup", "drug look-up"},         {2, "DrugList", "drug list"},
        {3, "PatientRecord", "patient header"},    {4, "IssuedMedicines", "issued medicines list"},
        {5, "ChargeSlipList", "charge slip list"}, {6, "SupplyList", "supply list"},
    };
    hospitalRow("SLMC", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        int calls = 0;
        setComponentConnectionResolver([&](const QString& cs, db::Connection& out) {
            if (++calls == c.refuse)
                return false;
            EXPECT_EQ(cs, Components.CurrentUser->sqlconnection().connectionString());
            out = Components.CurrentUser->sqlconnection();
            return true;
        });
        msgbox.clear();
        msgbox.answer(vbOK);
        signOnInDialog();

        ASSERT_TRUE(load()); // start-up goes on
        EXPECT_EQ(calls, c.refuse); // nothing after the refusal was asked
        EXPECT_EQ(window->chainFailure(), c.failure);
        EXPECT_EQ(msgbox.texts(), QStringList{QStringLiteral("The %1 component could not be connected to the "
                                                             "server.\n\nPlease notify your IT department.")
                                                  .arg(c.title)});
        EXPECT_EQ(msgbox.last().title, "Warning");
        EXPECT_TRUE(Components.SupplyList->DrugsORCSR); // step 7 never finished
        EXPECT_TRUE(window->Timer1->isActive());
        window.reset();
    }
}

TEST_F(StartUpTest, FailingClockOrSettingsEndsTheProgramWithTheErrorBox)
{
    for (const char* failing : {"GETDATE() AS Tdate", "tbHospitalInfo", "tbNurseSetup"}) {
        SCOPED_TRACE(failing);
        hospitalRow("SLMC");
        server().failWhenTextContains(failing, "Server went away");
        msgbox.clear();
        msgbox.answer(vbOK);
        signOnInDialog();

        EXPECT_FALSE(load());
        EXPECT_EQ(msgbox.texts(), QStringList{"Server went away\n\nPlease notify your IT department."});
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(Components.CurrentUser, nullptr);
        EXPECT_EQ(Components.PatientSearch, nullptr);
        server().clearFaults();
        window.reset();
        sqlite("DELETE FROM patient_data.tbHospitalInfo");
    }
}

TEST_F(StartUpTest, StartUpTimerStartsThePollsShowsTheSplashAndLoadsTheCharacter)
{
    hospitalRow("SLMC");
    signOnInDialog();
    ASSERT_TRUE(load());
    modal.once<frmSplash>([](frmSplash& d) {
        EXPECT_EQ(d.shownName(), "NURSECCU");
        EXPECT_FALSE(d.lblTrademark->isHidden());
        EXPECT_EQ(d.Timer1->interval(), 1000);
        QMetaObject::invokeMethod(d.Timer1, "timeout"); // its own tick closes it
        EXPECT_FALSE(d.isVisible());
    });

    window->Timer1_Timer();
    EXPECT_EQ(modal.shown().last(), "frmSplash");
    EXPECT_FALSE(window->Timer1->isActive());
    for (QTimer* t : {window->tmrChkDischarge, window->tmrChkClaimSlip, window->tmrDCRInstructions})
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
    EXPECT_TRUE(Shell.CharacterLoaded);
    EXPECT_TRUE(window->Agent1->isLoaded());
    EXPECT_EQ(window->Agent1->characterId(), "genie");
}

TEST_F(StartUpTest, ActivationShowsTheNextChargeSlipNumber)
{
    hospitalRow("SLMC");
    insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1043}, {"AssessNum", 215}});
    signOnInDialog();
    ASSERT_TRUE(load());

    window->Form_Activate();
    EXPECT_EQ(window->lblChageSLip[1]->text(), "1043");
    EXPECT_TRUE(window->lblChageSLip[1]->isHidden());
    EXPECT_EQ(window->pctCS->x() + window->pctCS->width(), window->width());

    server().failWhenTextContains("tbCCUChargeSlip", "Deadlock victim");
    msgbox.answer(vbOK);
    window->Form_Activate();
    EXPECT_EQ(msgbox.texts(), QStringList{"Deadlock victim\n\nPlease notify your IT department."});
}

TEST_F(StartUpTest, ActivationReportsAnOutageOnceNotAtEveryReactivation)
{
    // Closing the error box re-activates the main window: a box at every
    // activation would follow each other for as long as the server is away.
    hospitalRow("SLMC");
    insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1043}, {"AssessNum", 215}});
    signOnInDialog();
    ASSERT_TRUE(load());
    const QString box = "Deadlock victim\n\nPlease notify your IT department.";

    server().failWhenTextContains("tbCCUChargeSlip", "Deadlock victim");
    msgbox.answer(vbOK);
    window->Form_Activate();
    window->Form_Activate();
    window->Form_Activate();
    EXPECT_EQ(msgbox.texts(), QStringList{box});

    server().clearFaults(); // back: the next outage is reported again
    window->Form_Activate();
    EXPECT_EQ(window->lblChageSLip[1]->text(), "1043");
    server().failWhenTextContains("tbCCUChargeSlip", "Deadlock victim");
    msgbox.answer(vbOK);
    window->Form_Activate();
    EXPECT_EQ(msgbox.texts(), (QStringList{box, box}));
}

TEST_F(StartUpTest, ShutDownReleasesEverythingAndClosesChildWindows)
{
    hospitalRow("SLMC");
    signOnInDialog();
    ASSERT_TRUE(load());
    modal.on<frmSplash>([](frmSplash& d) { d.accept(); });
    window->Timer1_Timer();
    QPointer<QWidget> child = new QWidget;
    child->setWindowTitle("Patient List");
    window->showChild(child);

    window->mnuExitApps_Click(); // no question asked
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(Shell.CharacterLoaded);
    EXPECT_FALSE(window->Agent1->isLoaded());
    for (const void* p : {static_cast<const void*>(Components.CurrentUser), static_cast<const void*>(Components.PatientSearch),
                          static_cast<const void*>(Components.NurseResults), static_cast<const void*>(Components.ChargeSlipList),
                          static_cast<const void*>(Components.KeyPressHelper), static_cast<const void*>(Components.DrugList)})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(childWindowHost(), nullptr);
}

// A child window that reads the database as it closes, as the receivable
// update does.
class ReadsOnClosing : public QWidget {
public:
    explicit ReadsOnClosing(bool& read) : read_(read) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        try {
            read_ = !sharedConnection().open(QStringLiteral("SELECT 1 AS One")).eof();
        } catch (const db::Error& e) {
            ShowErrorMessage(e);
        }
        QWidget::closeEvent(event);
    }

private:
    bool& read_;
};

TEST_F(StartUpTest, WindowsCloseWhileTheUserIsStillSignedOn)
{
    hospitalRow("SLMC");
    signOnInDialog();
    ASSERT_TRUE(load());
    // Under it a window that reads its list again whenever it comes back to
    // the front, as the cash assessment does when the window over it closes.
    int reads = 0;
    auto* under = new QWidget;
    QMdiSubWindow* underFrame = window->showChild(under);
    QObject::connect(window->mdiArea(), &QMdiArea::subWindowActivated, under, [&, underFrame](QMdiSubWindow* active) {
        if (active != underFrame)
            return;
        try {
            reads += !sharedConnection().open(QStringLiteral("SELECT 1 AS One")).eof();
        } catch (const db::Error& e) {
            ShowErrorMessage(e);
        }
    });
    bool read = false;
    QPointer<QWidget> child = new ReadsOnClosing(read);
    window->showChild(child);

    window->mnuExitApps_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join('\n').toStdString();
    EXPECT_TRUE(read);
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(Components.CurrentUser, nullptr);
}

TEST_F(StartUpTest, ActiveWindowIsFittedIntoASmallerWorkArea)
{
    struct Case {
        QRect window, area, fitted;
    };
    const Case cases[] = {
        {{100, 50, 800, 600}, {0, 0, 1024, 768}, {100, 50, 800, 600}},  // fits: untouched
        {{100, 50, 1200, 600}, {0, 0, 1024, 768}, {0, 50, 1024, 600}},  // too wide
        {{100, 50, 800, 900}, {0, 30, 1024, 738}, {100, 30, 800, 738}}, // too high
        {{10, 10, 1300, 900}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},    // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdiOrMenu::fitIntoWorkArea(c.window, c.area), c.fitted);
}

} // namespace

TEST(ProgramLook, TheProgramHasAnIconOfItsOwn)
{
    const QIcon before = QApplication::windowIcon();
    const QFont font = QApplication::font();
    applyProgramLook();
    const QIcon icon = QApplication::windowIcon();
    EXPECT_FALSE(icon.isNull());
    for (int size : {16, 32, 48})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    EXPECT_EQ(QWidget().windowIcon().cacheKey(), icon.cacheKey()); // every window takes it
    EXPECT_EQ(QApplication::font().family(), "Arial");
    QApplication::setWindowIcon(before);
    QApplication::setFont(font);
}
