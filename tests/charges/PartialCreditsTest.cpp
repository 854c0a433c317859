// A line credited in part (a return of some of it, two returns, a return after
// some was given, a credit stored positive, a service credited a day) and
// then revoked from Post Charges, and a service's from Receivable Entry:
// every reader of the line takes each credit off once, the revoke credits
// only what is left, and the slip printed at posting shows what was posted.
// The figures are sums done by hand over the rows each case writes.
#include "ChargesFixture.h"

#include "charges/CellNumbers.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesStatements.h"
#include "charges/LineCredits.h"
#include "charges/frmCdfViewing.h"
#include "charges/modCDF.h"
#include "components/ReportEngine.h"
#include "components/clsPatientSearch.h"
#include "db/Recordset.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "receivables/ReceivablesState.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/frmTransaction_UserValidation.h"
#include "support/ReportViewers.h"
#include "workspace/WorkspaceState.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <functional>
#include <optional>

namespace {

const QString kVisit = QStringLiteral("2510233B");

// Every case runs on a data folder (the files workstations share) and in memory.
class PartialCreditsTest : public ChargesFixture, public ::testing::WithParamInterface<bool> {
public: // the cases' row writers call them
    bool onDataFolder() const override { return GetParam(); }
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3, 22});
        insert("MEDICARE..tbMed_Procedures", {{"rvscode", "92920"}, {"PackageID", "PCI"}, {"Description", "PTCA"}});
    }
    void TearDown() override
    {
        releaseCurrentReport();
        deleteReportViewers();
        resetReceivablesState();
        resetWorkspaceState();
        ChargesFixture::TearDown();
    }

    // One stock-card line of the stay on `slip`: kind "" an issue, "C" a return.
    // `dept` "CS" or "PH" issues from the supply room or the pharmacy; by default
    // an item beginning with 2 is a supply.
    void card(const char* item, const char* slip, double quantity, double amount, const char* kind = "",
              const char* dept = nullptr)
    {
        const bool supply = dept ? QString::fromLatin1(dept) == u"CS" : QString::fromLatin1(item).startsWith(u'2');
        if (!*kind) // what the posting staged for its slip
            staged.push_back({item, QString::number(amount), QString::number(quantity), supply ? "CS" : "PH"});
        insert("INVENTORY..tbInvStockCard",
               {{"HospNum", kHospNum}, {"IdNum", kIdNum}, {"ItemId", item}, {"RefNum", slip}, {"Quantity", quantity},
                {"Amount", amount}, {"LocationID", supply ? "21" : "20"}, {"RevenueID", supply ? "CS" : "PH"},
                {"TransType", *kind ? QVariant(QString::fromLatin1(kind)) : QVariant()}, {"UserID", "NURSE1"},
                {"CreditMemoNum", *kind ? QVariant("CM1") : QVariant()},
                {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(8, int(count("inventory.tbInvStockCard"))))}});
    }
    // One service line of `stay` (a visit's on the out-patient bill): DrCr D a charge, C a credit.
    void bill(const QString& stay, const char* item, const char* slip, const QVariant& quantity, double amount,
              const char* drCr = "D", const char* dept = "IC", const QDate& day = QDate(2025, 3, 8))
    {
        const bool visit = stay.endsWith(u'B');
        Values line{{"IDNum", stay}, {"HospNum", kHospNum}, {"Refnum", slip}, {"RevenueID", dept}, {"ItemID", item},
                    {"Description", QStringLiteral("SERVICE ") + QString::fromLatin1(item)}, {"Quantity", quantity},
                    {"Amount", amount}, {"StationID", "CCU"}, {"DrCr", drCr}, {"PatientType", visit ? "O" : "I"},
                    {"TransDate", QDateTime(day, QTime(9, int(count("billing.tbBillDailyBill"))))}};
        if (visit)
            line.push_back({"ChargeSlip", slip});
        insert(visit ? "BILLING..tbBillOPDailyOut" : "BILLING..tbBillDailyBill", line);
    }
    // One administration from an issue of the medicine list.
    void given(const char* slip, double issued, double administered)
    {
        insert("STATION..tbNursePatientMedicines",
               {{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"DrugID", "1001"}, {"Description", "ASPIRIN"},
                {"QtyIssued", issued}, {"QtyAdministered", administered}, {"RequestNum", "11"},
                {"SequenceNumber", 1}, {"RefNum", slip}});
    }

    // What the two verify queries leave of the line: "amount|quantity" each, or "none".
    QString left(const QString& stay, const QString& item, const QString& slip, const QString& dept)
    {
        QStringList out;
        for (const char* procedure : {"sp_VerifyCCU_Charges", "sp_VerifyNurse_Charges"}) {
            db::Recordset rs =
                conn().open(QStringLiteral("STATION..%1 '%2','%3','%4','%5'")
                                .arg(QLatin1String(procedure), stay, item, slip, dept));
            out << (rs.eof() ? QStringLiteral("none")
                             : QStringLiteral("%1|%2").arg(rs[QStringLiteral("Amount")].value().toDouble())
                                   .arg(rs[QStringLiteral("Quantity")].value().toDouble()));
        }
        return out.join(QStringLiteral(" / "));
    }
    // The revoke of the line from Post Charges: the credit it wrote ("quantity|amount",
    // with the bill adjustment's for a stock line) or the refusal shown (`refused`:
    // the refusal is what the case expects, answered with OK).
    // `dept` and `amount` pick one of several lines of the item.
    QString revoke(const QString& stay, const QString& item, bool refused, const QString& dept = QString(),
                   double amount = -1, const std::function<void()>& whileAsked = {})
    {
        open(stay);
        FlexGrid& list = *window->mshflexList;
        int row = -1;
        for (int r = 1; r < list.Rows() && row < 0; ++r)
            if (list.TextMatrix(r, 2) == item && (dept.isEmpty() || list.TextMatrix(r, 1) == dept) &&
                (amount < 0 || cellNumber(list.TextMatrix(r, 5)) == amount))
                row = r;
        if (row < 0)
            return QStringLiteral("(not listed)");
        const QString question = QStringLiteral("Are you sure you want to revoke ") + list.TextMatrix(row, 3) + u'?';
        list.setRow(row);
        emit list.Click();
        answerTheRevoke(refused, whileAsked);
        const int creditsBefore = billCredits().rows.size();
        const long long cardCreditsBefore = count("inventory.tbInvStockCard", "TransType = 'D'");
        window->cmdOption[1]->click();
        const QString refusal = msgbox.shown().empty() ? QString() : msgbox.last().text;
        msgbox.clear();
        modal.clear();
        delete window.data();
        if (refusal != question)
            return refusal;
        return creditWritten(creditsBefore, cardCreditsBefore);
    }
    // The answers a revoke's questions get: OK to a refusal, or Yes and the
    // supervisor's access code.
    // `whileAsked` runs while the access-code dialog is open: another
    // workstation's save between the revoke's first look and its own save.
    void answerTheRevoke(bool refused, const std::function<void()>& whileAsked = {})
    {
        msgbox.clear();
        if (refused && !whileAsked) {
            msgbox.answer(vbOK);
            return;
        }
        msgbox.answer(vbYes);
        if (refused)
            msgbox.answer(vbOK);
        modal.once<frmTransaction_UserValidation>([whileAsked](frmTransaction_UserValidation& d) {
            if (whileAsked)
                whileAsked();
            d.txtUserID->setText(TestUserId);
            d.txtAccessCode->setText(TestAccessCode);
            d.txtRemarks->setPlainText(QStringLiteral("Wrong entry"));
            d.cmdOK->click();
        });
    }
    // The bills' lines stored negative, oldest first.
    db::ResultSet billCredits()
    {
        return select("SELECT Quantity, Amount, TransNum FROM billing.tbBillDailyBill WHERE Amount < 0 "
                      "UNION ALL SELECT Quantity, Amount, TransNum FROM billing.tbBillOPDailyOut WHERE Amount < 0 "
                      "ORDER BY 3");
    }
    // What a revoke wrote: its stock reversal with the bill adjustment, or its
    // one credit on the bill ("quantity|amount").
    QString creditWritten(int billCreditsBefore, long long cardCreditsBefore)
    {
        const db::ResultSet card = select("SELECT Quantity, Amount FROM inventory.tbInvStockCard WHERE TransType = 'D' "
                                          "ORDER BY SequenceNumber DESC LIMIT 1");
        if (count("inventory.tbInvStockCard", "TransType = 'D'") > cardCreditsBefore) {
            const db::ResultSet adjust =
                select("SELECT Quantity, Amount FROM billing.tbBillAdjustInfo ORDER BY rowid DESC LIMIT 1");
            return QStringLiteral("%1|%2 adjust %3|%4")
                .arg(card.rows[0][0].toDouble())
                .arg(card.rows[0][1].toDouble())
                .arg(adjust.rows.empty() ? 0.0 : adjust.rows[0][0].toDouble())
                .arg(adjust.rows.empty() ? 0.0 : adjust.rows[0][1].toDouble());
        }
        const db::ResultSet credit = billCredits();
        if (int(credit.rows.size()) != billCreditsBefore + 1)
            return QStringLiteral("(%1 new credits)").arg(int(credit.rows.size()) - billCreditsBefore);
        return QStringLiteral("%1|%2").arg(credit.rows.back()[0].toDouble()).arg(credit.rows.back()[1].toDouble());
    }
    // The revoke of the line from Receivable Entry (its search finds
    // admissions), on the admission once it is discharged: the credit it
    // wrote, or the refusal shown (answered with OK).
    QString receivableRevoke(const QString& stay, const QString& item, const QString& slip, bool refused,
                             const QString& dept = QString(), double amount = -1)
    {
        sqlite(QStringLiteral("UPDATE patient_data.tbPatient SET DischargeDate = '2025-03-09 10:00:00', "
                              "IsReceivableUpdate = 1 WHERE IDNum = '%1';")
                   .arg(stay));
        clsPatientSearch patients;
        patients.InitConnection(conn());
        Components.PatientSearch = &patients;
        frmRecievable w;
        w.show();
        modal.once<frmSearchRecievable>([&](frmSearchRecievable& d) {
            d.txtSearch[2]->setText(stay);
            d.SearchReceivablePatients();
            d.MSHFlexList_DblClick();
        });
        w.Command1[3]->click();
        FlexGrid& list = *w.mshflexList;
        int row = -1;
        for (int r = 1; r < list.Rows() && row < 0; ++r)
            if (list.TextMatrix(r, 2) == item && list.TextMatrix(r, 6) == slip &&
                (dept.isEmpty() || list.TextMatrix(r, 1) == dept) &&
                (amount < 0 || cellNumber(list.TextMatrix(r, 5)) == amount))
                row = r;
        QString out = QStringLiteral("(not listed)");
        if (row > 0) {
            list.setRow(row);
            w.mshflexList_Click();
            answerTheRevoke(refused);
            const int creditsBefore = billCredits().rows.size();
            const long long cardCreditsBefore = count("inventory.tbInvStockCard", "TransType = 'D'");
            w.cmdOption[1]->click();
            const QString shown = msgbox.shown().empty() ? QString() : msgbox.last().text;
            out = shown == QStringLiteral("Are you sure you want to revoke this charge?")
                      ? creditWritten(creditsBefore, cardCreditsBefore)
                      : shown;
        }
        msgbox.clear();
        modal.clear();
        Components.PatientSearch = nullptr;
        return out;
    }

    QString text(const QString& file, const ReportParams& params,
                 const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        QTextDocument doc;
        doc.setHtml(currentReport()->render()->html());
        releaseCurrentReport();
        return doc.toPlainText().simplified();
    }
    // The figure printed after the label (a pattern), or -999 when there is none.
    static double figureAfter(const QString& text, const QString& label, int nth = 1)
    {
        QString pattern = label;
        for (int i = 0; i < nth; ++i)
            pattern += QStringLiteral(R"(\s+(-?[\d,]+\.\d\d))");
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
        return m.hasMatch() ? m.captured(nth).remove(u',').toDouble() : -999;
    }
    double statementDue(const QString& stay)
    {
        return figureAfter(
            text(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
                 {stay, QStringLiteral("ADDRESS"), QStringLiteral("SANTOS, MARIA"), QString(), QString(),
                  QStringLiteral("PERSONAL"), kHospNum, QStringLiteral("03/05/2025"), QString(), QStringLiteral("CCU-01"),
                  6500.0, QStringLiteral("10:15:00 AM"), QString(), QString(), QString(), QStringLiteral("NURSE"),
                  QStringLiteral("CRUZ, JUAN")},
                 {{QStringLiteral("HospitalBill"), {stay}}, {QStringLiteral("MedicalFee"), {stay}}}),
            QStringLiteral("TOTAL AMOUNT DUE"));
    }
    // The slip's TOTAL on both forms, as the reprint stages it; "-999" where a form shows none.
    QString reprinted(const QString& stay, const QString& slip)
    {
        RestageChargeSlip(conn(), slip, stay);
        QStringList totals;
        for (const char* form : {"Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT"})
            totals << QString::number(figureAfter(
                text(QString::fromLatin1(form),
                     {slip, QStringLiteral("SANTOS, MARIA"), kHospNum, QStringLiteral("61 / F"), QStringLiteral("MEMBER"),
                      QStringLiteral("PERSONAL"), QStringLiteral("CCU-01"), stay, QStringLiteral("03/08/2025 08:00 AM"),
                      QStringLiteral("03/08/2025 08:00 AM"), QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"),
                      QStringLiteral("NURSE"), QStringLiteral("(TNURSE) NURSE"), QStringLiteral("NURSE"),
                      QStringLiteral("REPRINTED COPY"), conn().workstationId()}),
                QStringLiteral("TOTAL")));
        return totals.join(u' ');
    }
    // The slip's TOTAL on both forms as the posting printed it: its stock
    // lines staged as the save stages them, its services read from the bill.
    QString original(const QString& stay, const QString& slip)
    {
        QStringList totals;
        for (const bool preprinted : {true, false}) {
            for (const Staged& line : staged)
                StageChargeLine(conn(), slip, QString::fromLatin1(line.item), line.amount, line.quantity,
                                QString::fromLatin1(line.dept), QStringLiteral("ITEM ") + QString::fromLatin1(line.item));
            ChargeSlipPrint print;
            print.number = slip;
            print.patient = QStringLiteral("SANTOS, MARIA");
            print.hospNum = kHospNum;
            print.room = QStringLiteral("CCU-01");
            print.idNum = stay;
            print.postedAt = QStringLiteral("03/08/2025 08:00:00 AM");
            print.userName = QStringLiteral("NURSE");
            print.userId = TestUserId;
            ShowChargeSlip(print, preprinted);
            QTextDocument doc;
            doc.setHtml(currentReport()->render()->html());
            releaseCurrentReport();
            totals << QString::number(figureAfter(doc.toPlainText().simplified(), QStringLiteral("TOTAL")));
        }
        deleteReportViewers();
        return totals.join(u' ');
    }
    // The ledger's debit and credit totals of the stay's IC lines.
    QString ledger(const QString& stay, const QString& dept = QStringLiteral("IC"))
    {
        const QString t = text(QStringLiteral("Patient_Ledger.RPT"),
                               {QStringLiteral("TEST HOSPITAL"), QStringLiteral("ADDRESS"), QString(),
                                QStringLiteral("PATIENT'S ICU LEDGER"), QStringLiteral("SANTOS, MARIA"), QString(),
                                QString(), QStringLiteral("PERSONAL"), stay, kHospNum,
                                QStringLiteral("3/5/2025 10:15:00 AM"), QString(), QStringLiteral("CCU-01"), kHospNum,
                                stay, dept});
        const QString label = QStringLiteral(R"(TOTAL \(\d+ line\(s\)\))");
        return QStringLiteral("%1|%2").arg(figureAfter(t, label, 1)).arg(figureAfter(t, label, 2));
    }
    double posted(bool supplies)
    {
        return figureAfter(text(supplies ? QStringLiteral("Posted Supplies.RPT") : QStringLiteral("Posted Medicines.RPT"),
                                {kIdNum, true}),
                           QStringLiteral(R"(Lines: \d+)"));
    }
    QStringList operations(const QString& stay, bool withDate = false)
    {
        QStringList out;
        for (db::Recordset rs = conn().open("STATION..sp_Get_Patient_CurrentPostedProcedure '" + stay + "'"); !rs.eof();
             rs.moveNext())
            out << rs.field(0).text() + (withDate ? u' ' + rs.field(3).text() : QString());
        return out;
    }
    double remoteControl(const QString& stay)
    {
        db::Recordset rs = conn().open("Station..sp_Check_RemoteControl_Charges '" + stay + "'");
        return rs[QStringLiteral("Amount")].value().toDouble();
    }
    double hospitalBill(const QString& stay)
    {
        CdfFigures figures;
        ComputeCdf(stay, kHospNum, figures);
        return figures.HospBill;
    }

    struct Staged {
        const char* item;
        QString amount, quantity;
        const char* dept;
    };
    std::vector<Staged> staged;
};

INSTANTIATE_TEST_SUITE_P(, PartialCreditsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OnAFolder") : std::string("InMemory");
                         });

TEST_P(PartialCreditsTest, EveryReaderTakesOffWhatWasCreditedAndTheRevokeCreditsWhatIsLeft)
{
    using Rows = std::function<void(PartialCreditsTest&)>;
    struct Case {
        const char* name;
        Rows posted, credited;      // what the posting wrote; the credits after it
        QString stay, dept, item, slip;
        QString original;           // the slip printed at posting: TOTAL on the pre-printed and blank forms
        QString leftBefore;         // both verify queries, "amount|quantity"
        QString returnRefusal;      // a return of 9 (stock lines)
        QString administration;     // an administration of 9 (medicines given from the list)
        QString revoke;             // the credit Post Charges writes, or its refusal
        QString leftAfter;          // both verify queries after the revoke
        double due;                 // the statement's TOTAL AMOUNT DUE after the revoke
        QString reprint;            // the reprinted slip's TOTAL, pre-printed and blank forms
        std::optional<double> postedList; // Posted Supplies or Medicines' total (stock lines)
        QString ledgerTotals;       // the IC ledger's debit|credit (services)
        double hospBill;            // the fund view's Hospital Bill
        QStringList operationsAfter;      // the case-rate order's posted operations
        double remote;              // the remote-control check
        QString receivable;         // the same rows revoked from Receivable Entry instead (admissions' services)
    };
    const QString refused = QStringLiteral("Can't revoke this charge. The Total Amount is already zero.");
    const Case cases[] = {
        {"a return of part of a line: 3 pads at 10.00, 1 returned",
         [](PartialCreditsTest& t) { t.card("2001", "C70A", 3, 30); },
         [](PartialCreditsTest& t) { t.card("2001", "C70A", -1, -10, "C"); },
         kIdNum, "CS", "2001", "C70A", "30 30", "20|2 / 20|2",
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 3 issued, 1 returned.",
         "You have entered an invalid quantity. Only 2 can be administered: 3 posted, 1 returned.",
         "-2|-20 adjust -2|-20", "0|0 / 0|0", 0, "10 10", 0.0, "", 0, {}, 0, ""},
        {"two returns against one line: 3 pads, 1 and 1 returned",
         [](PartialCreditsTest& t) { t.card("2001", "C70A", 3, 30); },
         [](PartialCreditsTest& t) {
             t.card("2001", "C70A", -1, -10, "C");
             t.card("2001", "C70A", -1, -10, "C");
         },
         kIdNum, "CS", "2001", "C70A", "30 30", "10|1 / 10|1",
         "Quantity returned is greater than what is left to return. Only 1 can be returned: 3 issued, 2 returned.",
         "You have entered an invalid quantity. Only 1 can be administered: 3 posted, 2 returned.",
         "-1|-10 adjust -1|-10", "0|0 / 0|0", 0, "20 20", 0.0, "", 0, {}, 0, ""},
        {"a return after a partial administration: 4 tablets at 3.50, 1 given, 1 returned",
         [](PartialCreditsTest& t) { t.card("1001", "C71A", 4, 14); },
         [](PartialCreditsTest& t) {
             t.given("C71A", 4, 1);
             t.card("1001", "C71A", -1, -3.5, "C");
         },
         kIdNum, "PH", "1001", "C71A", "14 14", "10.5|3 / 10.5|3",
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 4 issued, 1 returned, 1 "
         "administered.",
         "You have entered an invalid quantity. Only 2 can be administered: 4 posted, 1 returned, 1 administered.",
         "-3|-10.5 adjust -3|-10.5", "0|0 / 0|0", 0, "3.5 3.5", 0.0, "", 0, {}, 0, ""},
        {"5 at 35.37 returned in two steps (141.48, then 35.37)",
         [](PartialCreditsTest& t) { t.card("2001", "C72A", 5, 176.85); },
         [](PartialCreditsTest& t) {
             t.card("2001", "C72A", -4, -141.48, "C");
             t.card("2001", "C72A", -1, -35.37, "C");
         },
         kIdNum, "CS", "2001", "C72A", "176.85 176.85", "0|0 / 0|0",
         "Quantity returned is greater than what is left to return. Only 0 can be returned: 5 issued, 5 returned.",
         "You have entered an invalid quantity. Only 0 can be administered: 5 posted, 5 returned.", refused,
         "0|0 / 0|0", 0, "176.85 176.85", 0.0, "", 0, {}, 0, ""},
        {"a return stored positive, then the revoke of what is left",
         [](PartialCreditsTest& t) { t.card("2001", "C73A", 3, 30); },
         [](PartialCreditsTest& t) { t.card("2001", "C73A", 1, 10, "C"); },
         kIdNum, "CS", "2001", "C73A", "30 30", "20|2 / 20|2",
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 3 issued, 1 returned.",
         "You have entered an invalid quantity. Only 2 can be administered: 3 posted, 1 returned.",
         "-2|-20 adjust -2|-20", "0|0 / 0|0", 0, "10 10", 0.0, "", 0, {}, 0, ""},
        {"a remote control credited stored positive",
         [](PartialCreditsTest& t) { t.bill(kIdNum, "ICRC", "C74A", 1, 150); },
         [](PartialCreditsTest& t) { t.bill(kIdNum, "ICRC", "C74A", 1, 150, "C"); },
         kIdNum, "IC", "ICRC", "C74A", "150 150", "0|0 / 0|0", "", "", refused, "0|0 / 0|0", 0, "0 0", std::nullopt,
         "150|150", 0, {}, 0, "Can't cancel these Charges. The Total Amount is already zero."},
        {"a service revoked on an in-patient stay: the PTCA",
         [](PartialCreditsTest& t) { t.bill(kIdNum, "92920", "C75A", 1, 1000); }, [](PartialCreditsTest&) {},
         kIdNum, "IC", "92920", "C75A", "1000 1000", "1000|1 / 1000|1", "", "", "-1|-1000", "0|0 / 0|0", 0, "0 0",
         std::nullopt, "1000|1000", 0, {}, 0, "-1|-1000"},
        {"a service revoked on an out-patient visit",
         [](PartialCreditsTest& t) { t.bill(kVisit, "92920", "C76A", 1, 1000); }, [](PartialCreditsTest&) {},
         kVisit, "IC", "92920", "C76A", "1000 1000", "1000|1 / 1000|1", "", "", "-1|-1000", "0|0 / 0|0", 0, "0 0",
         std::nullopt, "1000|1000", 0, {}, 0, ""},
        {"a service credited a day: 3 days of monitoring at 1,000.00, 1 credited",
         [](PartialCreditsTest& t) { t.bill(kIdNum, "ICMO", "C77A", 3, 3000); },
         [](PartialCreditsTest& t) { t.bill(kIdNum, "ICMO", "C77A", -1, -1000, "C"); },
         kIdNum, "IC", "ICMO", "C77A", "3000 3000", "2000|2 / 2000|2", "", "", "-2|-2000", "0|0 / 0|0", 0, "0 0",
         std::nullopt, "3000|3000", 0, {}, 0, "-2|-2000"},
        {"a visit's service credited a day, the credit stored positive",
         [](PartialCreditsTest& t) { t.bill(kVisit, "ICMO", "C78A", 3, 3000); },
         [](PartialCreditsTest& t) { t.bill(kVisit, "ICMO", "C78A", 1, 1000, "C"); },
         kVisit, "IC", "ICMO", "C78A", "3000 3000", "2000|2 / 2000|2", "", "", "-2|-2000", "0|0 / 0|0", 0, "0 0",
         std::nullopt, "3000|3000", 0, {}, 0, ""},
    };
    const auto clear = [this] {
        sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM billing.tbBillOPDailyOut;"
               "DELETE FROM billing.tbBillAdjustInfo; DELETE FROM inventory.tbInvStockCard;"
               "DELETE FROM station.tbNursePatientMedicines; DELETE FROM station.tbCCUChargePrint;");
        staged.clear();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.posted(*this);
        EXPECT_EQ(original(c.stay, c.slip), c.original) << "slip printed at posting";
        c.credited(*this);
        EXPECT_EQ(left(c.stay, c.item, c.slip, c.dept), c.leftBefore) << "verify";
        if (!c.returnRefusal.isEmpty()) {
            const IssueBalance balance = readIssueBalance(conn(), c.stay, c.slip, c.dept, c.item);
            EXPECT_EQ(returnBeyondIssueMessage(balance, 9), c.returnRefusal) << "return limit";
            EXPECT_EQ(administrationBeyondIssueMessage(balance, 9), c.administration) << "administration limit";
        }
        EXPECT_EQ(revoke(c.stay, c.item, c.revoke == refused), c.revoke) << "revoke";
        EXPECT_EQ(left(c.stay, c.item, c.slip, c.dept), c.leftAfter) << "verify after";
        EXPECT_EQ(statementDue(c.stay), c.due) << "statement";
        EXPECT_EQ(reprinted(c.stay, c.slip), c.reprint) << "reprint";
        if (c.postedList)
            EXPECT_EQ(posted(c.dept == "CS"), *c.postedList) << "posted list";
        if (!c.ledgerTotals.isEmpty())
            EXPECT_EQ(ledger(c.stay), c.ledgerTotals) << "ledger";
        EXPECT_EQ(hospitalBill(c.stay), c.hospBill) << "fund view";
        EXPECT_EQ(operations(c.stay), c.operationsAfter) << "case-rate operations";
        EXPECT_EQ(remoteControl(c.stay), c.remote) << "remote control";
        if (c.receivable.isEmpty())
            continue;
        // The same rows again, revoked from Receivable Entry.
        clear();
        c.posted(*this);
        c.credited(*this);
        EXPECT_EQ(receivableRevoke(c.stay, c.item, c.slip, c.receivable.startsWith(u'C')), c.receivable)
            << "receivable revoke";
        EXPECT_EQ(left(c.stay, c.item, c.slip, c.dept), c.leftAfter) << "verify after the receivable revoke";
        EXPECT_EQ(statementDue(c.stay), c.due) << "statement after the receivable revoke";
    }
}


// The verify key (stay, slip, department, item) may hold more than the line
// the clerk picked: a revoke credits the picked line, never more, and the
// other line of the key stays as posted for every reader.
// One slip may hold an item under two departments: each is its own line.
TEST_P(PartialCreditsTest, TheVerifyReadsOnlyTheLineOfItsDepartment)
{
    bill(kIdNum, "92920", "S1", 1, 500, "D", "IC");
    bill(kIdNum, "92920", "S1", 1, 300, "D", "OR");
    card("1001", "C73A", 2, 7, "", "PH");
    card("1001", "C73A", 4, 40, "", "CS");
    const struct {
        const char *item, *slip, *dept;
        double amount, quantity;
    } cases[] = {{"92920", "S1", "IC", 500, 1}, {"92920", "S1", "OR", 300, 1},
                 {"1001", "C73A", "PH", 7, 2},   {"1001", "C73A", "CS", 40, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.dept);
        const std::optional<LineLeft> left = VerifyCharge(conn(), kIdNum, c.item, c.slip, c.dept);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->amount, c.amount);
        EXPECT_EQ(left->quantity.value_or(-1), c.quantity);
    }
    EXPECT_FALSE(VerifyCharge(conn(), kIdNum, "92920", "S1", "PH").has_value());
}

TEST_P(PartialCreditsTest, ARevokeCreditsThePickedLineOfAKeyThatHoldsTwo)
{
    // Doctor D001's VISIT 500.00 and CONSULT 800.00 on one slip.
    const auto twoFees = [this] {
        bill(kIdNum, "D001", "C80A", 1, 500, "D", "MD");
        bill(kIdNum, "D001", "C80A", 1, 800, "D", "MD");
    };
    twoFees();
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "1300|2 / 1300|2");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "800|1 / 800|1");
    EXPECT_EQ(statementDue(kIdNum), 800);
    EXPECT_EQ(ledger(kIdNum, "MD"), "1300|500"); // debits | credits
    EXPECT_EQ(hospitalBill(kIdNum), 800);
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 800), "-1|-800");
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "0|0 / 0|0");
    EXPECT_EQ(statementDue(kIdNum), 0);

    // The same from Receivable Entry.
    sqlite("DELETE FROM billing.tbBillDailyBill;");
    twoFees();
    EXPECT_EQ(receivableRevoke(kIdNum, "D001", "C80A", false, "MD", 500), "-1|-500");
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "800|1 / 800|1");
    EXPECT_EQ(receivableRevoke(kIdNum, "D001", "C80A", false, "MD", 800), "-1|-800");
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "0|0 / 0|0");
}

// A line already revoked stays listed with its credit under it: picking it
// again, from either window or from a second workstation, credits nothing,
// and the key's other line stays whole (800.00 = 1,300.00 - 500.00). The
// refusal says the line is used up, not the key, which still holds 800.00;
// once the key holds nothing, it says so.
TEST_P(PartialCreditsTest, ALineRevokedOnceIsRefusedAndItsKeysOtherLineStays)
{
    const QString refused = QStringLiteral("Can't revoke this charge. This line has already been credited in full.");
    const QString receivableRefused =
        QStringLiteral("Can't cancel these Charges. This line has already been credited in full.");
    bill(kIdNum, "D001", "C80A", 1, 500, "D", "MD");  // VISIT
    bill(kIdNum, "D001", "C80A", 1, 800, "D", "MD");  // CONSULT
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 500), refused);
    EXPECT_EQ(receivableRevoke(kIdNum, "D001", "C80A", true, "MD", 500), receivableRefused);
    EXPECT_EQ(count("billing.tbBillDailyBill", "DrCr = 'C'"), 1);
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "800|1 / 800|1");
    EXPECT_EQ(statementDue(kIdNum), 800);
    EXPECT_EQ(hospitalBill(kIdNum), 800);
    // The CONSULT is still its own to revoke.
    EXPECT_EQ(receivableRevoke(kIdNum, "D001", "C80A", false, "MD", 800), "-1|-800");
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "0|0 / 0|0");

    // Two VISITs of 500.00 and one CONSULT: one VISIT revoked leaves the other to revoke.
    sqlite("DELETE FROM billing.tbBillDailyBill;");
    bill(kIdNum, "D001", "C80A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C80A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C80A", 1, 800, "D", "MD");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 500), refused);
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "800|1 / 800|1");

    // A stock line revoked once: picked again, refused; the other department's line stays.
    card("2001", "C81A", 3, 30, "", "CS");
    card("2001", "C81A", 3, 30, "", "PH");
    EXPECT_EQ(revoke(kIdNum, "2001", false, "CS"), "-3|-30 adjust -3|-30");
    EXPECT_EQ(revoke(kIdNum, "2001", true, "CS"),
              QStringLiteral("Can't revoke this charge. The Total Amount is already zero."));
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "PH"), "30|3 / 30|3");
}

// The second workstation's revoke of the VISIT commits while the first one's
// access-code dialog is open: the first is refused at its save, not written
// against the CONSULT.
TEST_P(PartialCreditsTest, TwoWorkstationsRevokingOneLineCreditItOnce)
{
    if (!onDataFolder())
        GTEST_SKIP() << "another workstation opens the data folder";
    hospitaldb::ServerOptions options;
    options.dataFolder = dataFolder();
    options.loadDemo = false;
    options.hostName = QStringLiteral("CCU-WS2");
    auto otherServer = std::make_shared<hospitaldb::Server>(options);
    db::Connection other(std::make_shared<hospitaldb::EmbeddedDriver>(otherServer));
    bill(kIdNum, "D001", "C80A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C80A", 1, 800, "D", "MD");
    const QString visitRevoked = QStringLiteral(
        "INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, "
        "Amount, StationID, DrCr, PatientType, TransDate) VALUES ('%1', '%2', 'C80A', 'MD', 'D001', 'VISIT', -1, "
        "-500, 'CCU', 'C', 'I', '03/08/2025 10:00:00')").arg(kIdNum, kHospNum);
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 500, [&] { other.execute(visitRevoked); }),
              QStringLiteral("Can't revoke this charge. This line has already been credited in full."));
    EXPECT_EQ(count("billing.tbBillDailyBill", "DrCr = 'C'"), 1);
    EXPECT_EQ(left(kIdNum, "D001", "C80A", "MD"), "800|1 / 800|1");
}

// A charge of 0.30 credited 0.10 and then 0.20 totals 0 to the cent: in
// doubles 0.30 - 0.10 - 0.20 is -2.8e-17, which printed "-0.00".
TEST_P(PartialCreditsTest, ReportTotalsOfAChargeCreditedInFullAreZero)
{
    bill(kIdNum, "ICMO", "C901A", 3, 0.30);
    bill(kIdNum, "ICMO", "C901A", -1, -0.10, "C");
    bill(kIdNum, "ICMO", "C901A", -2, -0.20, "C");
    const QString audit = text(QStringLiteral("Audit_report.RPT"),
                               {QStringLiteral("03/01/2025"), QStringLiteral("03/31/2025"),
                                QStringLiteral("TEST HOSPITAL"), QStringLiteral("ADDRESS"), QStringLiteral("AUDIT")});
    EXPECT_TRUE(audit.contains(QStringLiteral("Slip C901A: 3 line(s) 0 0.00"))) << audit.toStdString();
    EXPECT_TRUE(audit.contains(QStringLiteral("GRAND TOTAL (3 line(s)) 0 0.00"))) << audit.toStdString();
    // The statement's department subtotal and its totals.
    const QString statement =
        text(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
             {kIdNum, QStringLiteral("ADDRESS"), QStringLiteral("SANTOS, MARIA"), QString(), QString(),
              QStringLiteral("PERSONAL"), kHospNum, QStringLiteral("03/05/2025"), QString(), QStringLiteral("CCU-01"),
              6500.0, QStringLiteral("10:15:00 AM"), QString(), QString(), QString(), QStringLiteral("NURSE"),
              QStringLiteral("CRUZ, JUAN")},
             {{QStringLiteral("HospitalBill"), {kIdNum}}, {QStringLiteral("MedicalFee"), {kIdNum}}});
    EXPECT_TRUE(statement.contains(QRegularExpression(QStringLiteral(R"(Subtotal, [^0-9]+ 0\.00)"))))
        << statement.toStdString();
    EXPECT_EQ(figureAfter(statement, QStringLiteral("TOTAL AMOUNT DUE")), 0);
    for (const QString& printed : {audit, statement})
        EXPECT_FALSE(printed.contains(QStringLiteral("-0.00"))) << printed.toStdString();
}

// Half cents round away from zero from the amount stored, as the server
// converts money: lines of 14.605, 2.675, 1.005, 0.125 and 1.115 print 14.61,
// 2.68, 1.01, 0.13 and 1.12, and their total of 19.525 prints 19.53, on the
// slip and on the statement; the fund view rounds alike.
TEST_P(PartialCreditsTest, HalfCentsRoundAwayFromZeroOnTheSlipAndTheStatement)
{
    const char* const items[] = {"ICA", "ICB", "ICC", "ICD", "ICE"};
    const double amounts[] = {14.605, 2.675, 1.005, 0.125, 1.115};
    for (int i = 0; i < 5; ++i)
        bill(kIdNum, items[i], "C96A", 1, amounts[i]);
    const QStringList shown{"14.61", "2.68", "1.01", "0.13", "1.12"};
    EXPECT_EQ(reprinted(kIdNum, "C96A"), "19.53 19.53");
    const QString slip =
        text(QStringLiteral("Charge_Slip_BlankForm.RPT"),
             {QStringLiteral("C96A"), QString(), kHospNum, QString(), QString(), QString(), QString(), kIdNum,
              QString(), QString(), QString(), QString(), QString(), QString(), QString(),
              QStringLiteral("REPRINTED COPY"), conn().workstationId()});
    const QString statement =
        text(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
             {kIdNum, QStringLiteral("ADDRESS"), QStringLiteral("SANTOS, MARIA"), QString(), QString(),
              QStringLiteral("PERSONAL"), kHospNum, QStringLiteral("03/05/2025"), QString(), QStringLiteral("CCU-01"),
              6500.0, QStringLiteral("10:15:00 AM"), QString(), QString(), QString(), QStringLiteral("NURSE"),
              QStringLiteral("CRUZ, JUAN")},
             {{QStringLiteral("HospitalBill"), {kIdNum}}, {QStringLiteral("MedicalFee"), {kIdNum}}});
    for (int i = 0; i < 5; ++i) {
        const QRegularExpression line(QStringLiteral("SERVICE %1 .*?(\\d+\\.\\d\\d)").arg(QLatin1String(items[i])));
        EXPECT_EQ(line.match(slip).captured(1), shown[i]) << "slip " << items[i] << slip.toStdString();
        EXPECT_EQ(line.match(statement).captured(1), shown[i]) << "statement " << items[i] << statement.toStdString();
    }
    EXPECT_EQ(figureAfter(statement, QStringLiteral("TOTAL AMOUNT DUE")), 19.53);
    EXPECT_EQ(frmCdfViewing::amountText(2.675), "2.68");
    EXPECT_EQ(frmCdfViewing::amountText(-1.005), "(1.01)");
}

TEST_P(PartialCreditsTest, ARevokeOfOneDepartmentsLineLeavesTheOtherDepartmentsLineOfTheItem)
{
    // Gauze pads at 10.00 on one slip: 3 from the supply room, 2 from the pharmacy.
    const auto twoDepartments = [this] {
        card("2001", "C81A", 3, 30, "", "CS");
        card("2001", "C81A", 2, 20, "", "PH");
    };
    twoDepartments();
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "CS"), "30|3 / 30|3");
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "PH"), "20|2 / 20|2");
    EXPECT_EQ(revoke(kIdNum, "2001", false, "CS"), "-3|-30 adjust -3|-30");
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "CS"), "0|0 / 0|0");
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "PH"), "20|2 / 20|2");
    EXPECT_EQ(statementDue(kIdNum), 20);
    EXPECT_EQ(reprinted(kIdNum, "C81A"), "20 20");
    EXPECT_EQ(posted(true), 0);   // Posted Supplies: 30 - 30
    EXPECT_EQ(posted(false), 20); // Posted Medicines: the pharmacy's 2 pads
    // A return of the supply room's pads is a credit of that department (CC).
    EXPECT_EQ(revoke(kIdNum, "2001", false, "PH"), "-2|-20 adjust -2|-20");
    EXPECT_EQ(statementDue(kIdNum), 0);

    sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM billing.tbBillAdjustInfo;");
    twoDepartments();
    EXPECT_EQ(receivableRevoke(kIdNum, "2001", "C81A", false, "CS"), "-3|-30 adjust -3|-30");
    EXPECT_EQ(left(kIdNum, "2001", "C81A", "PH"), "20|2 / 20|2");
}

TEST_P(PartialCreditsTest, AReturnCountsAgainstItsOwnDepartmentsIssue)
{
    card("2001", "C82A", 3, 30, "", "CS");
    card("2001", "C82A", 2, 20, "", "PH");
    // The return window writes a supply's return as CC, a medicine's as PC.
    insert("INVENTORY..tbInvStockCard", {{"HospNum", kHospNum}, {"IdNum", kIdNum}, {"ItemId", "2001"},
                                         {"RefNum", "C82A"}, {"Quantity", -1}, {"Amount", -10}, {"LocationID", "21"},
                                         {"RevenueID", "CC"}, {"TransType", "C"}, {"CreditMemoNum", "CM9"}});
    EXPECT_EQ(left(kIdNum, "2001", "C82A", "CS"), "20|2 / 20|2");
    EXPECT_EQ(left(kIdNum, "2001", "C82A", "PH"), "20|2 / 20|2");
    EXPECT_EQ(revoke(kIdNum, "2001", false, "CS"), "-2|-20 adjust -2|-20");
}

// What is left is read again inside the revoke's own save: another
// workstation's return or revoke that commits while the revoke's dialogs are
// open is taken off, and a line with nothing left is refused.
TEST_P(PartialCreditsTest, WhatIsLeftIsReadWhenTheRevokeSaves)
{
    if (!onDataFolder())
        GTEST_SKIP() << "another workstation opens the data folder";
    hospitaldb::ServerOptions options;
    options.dataFolder = dataFolder();
    options.loadDemo = false;
    options.hostName = QStringLiteral("CCU-WS2");
    auto otherServer = std::make_shared<hospitaldb::Server>(options);
    db::Connection other(std::make_shared<hospitaldb::EmbeddedDriver>(otherServer));
    const auto theirs = [&](const QString& statement) { return [&other, statement] { other.execute(statement); }; };
    const QString returnOfOne = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, LocationID, "
        "RevenueID, TransType, CreditMemoNum, TransDate) VALUES ('%1', '%2', '2001', 'C83A', -1, -10, '21', 'CC', "
        "'C', 'CM10', '03/08/2025 10:00:00')").arg(kHospNum, kIdNum);
    const QString revokeOfAll = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, LocationID, "
        "RevenueID, TransType, TransDate) VALUES ('%1', '%2', '2001', 'C83A', -3, -30, '21', 'CS', 'D', "
        "'03/08/2025 10:00:00')").arg(kHospNum, kIdNum);
    const QString serviceRevoked = QStringLiteral(
        "INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, "
        "Amount, StationID, DrCr, PatientType, TransDate) VALUES ('%1', '%2', 'C84A', 'IC', 'ICMO', 'CARDIAC "
        "MONITORING', -3, -3000, 'CCU', 'C', 'I', '03/08/2025 10:00:00')").arg(kIdNum, kHospNum);
    const QString refused = QStringLiteral("Can't revoke this charge. The Total Amount is already zero.");

    // 3 pads at 10.00; a return of 1 commits at the other workstation meanwhile.
    card("2001", "C83A", 3, 30);
    EXPECT_EQ(revoke(kIdNum, "2001", false, QString(), -1, theirs(returnOfOne)), "-2|-20 adjust -2|-20");
    EXPECT_EQ(left(kIdNum, "2001", "C83A", "CS"), "0|0 / 0|0");

    // The other workstation revokes the whole line meanwhile: nothing is credited twice.
    sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM billing.tbBillAdjustInfo;");
    card("2001", "C83A", 3, 30);
    EXPECT_EQ(revoke(kIdNum, "2001", true, QString(), -1, theirs(revokeOfAll)), refused);
    EXPECT_EQ(left(kIdNum, "2001", "C83A", "CS"), "0|0 / 0|0");
    EXPECT_EQ(count("inventory.tbInvStockCard", "TransType = 'D'"), 1);
    EXPECT_EQ(count("billing.tbBillAdjustInfo"), 0);

    // A service: 3 days of monitoring revoked at the other workstation meanwhile.
    bill(kIdNum, "ICMO", "C84A", 3, 3000);
    EXPECT_EQ(revoke(kIdNum, "ICMO", true, QString(), -1, theirs(serviceRevoked)), refused);
    EXPECT_EQ(left(kIdNum, "ICMO", "C84A", "IC"), "0|0 / 0|0");
    EXPECT_EQ(count("billing.tbBillDailyBill", "DrCr = 'C'"), 1);
}

TEST_P(PartialCreditsTest, AnOperationRevokedAndPostedAgainShowsTheDateThatStands)
{
    // Posted 03/08, revoked 03/08, posted again 03/10.
    bill(kIdNum, "92920", "C85A", 1, 1000, "D", "IC", QDate(2025, 3, 8));
    bill(kIdNum, "92920", "C85A", -1, -1000, "C", "IC", QDate(2025, 3, 8));
    bill(kIdNum, "92920", "C86A", 1, 1000, "D", "IC", QDate(2025, 3, 10));
    EXPECT_EQ(operations(kIdNum, true), QStringList{"92920 03/10/2025"});
    // Revoked again: no longer offered.
    bill(kIdNum, "92920", "C86A", -1, -1000, "C", "IC", QDate(2025, 3, 10));
    EXPECT_EQ(operations(kIdNum, true), QStringList{});
    // Stored without a quantity, a posting counts as one.
    sqlite("DELETE FROM billing.tbBillDailyBill;");
    bill(kIdNum, "92920", "C87A", QVariant(), 1000, "D", "IC", QDate(2025, 3, 9));
    EXPECT_EQ(operations(kIdNum, true), QStringList{"92920 03/09/2025"});
}

// A credit takes off a posting of its own slip: operation 92920 posted on OR1
// (03/08) and on OR2 (03/10), OR2 revoked, was operated on 03/08.
// Runs once the embedded server loads the procedures of sqlserver/ (the fix is in their T-SQL).
TEST_P(PartialCreditsTest, AnOperationsCreditComesOffItsOwnSlip)
{
    bill(kIdNum, "92920", "OR1", 1, 1000, "D", "IC", QDate(2025, 3, 8));
    bill(kIdNum, "92920", "OR2", 1, 1000, "D", "IC", QDate(2025, 3, 10));
    bill(kIdNum, "92920", "OR2", -1, -1000, "C", "IC", QDate(2025, 3, 10));
    EXPECT_EQ(operations(kIdNum, true), QStringList{"92920 03/08/2025"});
    // OR1 revoked instead: the standing posting is OR2's.
    sqlite("UPDATE billing.tbBillDailyBill SET Refnum = 'OR1' WHERE Amount < 0;");
    EXPECT_EQ(operations(kIdNum, true), QStringList{"92920 03/10/2025"});
}

// DrCr P is no credit: a P line of another code is a charge of the bill, and
// the fund's own lines (CP) count with the sign they were stored with.
TEST_P(PartialCreditsTest, APLineCountsAsStored)
{
    bill(kIdNum, "ICMO", "C88A", 1, 1000);
    insert("BILLING..tbBillDailyBill", {{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"RevenueID", "ZZ"},
                                        {"ItemID", "X"}, {"Amount", 10}, {"Quantity", 1}, {"DrCr", "P"},
                                        {"LGRP", "D"}, {"StationID", "CCU"}, {"Refnum", "OR100"}});
    EXPECT_EQ(hospitalBill(kIdNum), 1010);
    EXPECT_EQ(statementDue(kIdNum), 1010);
}

// The revoke's reason goes to a column of 500 characters: a longer one pasted
// in the access-code dialog is held to it, and the revoke saves.
TEST_P(PartialCreditsTest, ARevokeReasonIsHeldToItsColumn)
{
    bill(kIdNum, "ICMO", "C89A", 1, 1000);
    open(kIdNum);
    FlexGrid& list = *window->mshflexList;
    list.setRow(1);
    emit list.Click();
    msgbox.answer(vbYes);
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        d.txtUserID->setText(TestUserId);
        d.txtAccessCode->setText(TestAccessCode);
        d.txtRemarks->setPlainText(QString(600, u'x'));
        d.cmdOK->click();
    });
    window->cmdOption[1]->click();
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.last().text.toStdString();
    const db::ResultSet credit = select("SELECT length(Remarks) FROM billing.tbBillDailyBill WHERE DrCr = 'C'");
    ASSERT_EQ(credit.rows.size(), 1u);
    EXPECT_EQ(credit.rows[0][0].toInt(), 500);
}


// A workstation of this version on procedures shaped as older installations
// have them: the verify row gives only Amount, the bill procedures no
// NetAmount. Revokes still never credit more than the listed line and what
// is left, and the fund view reads the amounts as stored; no error is shown.
TEST_P(PartialCreditsTest, OlderProcedureShapesKeepTheWindowsWorking)
{
    const QString verifyBody = QStringLiteral(
        "-- @IDNum varchar(15)\n-- @ItemID varchar(20)\n-- @ChargeSlip varchar(20)\n-- @RevenueID varchar(10)\n"
        "SELECT SUM(Amount) AS Amount FROM (\n"
        "  SELECT CASE WHEN DrCr = 'C' THEN -abs(Amount) ELSE Amount END AS Amount FROM billing.tbBillDailyBill\n"
        "  WHERE IDNum = ?1 AND ItemID = ?2 AND Refnum = ?3 AND RevenueID = ?4\n"
        "  UNION ALL SELECT CASE WHEN TransType IN ('C', 'D') THEN -abs(Amount) ELSE Amount END\n"
        "  FROM inventory.tbInvStockCard WHERE IdNum = ?1 AND ItemId = ?2 AND RefNum = ?3)\n"
        "HAVING COUNT(*) > 0;\n");
    server().registerSqlProcedure("STATION", "sp_VerifyCCU_Charges", verifyBody);
    server().registerSqlProcedure("STATION", "sp_VerifyNurse_Charges", verifyBody);
    server().registerSqlProcedure("BILLING", "sp_billing_search_for_patient_transactions_Kidney",
                                  "-- @IDNum varchar(15)\n-- @HospNum varchar(15)\n"
                                  "SELECT RevenueID, Amount, ItemID, DrCr, LGRP FROM billing.tbBillDailyBill "
                                  "WHERE IDNum = ?1;\n");

    // 3 pads at 10.00, 1 returned: the revoke credits the 2 left (the quantity
    // in proportion to the amount left), from Post Charges and from Receivable Entry.
    card("2001", "C90A", 3, 30);
    card("2001", "C90A", -1, -10, "C");
    EXPECT_EQ(revoke(kIdNum, "2001", false), "-2|-20 adjust -2|-20");
    EXPECT_EQ(revoke(kIdNum, "2001", true), "Can't revoke this charge. The Total Amount is already zero.");
    sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM billing.tbBillAdjustInfo;");
    card("2001", "C90A", 3, 30);
    card("2001", "C90A", -1, -10, "C");
    EXPECT_EQ(receivableRevoke(kIdNum, "2001", "C90A", false), "-2|-20 adjust -2|-20");

    // Two fees of one doctor on one slip: the picked one, never both.
    bill(kIdNum, "D001", "C91A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C91A", 1, 800, "D", "MD");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 800), "-1|-800");

    // The fund view: IC 1,000.00 and a P line of 10.00 as stored, the 1,300.00
    // of fees and their credits (stored negative) netting to nothing.
    insert("BILLING..tbBillDailyBill", {{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"RevenueID", "ZZ"},
                                        {"ItemID", "X"}, {"Amount", 10}, {"DrCr", "P"}, {"LGRP", "D"}});
    bill(kIdNum, "ICMO", "C92A", 1, 1000);
    EXPECT_EQ(hospitalBill(kIdNum), 1010);
    insert("BILLING..tbParsCDFTransaction", {{"hospnum", kHospNum}, {"Amount", 500}});
    open(kIdNum);
    EXPECT_TRUE(window->cmdCDF->isEnabled());
    modal.once<frmCdfViewing>([](frmCdfViewing& v) {
        EXPECT_EQ(v.txtHospBill->text(), "1,010.00");
        v.cmdClose->click();
    });
    window->cmdCDF->click();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();
}


// The verify's own edges: no row lets the revoke credit the line as listed; a
// listed revocation (its quantity begins with "-") has nothing to credit.
TEST_P(PartialCreditsTest, NoVerifyRowCreditsAsListedAndARevocationsLineIsRefused)
{
    server().registerSqlProcedure("STATION", "sp_VerifyCCU_Charges",
                                  "-- @IDNum varchar(15)\n-- @ItemID varchar(20)\n-- @ChargeSlip varchar(20)\n"
                                  "-- @RevenueID varchar(10)\nSELECT 1.0 AS Amount, 1.0 AS Quantity WHERE 0;\n");
    bill(kIdNum, "ICMO", "C93A", 3, 3000);
    EXPECT_EQ(revoke(kIdNum, "ICMO", false), "-3|-3000");

    // The credit line just written, picked in its turn.
    open(kIdNum);
    FlexGrid& list = *window->mshflexList;
    int row = -1;
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 4).startsWith(u'-'))
            row = r;
    ASSERT_GT(row, 0);
    list.setRow(row);
    emit list.Click();
    msgbox.clear();
    msgbox.answer(vbOK);
    window->cmdOption[1]->click();
    EXPECT_EQ(msgbox.last().text, "Can't revoke this charge. The Total Amount is already zero.");
    EXPECT_EQ(count("billing.tbBillDailyBill"), 2);
}

} // namespace

namespace {

// Two lines of one key (stay, slip, department, item). A revoke credits at
// most what is left of the line picked: a credit that is no longer the line
// negated (the billing office changed the line) still counts as that line's,
// and a return is no revoke of any line.
TEST_P(PartialCreditsTest, ARevokeCreditsOnlyWhatIsLeftOfItsOwnLine)
{
    const QString lineUsedUp = QStringLiteral("Can't revoke this charge. This line has already been credited in full.");
    // Dr. Cruz's VISIT 500.00 and CONSULT 800.00 on one slip; the VISIT is
    // revoked, then billing sets it to 600.00: 600 - 500 = 100.00 is left of
    // it, and all 800.00 of the CONSULT.
    bill(kIdNum, "D001", "C94A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C94A", 1, 800, "D", "MD");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    sqlite("UPDATE billing.tbBillDailyBill SET Amount = 600 WHERE Amount = 500;");
    EXPECT_EQ(left(kIdNum, "D001", "C94A", "MD"), "900|1 / 900|1");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 600), "0|-100");
    EXPECT_EQ(left(kIdNum, "D001", "C94A", "MD"), "800|1 / 800|1") << "the CONSULT keeps all of its 800.00";
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 600), lineUsedUp);
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 800), "-1|-800");
    EXPECT_EQ(left(kIdNum, "D001", "C94A", "MD"), "0|0 / 0|0");
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 800),
              QStringLiteral("Can't revoke this charge. The Total Amount is already zero."));

    // VISIT 500.00 and CONSULT 800.00 on C207A; the VISIT is revoked, then
    // billing makes it 2 x 500.00 = 1,000.00: revoked again, it credits what
    // is left of it, 1,000 - 500 = 500.00 (1 of 2), and the CONSULT keeps its
    // 800.00 (1,300 + 500 - 500 - 500 on the key).
    bill(kIdNum, "D001", "C207A", 1, 500, "D", "MD");
    bill(kIdNum, "D001", "C207A", 1, 800, "D", "MD");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 500), "-1|-500");
    sqlite("UPDATE billing.tbBillDailyBill SET Quantity = 2, Amount = 1000 WHERE Refnum = 'C207A' AND Amount = 500;");
    EXPECT_EQ(left(kIdNum, "D001", "C207A", "MD"), "1300|2 / 1300|2");
    EXPECT_EQ(revoke(kIdNum, "D001", false, "MD", 1000), "-1|-500");
    EXPECT_EQ(left(kIdNum, "D001", "C207A", "MD"), "800|1 / 800|1") << "the CONSULT keeps all of its 800.00";
    EXPECT_EQ(revoke(kIdNum, "D001", true, "MD", 1000), lineUsedUp);

    // Pads at 10.00 on one slip, 1 and 3, then 1 pad returned: 30.00 is left
    // on the key. The 1-pad line is revoked (10.00 left: 2 pads), then the
    // 3-pad line takes what is left, 20.00.
    card("2001", "C95A", 1, 10);
    card("2001", "C95A", 3, 30);
    card("2001", "C95A", -1, -10, "C");
    EXPECT_EQ(left(kIdNum, "2001", "C95A", "CS"), "30|3 / 30|3");
    EXPECT_EQ(revoke(kIdNum, "2001", false, "CS", 10), "-1|-10 adjust -1|-10");
    EXPECT_EQ(left(kIdNum, "2001", "C95A", "CS"), "20|2 / 20|2");
    EXPECT_EQ(revoke(kIdNum, "2001", false, "CS", 30), "-2|-20 adjust -2|-20");
    EXPECT_EQ(left(kIdNum, "2001", "C95A", "CS"), "0|0 / 0|0");

    // The same from Receivable Entry: the 1-pad line is revoked there too, and
    // once it is, a second try says so while 20.00 is still on the key.
    sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM billing.tbBillAdjustInfo;");
    card("2001", "C95A", 1, 10);
    card("2001", "C95A", 3, 30);
    card("2001", "C95A", -1, -10, "C");
    EXPECT_EQ(receivableRevoke(kIdNum, "2001", "C95A", false, "CS", 10), "-1|-10 adjust -1|-10");
    EXPECT_EQ(receivableRevoke(kIdNum, "2001", "C95A", true, "CS", 10),
              "Can't cancel these Charges. This line has already been credited in full.");
    EXPECT_EQ(left(kIdNum, "2001", "C95A", "CS"), "20|2 / 20|2");
}

// The rule on its own, over the rows a key holds in posting order.
TEST(LineCredits, WhatIsLeftOfEachLineOfAKey)
{
    using K = KeyRow::Kind;
    const auto left = [](const std::vector<KeyRow>& rows, double quantity, double amount) {
        const LineLeft l = LeftOfLine(rows, quantity, amount);
        return QStringLiteral("%1|%2").arg(l.amount).arg(l.quantity.value_or(-1));
    };
    const std::vector<KeyRow> fees{{K::Posted, 1, 600}, {K::Posted, 1, 800}, {K::Revoke, -1, -500}};
    EXPECT_EQ(left(fees, 1, 600), "100|0") << "the 500 revoke fits the 600 line best";
    EXPECT_EQ(left(fees, 1, 800), "800|1");
    // A revoke that is a line negated is that line's, wherever it stands.
    const std::vector<KeyRow> exact{{K::Posted, 1, 500}, {K::Posted, 1, 800}, {K::Revoke, -1, -300},
                                    {K::Revoke, -1, -500}};
    EXPECT_EQ(left(exact, 1, 500), "0|0");
    EXPECT_EQ(left(exact, 1, 800), "500|0") << "800 less the part credited, 300";
    // Equal lines: the picked one is the one with something left.
    const std::vector<KeyRow> twins{{K::Posted, 1, 10}, {K::Posted, 1, 10}, {K::Revoke, -1, -10}};
    EXPECT_EQ(left(twins, 1, 10), "10|1");
    // A return is the key's, no line's; a line the rows do not hold is left as listed.
    const std::vector<KeyRow> returned{{K::Posted, 1, 10}, {K::Posted, 3, 30}, {K::Return, -1, -10}};
    EXPECT_EQ(left(returned, 1, 10), "10|1");
    EXPECT_EQ(left(returned, 2, 20), "20|2");
    // A line whose quantity was raised after its credit keeps the credit of
    // its unit price, even where another line has less left.
    const std::vector<KeyRow> raised{{K::Posted, 2, 1000}, {K::Posted, 1, 800}, {K::Revoke, -1, -500}};
    EXPECT_EQ(left(raised, 2, 1000), "500|1");
    EXPECT_EQ(left(raised, 1, 800), "800|1");
    // A credit no line holds whole stays the key's.
    const std::vector<KeyRow> large{{K::Posted, 1, 500}, {K::Posted, 1, 800}, {K::Revoke, -2, -1000}};
    EXPECT_EQ(left(large, 1, 500), "500|1");
}

} // namespace
