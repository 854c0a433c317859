// The statements of the nursing tabs as the server receives them, and the
// demo hospital's nursing records.
#include "components/clsConfinement.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "nursing/NursingStatements.h"
#include "support/DemoStationTest.h"
#include "support/NurseTest.h"
#include "support/RecordingDriver.h"

#include <QSet>

namespace {

class NursingStatementsTest : public HospitalTest {};

TEST_F(NursingStatementsTest, EachReadSendsItsTextWithEveryValueQuoted)
{
    auto recorder = std::make_shared<RecordingDriver>(*conn().driver());
    db::Connection c(recorder);
    openNurseNotes(c, "A1");
    EXPECT_TRUE(openNurseNote(c, " 12 ").has_value());
    openMasterAllergies(c, "H'1");
    openNurseProfile(c, "H1", "A1 ");
    openAdmissionHistoryTexts(c, " A1 ");
    EXPECT_EQ(recorder->sent,
              QStringList({"STATION..Nurse_GetNotes 'A1'", "Select * from station..tbNurseNotes where transnum = 12",
                           "Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum ='H''1'",
                           "Select * from STATION..tbNurseProfile where Hospnum = 'H1' and IDNum = 'A1 '",
                           " Select Isnull(BriefHistory,'') As BriefHistory,  Isnull(PhysicalExamination,'') As "
                           "PhysicalExamination  From PATIENT_DATA..tbPatientHistory Where IDNum = 'A1';"}));

    // A note number goes into the text bare, so only a number may.
    recorder->sent.clear();
    for (const char* text : {"", "12a", "1;DELETE station..tbNurseNotes", "-1", "1.5", "1 or 1=1"})
        EXPECT_FALSE(openNurseNote(c, text).has_value()) << text;
    EXPECT_TRUE(recorder->sent.isEmpty());
}

class DemoNursingTest : public DemoStationTest {};

// The demo patient 00087215 (admission 2510231) shows something on every nursing tab.
TEST_F(DemoNursingTest, TheDemoPatientHasNursingRecords)
{
    db::Connection c = connection();
    const QString cs = c.connectionString();
    clsRequest requests{QString()};
    EXPECT_GE(requests.GetRequests(cs, "2510231", "4").recordCount(), 3);

    QSet<QString> authors;
    for (db::Recordset notes = openNurseNotes(c, "2510231"); !notes.eof(); notes.moveNext())
        authors << notes.field(2).trimmed();
    EXPECT_GE(authors.size(), 2);
    EXPECT_FALSE(authors.contains(QString()));

    EXPECT_FALSE(openNurseProfile(c, "00087215", "2510231").eof());
    EXPECT_FALSE(openMasterAllergies(c, "00087215").eof());
    EXPECT_FALSE(openAdmissionHistoryTexts(c, "2510231").eof());

    clsPatientSearch search;
    ASSERT_TRUE(search.InitConnection(c));
    ASSERT_TRUE(search.ValidateAdmission("2510231"));
    EXPECT_FALSE(search.Admission.Patient.BirthPlace.isEmpty());
    clsConfinement confinements{QString()};
    EXPECT_EQ(confinements.GetConfinementPeriod(cs, "00087215", search.Admission.AdmissionDate).recordCount(), 3);
}

} // namespace
