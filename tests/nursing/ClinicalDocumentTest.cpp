// The clinical summary document that View writes into the Clinical Summary
// tab: its lines, the fonts of its runs, the in-patient and out-patient
// roads, and the patient component pointed back at the workspace's stay.
#include "NursingFixture.h"

#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "nursing/ClinicalSummaryPage.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <ostream>

namespace {

struct TextRun {
    QString family;
    int size;
    quint32 colour; // 0x00BBGGRR
    bool italic;
    bool operator==(const TextRun&) const = default;
};
void PrintTo(const TextRun& r, std::ostream* os)
{
    *os << r.family.toStdString() << " " << r.size << " " << std::hex << r.colour << std::dec << (r.italic ? " italic" : "");
}

constexpr quint32 kBlue = 0xFF0000, kBlack = 0;

class ClinicalDocumentTest : public NursingFixture {
protected:
    void SetUp() override
    {
        NursingFixture::SetUp();
        HospitalSettings.HospitalName = "ST. JUDE HOSPITAL";
        HospitalSettings.HospitalAddress = "1250 Rizal Avenue, Caloocan City";
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D002"}, {"Lastname", "REYES"}, {"Firstname", "MARIA"}});
        admit("A0", "H1", QDateTime(QDate(2024, 6, 1), QTime(8, 0)), QDateTime(QDate(2024, 6, 4), QTime(11, 0)));
        sqlite("UPDATE patient_data.tbPatient SET AdmittingDr = 'D002' WHERE IDNum = 'A0'");
        insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", "A0"}, {"ADMDiagnosis", "UNSTABLE ANGINA"},
                                                  {"ChiefComplaint", "CHEST PAIN"}, {"FinalDiagnosis", "NSTEMI"}});
        medicine("A0", QDateTime(QDate(2024, 6, 2), QTime(9, 0)), "ASPIRIN 80MG TAB", "OD", 7);
        medicine("A0", QVariant(), "UNDATED TAB", "BID", 2);
        medicine("A0", QDateTime(QDate(2024, 6, 3), QTime(0, 0)), "HEPARIN 5000U", "Q12", QVariant());
        insert("BUILD_FILE..tbCoXrayExam", {{"XrayexamID", "CXPA"}, {"XrayExam", "CHEST PA"}});
        insert("RADIOLOGY..tbXRResult",
               {{"Requestnum", "X1"}, {"IDNum", "A0"}, {"ItemCode", "CXPA"}, {"Verified", true},
                {"TransDate", QDateTime(QDate(2024, 6, 2), QTime(10, 30))},
                {"Interpretation", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Clear lungs.\\par Normal heart.}"}});
        visit("V7B", "H1", QDateTime(QDate(2024, 11, 2), QTime(9, 0)));
        insert("PATIENT_DATA..tbOutpatientHistory",
               {{"IDNum", "V7B"}, {"ChiefComplaint", "HEADACHE"}, {"Diagnosis1", "HYPERTENSION"}});
    }
    void medicine(const QString& idNum, const QVariant& when, const QString& drug, const QString& dosage,
                  const QVariant& quantity)
    {
        insert("STATION..tbNursePatientMedicines", {{"IDNum", idNum}, {"DrugID", drug.left(4)}, {"Description", drug},
                                                    {"Dosage", dosage}, {"QtyIssued", quantity}, {"OrderDate", when}});
    }
    // Views the confinement on the grid row whose admission number is `idNum`
    // (the grid's own text is replaced when no row has it).
    QStringList view(const QString& idNum)
    {
        ClinicalSummaryPage& p = summary();
        FlexGrid& g = *p.mshflexClin;
        int row = 1;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == idNum)
                row = r;
        if (g.TextMatrix(row, 1) != idNum)
            g.setTextMatrix(row, 1, idNum);
        g.setRow(row);
        p.cmdClinical[0]->click();
        return p.rtbClinical->toPlainText().split('\n');
    }
    // The font of the first character of the first `text` in the document.
    TextRun runOf(const QString& text) const
    {
        QTextDocument* doc = summary().rtbClinical->document();
        const QTextCursor found = doc->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor c(doc);
        c.setPosition(found.selectionStart() + 1);
        const QTextCharFormat f = c.charFormat();
        const QColor col = f.foreground().color();
        return {f.fontFamilies().toStringList().value(0), int(f.fontPointSize()),
                quint32(col.red() | col.green() << 8 | col.blue() << 16), f.fontItalic()};
    }
    static QString blanks(int n) { return QString(n, ' '); }
};

TEST_F(ClinicalDocumentTest, AnInPatientStayIsWrittenLineByLineInItsFonts)
{
    open();
    chooseTab(6);
    const QStringList lines = view("A0");
    const QStringList expected = {
        "",
        blanks(32) + "ST. JUDE HOSPITAL",
        blanks(24) + "1250 Rizal Avenue, Caloocan City",
        blanks(62) + "Clinical Summary",
        "",
        "Lastname   : DELA CRUZ       Age         : 70         Admission Number : A0",
        "Firstname  : ROBERTO         Sex         : Male       Hospital Number  : H1",
        "Middlename : MANALO          Civil Status: MARRIED    Room/Ward Number : CCU-01",
        "Birthdate  : 3/11/1954",
        QString(57, '_'),
        "",
        "Date Admitted        :     06/01/2024",
        "Date Discharged      :     06/04/2024",
        "Attending Physician  :     CRUZ, JUAN",
        "Admitting Doctor     :     REYES, MARIA",
        "Admitting Diagnosis  :     UNSTABLE ANGINA",
        "Chief Complaints     :     CHEST PAIN",
        "Final Diagnosis      :     NSTEMI",
        "",
        "Medications :",
        blanks(7) + "Rx Date" + blanks(10) + "Brand Name" + blanks(40) + "Dosage" + blanks(24) + "Qty  ",
        // The undated order is left out; a quantity nobody recorded is empty.
        "6/2/2024 9:00:00 AM" + blanks(3) + "ASPIRIN 80MG TAB" + blanks(34) + "OD" + blanks(28) + "7" + blanks(6),
        "6/3/2024" + blanks(9) + "HEPARIN 5000U" + blanks(37) + "Q12" + blanks(27) + blanks(7),
        "",
        "Xray Examinations :",
        blanks(10) + "CHEST PA 6/2/2024 10:30:00 AM",
        "Clear lungs.",
        "Normal heart.",
        "",
        "", // the separator after the X-rays
        "", // the ultrasound separator; the CT section ends the document
        "",
    };
    EXPECT_EQ(lines, expected);

    const QString script = ClinicalSummaryPage::scriptFontFamily();
    const struct {
        const char* text;
        TextRun run;
    } runs[] = {
        {"ST. JUDE", {"Courier New", 10, kBlack, false}},
        {"Clinical Summary", {script, 14, kBlue, false}},
        {"Lastname", {"Courier New", 10, kBlue, false}},
        {"DELA CRUZ", {"Courier New", 10, kBlack, false}},
        {"Room/Ward", {"Courier New", 10, kBlue, false}},
        {"____", {"Arial", 14, kBlack, false}},
        {"Date Admitted", {"Courier New", 10, kBlue, true}},
        {"06/01/2024", {"Arial", 8, kBlack, false}},
        {"Medications", {"Arial", 10, kBlue, true}},
        {"Rx Date", {"Courier New", 8, kBlack, false}},
        {"ASPIRIN", {"Courier New", 8, kBlack, false}},
        {"Xray Examinations", {"Arial", 10, kBlue, true}},
        {"CHEST PA 6/2", {"Arial", 8, kBlue, false}},
        {"Clear lungs", {"Arial", 8, kBlack, false}},
    };
    for (const auto& r : runs)
        EXPECT_EQ(runOf(r.text), r.run) << r.text;
    // Empty lines are written in their own runs too: the separator is italic Arial 14.
    QTextCursor end(summary().rtbClinical->document());
    end.movePosition(QTextCursor::End);
    EXPECT_EQ(end.charFormat().fontPointSize(), 14);
    EXPECT_TRUE(end.charFormat().fontItalic());

    // The same View again gives the same document; the component is back on the workspace's stay.
    EXPECT_EQ(view("A0"), expected);
    EXPECT_EQ(patientSearch().Admission.IDNumber, "A1");
}

TEST_F(ClinicalDocumentTest, EachConfinementTakesItsRoad)
{
    visit("V8b", "H1", QDateTime(QDate(2024, 12, 2), QTime(9, 0)));
    const struct {
        const char* idNum;
        const char* sex;
        const char* lastName;
        QStringList present; // lines the document holds
        QStringList absent;  // texts it never holds
    } cases[] = {
        {"V7B", "F", "DELA CRUZ",
         {"Middlename : MANALO          Civil Status: MARRIED    Room/Ward Number : ER/OPD",
          "Firstname  : ROBERTO         Sex         : Female     Hospital Number  : H1",
          "Date Discharged      :     ", "Admitting Doctor     :     ", "Admitting Diagnosis  :     ",
          "Chief Complaints     :     HEADACHE", "Final Diagnosis      :     HYPERTENSION"},
         {"Medications :", "Xray Examinations :"}},
        // Only a capital B marks a visit.
        {"V8b", "m", "DELA CRUZ", {"Firstname  : ROBERTO         Sex         : Female     Hospital Number  : H1"}, {"ER/OPD"}},
        {"A0", "", "DE LOS SANTOS-VILLANUEVA",
         {"Lastname   : DE LOS SANTOS-VILLANUEVA Age         : 70         Admission Number : A0",
          "Firstname  : ROBERTO         Sex         : Female     Hospital Number  : H1"},
         {}},
        // A stay nobody finds: the heading, then the sections.
        {"X9", "M", "DELA CRUZ", {}, {"Lastname", "Date Admitted"}},
    };
    open();
    chooseTab(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idNum);
        sqlite(QString("UPDATE patient_data.tbMaster SET Sex = '%1', LastName = '%2'").arg(c.sex, c.lastName));
        const QStringList lines = view(c.idNum);
        for (const QString& line : c.present)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        const QString text = lines.join('\n');
        for (const QString& absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
        if (QString(c.idNum) == "X9")
            EXPECT_EQ(lines.mid(4, 3), QStringList({"", "", ""})); // heading, medicines' line, separator
        EXPECT_EQ(patientSearch().Admission.IDNumber, "A1");
    }
}

TEST_F(ClinicalDocumentTest, TheHospitalsNameIsCentredOnColumnForty)
{
    const struct {
        int length;
        int indent;
    } cases[] = {{25, 28}, {26, 27}, {27, 26}, {16, 32}, {77, 2}, {79, 0}, {80, 0}, {81, 0}, {95, 0}};
    open();
    chooseTab(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        HospitalSettings.HospitalName = QString(c.length, 'H');
        EXPECT_EQ(view("A0").value(1), blanks(c.indent) + QString(c.length, 'H'));
    }
}

TEST_F(ClinicalDocumentTest, AFailureIsReportedAndTheRunsWrittenStay)
{
    open();
    chooseTab(6);
    ClinicalSummaryPage& p = summary();
    p.cmdClinicalOption[0]->click(); // Refresh: Print off
    server().failWhenTextContains("tbXRResult", "Radiology offline");
    msgbox.answer(vbOK);
    const QStringList lines = view("A0");
    EXPECT_EQ(msgbox.last().text, errorBox("Radiology offline"));
    EXPECT_EQ(lines.value(5).left(12), "Lastname   :");
    EXPECT_TRUE(lines.contains("Medications :"));
    EXPECT_FALSE(lines.contains("Xray Examinations :"));
    // The gates read the workspace's stay again, and View leaves Print as it was.
    EXPECT_EQ(patientSearch().Admission.IDNumber, "A1");
    EXPECT_FALSE(p.cmdClinicalOption[1]->isEnabled());
}

} // namespace
