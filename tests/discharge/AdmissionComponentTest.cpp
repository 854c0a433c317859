// The patient component's room look-up and discharge.
#include "DischargeFixture.h"
#include "components/CodeSearchDialog.h"
#include "components/clsPatientSearch.h"

#include <QLineEdit>
#include <QTest>

namespace {

class AdmissionComponentTest : public DischargeFixture {};

TEST_F(AdmissionComponentTest, ATypedRoomIsFoundWithItsStationAndRate)
{
    ASSERT_TRUE(search().ValidateRoom(" 4s-412 "));
    EXPECT_EQ(search().Room.RoomID, "4S-412");
    EXPECT_EQ(QString(search().Room.Station), "4S");
    EXPECT_EQ(search().Room.Station.Description, "FOURTH FLOOR SOUTH");
    EXPECT_EQ(search().Room.RoomRate, 8500);
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(AdmissionComponentTest, AnEmptyOrUnknownCodeOffersThePickList)
{
    // "": every room, picked by keyboard.
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        QTest::keyClicks(d.txtSearch, "suite");
        QTest::keyClick(d.txtSearch, Qt::Key_Return);
    });
    ASSERT_TRUE(search().ValidateRoom(""));
    EXPECT_EQ(search().Room.RoomID, "4S-412");

    // An unknown code narrows the list; giving up keeps the room found before.
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        EXPECT_EQ(d.txtSearch->text(), "CCU-99");
        d.reject();
    });
    EXPECT_FALSE(search().ValidateRoom("CCU-99"));
    EXPECT_EQ(search().Room.RoomID, "4S-412");
    EXPECT_EQ(modal.shown().size(), 2);
}

TEST_F(AdmissionComponentTest, TheAdmissionValuesTheDischargeWindowsRead)
{
    clsAdmission& a = search().Admission;
    EXPECT_EQ(a.AdmissionDate, admitted());
    EXPECT_TRUE(a.BillingDate.isNull());
    EXPECT_EQ(a.RoomRate, 6500);
    EXPECT_EQ(a.Room.Station.Code, "CCU");
    EXPECT_EQ(a.Room.Station.Description, "CORONARY CARE UNIT");
    EXPECT_EQ(a.History.FinalDiagnosis, "ACUTE MI");
    EXPECT_EQ(a.History.procedures, "PCI TO THE RCA");
    sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 10:00:00.000' WHERE IDNum = 'A1'");
    a.Refresh();
    EXPECT_EQ(a.BillingDate, QDateTime(QDate(2025, 3, 8), QTime(10, 0)));
}

TEST_F(AdmissionComponentTest, DischargeWritesTheStayAndClosesItsRoom)
{
    // An earlier room of the stay, left at a transfer, keeps the day it was left.
    const QDateTime left(QDate(2025, 3, 6), QTime(11, 0));
    insert("PATIENT_DATA..tbRoomStay", {{"IDNum", "A1"}, {"RoomID", "3N-301"}, {"StationID", "3N"},
                                        {"DateFrom", admitted()}, {"DateTo", left}});
    insert("PATIENT_DATA..tbRoomStay", {{"IDNum", "A1"}, {"RoomID", "CCU-01"}, {"StationID", "CCU"},
                                        {"DateFrom", left}, {"DateTo", QVariant()}});
    ASSERT_TRUE(search().Admission.DischargePatient("A1 ", "03/08/2025 02:30:00 PM", "2", "5", "NURSE1", "4S-412",
                                                    "D002"));
    const db::ResultSet row = select("SELECT DischargeDate, DischargeResult, DischargeDisposition, DischargedBy, "
                                     "RoomID, AttendingDr1 FROM patient_data.tbPatient WHERE IDNum = 'A1'");
    EXPECT_EQ(row.rows[0][0].toDateTime(), QDateTime(QDate(2025, 3, 8), QTime(14, 30)));
    EXPECT_EQ(row.rows[0][1].toString(), "IMPROVED");
    EXPECT_EQ(row.rows[0][2].toString(), "DAMA/HAMA");
    EXPECT_EQ(row.rows[0][3].toString(), "NURSE1");
    EXPECT_EQ(row.rows[0][4].toString(), "4S-412");
    EXPECT_EQ(row.rows[0][5].toString(), "D002");
    EXPECT_EQ(count("patient_data.tbRoomStay", "DateTo IS NULL"), 0);
    const db::ResultSet stays =
        select("SELECT RoomID, DateTo FROM patient_data.tbRoomStay WHERE IDNum = 'A1' ORDER BY DateFrom");
    ASSERT_EQ(stays.rows.size(), 2u);
    EXPECT_EQ(stays.rows[0][1].toDateTime(), left) << "only the open room stay ends at the discharge";
    EXPECT_EQ(stays.rows[1][1].toDateTime(), QDateTime(QDate(2025, 3, 8), QTime(14, 30)));
    EXPECT_EQ(search().Admission.DischargeDate, QDateTime(QDate(2025, 3, 8), QTime(14, 30))); // current one re-read

    // Once discharged, never again.
    EXPECT_FALSE(search().Admission.DischargePatient("A1", "03/08/2025 03:00:00 PM", "1", "1", "NURSE1", "", ""));
}

TEST_F(AdmissionComponentTest, DischargeRefusesWhatItCannotWriteAndWritesNothing)
{
    const struct {
        const char *idNum, *date, *result, *disposition;
    } cases[] = {
        {"A9", "03/08/2025 02:30:00 PM", "1", "1"},  // no such admission
        {"A1", "2025-03-08 14:30", "1", "1"},        // not the agreed date form
        {"A1", "03/08/2025 02:30:00 PM", "6", "1"},  // result out of range
        {"A1", "03/08/2025 02:30:00 PM", "1", "7"},  // disposition out of range
        {"A1", "03/08/2025 02:30:00 PM", "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date + std::string(" ") + c.result + "/" + c.disposition);
        EXPECT_FALSE(search().Admission.DischargePatient(c.idNum, c.date, c.result, c.disposition, "NURSE1", "", ""));
    }
    EXPECT_EQ(count("patient_data.tbPatient", "DischargeDate IS NOT NULL"), 0);
}

} // namespace
