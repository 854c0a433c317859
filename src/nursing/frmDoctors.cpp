#include "nursing/frmDoctors.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "nursing/NursingControls.h"
#include "nursing/NursingStatements.h"
#include "workspace/WorkspaceState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char* const kCaptions[] = {"Attending Dr.1", "Attending Dr.2", "Attending Dr.3", "Attending Dr.4",
                                 "Attending Dr.5", "Admitting Dr.",  "Referring Dr."};
constexpr int kDarkRed = 0x0000C0;
constexpr int kDarkBlue = 0x800000;

clsCodeSearch& codeSearch()
{
    return requiredComponent(Components.CodeSearch, "code search");
}

// A doctor as the loaded rows show him: a blank, then his name; a blank alone for none.
QString loadedName(const QString& code, const QString& name)
{
    return QLatin1Char(' ') + (code.isEmpty() ? QString() : name);
}

} // namespace

frmDoctors::frmDoctors(const PatientStay& stay, QWidget* parent)
    : QDialog(parent), stay_(stay), idNum_(stay.idNum.trimmed())
{
    setObjectName(QStringLiteral("frmDoctors"));
    setWindowTitle(QStringLiteral("Patient's Doctors"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(7200), twips(4200));

    lblPatient[0] = new QLabel(QStringLiteral(" Patient : ") + stay.patientName, this);
    lblPatient[0]->setObjectName(QStringLiteral("lblPatient_0"));
    QFont bold = lblPatient[0]->font();
    bold.setBold(true);
    lblPatient[0]->setFont(bold);
    setTwipsGeometry(*lblPatient[0], 120, 120, 6960, 285);

    fraDoctors = placeFrame(this, QStringLiteral("fraDoctors"), QStringLiteral("Doctors"), 120, 450, 6960, 3030);
    for (int i = 0; i < 7; ++i) {
        const int top = 270 + i * 390;
        lblDoctors[i] = new QLabel(QString::fromLatin1(kCaptions[i]), fraDoctors);
        lblDoctors[i]->setObjectName(QStringLiteral("lblDoctors_%1").arg(i));
        setTwipsGeometry(*lblDoctors[i], 120, top + 30, 1380, 285);
        txtDoctor[i] = new QLineEdit(fraDoctors);
        txtDoctor[i]->setObjectName(QStringLiteral("txtDoctor_%1").arg(i));
        setTwipsGeometry(*txtDoctor[i], 1500, top, 1095, 315);
        cmdDoc[i] = new QToolButton(fraDoctors);
        cmdDoc[i]->setObjectName(QStringLiteral("cmdDoc_%1").arg(i));
        cmdDoc[i]->setText(QStringLiteral("..."));
        setTwipsGeometry(*cmdDoc[i], 2610, top, 375, 315);
        lblDoctorName[i] = new QLabel(fraDoctors);
        lblDoctorName[i]->setObjectName(QStringLiteral("lblDoctorName_%1").arg(i));
        lblDoctorName[i]->setFrameShape(QFrame::Panel);
        lblDoctorName[i]->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(*lblDoctorName[i], 3060, top, 3780, 315);
        onKeyPress(*txtDoctor[i], [this, i](int& key) { txtDoctor_KeyPress(i, key); });
        connect(cmdDoc[i], &QToolButton::clicked, this, [this, i] { cmdDoc_Click(i); });
    }
    // Attending doctor 1 is the admission's own: shown, never changed here.
    txtDoctor[0]->setReadOnly(true);
    cmdDoc[0]->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDoctor[0], lblDoctors[0], lblDoctorName[0]})
        setForeColor(*w, kDarkRed);
    setForeColor(*lblDoctors[5], kDarkBlue);
    setForeColor(*lblDoctors[6], kDarkBlue);

    cmdOption[0] = placeButton(this, QStringLiteral("cmdOption_0"), QStringLiteral("Save/Update"), 3840, 3600, 1575, 435);
    cmdOption[1] = placeButton(this, QStringLiteral("cmdOption_1"), QStringLiteral("Exit"), 5505, 3600, 1575, 435);
    for (int i = 0; i < 2; ++i) {
        cmdOption[i]->setAutoDefault(false); // Enter in a code box looks the code up, never saves
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }

    Form_Load();
}

void frmDoctors::Form_Load()
{
    reportErrors([&] {
        clsAdmission& admission = pointPatientSearchAt(stay_).Admission;
        admission.Refresh();
        const std::pair<int, const clsDoctor*> own[] = {{0, &admission.AttendingDoctor1},
                                                        {1, &admission.AttendingDoctor2},
                                                        {5, &admission.AdmittingDoctor},
                                                        {6, &admission.ReferringDoctor}};
        for (const auto& [row, doctor] : own) {
            txtDoctor[row]->setText(doctor->Code);
            lblDoctorName[row]->setText(loadedName(doctor->Code, doctor->CompleteName));
        }
        db::Recordset rs = openExtraAttendingDoctors(sharedConnection(), idNum_);
        if (!rs.eof())
            for (int n = 3; n <= 5; ++n) {
                txtDoctor[n - 1]->setText(rs[QStringLiteral("ADr%1Code").arg(n)].text());
                lblDoctorName[n - 1]->setText(QLatin1Char(' ') + rs[QStringLiteral("ADr%1Name").arg(n)].text());
            }
        rs.close();
    });
}

void frmDoctors::settle(int index)
{
    const clsDoctorRecord& d = codeSearch().DoctorRecord;
    txtDoctor[index]->setText(d.ResultCode);
    lblDoctorName[index]->setText(d.Lastname.trimmed() + QStringLiteral(", ") + d.FirstName.trimmed() +
                                  QLatin1Char(' ') + d.MiddleName.trimmed());
    txtDoctor[index]->setEnabled(false);
    moveFocusOn(*txtDoctor[index]);
}

void frmDoctors::txtDoctor_KeyPress(int index, int& keyAscii)
{
    txtDoctor[index]->setEnabled(true);
    if (keyAscii != vbKeyReturn)
        return;
    const QString code = txtDoctor[index]->text().trimmed();
    if (code.isEmpty()) {
        keyAscii = 0;
        moveFocusOn(*txtDoctor[index]);
        return;
    }
    reportErrors([&] {
        if (!codeSearch().SearchListing(code, clsCodeSearch::DoctorList)) {
            txtDoctor[index]->clear();
            return;
        }
        keyAscii = 0;
        settle(index);
    });
}

void frmDoctors::cmdDoc_Click(int index)
{
    txtDoctor[index]->setEnabled(true);
    reportErrors([&] {
        if (codeSearch().SearchListing(QString(), clsCodeSearch::DoctorList))
            settle(index);
        else
            txtDoctor[index]->setEnabled(false);
    });
}

bool frmDoctors::save()
{
    clsCodeSearch& search = codeSearch();
    QStringList codes{txtDoctor[0]->text()}; // attending doctor 1 goes as loaded
    for (int row = 1; row < 7; ++row) {
        const QString code = txtDoctor[row]->text().trimmed();
        if (code.isEmpty()) {
            codes << QString();
            continue;
        }
        // A code nobody can settle is refused, never stored as "no doctor".
        if (!search.SearchListing(code, clsCodeSearch::DoctorList)) {
            MsgBox(QString::fromLatin1(kCaptions[row]) + QStringLiteral(": no doctor has the code \"") + quotedInMessage(code) +
                       QStringLiteral("\". Correct it or empty it before saving."),
                   vbExclamation, QStringLiteral("Message"));
            txtDoctor[row]->setEnabled(true);
            txtDoctor[row]->setFocus();
            return false;
        }
        codes << search.DoctorRecord.ResultCode;
    }
    savePatientDoctors(sharedConnection(), idNum_, codes);
    return true;
}

void frmDoctors::cmdOption_Click(int index)
{
    if (index == 1) {
        accept();
        return;
    }
    bool saved = false;
    reportErrors([&] { saved = save(); });
    if (!saved)
        return; // the dialog stays open with what was entered
    MsgBox(QStringLiteral("Data successfully Save/Updated!"), vbInformation, QStringLiteral("Message"));
    reportErrors([this] { pointPatientSearchAt(stay_).Admission.Refresh(); });
    accept();
}

void frmDoctors::reject()
{
}
