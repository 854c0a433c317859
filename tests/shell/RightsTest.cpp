#include "shell/rights.h"
#include "controls/FlexGrid.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"
#include "shell/frmAccessCode.h"
#include "shell/frmUser.h"
#include "shell/frmUserRights.h"
#include "shell/globals.h"
#include "support/StationTest.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class RightsTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        Shell.StationName = QStringLiteral("Coronary Care Unit");
    }

    void storeRights(const QString& employee, const QVariant& list)
    {
        sqlite(QStringLiteral("DELETE FROM station.tbNurseUserRights WHERE EmployeeID = '%1'").arg(employee));
        insert("STATION..tbNurseUserRights", {{"EmployeeID", employee}, {"EmployeeRights", list}});
    }
    void catalogue(const QString& id, const QVariant& description, const QString& status = "A")
    {
        insert("STATION..tbNurseUserSettings",
               {{"ItemID", id}, {"Description", description}, {"Status", status}});
    }
    QString storedRights(const QString& employee)
    {
        const db::ResultSet r = select(
            QStringLiteral("SELECT EmployeeRights FROM station.tbNurseUserRights WHERE EmployeeID = '%1'")
                .arg(employee));
        return r.rows.empty() ? QStringLiteral("<no row>") : r.rows.front().front().toString();
    }
};

// ---------------------------------------------------------------------------
// HasUserRight

struct RightCase {
    QVariant list; // stored EmployeeRights (null QVariant: NULL)
    const char* right;
    bool granted;
};

TEST_F(RightsTest, HasUserRightReadsTheListAfterItsFirstBar)
{
    const RightCase cases[] = {
        {"|3|5", "3", true}, {"|3|5", "5", true},   {"3|5", "3", false}, // the part before the first bar is
                                                                         // never a right
        {"3|5", "5", true},  {"|", "1", false},     {"", "1", false},      {QVariant(), "1", false},
        {"|1", "01", false},                                               // compared as text
        {"|10", "1", false}, {"|1|10", "10", true}, {"| 7 |8", "7", true}, // both sides trimmed
        {"|7", " 7 ", true},
    };
    for (const RightCase& c : cases) {
        storeRights(TestUserId, c.list);
        EXPECT_EQ(HasUserRight(QString::fromLatin1(c.right)), c.granted)
            << "list [" << c.list.toString().toStdString() << "] right [" << c.right << "]";
    }
}

TEST_F(RightsTest, HasUserRightTestsTheNamedEmployeeOrTheSignedOnUser)
{
    grantRights({1, 3});
    grantRights("HEAD1", {29});
    EXPECT_TRUE(HasUserRight("3"));
    EXPECT_TRUE(HasUserRight("3", "   ")); // blank means the signed-on user
    EXPECT_FALSE(HasUserRight("29"));
    EXPECT_TRUE(HasUserRight("29", " HEAD1 "));
    EXPECT_FALSE(HasUserRight("3", "HEAD1"));
    EXPECT_FALSE(HasUserRight("1", "NOBODY")); // no row: no rights
}

TEST_F(RightsTest, HasUserRightQuotesTheEmployeeAndLetsFailuresThrough)
{
    server().failWhenTextContains("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = 'O''NEIL'");
    EXPECT_THROW(HasUserRight("1", "O'NEIL"), db::Error);
    EXPECT_NO_THROW(HasUserRight("1", "ONEIL"));
}

TEST_F(RightsTest, ASavedListTakesEffectAtTheNextTest)
{
    grantRights({1});
    EXPECT_FALSE(HasUserRight("2"));
    grantRights({1, 2});
    EXPECT_TRUE(HasUserRight("2"));
}

// ---------------------------------------------------------------------------
// The rights window

class UserRightsWindowTest : public RightsTest {
protected:
    void SetUp() override
    {
        RightsTest::SetUp();
        catalogue("1", "Request examinations");
        catalogue("3", "Post charges");
        catalogue("7", "Retired right", "I");
        catalogue("16", "Print results");
        catalogue("100", "Three-character item");
        catalogue("29", QVariant());
        addEmployee("NURSE1", "n1", "DE GUZMAN", "ANNA", "S");
        addEmployee("NURSE2", "n2", "ESPIRITU", "KEVIN", "R");
        addEmployee("ACSU1", "a1", "TOLENTINO", "RAFAEL", "B", "ACSU");
    }

    QStringList ticked(const frmUserRights& w) const
    {
        QStringList rights;
        for (int i = 0; i < w.lstRights->count(); ++i)
            if (w.lstRights->item(i)->checkState() == Qt::Checked)
                rights << frmUserRights::RightOfLine(w.lstRights->item(i)->text());
        return rights;
    }
    void tick(frmUserRights& w, const QString& right, bool on = true)
    {
        for (int i = 0; i < w.lstRights->count(); ++i)
            if (frmUserRights::RightOfLine(w.lstRights->item(i)->text()) == right)
                w.lstRights->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Types the code, searches with Enter and picks the first row with Enter.
    void choose(frmUserRights& w, const QString& code)
    {
        w.txtEmployeeID->clear();
        QTest::keyClicks(w.txtEmployeeID, code);
        QTest::keyClick(w.txtEmployeeID, Qt::Key_Return);
        ASSERT_TRUE(w.grdUsers->isEnabled()) << "no employee found for " << code.toStdString();
        w.grdUsers->setRow(1);
        QTest::keyClick(w.grdUsers, Qt::Key_Return);
    }
};

TEST_F(UserRightsWindowTest, OpensWithTheActiveCatalogueAndNothingToSave)
{
    frmUserRights w;
    QStringList lines;
    for (int i = 0; i < w.lstRights->count(); ++i)
        lines << w.lstRights->item(i)->text();
    const QString pad(120, QLatin1Char(' '));
    EXPECT_EQ(lines,
              QStringList({"Request examinations" + pad + "1", "Post charges" + pad + "3",
                           "Print results" + pad + "16", "Three-character item" + pad + "100", pad + "29"}));
    EXPECT_FALSE(w.fraUserRights->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.fmeUsers->isHidden());
}

TEST_F(UserRightsWindowTest, PickingAnEmployeeTicksTheStoredRightsExactly)
{
    storeRights("NURSE1", "|3| 16|29|1");
    frmUserRights w;
    w.show();
    choose(w, "nurse1");
    EXPECT_EQ(w.txtEmployeeID->text(), "NURSE1");
    EXPECT_EQ(w.txtEmployee->text(), "DE GUZMAN, ANNA S");
    // " 16" is not trimmed here, so it stays unticked.
    EXPECT_EQ(ticked(w), QStringList({"1", "3", "29"}));
    EXPECT_TRUE(w.fmeUsers->isHidden());
    EXPECT_TRUE(w.fraUserRights->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(UserRightsWindowTest, ASecondEmployeeStartsFromAnEmptyList)
{
    storeRights("NURSE1", "|1|3|16");
    storeRights("NURSE2", "|29");
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    w.chkSelectAll->setChecked(true);
    choose(w, "NURSE2");
    EXPECT_EQ(ticked(w), QStringList({"29"}));
    EXPECT_FALSE(w.chkSelectAll->isChecked());

    msgbox.answer(vbOK);
    w.cmdSave->click();
    EXPECT_EQ(storedRights("NURSE2"), "|29");
    EXPECT_EQ(storedRights("NURSE1"), "|1|3|16");
}

TEST_F(UserRightsWindowTest, SaveWritesTheTickedRightsInListOrderAndCloses)
{
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    EXPECT_EQ(storedRights("NURSE1"), "<no row>");
    tick(w, "16");
    tick(w, "1");
    tick(w, "00"); // the line of item "100"
    msgbox.answer(vbOK);
    w.cmdSave->click();
    EXPECT_EQ(msgbox.last().text, "User rights successfully updated.");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_FALSE(w.isVisible());
    // A three-character item is read back as its last two characters.
    EXPECT_EQ(storedRights("NURSE1"), "|1|16|00");
    const db::ResultSet who =
        select("SELECT SavedBy, SaveDate FROM station.tbNurseUserRights WHERE EmployeeID = 'NURSE1'");
    EXPECT_EQ(who.rows.front()[0].toString(), TestUserId);
    EXPECT_EQ(who.rows.front()[1].toDateTime(), fixedNow());
}

TEST_F(UserRightsWindowTest, SelectAllThenNoneSavesAnEmptyList)
{
    storeRights("NURSE1", "|1|3");
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    w.chkSelectAll->setChecked(true);
    EXPECT_EQ(ticked(w), QStringList({"1", "3", "16", "00", "29"}));
    w.chkSelectAll->setChecked(false);
    EXPECT_TRUE(ticked(w).isEmpty());
    msgbox.answer(vbOK);
    w.cmdSave->click();
    EXPECT_EQ(storedRights("NURSE1"), "");
    EXPECT_FALSE(HasUserRight("1", "NURSE1"));
}

TEST_F(UserRightsWindowTest, SearchListsOnlyTheStationsEmployees)
{
    frmUserRights w;
    w.show();
    QTest::keyClick(w.txtEmployeeID, Qt::Key_Return); // empty text: everybody of the station
    EXPECT_TRUE(w.fmeUsers->isVisible());
    QStringList codes;
    for (int r = 1; r < w.grdUsers->Rows(); ++r)
        codes << w.grdUsers->TextMatrix(r, 1);
    EXPECT_EQ(codes, QStringList({"NURSE1", "TNURSE", "NURSE2"}));
    EXPECT_EQ(w.grdUsers->TextMatrix(1, 3), "STAFF NURSE");

    w.txtEmployeeID->setText("TOLENTINO"); // works at another station
    w.cmdSearch->click();
    EXPECT_FALSE(w.grdUsers->isEnabled());
    EXPECT_FALSE(w.fmeUsers->isEnabled());
    EXPECT_TRUE(w.fmeUsers->isVisible());
    EXPECT_EQ(w.grdUsers->TextMatrix(1, 1), "");
}

TEST_F(UserRightsWindowTest, ACodeTypedOverThePickedOneCannotBeSaved)
{
    storeRights("NURSE1", "|1|3");
    storeRights("NURSE2", "|16");
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    // Typing another code without picking must not save NURSE1's ticks under it.
    QTest::keyClick(w.txtEmployeeID, Qt::Key_Backspace);
    QTest::keyClicks(w.txtEmployeeID, "2");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.fraUserRights->isEnabled());
    EXPECT_EQ(w.txtEmployee->text(), "");
    EXPECT_EQ(storedRights("NURSE2"), "|16");
}

TEST_F(UserRightsWindowTest, RightsThatCannotBeReadCannotBeSavedOver)
{
    addEmployee("NURSE10", "n10", "ZAMORA", "LEA", "T");
    storeRights("NURSE1", "|1");
    storeRights("NURSE10", "|3|16");
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    ASSERT_TRUE(w.cmdSave->isEnabled());
    // Searching again with the picked code lists NURSE1 and NURSE10.
    w.cmdSearch->click();
    ASSERT_EQ(w.grdUsers->TextMatrix(2, 1), "NURSE10");
    server().failWhenTextContains("WHERE EmployeeID = 'NURSE10'", "Timeout expired.");
    msgbox.answer(vbOK);
    w.grdUsers->setRow(2);
    emit w.grdUsers->DblClick();
    EXPECT_EQ(msgbox.last().text, "Timeout expired.\n\nPlease notify your IT department.");
    EXPECT_FALSE(w.cmdSave->isEnabled()); // an empty list must not replace NURSE10's
    EXPECT_FALSE(w.fraUserRights->isEnabled());
    EXPECT_EQ(storedRights("NURSE10"), "|3|16");
}

TEST_F(UserRightsWindowTest, ApostropheIsSwallowed)
{
    frmUserRights w;
    w.show();
    QTest::keyClicks(w.txtEmployeeID, "O'NEIL");
    EXPECT_EQ(w.txtEmployeeID->text(), "ONEIL");
}

TEST_F(UserRightsWindowTest, AFailedSaveSaysSoAndKeepsTheWindow)
{
    frmUserRights w;
    w.show();
    choose(w, "NURSE1");
    tick(w, "1");
    server().failWhenTextContains("spNurse_SaveUserRights", "The rights table is locked.");
    msgbox.answer(vbOK);
    w.cmdSave->click();
    EXPECT_EQ(msgbox.last().text, "The rights table is locked.\n\nPlease notify your IT department.");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(storedRights("NURSE1"), "<no row>");
}

// ---------------------------------------------------------------------------
// The employee picker

TEST_F(UserRightsWindowTest, PickerHandsBackTheDoubleClickedEmployee)
{
    Shell.PickedEmployeeCode = "EARLIER";
    Shell.PickedEmployeeName = "EARLIER PICK";
    modal.once<frmUser>([](frmUser& d) {
        EXPECT_TRUE(Shell.PickedEmployeeCode.isEmpty()); // emptied on load
        QTest::keyClicks(d.txtEmployeeID, "NURSE");
        QTest::keyClick(d.txtEmployeeID, Qt::Key_Return);
        d.grdUsers->setRow(2);
        emit d.grdUsers->DblClick();
    });
    frmUser picker;
    showModal(picker);
    EXPECT_EQ(Shell.PickedEmployeeCode, "NURSE2");
    EXPECT_EQ(Shell.PickedEmployeeName, "ESPIRITU, KEVIN R");

    modal.once<frmUser>([](frmUser& d) { d.cmdClose->click(); });
    frmUser again;
    showModal(again);
    EXPECT_EQ(Shell.PickedEmployeeCode, "");
    EXPECT_EQ(Shell.PickedEmployeeName, "");
}

// ---------------------------------------------------------------------------
// The stand-alone password dialog

class AccessCodeWindowTest : public RightsTest {
protected:
    void password(const QVariant& value)
    {
        sqlite("DELETE FROM patient_data.tbHospitalInfo");
        insert("PATIENT_DATA..tbHospitalInfo", {{"OPDPAssword", value}});
    }
};

TEST_F(AccessCodeWindowTest, TheHospitalPasswordOpensTheRightsWindow)
{
    password("Secret");
    frmAccessCode w;
    w.show();
    modal.once<frmUserRights>([](frmUserRights& r) { r.cmdClose->click(); });
    QTest::keyClicks(w.txtPassword, "  Secret ");
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
    EXPECT_EQ(modal.shown(), QStringList({"frmUserRights"}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AccessCodeWindowTest, AnyOtherTextIsRefused)
{
    struct Case {
        QVariant stored;
        const char* typed;
    };
    const Case cases[] = {{"Secret", "secret"}, {QVariant(), ""}, {"", ""}};
    for (const Case& c : cases) {
        password(c.stored);
        frmAccessCode w;
        w.show();
        QTest::keyClicks(w.txtPassword, c.typed);
        msgbox.answer(vbOK);
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
        EXPECT_EQ(msgbox.last().text, "Invalid Password");
        EXPECT_EQ(msgbox.last().icon(), vbCritical);
        EXPECT_EQ(w.txtPassword->text(), "");
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(AccessCodeWindowTest, WithoutAHospitalRowNothingHappens)
{
    sqlite("DELETE FROM patient_data.tbHospitalInfo");
    frmAccessCode w;
    w.show();
    QTest::keyClicks(w.txtPassword, "x");
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.txtPassword, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
