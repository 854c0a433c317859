#include "nursing/ClinicalSummaryPage.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "components/clsConfinement.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "nursing/NursingControls.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QTextEdit>

namespace {

const char* const kFormat = " |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.";
const char* const kFields[] = {"Admision No.", "Admision Date/Time", "Discharged Date/Time", "Room"};

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left)
{
    return placeButton(parent, name, text, left, 5550, 1215, 405);
}

} // namespace

ClinicalSummaryPage::ClinicalSummaryPage(frmFinal& workspace)
    : WorkspacePage(workspace, QStringLiteral("pageClinicalSummary"))
{
    fraPersonalInformation = placeFrame(this, QStringLiteral("fraPersonalInformation"),
                                        QStringLiteral("PERSONAL INFORMATION"), 60, 60, 11595, 1395);
    // Two columns of four: a caption and its value (blue, bold) beside it.
    const struct {
        int index;
        const char* caption;
    } personal[] = {{9, "ADDRESS :"},   {12, "BIRTH PLACE :"}, {13, "NATIONALITY :"}, {14, "RELIGION :"},
                    {15, "CIVIL STATUS :"}, {16, "SPOUSE :"}, {17, "FATHER :"},     {18, "MOTHER :"}};
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 8; ++i) {
        const int left = i < 4 ? 120 : 5880, top = 270 + (i % 4) * 270;
        auto* caption = new QLabel(QString::fromLatin1(personal[i].caption), fraPersonalInformation);
        setTwipsGeometry(*caption, left, top, 1380, 255);
        auto* value = new QLabel(fraPersonalInformation);
        value->setObjectName(QStringLiteral("lblClinHEad_%1").arg(personal[i].index));
        value->setFont(bold);
        setForeColor(*value, 0xFF0000);
        setTwipsGeometry(*value, left + 1440, top, 4200, 255);
        lblClinHEad[personal[i].index] = value;
    }

    fraConfinements = placeFrame(this, QStringLiteral("fraConfinements"), QString(), 60, 1500, 11595, 1860);
    mshflexClin = new FlexGrid(fraConfinements);
    mshflexClin->setObjectName(QStringLiteral("mshflexClin"));
    setTwipsGeometry(*mshflexClin, 60, 120, 11475, 1680);

    auto* heading = new QLabel(QStringLiteral("Clinical Summary"), this);
    heading->setFont(bold);
    heading->move(twips(120), twips(3420));
    heading->adjustSize();
    rtbClinical = new QTextEdit(this);
    rtbClinical->setObjectName(QStringLiteral("rtbClinical"));
    rtbClinical->setReadOnly(true);
    setTwipsGeometry(*rtbClinical, 60, 3660, 11595, 1830);

    cmdClinicalOption[1] = button(this, QStringLiteral("cmdClinicalOption_1"), QStringLiteral("Print"), 6300);
    cmdClinicalOption[0] = button(this, QStringLiteral("cmdClinicalOption_0"), QStringLiteral("Refresh"), 7620);
    cmdClinical[0] = button(this, QStringLiteral("cmdClinical_0"), QStringLiteral("&View"), 8940);
    cmdClinical[1] = button(this, QStringLiteral("cmdClinical_1"), QStringLiteral("Exit"), 10260);
    cmdClinicalOption[1]->setEnabled(false);

    connect(mshflexClin, &FlexGrid::Click, this, [this] { mshflexClin_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdClinical[i], &QPushButton::clicked, this, [this, i] { cmdClinical_Click(i); });
        connect(cmdClinicalOption[i], &QPushButton::clicked, this, [this, i] { cmdClinicalOption_Click(i); });
    }
    layoutConfinements();
}

void ClinicalSummaryPage::layoutConfinements()
{
    FlexGrid& g = *mshflexClin;
    g.Clear();
    g.setCols(5);
    g.setRows(2);
    g.setFormatString(QString::fromLatin1(kFormat));
    const int widths[] = {1, 2500, 4000, 4000, 1000};
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, widths[c]);
}

void ClinicalSummaryPage::LoadClinicalSummary()
{
    rtbClinical->clear();
    layoutConfinements();

    // The patient component must name the header's stay: the patient list
    // re-points it at every row clicked.
    frmFinal& ws = workspace();
    ws.pointAtHeader();
    clsPatientSearch& search = patientSearch();
    clsPatientInfo& patient = isOutPatientNumber(ws.txtId->text()) ? search.PatientClass.clsOutPatient.Patient
                                                                   : search.Admission.Patient;
    patient.Refresh();
    // A value not recorded shows as empty text.
    const std::pair<int, QString> values[] = {{9, patient.Address.CompleteAddress.trimmed()},
                                              {12, patient.BirthPlace},
                                              {13, patient.Nationality.Description},
                                              {14, patient.Religion.Description},
                                              {15, patient.CivilStatus.Description},
                                              {16, patient.Spouse.SpouseName},
                                              {17, patient.Father.FatherName},
                                              {18, patient.Mother.MotherName}};
    for (const auto& [index, text] : values)
        lblClinHEad[index]->setText(text);

    db::Connection& conn = sharedConnection();
    db::Recordset rs =
        requiredComponent(Components.NurseConfinement, "confinement list").GetConfinementPeriod(conn.connectionString(), ws.txtPno->text(), search.Admission.AdmissionDate);
    FlexGrid& g = *mshflexClin;
    const bool any = !rs.eof();
    if (!any)
        g.setFormatString(QString::fromLatin1(kFormat)); // the widths follow the headings
    g.setEnabled(any);
    cmdClinical[0]->setEnabled(any);
    const long long count = rs.recordCount();
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        if (count > 0)
            ws.ProgressBarMeter->setValue(int(row * 100 / count));
        if (row >= g.Rows())
            g.setRows(row + 1);
        for (int c = 1; c <= 4; ++c)
            g.setTextMatrix(row, c, rs[QString::fromLatin1(kFields[c - 1])].text());
    }
    rs.close();
}

void ClinicalSummaryPage::clearPage()
{
    rtbClinical->clear();
    layoutConfinements();
    mshflexClin->setEnabled(false);
    for (QLabel* label : lblClinHEad)
        if (label)
            label->clear();
    SelectedConfinementAdmission.clear();
    cmdClinicalOption[1]->setEnabled(false);
}

void ClinicalSummaryPage::ShowClinicalSummary(const QString& idNum)
{
    OpenReport(reportPath(QStringLiteral("Clinical_Summary.RPT")), {idNum.trimmed(), HospitalSettings.HospitalAddress});
    ShowReport(false, QStringLiteral("Clinical Summary"), false, false);
}

// ---- handlers ----------------------------------------------------------------

void ClinicalSummaryPage::mshflexClin_Click()
{
    FlexGrid& g = *mshflexClin;
    cmdClinicalOption[1]->setEnabled(false);
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    SelectedConfinementAdmission = g.TextMatrix(row, 1);
    cmdClinicalOption[1]->setEnabled(true);
}

void ClinicalSummaryPage::cmdClinical_Click(int index)
{
    if (index == 1) {
        reportErrors([&] { workspace().cmdExit_Click(); });
        return;
    }
    // Writing the summary of the confinement picked into rtbClinical comes here.
}

void ClinicalSummaryPage::cmdClinicalOption_Click(int index)
{
    if (index == 0)
        reportErrors([&] { LoadClinicalSummary(); });
    else
        reportErrors([&] { ShowClinicalSummary(SelectedConfinementAdmission); });
    cmdClinicalOption[1]->setEnabled(false);
}
