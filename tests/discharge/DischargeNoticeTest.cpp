// The discharge notice: sent, read back, revoked.
#include "DischargeFixture.h"
#include "components/Components.h"
#include "db/Recordset.h"
#include "discharge/DischargeStatements.h"
#include "shell/accountchecks.h"

namespace {

class DischargeNoticeTest : public DischargeFixture {
protected:
    DischargeNoticeValues values(const QString& status)
    {
        DischargeNoticeValues v;
        v.idNum = "A1 ";
        v.userId = "NURSE1";
        v.sentAt = fixedNow();
        v.ordered = QDateTime(QDate(2025, 3, 8), QTime(13, 0));
        v.billUpTo = QDateTime(QDate(2025, 3, 8), QTime(0, 0));
        v.operation = QDateTime(QDate(2025, 3, 6), QTime(9, 5, 7));
        v.diagnosis = "O'BRIEN SYNDROME";
        v.operationText = "PCI";
        v.medicalFees = "CRUZ, JUAN - 15000\r\nSANTOS, ANA - 2000";
        v.remarks = " for billing ";
        v.status = status;
        v.patientName = " DELA CRUZ, ROBERTO ";
        v.patientType = "I";
        v.autoOrderTime = true;
        return v;
    }
};

TEST_F(DischargeNoticeTest, ASentNoticeReadsBackAndARevokedOneIsGone)
{
    EXPECT_FALSE(readDischargeNotice(conn(), "A1").exists);
    EXPECT_FALSE(HasDischargeNotice("A1"));

    sendDischargeNotice(conn(), values("F"));
    DischargeNotice n = readDischargeNotice(conn(), " A1 ");
    ASSERT_TRUE(n.exists);
    EXPECT_EQ(n.status(), "F");
    EXPECT_EQ(n.OrderedDate, QDateTime(QDate(2025, 3, 8), QTime(13, 0)));
    EXPECT_EQ(n.OperationDate, QDateTime(QDate(2025, 3, 6), QTime(9, 5, 7)));
    EXPECT_EQ(n.Noticedate, fixedNow());
    EXPECT_EQ(n.FinalDiagnosis, "O'BRIEN SYNDROME");
    EXPECT_EQ(n.medicalfees, "CRUZ, JUAN - 15000\r\nSANTOS, ANA - 2000");
    EXPECT_EQ(n.Remarks, " for billing ");
    EXPECT_TRUE(HasDischargeNotice("A1"));
    const db::ResultSet row = select("SELECT PatientName, UserID, AutoOrderTime FROM station.TBNURSEDISCHARGENOTICE");
    EXPECT_EQ(row.rows[0][0].toString(), "DELA CRUZ, ROBERTO");
    EXPECT_EQ(row.rows[0][1].toString(), "NURSE1");
    EXPECT_EQ(row.rows[0][2].toInt(), 1);

    // A second send overwrites the one row; no operation text means no operation.
    DischargeNoticeValues again = values("S");
    again.operationText = "NONE";
    sendDischargeNotice(conn(), again);
    EXPECT_EQ(count("station.TBNURSEDISCHARGENOTICE"), 1);
    n = readDischargeNotice(conn(), "A1");
    EXPECT_EQ(n.status(), "S");
    EXPECT_TRUE(n.OperationDate.isNull());
    EXPECT_FALSE(HasDischargeNotice("A1"));

    sendDischargeNotice(conn(), values("F"));
    revokeDischargeNotice(conn(), "A1 ", "NURSE1", "WRONG PATIENT");
    EXPECT_FALSE(readDischargeNotice(conn(), "A1").exists);
    EXPECT_FALSE(HasDischargeNotice("A1"));
}

TEST_F(DischargeNoticeTest, TheStatementCarriesFixedDateFormsAndQuotedTexts)
{
    EXPECT_EQ(dischargeNoticeStatement(values("F")),
              "STATION..Nurse_SendDcrNotice 'A1 ','NURSE1','03/08/2025 02:15:09 PM','03/08/2025 01:00:00 PM',"
              "'03/08/2025 12:00:00 AM','03/06/2025 09:05:07 AM','O''BRIEN SYNDROME','PCI',"
              "'CRUZ, JUAN - 15000\r\nSANTOS, ANA - 2000',' for billing ','F','DELA CRUZ, ROBERTO','I',NULL,1");
}

TEST_F(DischargeNoticeTest, TheOtherReadersSeeTheSameRow)
{
    notice("P");
    db::Recordset rs = conn().open("STATION..Nurse_CheckDischargeNotice 'A1'");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["RecordStatus"].text(), "P");
}

TEST_F(DischargeNoticeTest, OnlyAnOpenTankOfTheAdmissionCounts)
{
    EXPECT_FALSE(hasOpenOxygenTank(conn(), "A1"));
    insert("STATION..tbOpenCloseTank", {{"IDNum", "A1"}, {"ItemID", "OX01"}, {"Status", 0}});
    EXPECT_FALSE(hasOpenOxygenTank(conn(), "A1"));
    insert("STATION..tbOpenCloseTank", {{"IDNum", "A1"}, {"ItemID", "OX02"}, {"Status", 1}});
    EXPECT_TRUE(hasOpenOxygenTank(conn(), "A1"));
}

} // namespace
