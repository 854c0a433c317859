// Saving a clinical assessment under one number with its slip, and the
// reprint and revoke from the list.
#include "AssessmentsFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportMedicationsheet.h"
#include "hospitaldb/Server.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

#include <functional>

namespace {

class ClinicalSaveTest : public AssessmentsFixture {
protected:
    void SetUp() override
    {
        AssessmentsFixture::SetUp();
        grantRights({9, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1043}, {"AssessNum", 57}});
    }
    void TearDown() override
    {
        resetWorkspaceState();
        AssessmentsFixture::TearDown();
    }
    // A finished line written straight into the grid, with an empty last line after it.
    void put(int row, const QStringList& cols1to6, const QString& remarks = QString(),
             const QString& specimen = QString())
    {
        if (grid().Rows() <= row + 1)
            grid().setRows(row + 2);
        for (int c = 0; c < cols1to6.size(); ++c)
            grid().setTextMatrix(row, c + 1, cols1to6[c]);
        grid().setTextMatrix(row, 15, specimen);
        grid().setTextMatrix(row, 16, remarks);
    }
    void save() { window->Command1[0]->click(); }
    long long counter()
    {
        return select("SELECT AssessNum FROM station.tbCCUChargeSlip").rows.at(0).at(0).toLongLong();
    }
    QStringList column(const QString& query)
    {
        QStringList values;
        for (const auto& row : select(query).rows)
            values << row.at(0).toString();
        return values;
    }
    QStringList slipValues()
    {
        QStringList values;
        const std::shared_ptr<Report> report = currentReport();
        if (!report)
            return values;
        for (const ReportParameter& p : report->definition().main.parameters)
            values << report->parameterValue(QString(), p.name).toString();
        return values;
    }
};

TEST_F(ClinicalSaveTest, OneNumberForEveryLineWithRemarksAndTheOxygenReading)
{
    open();
    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"}, "fasting", "SER");
    put(2, {"XR", "CXR", "CHEST PA", "1", "500", ""}); // incomplete: skipped
    put(3, {"XR", "CXR", "CHEST PA", "1", "500", "500"});
    put(4, {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "300", "300"}, "am", "WB");
    put(5, {"OX", "OX02", "OXYGEN TANK", " 250", "40", "100"});
    grid().setTextMatrix(5, 11, "1");
    grid().setTextMatrix(5, 12, "2000");
    grid().setTextMatrix(5, 13, "1750");
    grid().setTextMatrix(5, 14, "7");
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(column("SELECT AssessNum || ':' || ItemID || ':' || Quantity || ':' || Amount || ':' || "
                     "IFNULL(Remarks,'') "
                     "|| ':' || IFNULL(SpecimenID,'') || ':' || UserID FROM station.tbCCUAssessment ORDER BY "
                     "TransNum"),
              (QStringList{"CU57:FBS:1:200:fasting:SER:" + TestUserId, "CU57:CXR:1:500:::" + TestUserId,
                           "CU57:CBC:1:300:am:WB:" + TestUserId, "CU57:OX02:250:100:::" + TestUserId}));
    EXPECT_EQ(counter(), 58);
    EXPECT_EQ(column("SELECT RefNum || ':' || ItemID || ':' || InitialR || ':' || LastR || ':' || TankNum "
                     "FROM station.tbOxygenMonitoring"),
              QStringList{"CU57:OX02:2000:1750:7"});
    EXPECT_EQ(Assessments.AssessmentRemarks, "FOR LB: fasting, FOR XR: , FOR LB: am, FOR OX: ");
    // Saved lines wait at the cashier and show in the list.
    EXPECT_EQ(column("SELECT COUNT(*) FROM station.tbCCUAssessment WHERE IDNum = '" + kIdNum + "'"),
              QStringList{"4"});
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(window->mshflexList->Rows(), 5);
    EXPECT_TRUE(window->mshflexList->isEnabled());
    EXPECT_TRUE(window->txtMessage->isHidden());
    EXPECT_EQ(count("station.tbCCUAssessPrint"), 0) << "no slip while slips are not printed";

    // The next save takes the next number.
    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"});
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(column("SELECT DISTINCT AssessNum FROM station.tbCCUAssessment ORDER BY AssessNum"),
              (QStringList{"CU57", "CU58"}));
    EXPECT_EQ(counter(), 59);
}

// An oxygen line answered No shows its quantity as typed and is saved by
// its value: 2.50 tanks at 40 are 2.5 and 100.
TEST_F(ClinicalSaveTest, AnOxygenQuantityShownAsTypedIsSavedByItsValue)
{
    open();
    enter("OX");
    remarks();
    enter("OX02"); // OXYGEN TANK at 40
    msgbox.answer(vbNo);
    enter("2.50");
    ASSERT_EQ((QStringList{cell(1, 4), cell(1, 6)}), (QStringList{"2.50", "100"}));
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(column("SELECT ItemID || ':' || Quantity || ':' || Amount FROM station.tbCCUAssessment"),
              QStringList{"OX02:2.5:100"});
}

TEST_F(ClinicalSaveTest, RefusalsAndTheAccessCodeLoopWriteNothing)
{
    open();
    ok();
    save();
    EXPECT_EQ(msgbox.texts(), QStringList{"Can't save a blank assessment. Please enter charges first."});
    EXPECT_EQ(msgbox.last().icon(), vbExclamation);

    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "", "200", "200"});
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Please enter quantity to request for FASTING BLOOD SUGAR.");

    grid().setTextMatrix(1, 4, "1");
    const QString retry = "You have entered invalid user informtion. Entered charges were not saved. \r\n"
                          "Are you sure you want to save these charges?";
    accessCode("", "");
    msgbox.answer(vbYes);
    accessCode("", "");
    msgbox.answer(vbNo);
    save();
    EXPECT_EQ(msgbox.texts().mid(2), (QStringList{retry, retry}));
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(cell(1, 2), "FBS") << "the grid keeps its lines";
}

TEST_F(ClinicalSaveTest, ALinePricedAtZeroStopsTheSave)
{
    struct Case {
        const char* name;
        std::function<void()> line;
        QString description;
    } cases[] = {
        {"doctor without a fee",
         [&] {
             enter("MD");
             enter("D001");
             enter("1");
         },
         "CRUZ, JUAN"},
        {"oxygen by the tank's count, none",
         [&] {
             enter("OX");
             remarks();
             enter("OX02");
             msgbox.answer(vbNo);
             enter("0");
         },
         "OXYGEN TANK"},
    };
    for (const Case& c : cases) {
        open();
        labLine("FBS");
        enter("1");
        c.line();
        ok();
        save();
        EXPECT_EQ(msgbox.texts().last(),
                  "The price or amount of " + c.description + " is zero. Please correct or delete it before saving.")
            << c.name;
        EXPECT_EQ(count("station.tbCCUAssessment"), 0) << c.name;
        EXPECT_EQ(counter(), 57) << c.name;
        EXPECT_EQ(cell(2, 3), c.description) << c.name << ": the lines stay";
        delete window.data();
    }
}

TEST_F(ClinicalSaveTest, WithoutACounterRowNothingIsWrittenUnderAnEmptyNumber)
{
    sqlite("DELETE FROM station.tbCCUChargeSlip;");
    open();
    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"});
    accessCode(TestUserId, TestAccessCode);
    ok();
    save();
    EXPECT_EQ(msgbox.texts(), QStringList{"No chargeslip sequence number set for CCU."});
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(cell(1, 2), "FBS");
}

TEST_F(ClinicalSaveTest, AFailureMidSaveLeavesNothingAndARetryPostsOnce)
{
    open();
    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"});
    put(2, {"OX", "OX02", "OXYGEN TANK", " 250", "40", "100"});
    grid().setTextMatrix(2, 11, "1");
    grid().setTextMatrix(2, 14, "7");
    server().failWhenTextContains("sp_Save_Oxygen_Monitoring", "Disk full");
    accessCode(TestUserId, TestAccessCode);
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Disk full\n\nPlease notify your IT department.");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(cell(2, 2), "OX02");
    EXPECT_FALSE(Charges.SlipNumberTaken);
    server().clearFaults();
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(count("station.tbCCUAssessment"), 2);
    EXPECT_EQ(counter(), 58);
}

TEST_F(ClinicalSaveTest, RequestingDoctorAndTheSlipWithItsSeventeenValues)
{
    setting("IsPrintChargeSlip", 1);
    setParameter("ClinAssessRequireDx", "1");
    stay.phicMembership = "MEMBER";
    stay.guarantor = "PERSONAL";
    stay.admissionType = "REGULAR";
    open();
    put(1, {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "200", "200"}, "fasting");
    modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) {
        d.txtRequestingDoctor[1]->setText("D001");
        d.txtRequestingDoctor[0]->setText("CRUZ, JUAN");
        d.cmdOption->click();
    });
    accessCode(TestUserId, TestAccessCode);
    QStringList values;
    QString caption;
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
        values = slipValues();
        caption = d.windowTitle();
        d.reject();
    });
    save();
    EXPECT_EQ(column("SELECT DoctorCode || ':' || DoctorName FROM station.tbCCUAssessment"),
              QStringList{"D001:CRUZ, JUAN"});
    const QString user = Shell.ValidatedUserName;
    EXPECT_EQ(values, (QStringList{"CU57", "SANTOS, MARIA", kHospNum, "65 / F", "MEMBER", "PERSONAL",
                                   "CCU-01", kIdNum, "03/08/2025 02:15:09 PM", "03/08/2025 02:15:09 PM",
                                   "CRUZ, JUAN", "REGULAR", user, "(" + TestUserId + ") " + user, user,
                                   "ORIGINAL COPY", "FOR LB: fasting"}));
    EXPECT_EQ(caption, "Print Assessment Slip");
    EXPECT_EQ(column("SELECT AssessNum || ':' || ItemID FROM station.tbCCUAssessPrint"),
              QStringList{"CU57:FBS"});
}

class ClinicalListTest : public ClinicalSaveTest {
protected:
    // Three lines of CU57 (one processed), one of CU58.
    void SetUp() override
    {
        ClinicalSaveTest::SetUp();
        const std::tuple<const char*, const char*, const char*, const char*, const char*> lines[] = {
            {"CU57", "LB", "FBS", "fasting", "Pending"},
            {"CU57", "XR", "CXR", "", "Given"},
            {"CU57", "LB", "CBC", "am", "Pending"},
            {"CU58", "LB", "RBS", "other", "REVOKED"}};
        int n = 0;
        for (const auto& [number, dept, item, remarks, status] : lines)
            insert("STATION..tbCCUAssessment",
                   {{"IDNum", kIdNum},
                    {"HospNum", kHospNum},
                    {"AssessNum", number},
                    {"RevenueID", dept},
                    {"ItemID", item},
                    {"Description", QString(item) + " EXAM"},
                    {"Quantity", 1},
                    {"Amount", 100},
                    {"Remarks", remarks},
                    {"Status", status},
                    {"AssessDate", QDateTime(QDate(2025, 3, 7), QTime(9, 30 + n++))}});
        open();
    }
    int rowOf(const QString& item)
    {
        for (int r = 1; r < window->mshflexList->Rows(); ++r)
            if (window->mshflexList->TextMatrix(r, 4) == item)
                return r;
        return -1;
    }
    void pick(const QString& item)
    {
        window->mshflexList->setRow(rowOf(item));
        window->mshflexList_Click();
    }
    QString status(const QString& item)
    {
        return column("SELECT Status FROM station.tbCCUAssessment WHERE ItemID = '" + item + "'").value(0);
    }
};

TEST_F(ClinicalListTest, ReprintsOneAssessmentWithItsOwnRemarks)
{
    setting("IsPrintChargeSlip", 1);
    LoadSettings();
    pick("CBC");
    EXPECT_TRUE(window->cmdOption[0]->isEnabled());
    accessCode(TestUserId, TestAccessCode);
    QStringList values;
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
        values = slipValues();
        d.reject();
    });
    window->cmdOption[0]->click();
    ASSERT_EQ(values.size(), 17);
    EXPECT_EQ(values[0], "CU57");
    EXPECT_TRUE(values[8].startsWith("03/07/2025 09:3")) << values[8].toStdString();
    EXPECT_EQ(values[9], "03/08/2025 02:15:09 PM"); // printed now, by the server's clock
    EXPECT_EQ(values[15], "REPRINTED COPY");
    // List order is newest first: CBC, CXR, FBS.
    EXPECT_EQ(values[16], "FOR LB: am, FOR XR: , FOR LB: fasting");
    EXPECT_EQ(column("SELECT ItemID FROM station.tbCCUAssessPrint ORDER BY ItemID"),
              (QStringList{"CBC", "CXR", "FBS"}));

    pick("RBS");
    ok();
    window->cmdOption[0]->click();
    EXPECT_EQ(msgbox.texts().last(), "Can't reprint this asssessment. It is already been REVOKED.");
}

TEST_F(ClinicalListTest, RevokeByTheValidatedUsersRightAndTheStatus)
{
    pick("CXR");
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.texts().last(),
              "Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER.");
    pick("RBS");
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.texts().last(), "Can't revoke this assessment. It is already been REVOKED.");

    // An acting user without right 22 is refused though the signed-on user holds it.
    addEmployee("N2", "5678", "REYES", "ANA");
    grantRights("N2", {9});
    pick("FBS");
    msgbox.answer(vbYes);
    accessCode("N2", "5678");
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.texts().last(), "Sorry, you don't have access right to revoke Assessment(s).");
    EXPECT_EQ(status("FBS"), "Pending");

    // Giving up at the access code sends nothing.
    pick("FBS");
    msgbox.answer(vbYes);
    accessCode("", "");
    msgbox.answer(vbNo);
    window->cmdOption[1]->click();
    EXPECT_EQ(status("FBS"), "Pending");

    pick("FBS");
    msgbox.answer(vbYes);
    accessCode(TestUserId, TestAccessCode);
    window->cmdOption[1]->click();
    EXPECT_EQ(status("FBS"), "REVOKED");
    EXPECT_EQ(column("SELECT RevokeBy FROM station.tbCCUAssessment WHERE ItemID = 'FBS'"),
              QStringList{TestUserId});
    EXPECT_EQ(window->mshflexList->TextMatrix(rowOf("FBS"), 11), "REVOKED");
    EXPECT_FALSE(window->cmdOption[1]->isEnabled());

    // Another workstation saves while the question is up, and the list is
    // read again when the window comes back to the front: the newer line
    // takes the top row, and the line picked is still the one revoked.
    pick("CBC");
    MsgBoxHook script;
    script = setMsgBoxHook([&](const QString& prompt, int buttons, const QString& title) {
        insert("STATION..tbCCUAssessment", {{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"AssessNum", "CU59"},
                                            {"RevenueID", "LB"}, {"ItemID", "UA"}, {"Description", "UA EXAM"},
                                            {"Quantity", 1}, {"Amount", 90}, {"Status", "Pending"},
                                            {"AssessDate", QDateTime(QDate(2025, 3, 7), QTime(10, 0))}});
        window->Get_Charges();
        return script(prompt, buttons, title);
    });
    msgbox.answer(vbYes);
    accessCode(TestUserId, TestAccessCode);
    window->cmdOption[1]->click();
    setMsgBoxHook(script);
    EXPECT_EQ(rowOf("UA"), 1);
    EXPECT_EQ(status("CBC"), "REVOKED");
    EXPECT_EQ(status("UA"), "Pending");
}

} // namespace
