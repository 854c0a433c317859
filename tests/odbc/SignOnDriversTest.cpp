// The sign-on dialog's road to SQL Server: the drivers it offers, a refusal in
// the driver's own words, and the choice kept for the next start.
#include "LoopbackPort.h"
#include "OdbcEnvironment.h"
#include "support/ModalScript.h"
#include "support/MsgBoxScript.h"

#include "components/SignOnDialog.h"
#include "components/clsCurrentuser.h"
#include "db/OdbcDrivers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace odbctest;

class SignOnDriversTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a workstation that remembers nothing.
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        user.PasswordDeptCode = QStringLiteral("CCU");
    }
    void TearDown() override
    {
        msgbox.expectAllUsed();
        modal.expectAllUsed();
    }

    static void chooseSqlServer(SignOnDialog& d, const QString& driver, const QString& server)
    {
        d.optSqlServer->setChecked(true);
        d.cboDriver->setCurrentIndex(d.cboDriver->findText(driver));
        ASSERT_EQ(d.cboDriver->currentText(), driver);
        d.txtServer->setText(server);
        d.txtUserID->setText(QStringLiteral("N1"));
        d.txtAccessCode->setText(QStringLiteral("secret"));
    }

    QTemporaryDir settingsFolder;
    clsCurrentuser user;
    MsgBoxScript msgbox;
    ModalScript modal;
};

TEST_F(SignOnDriversTest, OffersTheSqlServerDriversTheDriverManagerReports)
{
    SignOnDialog d(user);
    QStringList offered;
    for (int i = 0; i < d.cboDriver->count(); ++i)
        offered << d.cboDriver->itemText(i);
    QStringList expected{kMicrosoft18, kMicrosoft17};
    if (hasFreeTds())
        expected << kFreeTdsDriver;
    EXPECT_EQ(offered, expected); // never the SQLite driver
    EXPECT_EQ(d.cboDriver->currentText(), kMicrosoft18);

    EXPECT_FALSE(d.cboDriver->isEnabled()); // the demo hospital is the first choice
    d.optSqlServer->setChecked(true);
    EXPECT_TRUE(d.cboDriver->isEnabled());
    d.chkDataSource->setChecked(true); // a data source names its own driver
    EXPECT_FALSE(d.cboDriver->isEnabled());
}

TEST_F(SignOnDriversTest, RefusalComesInFreeTdsOwnWordsAndIsNotRemembered)
{
    SKIP_WITHOUT_FREETDS();
    const LoopbackPort closed(false);
    msgbox.answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseSqlServer(d, kFreeTdsDriver, QStringLiteral("127.0.0.1,%1").arg(closed.port()));
        d.cmdOK->click();
        d.cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(msgbox.shown().size(), 1u);
    const QString text = msgbox.last().text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("The server could not be reached.\n\nConnection failed: [FreeTDS]")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Unable to connect"))) << text.toStdString();
    EXPECT_EQ(msgbox.last().icon(), vbCritical);

    SignOnDialog next(user);
    EXPECT_TRUE(next.optDemo->isChecked());
    EXPECT_TRUE(next.txtServer->text().isEmpty());
}

TEST_F(SignOnDriversTest, EncryptionAndTrustAreChosenForAServerNameAndLeftToADataSource)
{
    SignOnDialog d(user);
    chooseSqlServer(d, kMicrosoft18, QStringLiteral("sqlhis01"));
    EXPECT_EQ(d.cboEncrypt->currentText(), QStringLiteral("Driver's default"));
    EXPECT_FALSE(d.chkTrustServerCertificate->isChecked());
    EXPECT_EQ(d.odbcSettings().encryption, db::OdbcEncryption::DriverDefault);

    d.cboEncrypt->setCurrentIndex(d.cboEncrypt->findText(QStringLiteral("Yes")));
    d.chkTrustServerCertificate->setChecked(true);
    EXPECT_EQ(d.odbcSettings().encryption, db::OdbcEncryption::Yes);
    EXPECT_TRUE(d.odbcSettings().trustServerCertificate);
    d.cboEncrypt->setCurrentIndex(d.cboEncrypt->findText(QStringLiteral("No")));
    EXPECT_EQ(d.odbcSettings().encryption, db::OdbcEncryption::No);

    d.chkDataSource->setChecked(true); // the data source's own settings hold
    EXPECT_FALSE(d.cboEncrypt->isEnabled());
    EXPECT_FALSE(d.chkTrustServerCertificate->isEnabled());
    EXPECT_EQ(d.odbcSettings().encryption, db::OdbcEncryption::DriverDefault);
    EXPECT_FALSE(d.odbcSettings().trustServerCertificate);
}

TEST_F(SignOnDriversTest, TrustingAnyCertificateIsOfferedOnlyToTheDriverThatTakesIt)
{
    SKIP_WITHOUT_FREETDS();
    SignOnDialog d(user);
    chooseSqlServer(d, kMicrosoft18, QStringLiteral("sqlhis01"));
    d.chkTrustServerCertificate->setChecked(true);
    EXPECT_TRUE(d.chkTrustServerCertificate->isEnabled());
    EXPECT_TRUE(d.odbcSettings().trustServerCertificate);

    // FreeTDS knows no such setting: the box is not offered and nothing is asked of it.
    d.cboDriver->setCurrentIndex(d.cboDriver->findText(kFreeTdsDriver));
    EXPECT_FALSE(d.chkTrustServerCertificate->isEnabled());
    EXPECT_TRUE(d.chkTrustServerCertificate->toolTip().contains(QStringLiteral("\"ca file\"")));
    EXPECT_FALSE(d.odbcSettings().trustServerCertificate);
    EXPECT_TRUE(d.cboEncrypt->isEnabled()); // its Encryption=require / off it does take

    d.cboDriver->setCurrentIndex(d.cboDriver->findText(kMicrosoft17));
    EXPECT_TRUE(d.chkTrustServerCertificate->isEnabled());
    EXPECT_TRUE(d.odbcSettings().trustServerCertificate); // the tick was kept for it
}

TEST_F(SignOnDriversTest, ServerChoiceThatConnectedIsOfferedAtTheNextStart)
{
    SKIP_WITHOUT_SQLITE_ODBC();
    msgbox.answer(vbOK);
    modal.once<SignOnDialog>([&](SignOnDialog& d) {
        chooseSqlServer(d, kMicrosoft17, kDataSource);
        d.cboEncrypt->setCurrentIndex(d.cboEncrypt->findText(QStringLiteral("No")));
        d.chkTrustServerCertificate->setChecked(true);
        d.chkDataSource->setChecked(true);
        d.txtDatabase->clear(); // the data source's own
        d.txtLogin->setText(QStringLiteral("nurse"));
        d.txtPassword->setText(QStringLiteral("pw"));
        d.cmdOK->click(); // it connects, but holds no hospital
        d.cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_TRUE(msgbox.last().text.endsWith(QStringLiteral("\n\nPlease notify your IT department.")));

    SignOnDialog next(user);
    EXPECT_TRUE(next.optSqlServer->isChecked());
    EXPECT_EQ(next.cboDriver->currentText(), kMicrosoft17);
    EXPECT_EQ(next.txtServer->text(), kDataSource);
    EXPECT_TRUE(next.chkDataSource->isChecked());
    EXPECT_TRUE(next.txtDatabase->text().isEmpty());
    EXPECT_EQ(next.txtLogin->text(), QStringLiteral("nurse"));
    EXPECT_TRUE(next.txtPassword->text().isEmpty()); // never kept
    EXPECT_EQ(next.cboEncrypt->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(next.chkTrustServerCertificate->isChecked());
    EXPECT_FALSE(next.cboDriver->isEnabled());
}

} // namespace
