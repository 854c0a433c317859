// The census staging table holds the longest name a patient's record can
// give: three names of 50 characters joined as "Last, First Middle".
#include "EngineFixture.h"

using namespace enginetest;
using hospitaldb::Server;
using hospitaldb::ServerOptions;

namespace {

const QString kLongest = QStringLiteral("L").repeated(50) + QStringLiteral(", ") + QStringLiteral("F").repeated(50)
                         + QLatin1Char(' ') + QStringLiteral("M").repeated(50);

void stageAndReadBack(Server& s)
{
    ASSERT_EQ(kLongest.size(), 153);
    s.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (StationID, IDNum, PatientName, "
                             "AttendingDoctor) VALUES ('CCU', 'A1', '%1', '%1')")
                  .arg(kLongest));
    EXPECT_EQ(scalar(s, "SELECT PatientName FROM patient_data.tbCensusByStation WHERE IDNum = 'A1'").toString(), kLongest);
    EXPECT_EQ(scalar(s, "SELECT AttendingDoctor FROM patient_data.tbCensusByStation WHERE IDNum = 'A1'").toString(),
              kLongest);
    // One more character is refused, as SQL Server refuses it.
    EXPECT_THROW(s.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (IDNum, PatientName) "
                                          "VALUES ('A2', '%1X')")
                               .arg(kLongest)),
                 std::exception);
}

} // namespace

TEST(StagingWidth, TheCensusHoldsTheLongestNameInMemory)
{
    ServerOptions o;
    o.loadDemo = false;
    Server s(o);
    stageAndReadBack(s);
}
