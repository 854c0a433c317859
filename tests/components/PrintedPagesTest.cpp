// The same report on the preview, in the spool and on printers of 600 and
// 1200 dpi: the same pages, broken in the same places, numbered alike, and
// every page of a report about one patient naming the patient and the stay.
#include "ReportTestSupport.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "db/Connection.h"
#include "support/DemoStationTest.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

// DELA CRUZ, on the unit four days.
const QString kStay = QStringLiteral("2510231");
const QString kPatient = QStringLiteral("DELA CRUZ, ROBERTO MANALO");

// Each output's pages, as read back from its PDF, without the printing time
// (the minute may turn between two outputs).
using Outputs = std::map<QString, QStringList>;

class PrintedPagesTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        setReportHospitalName(QStringLiteral("SAN LORENZO MEDICAL CENTER"));
        setReportSpoolFolder(dir_.filePath(QStringLiteral("spool")));
        setDefaultPrinterLookup([] { return QString(); });
        previousNotice_ = setReportSpoolNotice([this](const QString& path) { spooled_ = path; });
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmReportViewer"))
                delete w;
        releaseCurrentReport();
        setReportSpoolNotice(previousNotice_);
        setDefaultPrinterLookup({});
        setReportSpoolFolder(QString());
        DemoStationTest::TearDown();
    }

    void execute(const QString& sql)
    {
        db::Connection conn = connection();
        conn.execute(sql);
    }

    static QStringList pages(const QByteArray& pdf)
    {
        static const QRegularExpression printed(QStringLiteral(R"(Printed \d\d/\d\d/\d{4} \d\d:\d\d [AP]M)"));
        QStringList out;
        for (QString page : pdfPages(pdf))
            out << page.remove(printed).simplified();
        return out;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The report opened with `params` on the preview, the spool and two printers.
    Outputs print(const QString& file, const ReportParams& params)
    {
        OpenReport(reportPath(file), params);
        const std::shared_ptr<const RenderedReport> report = currentReport()->render();
        Outputs out;
        out["preview"] = pages(report->pdf());
        spooled_.clear();
        printReportDirect(*report);
        out["spool"] = pages(readFile(spooled_));
        for (const int dpi : {600, 1200}) {
            const QString path = dir_.filePath(QStringLiteral("printer-%1.pdf").arg(dpi));
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printer.setResolution(dpi);
                report->paint(printer);
            }
            out[QStringLiteral("%1 dpi").arg(dpi)] = pages(readFile(path));
        }
        releaseCurrentReport();
        return out;
    }

    // The outputs that differ from the preview: in their number of pages or
    // in what a page holds.
    static QStringList unlikePreview(const Outputs& out)
    {
        QStringList found;
        const QStringList& preview = out.at(QStringLiteral("preview"));
        for (const auto& [name, pages] : out) {
            if (pages.size() != preview.size()) {
                found << QStringLiteral("%1: %2 pages, the preview %3").arg(name).arg(pages.size()).arg(preview.size());
                continue;
            }
            for (qsizetype p = 0; p < pages.size(); ++p)
                if (pages[p] != preview[p])
                    found << QStringLiteral("%1: page %2 reads \"%3\", the preview's \"%4\"")
                                 .arg(name)
                                 .arg(p + 1)
                                 .arg(pages[p], preview[p]);
        }
        return found;
    }

    // The pages of any output that lack one of `names`, or their own "Page n of m".
    // The PDF reader now and then spaces out the letters of a footer line
    // ("C O N C E P C I O N"), so blanks do not count.
    static QStringList unnamedPages(const Outputs& out, const QStringList& names)
    {
        static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
        const auto bare = [](QString text) { return text.remove(blanks); };
        QStringList found;
        for (const auto& [name, pages] : out)
            for (qsizetype p = 0; p < pages.size(); ++p) {
                const QString page = bare(pages[p]);
                for (const QString& n : names)
                    if (!page.contains(bare(n)))
                        found << QStringLiteral("%1 page %2 lacks \"%3\"").arg(name).arg(p + 1).arg(n);
                if (!page.contains(
                        QRegularExpression(QStringLiteral("Page%1of%2(?!\\d)").arg(p + 1).arg(pages.size()))))
                    found << QStringLiteral("%1 page %2 is not numbered of %3").arg(name).arg(p + 1).arg(pages.size());
            }
        return found;
    }

    QTemporaryDir dir_;
    QString spooled_;
    ReportSpoolNotice previousNotice_;
};

// The reports about one patient: those given an admission (a field that holds
// its number), that read one admission's stay or its patient, or that find one
// request's or one file's result (its number compared with a field, directly
// or through a CASE), which belongs to one stay. A station's lists (census,
// diets, audit, income, discharges, everyone's requests) do none of these.
bool aboutOnePatient(const ReportDefinition& def)
{
    static const QRegularExpression admissionField(QStringLiteral("^(ledger)?(idnum|idnumber|admnum|admissionno)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression readsStay(QStringLiteral(R"(\b(IDNum|AdmNum)\s*=\s*\{\?)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression readsOneResult(
        QStringLiteral(R"(\b(RequestNum|FileNumber)\s*=\s*(\{\?|CASE\b[^;]*?\{\?))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const ReportParameter& p : def.main.parameters)
        if (admissionField.match(p.name).hasMatch())
            return true;
    for (const ReportQuery& q : def.main.queries)
        if (q.name.compare(QLatin1String("patient"), Qt::CaseInsensitive) == 0 || readsStay.match(q.sql).hasMatch()
            || readsOneResult.match(q.sql).hasMatch())
            return true;
    return def.footer.contains(QLatin1String("(Adm. No."));
}

QStringList patientReports()
{
    QStringList found;
    const QDir folder(reportsFolder());
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
        if (aboutOnePatient(ReportDefinition::load(folder.filePath(file))))
            found << file;
    return found;
}

// The demo result of DELA CRUZ's stay that each sheet found by a request or
// file number prints.
const std::map<QString, QString> kDemoResult{
    {"Exam_2DEcho_Adult.rpt", "880105"},
    {"AbdominalAorta2.rpt", "880301"},
    {"Carotid.rpt", "880302"},
    {"Carotid2.rpt", "880302"},
    {"ArterialLower.rpt", "880303"},
    {"ArterialLower2.rpt", "880303"},
    {"ArterialUpper.rpt", "880304"},
    {"ArterialUpper2.rpt", "880304"},
    {"RenalArtery.rpt", "880306"},
    {"RenalArtery1.rpt", "880306"},
    {"Transcranial.rpt", "880307"},
    {"Exam_Hemodynamic.rpt", "880308"},
    {"VenousUpper.rpt", "880309"},
    {"VenousLower.rpt", "880310"},
    {"ResultECG.rpt", "880321"},
    {"EEGReport.Rpt", "EEG-26-0114"},
    {"EMG-NCVReport.Rpt", "EMG-26-0087"},
    {"LaboratoryResult.rpt", "870211"},
};

// Whether the report has a field of one of these names.
bool takes(const ReportBody& body, std::initializer_list<const char*> names)
{
    for (const ReportParameter& p : body.parameters)
        for (const char* name : names)
            if (p.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Whether the report is given a request's or a file's number. The
// echocardiography takes it first among its numbered fields when a package
// prints it.
bool takesResultNumber(const ReportBody& body)
{
    return takes(body, {"RequestNum", "FileNumber", "P1"});
}

// A value for each field a patient report takes, by the field's name;
// `result` is the request's or file's number of a result sheet.
ReportParams valuesFor(const ReportBody& body, const QString& result = QString(),
                       const QString& patient = kPatient)
{
    const std::map<QString, QVariant> byName{
        {"idnum", kStay},
        {"idnumber", kStay},
        {"admnum", kStay},
        {"userid", "NURSE1"},
        {"admissionno", kStay},
        {"ledgeridnum", kStay},
        {"patientname", patient},
        {"patientnamegiven", patient},
        {"hospnum", "00087215"},
        {"ledgerhospnum", "00087215"},
        {"hospitalname", "SAN LORENZO MEDICAL CENTER"},
        {"hospitaladdress", "1250 RIZAL AVENUE"},
        {"stationcode", "CCU"},
        {"station", "CCU"},
        {"room", "CCU-01"},
        {"roomid", "CCU-01"},
        {"requestnum", result},
        {"filenumber", result},
        {"p1", result},
    };
    ReportParams values;
    for (const ReportParameter& p : body.parameters) {
        const auto it = byName.find(p.name.toLower());
        if (it != byName.end())
            values.push_back(it->second);
        else if (p.kind == ReportParameter::Kind::Flag)
            values.push_back(true);
        else if (p.kind == ReportParameter::Kind::Number)
            values.push_back(0.0);
        else if (p.kind == ReportParameter::Kind::Date)
            values.push_back(QDate(2026, 12, 1));
        else
            values.push_back(QString());
    }
    return values;
}

} // namespace

TEST_F(PrintedPagesTest, EveryPatientReportIsPagedAlikeEverywhereAndNamesThePatientOnEveryPage)
{
    // A long stay: 70 medicines issued, given and requested, 45 supplies
    // issued and 60 requests processed.
    for (int n = 0; n < 70; ++n) {
        const QString at = QStringLiteral("12/%1/2026 %2:%3:00")
                               .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                               .arg(6 + n % 12, 2, 10, QLatin1Char('0'))
                               .arg(n % 60, 2, 10, QLatin1Char('0'));
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                               "Quantity, Amount, UserID, LocationID, RevenueID) VALUES ('00087215', '%1', 'D0005', "
                               "'%2', 'C96%3A', 2, 18, 'NURSE1', '20', 'PH')")
                    .arg(kStay, at, nn));
        execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (IDNum, HospNum, DrugID, Description, "
                               "Dosage, QtyIssued, RequestNum, OrderDate, SequenceNumber) VALUES ('%1', '00087215', "
                               "'D0005', 'METOPROLOL TARTRATE 50 mg tablet', '1 TAB TWICE A DAY', 2, 'M96%3', '%2', "
                               "%4)")
                    .arg(kStay, at, nn)
                    .arg(9000 + n));
        execute(QStringLiteral("INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, DrugID, Quantity, "
                               "RequestNum, AdministeredDate, UserID) VALUES ('%1', 'D0005', 1, 'M96%3', '%2', "
                               "'NURSE1')")
                    .arg(kStay, at, nn));
        execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, HospNum, RevenueID, "
                               "ItemID, Description, Quantity, RequestDate, UserID, StationID) VALUES ('R96%3', '%1', "
                               "'00087215', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, '%2', 'NURSE1', 'CCU')")
                    .arg(kStay, at, nn));
        if (n < 45)
            execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                                   "Quantity, Amount, UserID, LocationID, RevenueID) VALUES ('00087215', '%1', "
                                   "'S0001', '%2', 'C95%3A', 1, 35, 'NURSE1', '21', 'CS')")
                        .arg(kStay, at, nn));
        if (n < 60)
            execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, HospNum, "
                                   "RevenueID, ItemID, Description, Quantity, RequestDate, UserID, StationID, "
                                   "RecordStatus, ProcessDate, ProcessBy) VALUES ('X96%3', '%1', '00087215', 'XR', "
                                   "'CXPA', 'CHEST PA', 1, '%2', 'NURSE1', 'CCU', 'X', '%2', 'RAD01')")
                        .arg(kStay, at, nn));
    }

    // The stay's bill claim slip and a radiology result staged for printing.
    execute(QStringLiteral("INSERT INTO BILLING..tbBillClaimSlip (IDNum, HospNum, PatientName, StationID, ClaimDate, "
                           "Amount, NurseID) VALUES ('%1', '00087215', '%2', 'CCU', '12/13/2026 10:00:00', 51230, "
                           "'NURSE1')")
                .arg(kStay, kPatient));
    execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (PatientName, HospNum, ExamName, AdmNum, XrayNum, "
                           "Room, TransDate, Interpretation, UserID) VALUES ('%2', '00087215', 'CHEST PA', '%1', "
                           "'X-2291', 'CCU-01', '12/12/2026 09:00:00', 'No active infiltrates.', 'NURSE1')")
                .arg(kStay, kPatient));

    // The rule finds the slips, forms and results of a stay, those found by a
    // request or file number too, and none of the station's lists.
    const QStringList reports = patientReports();
    for (const char* named :
         {"Posted Supplies.RPT", "List_Of_Proccess_Request_New.rpt", "List_of_RequestOrders.Rpt", "Posted Medicines.RPT",
          "Medication_Sheet.rpt", "DrugProfile.rpt", "Charge_Slip_New.RPT", "Charge_Slip_BlankForm.RPT",
          "Assessment_Slip.RPT", "Assessment_Slip_BlankForm.rpt", "CMSlip.rpt", "Bill_Claim_Slip.rpt",
          "Clinical_Summary.RPT", "RadioResult.Rpt", "LaboratoryResult.rpt", "LabRequestForm.RPT",
          "LabRequestForm_Reprint.RPT", "PHCSRequest.RPT", "AbdominalAorta2.rpt", "ArterialLower.rpt",
          "ArterialLower2.rpt", "ArterialUpper.rpt", "ArterialUpper2.rpt", "Carotid.rpt", "Carotid2.rpt",
          "RenalArtery.rpt", "RenalArtery1.rpt", "Transcranial.rpt", "ResultECG.rpt", "VenousLower.rpt",
          "VenousUpper.rpt", "Exam_2DEcho_Adult.rpt", "Exam_Hemodynamic.rpt", "EEGReport.Rpt", "EMG-NCVReport.Rpt"})
        EXPECT_TRUE(reports.contains(QLatin1String(named))) << named;
    for (const char* station :
         {"CensusByStation_DWN.rpt", "Diet_List.Rpt", "Audit_report.RPT", "Nurse_Station_Income_Detailed.RPT",
          "Nurse_Station_Income_Summary.RPT", "NurseDischargeReport.rpt", "List_Of_All_PendingRequest_ByAll_Station.Rpt",
          "List_Of_Proccess_Request_AllPatient.rpt", "Monthly_Report.RPT", "PatientDischargeNoticeStatus.RPT"})
        EXPECT_FALSE(reports.contains(QLatin1String(station))) << station;
    // The long lists of the stay run over a page.
    const QStringList long_{"Posted Supplies.RPT", "List_Of_Proccess_Request_New.rpt", "List_of_RequestOrders.Rpt",
                            "Posted Medicines.RPT", "Medication_Sheet.rpt", "PostedByIndividual.rpt"};
    for (const QString& file : reports) {
        SCOPED_TRACE(file.toStdString());
        const ReportDefinition def = ReportDefinition::load(reportPath(file));
        QString result;
        if (takesResultNumber(def.main)) {
            const auto it = kDemoResult.find(file);
            ASSERT_NE(it, kDemoResult.end()) << "no demo result to print";
            result = it->second;
        }
        const Outputs out = print(file, valuesFor(def.main, result));
        const QStringList& preview = out.at(QStringLiteral("preview"));
        ASSERT_FALSE(preview.isEmpty());
        if (long_.contains(file))
            EXPECT_GT(preview.size(), 1) << "the long stay takes one page";
        EXPECT_EQ(unlikePreview(out), QStringList());
        EXPECT_EQ(unnamedPages(out, {kPatient, QStringLiteral("(Adm. No. %1)").arg(kStay)}), QStringList());
    }
}

TEST_F(PrintedPagesTest, ALongNameIsPrintedWholeAlikeOnEveryOutput)
{
    // 64 characters: more than the footer's line holds beside the sheet's name at the footer's size.
    const QString patient = QStringLiteral("VILLAFUERTE-DELOS SANTOS, MARIA CONCEPCION ESPERANZA GUADALUPE A");
    execute(QStringLiteral("UPDATE STATION..tbNurseDischargeSheet SET Instructions = '%1' WHERE IDNum = '2510292'")
                .arg(QStringLiteral("Walk for 20 minutes every morning and rest when short of breath.\n").repeated(60)));
    const Outputs out = print(QStringLiteral("DischargeInstructions_MedicationSheet.rpt"),
                              {QStringLiteral("2510292"), QStringLiteral("SAN LORENZO MEDICAL CENTER"),
                               QStringLiteral("1250 RIZAL AVENUE"), patient});
    ASSERT_GT(out.at(QStringLiteral("preview")).size(), 1);
    EXPECT_EQ(unlikePreview(out), QStringList());
    // The footer keeps the sheet's name and the patient's whole.
    EXPECT_EQ(unnamedPages(out, {QStringLiteral("Discharge Instructions and Medications Sheet: ") + patient
                                 + QStringLiteral(" (Adm. No. 2510292)")}),
              QStringList());
}

TEST_F(PrintedPagesTest, AResultSheetNamesTheStayOfItsResultOnEveryPageWithALongNameWhole)
{
    // A patient of 78 characters whose heart station and neurology results
    // run over a page.
    const QString stay = QStringLiteral("2599901");
    execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
        "('00099901', 'VILLAFUERTE-DELOS SANTOS', 'MARIA CONCEPCION ESPERANZA GUADALUPE', "
        "'ARAGON-MACAPAGAL', 'F')"));
    execute(QStringLiteral(
                "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, StationID, AdmissionDate) "
                "VALUES ('%1', '00099901', 'CCU-05', 'CCU', '12/10/2026 08:00:00')")
                .arg(stay));
    const QString findings =
        QStringLiteral("{\\rtf1 %1}")
            .arg(QStringLiteral("Flow is laminar and of normal velocity in the segment examined.\\par ")
                     .repeated(90));
    execute(QStringLiteral(
                "INSERT INTO STATION..tbNurseHSResult (RequestNum, IDNum, HospNum, ExamName, TransDate, "
                "ResultDate, FormType, AttendingDoctor, Cardiologist, Measurements, result, interpret) "
                "VALUES ('889901', '%1', '00099901', 'DUPLEX SCAN', '12/11/2026 09:00:00', "
                "'12/11/2026 14:00:00', 'C', 'CRUZ, JUAN S.', 'REYES, MARIA CRISTINA L.', '%2', '%2', '%2')")
                .arg(stay, findings));
    execute(QStringLiteral(
                "INSERT INTO STATION..tbNurseNeuroResult (IDNum, HospNum, Code, Description, RequestDate, "
                "RequestNum, Section, FileNumber, Result, Neurologist) VALUES ('%1', '00099901', 'EEG', "
                "'ELECTROENCEPHALOGRAPHY', '12/11/2026 10:00:00', '889902', 'A', 'NEU-99-01', '%2', "
                "'DR. LEONOR P. SISON')")
                .arg(stay, findings));

    // The sheets that find their patient through the result, not given a name.
    int sheets = 0;
    for (const QString& file : patientReports()) {
        const ReportDefinition def = ReportDefinition::load(reportPath(file));
        if (!takesResultNumber(def.main) || takes(def.main, {"PatientName"}))
            continue;
        SCOPED_TRACE(file.toStdString());
        ++sheets;
        const QString number =
            takes(def.main, {"FileNumber"}) ? QStringLiteral("NEU-99-01") : QStringLiteral("889901");
        const Outputs out =
            print(file, valuesFor(def.main, number, QStringLiteral("VILLAFUERTE-DELOS SANTOS")));
        ASSERT_GT(out.at(QStringLiteral("preview")).size(), 1);
        EXPECT_EQ(unlikePreview(out), QStringList());
        // The name whole, on a second line where it must.
        EXPECT_EQ(unnamedPages(out, {QStringLiteral("VILLAFUERTE-DELOS SANTOS, MARIA CONCEPCION ESPERANZA GUADALUPE "
                                                    "ARAGON-MACAPAGAL (Adm. No. %1)")
                                         .arg(stay)}),
                  QStringList());
    }
    EXPECT_GT(sheets, 0);

    // A result whose stay is not on file names its request instead.
    execute(QStringLiteral(
        "INSERT INTO STATION..tbNurseHSResult (RequestNum, ExamName, TransDate, FormType) VALUES "
        "('889903', 'CAROTID DUPLEX SCAN', '12/11/2026 09:00:00', 'C')"));
    const Outputs unfiled = print(QStringLiteral("Carotid.rpt"), {QStringLiteral("889903")});
    EXPECT_EQ(unnamedPages(unfiled, {QStringLiteral("Carotid Duplex Scan: Request No. 889903")}),
              QStringList());
}
