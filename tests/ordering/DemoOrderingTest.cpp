// The demo hospital carries what the other departments, the pick lists'
// prices, the hemodialysis notification and the request-form reprint read.
#include "components/Components.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "ordering/OrderingStatements.h"
#include "support/DemoStationTest.h"

namespace {

class DemoOrderingTest : public DemoStationTest {};

TEST_F(DemoOrderingTest, OtherDepartmentsAnswerFromTheDemoStays)
{
    db::Connection& conn = sharedConnection();
    struct Case {
        const char *idNum, *department;
        bool cashBasis;
    };
    const Case cases[] = {{"2510231", "MR", false}, {"2510256", "MR", true},  {"2510253", "CT", true},
                          {"2510247", "LB", true},  {"2510258", "PT", true},  {"2510231", "WC", false},
                          {"2510231", "OX", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idNum) + " " + c.department);
        const std::optional<OtherDepartmentCashBasis> answer = readOtherDepartmentCashBasis(conn, c.idNum, c.department);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->cashBasis, c.cashBasis);
    }
    EXPECT_EQ(readOtherDepartmentCashBasis(conn, "2510256", "MR")->department, "Magnetic Resonance Imaging");
    EXPECT_EQ(readOtherDepartmentFlag(conn, "2510256", "MI"), false);
    EXPECT_EQ(readOtherDepartmentFlag(conn, "2510231", "MI"), true);
    EXPECT_EQ(readOtherDepartmentFlag(conn, "2510231", "WC"), true);
    EXPECT_FALSE(readRateFAmount(conn, "CT", "CTHP").isEmpty());
}

TEST_F(DemoOrderingTest, TheNotificationAndTheReprintFindTheirRows)
{
    db::Connection& conn = sharedConnection();
    db::Recordset dialyzers = openDialyzers(conn, "");
    int count = 0;
    for (; !dialyzers.eof(); dialyzers.moveNext())
        ++count;
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(readPendingHemoRequest(conn, "2510249"));
    EXPECT_FALSE(readPendingHemoRequest(conn, "2510231"));
    db::Recordset requests = openHemodialysisRequests(conn, "CCU");
    ASSERT_FALSE(requests.eof());
    EXPECT_EQ(requests.fieldCount(), 10);
    EXPECT_EQ(requests.field(0).text(), "2510249");

    const db::ResultSet batch = server().querySqlite(
        "SELECT IDNum, RefNum FROM laboratory.tbLabRequest WHERE StationID = 'CCU' ORDER BY LineID LIMIT 1");
    ASSERT_FALSE(batch.rows.empty());
    const QList<PostedLabExam> posted =
        readPostedLabBatch(conn, batch.rows[0][0].toString(), "CCU", batch.rows[0][1].toString());
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_TRUE(posted.first().chargeDate.isValid());
    EXPECT_FALSE(posted.first().requestNum.isEmpty());
}

} // namespace
