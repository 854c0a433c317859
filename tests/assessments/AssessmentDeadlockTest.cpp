// An assessment save chosen as a deadlock's victim after it took its number,
// on a connection in manual-commit mode: the save runs once more and takes
// the number afresh, so the counter moves once and the next save gets (and
// prints) the next number, not the one the rollback gave back.
#include "AssessmentsFixture.h"

#include "assessments/frmAssessmentEntry.h"
#include "components/clsCurrentuser.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportMedicationsheet.h"
#include "hospitaldb/Server.h"
#include "support/ManualCommitDeadlocks.h"
#include "workspace/WorkspaceState.h"

namespace {

class AssessmentDeadlockTest : public AssessmentsFixture {
protected:
    void SetUp() override
    {
        AssessmentsFixture::SetUp();
        grantRights({9, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1041}, {"AssessNum", 57}});
        setting("IsPrintChargeSlip", 1);
        driver = std::make_shared<ManualCommitDeadlocks>(conn());
        ASSERT_TRUE(user().signOn(db::Connection(driver), TestUserId, TestAccessCode));
    }
    void TearDown() override
    {
        resetWorkspaceState();
        AssessmentsFixture::TearDown();
    }
    // A finished line written straight into the grid, an empty line after it.
    void put(int row, const QStringList& cols1to6)
    {
        if (grid().Rows() <= row + 1)
            grid().setRows(row + 2);
        for (int c = 0; c < cols1to6.size(); ++c)
            grid().setTextMatrix(row, c + 1, cols1to6[c]);
    }
    // The number on the slip the save showed (the report's first value).
    static QString printedNumber()
    {
        const std::shared_ptr<Report> report = currentReport();
        if (!report || report->definition().main.parameters.empty())
            return QString();
        return report->parameterValue(QString(), report->definition().main.parameters.front().name).toString();
    }
    QStringList saved() { return column("SELECT AssessNum || ' ' || ItemID || ' ' || Amount FROM station.tbCCUAssessment ORDER BY TransNum"); }
    QString counters() { return column("SELECT Chargeslip || ' ' || AssessNum FROM station.tbCCUChargeSlip").value(0); }

    std::shared_ptr<ManualCommitDeadlocks> driver;
};

// The clinical and the cash assessment number from AssessNum (CU57, then CU58).
TEST_F(AssessmentDeadlockTest, AVictimsClinicalOrCashSaveTakesItsNumberAfresh)
{
    for (const bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash" : "clinical");
        sqlite("DELETE FROM station.tbCCUAssessment; DELETE FROM station.tbCCUAssessPrint;"
               "UPDATE station.tbCCUChargeSlip SET AssessNum = 57;");
        delete window.data();
        if (cash)
            openCash();
        else
            open();
        QString shown;
        // The clinical slip is modal, the cash slip stands beside the window.
        const auto saveAndPrint = [&] {
            if (cash)
                msgbox.answer(vbYes); // "Important Message"
            accessCode(TestUserId, TestAccessCode);
            if (!cash)
                modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
                    shown = printedNumber();
                    d.reject();
                });
            window->Command1[0]->click();
            if (cash)
                shown = printedNumber();
        };
        put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"});
        put(2, {"XR", "CXR", "CHEST PA", "1", "500", "500"});
        driver->sent.clear();
        driver->deadlockOn("sp_CCU_AssessmentEntry");
        saveAndPrint();
        EXPECT_EQ(driver->sent.count("ROLLBACK"), 1);
        EXPECT_EQ(saved(), (QStringList{"CU57 FBS 200", "CU57 CXR 500"}));
        EXPECT_EQ(counters(), "1041 58") << "moved once";
        EXPECT_EQ(shown, "CU57");

        put(1, {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "300", "300"});
        saveAndPrint();
        EXPECT_EQ(saved().last(), "CU58 CBC 300");
        EXPECT_EQ(counters(), "1041 59");
        EXPECT_EQ(shown, "CU58");
        EXPECT_TRUE(msgbox.texts().filter("deadlock").isEmpty()) << msgbox.texts().join('|').toStdString();
    }
}

// The walk-in assessment numbers from the charge-slip counter (C1041A, then C1042A).
TEST_F(AssessmentDeadlockTest, AVictimsWalkInSaveTakesItsNumberAfresh)
{
    auto* w = qobject_cast<frmAssessmentEntry*>(ShowAssessmentEntryWindow());
    ASSERT_TRUE(w);
    window = w;
    const auto save = [&](const QString& name) {
        w->txtName->setText(name);
        accessCode(TestUserId, TestAccessCode);
        w->Command1[0]->click();
    };
    put(1, {"CS", "2001", "GAUZE PAD", "2", "12.5", "25"});
    driver->deadlockOn("sp_CCU_AssessmentEntry");
    save("O'NEIL, ANN");
    EXPECT_EQ(driver->sent.count("ROLLBACK"), 1);
    EXPECT_EQ(saved(), QStringList{"C1041A 2001 25"});
    EXPECT_EQ(counters(), "1042 57") << "moved once";
    EXPECT_EQ(printedNumber(), "C1041A");

    put(1, {"CS", "2001", "GAUZE PAD", "1", "12.5", "12.5"});
    save("REYES, LITO");
    EXPECT_EQ(saved().last(), "C1042A 2001 12.5");
    EXPECT_EQ(counters(), "1043 57");
    EXPECT_EQ(printedNumber(), "C1042A");
    EXPECT_TRUE(msgbox.texts().isEmpty()) << msgbox.texts().join('|').toStdString();
}

} // namespace
