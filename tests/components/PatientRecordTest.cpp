// The patient header component: an admission's header from its number, and
// nothing left of the previous patient when a number is not found.
#include "components/Patient.h"
#include "support/NurseTest.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class PatientRecordTest : public NurseTest {
protected:
    void SetUp() override
    {
        NurseTest::SetUp();
        insert("PATIENT_DATA..tbMaster", {{"HospNum", "H1"}, {"LastName", "DELA CRUZ"}, {"FirstName", "ROBERTO"},
                                          {"MiddleName", "M"}, {"Sex", "M"}, {"BirthDate", QDate(1960, 3, 6)}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"StationID", "CCU"}, {"RoomID", "CCU-01"},
                                           {"AttendingDr1", "D1"}, {"AdmissionDate", QDateTime(QDate(2025, 3, 5), QTime(8, 0))}});
        insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"HospNum", "H1"}, {"StationID", "ER"},
                                              {"AdmissionDate", QDateTime(QDate(2025, 3, 6), QTime(8, 0))}});
        insert("PATIENT_DATA..tbRoom", {{"RoomID", "CCU-01"}, {"StationID", "CCU"}, {"Accommodation", "CORONARY CARE"}});
        insert("BUILD_FILE..tbCoStation", {{"StationID", "CCU"}, {"Station", "CORONARY CARE UNIT"}});
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D1"}, {"Lastname", "CRUZ"}, {"Firstname", "JUAN"}, {"Middlename", "P"}});
        setComponentConnectionResolver([this](const QString&, db::Connection& out) {
            out = conn();
            return true;
        });
        ASSERT_TRUE(record.InitConnect(QStringLiteral("fixture")));
    }
    void TearDown() override
    {
        setComponentConnectionResolver({});
        NurseTest::TearDown();
    }
    Patient record;
};

TEST_F(PatientRecordTest, DescribesAnAdmissionAndAVisitAndForgetsOnAMiss)
{
    Patient& p = record;
    ASSERT_TRUE(p.LoadInfo(QStringLiteral(" A1 ")));
    EXPECT_EQ(p.AdmissionNumber, "A1");
    EXPECT_EQ(p.HospitalNumber, "H1");
    EXPECT_EQ(p.PatientName, "DELA CRUZ, ROBERTO M");
    EXPECT_EQ(p.Doctor, "CRUZ, JUAN P");
    EXPECT_EQ(p.StationID, "CCU");
    EXPECT_EQ(p.Station, "CORONARY CARE UNIT");
    EXPECT_EQ(p.RoomNumber, "CCU-01");
    EXPECT_EQ(p.Room, "CORONARY CARE");
    EXPECT_EQ(p.Age, "64"); // the day before the birthday at admission
    EXPECT_EQ(p.Sex, "M");

    ASSERT_TRUE(p.LoadInfo(QStringLiteral("V1B")));
    EXPECT_EQ(p.RoomNumber, "");
    EXPECT_EQ(p.Station, "");
    EXPECT_EQ(p.Age, "65");

    EXPECT_FALSE(p.LoadInfo(QStringLiteral("NOPE")));
    EXPECT_EQ(p.PatientName, "");
    EXPECT_EQ(p.HospitalNumber, "");
}

} // namespace
