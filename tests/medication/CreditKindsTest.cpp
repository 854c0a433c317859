// Every kind of credit the program or a hospital's own rows hold, read by the
// posted lists, the return and administration limits and the charge
// verification: each credit counts once and as a credit, whatever sign it was
// stored with.
#include "MedicationFixture.h"

#include "charges/ChargesStatements.h"
#include "components/ReportEngine.h"
#include "controls/FlexGrid.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "medication/frmAdministeredMeds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace {

class CreditKindsTest : public MedicationFixture {
public: // the cases' row writers call them

    void SetUp() override
    {
        MedicationFixture::SetUp();
        insert("INVENTORY..tbInvLocation", {{"LocationID", "20"}, {"InventoryType", "P"}});
        insert("INVENTORY..tbInvLocation", {{"LocationID", "21"}, {"InventoryType", "C"}});
        insert("INVENTORY..tbInvItem", {{"ItemID", "S1"}, {"ItemName", "SYRINGE"}, {"Description", "3 ML"}});
    }
    void TearDown() override
    {
        releaseCurrentReport();
        MedicationFixture::TearDown();
    }

    // One stock-card line of A1 on `slip` (kind "" an issue, "C" a return, "D" a cancellation).
    void card(int seq, const char* item, const char* slip, double quantity, double amount, const char* kind,
              const char* location)
    {
        insert("INVENTORY..tbInvStockCard",
               {{"SequenceNumber", seq}, {"HospNum", "H1"}, {"IdNum", "A1"}, {"ItemId", item}, {"RefNum", slip},
                {"Quantity", quantity}, {"Amount", amount}, {"LocationID", location},
                {"TransType", *kind ? QVariant(QString::fromLatin1(kind)) : QVariant()},
                {"RevenueID", QString::fromLatin1(location) == "21" ? "CS" : "PH"}, {"UserID", "PHARM1"},
                {"TransDate", QDateTime(QDate(2025, 3, 7), QTime(6, seq))}});
    }
    // A service line of A1 posted in the in-patient or the out-patient bill.
    void service(const char* table, const char* drCr, double amount)
    {
        Values line{{"IDNum", "A1"},          {"HospNum", "H1"},  {"Refnum", "C1044A"}, {"RevenueID", "IC"},
                    {"ItemID", "ICIP"},       {"Description", "INFUSION PUMP"}, {"Quantity", amount < 0 ? -1 : 1},
                    {"Amount", amount},       {"StationID", "CCU"}, {"DrCr", drCr},
                    {"TransDate", QDateTime(QDate(2025, 3, 7), QTime(9, 0))}};
        if (QString::fromLatin1(table).endsWith("OPDailyOut"))
            line.push_back({"ChargeSlip", "C1044A"});
        insert(QString::fromLatin1(table), line);
    }
    // The revoke of the service as Post Charges and the receivable update send it.
    void revokeService(const char* patientType)
    {
        UpdateCharging(conn(), {"H1", "A1", "ICIP", "700", "1", "03/08/2025 10:00:00 AM", "IC", "NURSE1",
                                QString::fromLatin1(patientType), "C", "CCU-01", "C1044A", "", "", "wrong patient"});
    }

    std::optional<double> verified(const char* procedure, const QString& item, const QString& slip,
                                   const QString& revenue)
    {
        db::Recordset rs = conn().open(QStringLiteral("STATION..%1 'A1','%2','%3','%4'")
                                           .arg(QLatin1String(procedure), item, slip, revenue));
        if (rs.eof())
            return std::nullopt;
        return rs[QStringLiteral("Amount")].value().toDouble();
    }
    std::optional<double> qtyIssued(const QString& slip, const QString& location)
    {
        db::Recordset rs = conn().open(QStringLiteral("INVENTORY..nsc_Drug_ListIssued 'A1','%1','%2'").arg(location, slip));
        if (rs.eof())
            return std::nullopt;
        return rs[QStringLiteral("Issued")].value().toDouble();
    }
    // The total of the stay's posted medicines or supplies as the list prints it.
    QString postedTotal(bool supplies)
    {
        OpenReport(reportPath(supplies ? QStringLiteral("Posted Supplies.RPT") : QStringLiteral("Posted Medicines.RPT")),
                   {QStringLiteral("A1"), true});
        const QString html = currentReport()->render()->html();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(Lines: \d+\s*</td>\s*<td[^>]*>\s*(-?[\d,]*\.\d\d))")).match(html);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("(no total)");
    }
    // The refusal of an administration of 3 from the issue's line of the list.
    QString administrationOf3()
    {
        open();
        pick(1);
        msgbox.clear();
        msgbox.answer(vbOK);
        window().txtQuantity->setText("3");
        window().cmdOption[0]->click();
        return msgbox.last().text;
    }
};

TEST_F(CreditKindsTest, EachCreditCountsOnceAgainstWhatItCredits)
{
    struct Case {
        const char* kind;
        std::function<void(CreditKindsTest&)> rows;
        QString item, slip, revenue;
        std::optional<double> verification; // the standing amount, none: no row
        // Stock only: what nsc_Drug_ListIssued lists, the return refusal of 9, the
        // administration refusal of 3 (medicines) and the posted list's total.
        std::optional<double> issued;
        QString returnRefusal, administrationRefusal, postedTotal;
    };
    const Case cases[] = {
        {"service revoke, Post Charges",
         [](CreditKindsTest& t) {
             t.service("BILLING..tbBillDailyBill", "D", 700);
             t.revokeService("I");
         },
         "ICIP", "C1044A", "IC", 0.0},
        {"service revoke, receivable update of an out-patient",
         [](CreditKindsTest& t) {
             t.service("BILLING..tbBillOPDailyOut", "D", 700);
             t.revokeService("O");
         },
         "ICIP", "C1044A", "IC", 0.0},
        {"service credit stored positive",
         [](CreditKindsTest& t) {
             t.service("BILLING..tbBillDailyBill", "D", 700);
             t.service("BILLING..tbBillDailyBill", "C", 700);
         },
         "ICIP", "C1044A", "IC", 0.0},
        {"stock revoke, Post Charges",
         [](CreditKindsTest& t) {
             t.card(11, "D1", "C61A", 4, 20, "", "20");
             t.card(12, "D1", "C61A", -4, -20, "D", "20");
         },
         "D1", "C61A", "PH", 0.0, std::nullopt,
         "Quantity returned is greater than what is left to return. Only 0 can be returned: 0 issued, 1 administered.",
         "You have entered an invalid quantity. Only 0 can be administered: 0 posted, 1 administered.", "0.00"},
        {"return from the window",
         [](CreditKindsTest& t) {
             t.card(11, "D1", "C62A", 4, 20, "", "20");
             t.card(12, "D1", "C62A", -1, -5, "C", "20");
         },
         "D1", "C62A", "PH", 15.0, 3.0,
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 4 issued, 1 returned, 1 "
         "administered.",
         "You have entered an invalid quantity. Only 2 can be administered: 4 posted, 1 returned, 1 administered.",
         "15.00"},
        {"return stored positive",
         [](CreditKindsTest& t) {
             t.card(11, "D1", "C63A", 4, 20, "", "20");
             t.card(12, "D1", "C63A", 1, 5, "C", "20");
         },
         "D1", "C63A", "PH", 15.0, 3.0,
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 4 issued, 1 returned, 1 "
         "administered.",
         "You have entered an invalid quantity. Only 2 can be administered: 4 posted, 1 returned, 1 administered.",
         "15.00"},
        {"cancelled supply stored positive",
         [](CreditKindsTest& t) {
             t.card(11, "S1", "C64A", 4, 40, "", "21");
             t.card(12, "S1", "C64A", 2, 20, "D", "21");
         },
         "S1", "C64A", "CS", 20.0, 2.0,
         "Quantity returned is greater than what is left to return. Only 2 can be returned: 2 issued.", QString(),
         "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM billing.tbBillOPDailyOut;"
               "DELETE FROM inventory.tbInvStockCard; DELETE FROM station.tbNursePatientMedicines;"
               "DELETE FROM station.tbNurse_AdministeredMedicines;");
        c.rows(*this);
        EXPECT_EQ(verified("sp_VerifyCCU_Charges", c.item, c.slip, c.revenue), c.verification);
        EXPECT_EQ(verified("sp_VerifyNurse_Charges", c.item, c.slip, c.revenue), c.verification);
        if (c.revenue == "IC")
            continue;
        const bool supply = c.revenue == "CS";
        if (!supply) // one given from the issue, as the medicine list holds it
            insert("STATION..tbNursePatientMedicines",
                   {{"IDNum", "A1"}, {"HospNum", "H1"}, {"DrugID", "D1"}, {"Description", "D1 tab"}, {"QtyIssued", 4},
                    {"QtyAdministered", 1}, {"RequestNum", "11"}, {"SequenceNumber", 11}, {"RefNum", c.slip}});
        EXPECT_EQ(qtyIssued(c.slip, supply ? "21" : "20"), c.issued);
        EXPECT_EQ(returnBeyondIssueMessage(readIssueBalance(conn(), "A1", c.slip, c.revenue, c.item), 9), c.returnRefusal);
        EXPECT_EQ(postedTotal(supply), c.postedTotal);
        if (!supply) {
            EXPECT_EQ(administrationOf3(), c.administrationRefusal);
            EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
        }
    }
}

// What went back to the pharmacy from an issue is no longer posted to the
// patient, and cannot be sent home with them: "Qty. Posted" shows what is left
// of the issue after its returns and cancellations, and the going-home
// quantity is limited to that, less what was given.
TEST_F(CreditKindsTest, WhatWentBackIsNeitherPostedNorSentHome)
{
    const struct {
        const char* name;
        double issued, administered;
        std::function<void(CreditKindsTest&)> credits; // on the issue's slip PH11
        QString posted;   // "Qty. Posted"
        double limit;     // the going-home limit
    } cases[] = {
        {"3 issued, returns of 1 and 1", 3, 0,
         [](CreditKindsTest& t) {
             t.card(12, "D1", "PH11", -1, -5, "C", "20");
             t.card(13, "D1", "PH11", -1, -5, "C", "20");
         },
         " 1 ", 1},
        {"4 issued, 1 returned", 4, 0, [](CreditKindsTest& t) { t.card(12, "D1", "PH11", -1, -5, "C", "20"); }, " 3 ",
         3},
        {"4 issued, 1 given, then 1 returned", 4, 1,
         [](CreditKindsTest& t) { t.card(12, "D1", "PH11", -1, -5, "C", "20"); }, " 3 ", 2},
        {"5 issued, a return of 3 stored positive", 5, 0,
         [](CreditKindsTest& t) { t.card(12, "D1", "PH11", 3, 15, "C", "20"); }, " 2 ", 2},
        {"3 issued, 1 returned, the 2 left revoked", 3, 0,
         [](CreditKindsTest& t) {
             t.card(12, "D1", "PH11", -1, -5, "C", "20");
             t.card(13, "D1", "PH11", -2, -10, "D", "20");
         },
         " 0 ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM station.tbNursePatientMedicines;");
        issue(11, "D1", c.issued, c.administered);
        c.credits(*this);
        frmAdministeredMeds& w = open();
        pick(1);
        EXPECT_EQ(w.lblMed[6]->text(), c.posted);
        // The whole issue is refused, with the true limit; the limit itself is taken.
        msgbox.clear();
        msgbox.answer(vbOK);
        w.chkUnusedEntry->setChecked(true);
        w.txtUnused->setText(QString::number(c.issued));
        w.cmdUpdateUnusedMeds->click();
        EXPECT_EQ(msgbox.last().text, QStringLiteral("Invalid quantity entered! It should be <= %1").arg(c.limit));
        EXPECT_EQ(count("inventory.tbInvStockCard", "SequenceNumber = 11 AND IFNULL(QuantityRec, 0) <> 0"), 0);
        msgbox.answer(vbOK);
        pick(1);
        w.chkUnusedEntry->setChecked(true);
        w.txtUnused->setText(QString::number(c.limit));
        w.cmdUpdateUnusedMeds->click();
        EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
        EXPECT_EQ(select("SELECT QuantityRec FROM inventory.tbInvStockCard WHERE SequenceNumber = 11").rows[0][0].toDouble(),
                  c.limit);
    }
}


// The medicine list as older installations give it, without its last column
// QtyLeft: a pick, the going-home limit and an administration work on the
// issue as listed, with no error shown.
TEST_F(CreditKindsTest, AListWithoutWhatIsLeftWorksOnTheIssueAsListed)
{
    server().registerSqlProcedure(
        "STATION", "sp_Nurse_GetPatientMedicines",
        "-- @IDNum varchar(15)\n"
        "SELECT m.DrugID AS Code, m.Description AS Description, IFNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty, "
        "IFNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum, IFNULL(m.QtyReceived, 0) AS "
        "QtyReceived, m.OrderDate AS OrderDate, IFNULL(m.QtyUnused, 0) AS Unused, m.SequenceNumber AS SequenceNumber, "
        "m.RefNum AS RefNum FROM station.tbNursePatientMedicines AS m WHERE m.IDNum = trim(?1) "
        "ORDER BY m.SequenceNumber;\n");
    issue(11, "D1", 4, 1);
    frmAdministeredMeds& w = open();
    pick(1);
    EXPECT_EQ(w.lblMed[6]->text(), " 4 "); // Qty. Posted: 4 issued, none from the patient
    msgbox.clear();
    msgbox.answer(vbOK);
    w.chkUnusedEntry->setChecked(true);
    w.txtUnused->setText("4");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Invalid quantity entered! It should be <= 3");
    msgbox.answer(vbOK);
    w.txtUnused->setText("3");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
    // An administration of 2 of the 3 not yet given.
    pick(1);
    w.txtQuantity->setText("2");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Administered medicines successfully recorded.");
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 1);
    EXPECT_EQ(msgbox.texts().filter("notify your IT").size(), 0);
}

// An installation whose medicine list names its columns otherwise (two of
// them with names the list gives elsewhere): the going-home save reads the
// list by position, as the window does.
TEST_F(CreditKindsTest, TheGoingHomeSaveReadsTheMedicineListByPosition)
{
    server().registerSqlProcedure(
        "STATION", "sp_Nurse_GetPatientMedicines",
        "-- @IDNum varchar(15)\n"
        "SELECT m.DrugID AS Item, m.Description AS Name, IFNULL(m.Dosage, '') AS Dose, m.QtyIssued AS Issued, "
        "IFNULL(m.QtyAdministered, 0) AS Given, m.RequestNum AS Request, IFNULL(m.QtyReceived, 0) AS Qty, "
        "m.OrderDate AS Ordered, IFNULL(m.QtyUnused, 0) AS Administered, m.SequenceNumber AS Line, "
        "m.RefNum AS Slip FROM station.tbNursePatientMedicines AS m WHERE m.IDNum = trim(?1) "
        "ORDER BY m.SequenceNumber;\n");
    issue(11, "D1", 4, 1); // 4 issued, 1 given: 3 may go home
    frmAdministeredMeds& w = open();
    pick(1);
    msgbox.clear();
    msgbox.answer(vbOK);
    w.chkUnusedEntry->setChecked(true);
    w.txtUnused->setText("4");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Invalid quantity entered! It should be <= 3");
    msgbox.answer(vbOK);
    w.txtUnused->setText("3");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
    EXPECT_EQ(select("SELECT QuantityRec FROM inventory.tbInvStockCard WHERE SequenceNumber = 11").rows[0][0].toDouble(), 3);
    EXPECT_EQ(msgbox.texts().filter("notify your IT").size(), 0);

    // A list too short to hold the stock-card line is an error shown, and nothing is written.
    server().registerSqlProcedure("STATION", "sp_Nurse_GetPatientMedicines",
                                  "-- @IDNum varchar(15)\nSELECT m.DrugID AS Code FROM station.tbNursePatientMedicines AS m "
                                  "WHERE m.IDNum = trim(?1);\n");
    EXPECT_THROW(saveUnusedQuantity(conn(), "A1", "D1", 1, 11, "PH11", 3), db::Error);
    EXPECT_EQ(select("SELECT QuantityRec FROM inventory.tbInvStockCard WHERE SequenceNumber = 11").rows[0][0].toDouble(), 3);
}

// The going-home limit is read again when the quantity saves: a return saved
// at another workstation after the pick is taken off.
class GoingHomeOnAFolderTest : public CreditKindsTest {
protected:
    bool onDataFolder() const override { return true; }
};

TEST_F(GoingHomeOnAFolderTest, AReturnSavedAfterThePickIsTakenOffAtTheSave)
{
    // 4 issued, 1 given, 1 returned: 2 may go home when the medicine is picked.
    issue(11, "D1", 4, 1);
    card(12, "D1", "PH11", -1, -5, "C", "20");
    frmAdministeredMeds& w = open();
    pick(1);
    hospitaldb::ServerOptions options;
    options.dataFolder = dataFolder();
    options.loadDemo = false;
    options.hostName = QStringLiteral("CCU-WS2");
    db::Connection other(std::make_shared<hospitaldb::EmbeddedDriver>(std::make_shared<hospitaldb::Server>(options)));
    other.execute("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, Amount, "
                  "LocationID, RevenueID, TransType) VALUES ('H1', 'A1', 'D1', 'PH11', -1, -5, '20', 'PC', 'C')");
    msgbox.clear();
    msgbox.answer(vbOK);
    w.chkUnusedEntry->setChecked(true);
    w.txtUnused->setText("2");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Invalid quantity entered! It should be <= 1");
    EXPECT_EQ(count("inventory.tbInvStockCard", "SequenceNumber = 11 AND IFNULL(QuantityRec, 0) <> 0"), 0);
    msgbox.answer(vbOK);
    w.txtUnused->setText("1");
    w.cmdUpdateUnusedMeds->click();
    EXPECT_EQ(msgbox.last().text, "Unused medicine(s) successfully saved.");
    EXPECT_EQ(select("SELECT QuantityRec FROM inventory.tbInvStockCard WHERE SequenceNumber = 11").rows[0][0].toDouble(), 1);
}

// The medicine list holds the pharmacy's issue: D1 x2 from the pharmacy and
// x3 from the supply room on one slip, the pharmacy's 2 returned in full.
// What is left of the listed issue is 2 - 2 = 0: nothing goes home and
// nothing is administered.
// Runs once the embedded server loads the procedures of sqlserver/ (the fix is in their T-SQL).
TEST_F(GoingHomeOnAFolderTest, TheListCountsOnlyThePharmacysLinesOfItsSlip)
{
    card(10, "D1", "PH11", 3, 30, "", "21");
    issue(11, "D1", 2, 0);
    card(12, "D1", "PH11", -2, -10, "C", "20");
    db::Recordset list = conn().open("STATION..sp_Nurse_GetPatientMedicines 'A1'");
    ASSERT_FALSE(list.eof());
    EXPECT_EQ(list[QStringLiteral("QtyLeft")].value().toDouble(), 0);
    list.close();
    EXPECT_EQ(readGoingHomeLimit(conn(), "A1", 11, "PH11"), std::optional<double>(0));
    Administration a;
    a.idNum = "A1";
    a.drugCode = "D1";
    a.quantity = 1;
    a.requestNum = "11";
    a.administered = QDateTime(QDate(2025, 3, 8), QTime(8, 0));
    a.userId = "NURSE1";
    a.chargeSlip = "PH11";
    EXPECT_THROW(saveAdministration(conn(), a, std::nullopt), AdministrationRefused);
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
}

// Quantities add and subtract as the decimals they are: 1.5 issued, 1.2 given
// and 0.3 set aside leave nothing held against a new request; 0.1 given and
// then 0.2 is 0.3 given.
// Runs once the embedded server loads the procedures of sqlserver/ (the fix is in their T-SQL).
TEST_F(GoingHomeOnAFolderTest, DecimalQuantitiesLeaveNothingBehind)
{
    issue(11, "D1", 1.5, 1.2);
    sqlite("UPDATE station.tbNursePatientMedicines SET QtyUnused = 0.3;");
    db::Recordset held = conn().open("STATION..Check_NotAdministeredMeds 'A1','D1',2");
    ASSERT_FALSE(held.eof());
    EXPECT_EQ(held[QStringLiteral("Unused")].value().toDouble(), 0);
    held.close();
    issue(12, "D2", 1, 0);
    for (const char* given : {"0.1", "0.2"})
        conn().execute(QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines 'A1','D2',%1,'12',"
                                      "'03/08/2025 08:00:00','NURSE1','NURSE1','12',''")
                           .arg(QLatin1String(given)));
    EXPECT_EQ(count("station.tbNursePatientMedicines", "DrugID = 'D2' AND QtyAdministered = 0.3"), 1);
}

} // namespace
