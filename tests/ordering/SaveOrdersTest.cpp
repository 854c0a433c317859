// The save of the orders grid: its gates, the one transaction of log book,
// staging, by-pass records and direct charging, and the laboratory forwarding
// with its request form.
#include "OrderingFixture.h"

#include "components/Components.h"
#include "hospitaldb/Server.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCodeSearch.h"
#include "components/frmReportViewer.h"
#include "ordering/SaveOrders.h"
#include "ordering/frmRequest.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "shell/actinguser.h"
#include "shell/frmMessage.h"
#include "shell/frmRequestingDoctor.h"
#include "support/ReportViewers.h"

#include <QApplication>
#include <QPushButton>

class SaveOrdersTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        registerSendRequestsSave(); // the fixture's recorder goes back at the end
        codeSearch.Connection = conn();
        Components.CodeSearch = &codeSearch;
        grantRights({1});
        Shell.PatientType = "I";
    }
    void TearDown() override
    {
        deleteReportViewers();
        Components.CodeSearch = nullptr;
        OrderingFixture::TearDown();
    }

    // The nurse signs in and takes the offered doctor.
    void signInAndTakeDoctor()
    {
        accessCode(TestUserId, TestAccessCode);
        modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) { d.cmdOption->click(); });
    }
    void save() { page().cmdSave->click(); }

    // The laboratory request form on screen: its caption and its 18 values.
    struct Form {
        QString caption;
        QStringList values;
    };
    Form shownForm()
    {
        Form f;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<frmReportViewer*>(w))
                continue;
            const std::shared_ptr<Report> report = currentReport();
            EXPECT_TRUE(report->definition().fileName.endsWith("LabRequestForm.RPT"));
            for (const ReportParameter& p : report->definition().main.parameters)
                f.values << report->parameterValue(QString(), p.name).toString();
            f.caption = w->windowTitle();
        }
        return f;
    }
    QStringList column(const QString& query)
    {
        QStringList values;
        db::ResultSet rs = select(query);
        for (const auto& row : rs.rows)
            values << row.at(0).toString();
        return values;
    }
    long long written()
    {
        return count("station.tbNurseCommunicationFile") + count("station.tbNurseLogBook") +
               count("station.tbNurse_StatRequest") + count("billing.tbBillAdjustInfo") +
               count("billing.tbBillDailyBill") + count("laboratory.tbLabRequest");
    }

    clsCodeSearch codeSearch;
};

TEST_F(SaveOrdersTest, GatesStopInTheirOrderWithTheOrdersKeptAndNoAccessCodeAsked)
{
    openAdmission();
    orderFrom(list("lstListLaboratory"), rowOf(list("lstListLaboratory"), "CBC"));
    insert("STATION..TBNURSEDISCHARGENOTICE", {{"IDNUM", kIdNum}, {"RECORDSTATUS", "F"}});
    insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", kIdNum}, {"ADMDiagnosis", ""}});
    Shell.SiteCode = "KWDT";
    const struct {
        const char* state;
        std::function<void()> set;
        QString message;
    } cases[] = {
        {"closed account before the notice",
         [&] {
             sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 08:00:00.000'");
             HospitalSettings.NoRequestingAfterFinalNotice = true;
         },
         "The patient's account has already been closed."},
        {"final notice with its switch",
         [&] { sqlite("UPDATE patient_data.tbPatient SET BillingDate = NULL"); },
         "Final discharge order was already sent for SANTOS, MARIA LOURDES REYES."},
        {"notice without the switch, blank diagnosis",
         [&] { HospitalSettings.NoRequestingAfterFinalNotice = false; },
         "Can't save a blank admitting diagnosis."},
        {"the site typed in small letters with blanks", [&] { Shell.SiteCode = " kwdt "; },
         "Can't save a blank admitting diagnosis."},
        {"empty grid before the diagnosis", [&] { page().mshflexOrders->setTextMatrix(1, 1, ""); },
         "No data to save."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.set();
        msgbox.clear();
        msgbox.answer(vbOK);
        save();
        ASSERT_EQ(msgbox.shown().size(), 1u) << msgbox.texts().join("|").toStdString();
        EXPECT_TRUE(msgbox.last().text.startsWith(c.message)) << msgbox.last().text.toStdString();
        EXPECT_EQ(page().mshflexOrders->TextMatrix(1, 2), "CBC");
    }
    EXPECT_EQ(written(), 0);
}

TEST_F(SaveOrdersTest, AMovedPatientEmptiesTheGridWritesNothingAndAsksNoAccessCode)
{
    openAdmission();
    orderFrom(list("lstListLaboratory"), rowOf(list("lstListLaboratory"), "CBC"));
    sqlite("UPDATE patient_data.tbPatient SET RoomID = '4S-412', StationID = '4S'");
    Shell.SupervisorID = "SUP1";
    page().holdBypassApproval({"LB", "SUP1", "Allowed "});

    // At the diagnosis site the diagnosis stop comes after the move and keeps the orders.
    Shell.SiteCode = "KWDT";
    msgbox.answer(vbOK).answer(vbOK);
    save();
    EXPECT_EQ(msgbox.texts(), (QStringList{"Patient is transfered to room 4S-412  -4S",
                                           "Can't save a blank admitting diagnosis."}));
    EXPECT_EQ(orders(), QStringList{"LB:CBC"});

    Shell.SiteCode = "SLMC";
    msgbox.clear();
    msgbox.answer(vbOK);
    save();
    EXPECT_EQ(msgbox.texts(), QStringList{"Patient is transfered to room 4S-412  -4S"});
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_EQ(ticked(list("lstListLaboratory")), 0);
    EXPECT_TRUE(Shell.SupervisorID.isEmpty());
    EXPECT_TRUE(approvals().isEmpty());
    EXPECT_EQ(written(), 0);
}

TEST_F(SaveOrdersTest, ASaveWritesEveryRowChargesDirectlyAndShowsTheLaboratoryForm)
{
    openAdmission(); // the workspace reads the settings: the test's come after
    HospitalSettings.IsLBDirectCharging = true;
    HospitalSettings.IsXRDirectCharging = true;
    HospitalSettings.IsCTDirectCharging = false;
    CheckList& lab = list("lstListLaboratory");
    const int cbc = orderFrom(lab, rowOf(lab, "CBC"));
    page().mshflexOrders->setTextMatrix(cbc, 7, "Y");
    page().mshflexOrders->setTextMatrix(cbc, 8, "FASTING");     // remarks
    page().mshflexOrders->setTextMatrix(cbc, 17, "CHEST PAIN"); // reason of procedure
    const int lipp = orderFrom(lab, rowOf(lab, "LIPP"));
    const int xray = orderFrom(list("lstListXray"), rowOf(list("lstListXray"), "CXPA"));
    page().mshflexOrders->setTextMatrix(xray, 16, "1");
    page().mshflexOrders->setTextMatrix(xray, 8, "pt's left side"); // an apostrophe goes in quoted
    orderFromRequestGrid("CT", "CTHP"); // never passed the remarks dialog: no AM pick-up, no portable flag
    Shell.TransplantCode = " 1";
    Shell.DialysisCode = "2";
    // A by-pass of the laboratory's cash basis.
    Shell.SupervisorID = "SUP1";
    page().holdBypassApproval({"LB", "SUP1", "Allowed "});
    signInAndTakeDoctor();

    save();

    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
    EXPECT_EQ(
        column("SELECT RevenueID || ':' || ItemID || ':' || AMPickUp || ':' || PortableFlag || ':' || Stat "
               "|| ':' "
               "|| TransplantID || DialysisID || ':' || DoctorCode || ':' || DoctorName || ':' || UserID "
               "FROM station.tbNurseCommunicationFile ORDER BY CAST(Requestnum AS INTEGER)"),
        (QStringList{"LB:CBC:0:0:Y:12:D001:CRUZ, JUAN:TNURSE", "LB:LIPP:0:0:N:12:D001:CRUZ, JUAN:TNURSE",
                     "XR:CXPA:0:1:N:12:D001:CRUZ, JUAN:TNURSE", "CT:CTHP:0:0::12:D001:CRUZ, JUAN:TNURSE"}));
    EXPECT_EQ(count("station.tbNurseCommunicationFile", "RequestDate = '2025-03-08 14:15:09.000'"), 4);
    EXPECT_EQ(column("SELECT Remarks FROM station.tbNurseCommunicationFile WHERE ItemID = 'CXPA'"),
              QStringList{"pt's left side"});
    EXPECT_EQ(count("station.tbNurseLogBook"), 4);
    EXPECT_EQ(column("SELECT ExamID || ':' || SectionID || ':' || Stat FROM station.tbNurse_StatRequest"),
              (QStringList{"CBC:HEM:Y", "LIPP:CHE:N"}));

    // A by-pass record for every row, whatever its department, each with its own request number.
    EXPECT_EQ(
        column("SELECT a.ItemID || ':' || a.SupervisorID || ':' || (a.Refnum = f.Requestnum) "
               "FROM billing.tbBillAdjustInfo a "
               "JOIN station.tbNurseCommunicationFile f ON f.ItemID = a.ItemID ORDER BY a.AdjustID"),
        (QStringList{"CBC:SUP1:1", "LIPP:SUP1:1", "CXPA:SUP1:1", "CTHP:SUP1:1"}));
    EXPECT_EQ(
        column("SELECT a.ItemID || ':' || a.Amount || ':' || a.Quantity || ':' || a.Remarks "
               "FROM billing.tbBillAdjustInfo a WHERE a.ItemID IN ('CBC', 'LIPP') ORDER BY a.AdjustID"),
        (QStringList{"CBC:350:1:Allowed Note: By pass Cash Basis Condition For STAT Request.",
                     "LIPP:350:1:Allowed Note: By pass Cash Basis Condition For STAT Request."}));

    // Laboratory and X-ray charged; CT's switch is off.
    EXPECT_EQ(column("SELECT LabexamID FROM laboratory.tbLabRequest ORDER BY LineID"),
              (QStringList{"CBC", "LIPP"}));
    EXPECT_EQ(column("SELECT RevenueID || ':' || ItemID FROM billing.tbBillDailyBill"),
              QStringList{"XR:CXPA"});
    const QStringList batch = column("SELECT DISTINCT ReferenceNum FROM station.tbNurseCommunicationFile "
                                     "WHERE RevenueID = 'LB'");
    ASSERT_EQ(batch.size(), 1);
    EXPECT_FALSE(batch[0].isEmpty());
    EXPECT_EQ(LabReferenceNum, batch[0]);
    EXPECT_EQ(LabRequestNum,
              column("SELECT Requestnum FROM station.tbNurseCommunicationFile WHERE ItemID = 'CBC'")[0]);

    // Forwarded lines keep the list's flag; the form is STAT since one line is.
    EXPECT_EQ(
        column("SELECT Source || ':' || LabexamID || ':' || RequestType || ':' || UserID || ':' || DoctorID "
               "|| ':' || PrintedBy || ':' || RequestDate FROM laboratory.tbLabRequestForm ORDER BY LineID"),
        (QStringList{"NS:CBC:Y:TNURSE:D001:TNURSE:2025-03-08 14:15:09.000",
                     "NS:LIPP:N:TNURSE:D001:TNURSE:2025-03-08 14:15:09.000"}));
    const Form form = shownForm();
    EXPECT_EQ(form.caption, "LABORATORY REQUEST FORM");
    ASSERT_EQ(form.values.size(), 18);
    EXPECT_EQ(form.values[2], kHospNum);
    EXPECT_EQ(form.values[3], kIdNum);
    EXPECT_EQ(form.values[9], LabReferenceNum);
    EXPECT_EQ(form.values[11], "STAT");
    EXPECT_EQ(form.values[12], "Transplant");
    EXPECT_EQ(form.values[13], "Post-Dialysis");
    EXPECT_EQ(form.values[14], "CRUZ, JUAN");
    EXPECT_EQ(form.values[15], "In-Patient");
    EXPECT_EQ(form.values[16], TestUserId);
    EXPECT_EQ(form.values[17], "CHE") << "the last line's section";
    // Each line prints the remarks and the reason typed for its request.
    const QString html = currentReport()->render()->html();
    EXPECT_TRUE(html.contains("<td>CBC</td>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td>STAT</td><td>FASTING</td><td>CHEST PAIN</td>")) << html.toStdString();

    // The grid is empty, the approval gone with it, the button back.
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_TRUE(Shell.SupervisorID.isEmpty());
    EXPECT_TRUE(approvals().isEmpty());
    EXPECT_TRUE(page().cmdSave->isEnabled());
}

TEST_F(SaveOrdersTest, AFailingStatementLeavesNothingOfTheSave)
{
    const struct {
        const char* fault;
        std::function<void()> inject;
        QString error;
    } cases[] = {
        {"the log book",
         [this] {
             server().failWhenTextContains("Nurse_AppendNurseLogBook", "String or binary data would be truncated.");
         },
         "String or binary data would be truncated."},
        {"direct charging",
         [this] {
             sqlite("CREATE TRIGGER billing.refuse BEFORE INSERT ON tbBillDailyBill "
                    "BEGIN SELECT RAISE(ABORT, 'charging refused'); END;");
         },
         "charging refused"},
    };
    openAdmission();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        CheckList& lab = list("lstListLaboratory");
        orderFrom(lab, rowOf(lab, "CBC"));
        orderFrom(list("lstListXray"), rowOf(list("lstListXray"), "CXPA"));
        orderFrom(list("lstListXray"), rowOf(list("lstListXray"), "KUB"));
        c.inject();
        page().holdBypassApproval({"LB", "SUP1", "Allowed "});
        HospitalSettings.IsLBDirectCharging = true;
        HospitalSettings.IsXRDirectCharging = true;
        signInAndTakeDoctor();
        msgbox.clear();
        msgbox.answer(vbOK);
        save();
        server().clearFaults();
        ASSERT_EQ(msgbox.shown().size(), 1u);
        EXPECT_TRUE(msgbox.last().text.startsWith("Error While Saving Request  "))
            << msgbox.last().text.toStdString();
        EXPECT_TRUE(msgbox.last().text.contains(c.error)) << msgbox.last().text.toStdString();
        EXPECT_EQ(msgbox.last().icon(), 0);
        EXPECT_EQ(written(), 0);
        EXPECT_EQ(count("laboratory.tbLabRequestForm"), 0);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(orders(), QStringList{""});
    }
}

TEST_F(SaveOrdersTest, AByPassIsRecordedWithEveryRowOfTheSaveUntilTheGridEmpties)
{
    addEmployee("HEAD1", "h1pass", "MACARAEG", "LUZ");
    addEmployee("HEAD2", "h2pass", "SORIANO", "ANA");
    grantRights("HEAD1", {29});
    grantRights("HEAD2", {29});
    frmFinal& w = openAdmission({{"OkeyLab", 0}, {"OkeyXray", 0}});
    modal.on<frmRequest>([](frmRequest& grid) { grid.cmdOption[1]->click(); });
    // A search button's cash-basis refusal, by-passed with this supervisor's approval.
    const auto bypass = [&](QPushButton* button, const char* user, const char* code) {
        msgbox.answer(vbOK).answer(vbYes);
        supervisor(user, code);
        button->click();
    };
    const struct {
        const char* name;
        std::function<void()> approve;
        QStringList records; // ITEM:SUPERVISOR
    } cases[] = {
        {"no approval", [] {}, {}},
        // Three rows of two departments: three records.
        {"the laboratory's",
         [&] { bypass(page().cmdLabMore, "HEAD1", "h1pass"); },
         {"CBC:HEAD1", "LIPP:HEAD1", "CXPA:HEAD1"}},
        {"the next save without a new approval", [] {}, {}},
        {"two departments before one save",
         [&] {
             bypass(page().cmdLabMore, "HEAD1", "h1pass");
             bypass(page().cmdXrayMore, "HEAD2", "h2pass");
         },
         {"CBC:HEAD1", "LIPP:HEAD1", "CXPA:HEAD2"}},
        {"a later approval of the same department replaces the earlier one",
         [&] {
             bypass(page().cmdLabMore, "HEAD1", "h1pass");
             bypass(page().cmdLabMore, "HEAD2", "h2pass");
         },
         {"CBC:HEAD2", "LIPP:HEAD2", "CXPA:HEAD2"}},
        {"central supply, the pharmacy menu and another supervisor dialog after the approval",
         [&] {
             bypass(page().cmdLabMore, "HEAD1", "h1pass");
             w.CSR();
             frmPharmacyRequest pharmacy(QStringLiteral("PH"), w.stay());
             pharmacy.cmdRequest_Click(1);
             supervisor("", "");
             ApproveBySupervisor();
         },
         {"CBC:HEAD1", "LIPP:HEAD1", "CXPA:HEAD1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table :
             {"billing.tbBillAdjustInfo", "station.tbNurseCommunicationFile", "station.tbNurseLogBook"})
            sqlite(QString("DELETE FROM %1").arg(table));
        // Each save reads the settings again.
        HospitalSettings.IsAllowByPassClinicalDepartmentCashBasis = true;
        c.approve();
        CheckList& lab = list("lstListLaboratory");
        orderFrom(lab, rowOf(lab, "CBC"));
        orderFrom(lab, rowOf(lab, "LIPP"));
        orderFrom(list("lstListXray"), rowOf(list("lstListXray"), "CXPA"));
        signInAndTakeDoctor();
        save();
        EXPECT_EQ(
            column("SELECT ItemID || ':' || SupervisorID FROM billing.tbBillAdjustInfo ORDER BY AdjustID"),
            c.records);
        EXPECT_EQ(
            column("SELECT a.ItemID FROM billing.tbBillAdjustInfo a JOIN station.tbNurseCommunicationFile f "
                   "ON f.ItemID = a.ItemID AND f.Requestnum = a.Refnum ORDER BY a.AdjustID")
                .size(),
            c.records.size()); // each with its own row's request number
        EXPECT_TRUE(approvals().isEmpty());
    }
}

TEST_F(SaveOrdersTest, AnotherPatientInTheWorkspaceFirstAsksAboutTheOrdersOfTheOneOnShow)
{
    patient("00091600", "REYES", "ANTONIO");
    admit("2510240", "00091600");
    openAdmission();
    CheckList& lab = list("lstListLaboratory");
    orderFrom(lab, rowOf(lab, "CBC"));
    orderFrom(list("lstListCT"), rowOf(list("lstListCT"), "CTHP"));
    page().holdBypassApproval({"LB", "SUP1", "Allowed "});

    // No: the orders are cancelled, ticks and approval with them; nothing is written.
    modal.once<frmMessage>([](frmMessage& m) { m.cmdOption[1]->click(); });
    workspace("00091600", "2510240");
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_EQ(ticked(lab), 0);
    EXPECT_EQ(ticked(list("lstListCT")), 0);
    EXPECT_TRUE(approvals().isEmpty());
    EXPECT_EQ(written(), 0);
    // The same patient again (F5, a list double-click) asks nothing.
    orderFrom(lab, rowOf(lab, "CBC"));
    workspace("00091600", "2510240");
    EXPECT_EQ(orders(), QStringList{"LB:CBC"});
}

TEST_F(SaveOrdersTest, NoAcceptedUserWritesNothingAndEmptiesTheGrid)
{
    openAdmission();
    orderFrom(list("lstListLaboratory"), rowOf(list("lstListLaboratory"), "CBC"));
    accessCode("", "");
    msgbox.answer(vbYes);
    accessCode("", "");
    msgbox.answer(vbNo);
    save();
    EXPECT_EQ(
        msgbox.texts(),
        QStringList(2,
                    "Entered request(s) will not be save! \r\nDo you want to save and send the request(s)?"));
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(orders(), QStringList{""});
}

TEST_F(SaveOrdersTest, ALaboratoryLookUpWithoutARowLeavesNoEarlierBatchNumber)
{
    LabRequestNum = "880001";
    LabReferenceNum = "250001";
    // The staging loses its line, so the batch look-up finds none.
    sqlite("CREATE TRIGGER station.lose AFTER INSERT ON tbNurse_StatRequest BEGIN DELETE FROM "
           "tbNurse_StatRequest; END;");
    openAdmission();
    HospitalSettings.IsLBDirectCharging = true;
    orderFrom(list("lstListLaboratory"), rowOf(list("lstListLaboratory"), "CBC"));
    signInAndTakeDoctor();
    save();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
    EXPECT_EQ(count("station.tbNurseCommunicationFile"), 1);
    EXPECT_TRUE(LabRequestNum.isEmpty());
    EXPECT_TRUE(LabReferenceNum.isEmpty());
    EXPECT_EQ(count("laboratory.tbLabRequestForm"), 0);
    EXPECT_TRUE(shownForm().caption.isEmpty()) << "no list, no form";
}

TEST_F(SaveOrdersTest, TheWorkspaceExitSavesThroughTheSameHandlerWithoutAFormForNoLaboratoryRow)
{
    openAdmission();
    orderFrom(list("lstListXray"), rowOf(list("lstListXray"), "CXPA"));
    signInAndTakeDoctor();
    page().sendUnsentWork();
    EXPECT_EQ(column("SELECT RevenueID || ':' || ItemID FROM station.tbNurseCommunicationFile"),
              QStringList{"XR:CXPA"});
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_TRUE(shownForm().caption.isEmpty()) << "no laboratory row, no form";
}

TEST_F(SaveOrdersTest, AGateThatCannotBeAnsweredShowsTheErrorAndKeepsTheOrders)
{
    openAdmission();
    orderFrom(list("lstListLaboratory"), rowOf(list("lstListLaboratory"), "CBC"));
    Shell.SiteCode = "KWDT";
    sqlite("DROP TABLE patient_data.tbPatientHistory");
    msgbox.answer(vbOK);
    save();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_TRUE(msgbox.last().text.contains("tbPatientHistory", Qt::CaseInsensitive))
        << msgbox.last().text.toStdString();
    EXPECT_EQ(orders(), QStringList{"LB:CBC"});
    EXPECT_EQ(written(), 0);
}
