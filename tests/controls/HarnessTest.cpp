// The fixtures every database and window test stands on: a fresh hospital,
// the fixed clock, the insert helper, the signed-on user and its rights.
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "support/NurseTest.h"

// The server's GETDATE() is expected to return fixedNow(), which falls on a Saturday, so every
// test reads the same moment from the server.
TEST_F(HospitalTest, TheServerClockIsFixed)
{
    db::Recordset rs = conn().open(QStringLiteral("select GETDATE() AS Tdate"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("Tdate")].toDateTime(), fixedNow());
    EXPECT_EQ(fixedNow().date().dayOfWeek(), Qt::Saturday);
}

TEST_F(HospitalTest, InsertedRowsReadBackThroughTheConnection)
{
    // A null QVariant goes in as SQL NULL, as the isNull check on SavedBy below confirms.
    insert(QStringLiteral("STATION..tbNurseUserRights"),
           {{"EmployeeID", QStringLiteral("E1")},
            {"EmployeeRights", QStringLiteral("|1|3")},
            {"SavedBy", QVariant()},
            {"SaveDate", QDateTime(QDate(2025, 3, 7), QTime(8, 30))}});
    // The lower-case 'e1' is expected to find the row inserted as 'E1', so this lookup ignores
    // case.
    db::Recordset rs =
        conn().open(QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = 'e1'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("EmployeeRights")].text(), QStringLiteral("|1|3"));
    EXPECT_TRUE(rs[QStringLiteral("SavedBy")].isNull());
    EXPECT_EQ(rs[QStringLiteral("SaveDate")].toDateTime(), QDateTime(QDate(2025, 3, 7), QTime(8, 30)));
    // count takes the table name in either dotted form and an optional WHERE condition; here it
    // returns 0 for an absent employee.
    EXPECT_EQ(count(QStringLiteral("station.tbNurseUserRights")), 1);
    EXPECT_EQ(count(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeID = 'E2'")), 0);
    EXPECT_THROW(insert(QStringLiteral("STATION..tbNoSuchTable"), {{"x", 1}}), std::runtime_error);
}

TEST_F(NurseTest, TheTestUserIsSignedOnWithTheRightsItIsGiven)
{
    EXPECT_TRUE(user().Connected());
    EXPECT_EQ(user().EmployeeCode(), TestUserId);
    EXPECT_TRUE(user().sqlconnection().isOpen());

    grantRights({1, 3, 16});
    grantRights({2, 29}); // replaces, never adds
    const db::ResultSet rights = select(
        QStringLiteral("SELECT EmployeeRights FROM station.tbNurseUserRights WHERE EmployeeID = 'TNURSE'"));
    // Rights are stored as one string with a bar before each number, so the second grant leaves
    // exactly one row holding |2|29.
    ASSERT_EQ(rights.rows.size(), 1u);
    EXPECT_EQ(rights.rows[0][0].toString(), QStringLiteral("|2|29"));
}

TEST_F(NurseTest, AnotherEmployeeCanBeAdded)
{
    addEmployee(QStringLiteral("SUP1"), QStringLiteral("boss"), QStringLiteral("REYES"),
                QStringLiteral("ANA"));
    // A fresh user is given the test station as PasswordDeptCode before signing on; SUP1 signs on
    // with the right password and is refused with a wrong one.
    clsCurrentuser other;
    other.PasswordDeptCode = TestStation;
    EXPECT_TRUE(other.signOn(conn(), QStringLiteral("SUP1"), QStringLiteral("boss")));
    EXPECT_FALSE(other.signOn(conn(), QStringLiteral("SUP1"), QStringLiteral("wrong")));
}
