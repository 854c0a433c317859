/*
 * Shows the readings of the header's admission in a grid, and takes a new blood pressure,
 * temperature, respiratory rate and pulse rate. Each value is checked when the nurse presses Enter
 * in its box, and checked again when the reading is saved. Enter in a box runs that box's check,
 * may ask about an unusual value, then moves the focus on. Save runs every check, writes one
 * reading in a transaction stamped with the server's clock, and reloads the grid through
 * Get_VitalSigns. Get_VitalSigns also empties the entry boxes, so Refresh and a successful Save
 * both start a fresh reading.
 */
#include "nursing/VitalSignsPage.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Text.h"
#include "nursing/NursingControls.h"
#include "nursing/NursingStatements.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QGroupBox>
#include <QRegularExpression>

namespace {

// The grid's header: column 0 is left blank, and the six named columns follow it.
const char* const kLayout =
    "  |<Date / Time         |<Blood Pressure        |<Temperature |<Respiratory Rate|<Pulse Rate |<Encoder";
// The recordset field read into each grid column, in column order: kFields[c - 1] fills column c.
const char* const kFields[] = {"DATE / TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE", "PULSE RATE",
                               "Encoder"};
// Added to column 0's width rather than set outright. If column 0 reads back as 15 after being set
// to 1, the Date / Time column gets 15 + 1900 = 1915.
const int kWidths[] = {1900, 1200, 1050, 1250, 950, 750}; // added to column 0's width

const QString kNotification = QStringLiteral("Notification");

// A box's value as the checks read it: its leading number, 0 without one.
double valueOf(const QLineEdit& box)
{
    // Any text without a leading number counts as 0, so an empty box reads as 0 in the
    // unusual-value and pressure checks.
    return db::text::leadingNumber(box.text()).value_or(0);
}

// What no patient and no instrument can show. A reading outside it is a slip
// of the keys (372 for 37.2, a Fahrenheit temperature), never the patient's:
// it is refused on Enter and on Save alike. Every reading inside it, however
// unusual (deep hypothermia, complete heart block, a pre-excited tachycardia,
// apnoea), is the nurse's to record; Enter only asks about the unusual ones.
// An empty box is the completeness check's.
struct BodyRange {
    double low;
    double high;
    const char* message;
    const char* reading; // as the refusal of a text that is no number names it
};
const BodyRange kTemperatureRange{10, 50, "Please validate temperature. Range is from 10 - 50 °C.", "temperature"};
const BodyRange kRespiratoryRange{0, 400, "Please validate respiratory rate. Range is from 0 - 400 / min.",
                                  "respiratory rate"};
const BodyRange kPulseRange{0, 400, "Please validate pulse rate. Range is from 0 - 400 / min.", "pulse rate"};

// True, after the message and with the focus back in the box, when the box
// holds anything but one number inside the range. A text that is no number
// ("37/5", "3.7.") is told as such: it breaks no range.
bool refusedOutsideBody(QLineEdit& box, const BodyRange& range)
{
    // An empty box passes, so the range check never blocks a reading that leaves respiratory or
    // pulse rate empty.
    const QString text = box.text().trimmed();
    if (text.isEmpty())
        return false;
    static const QRegularExpression number(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    QString message = QString::fromUtf8(range.message);
    if (number.match(text).hasMatch()) {
        const double value = text.toDouble();
        // The bounds are inclusive: a temperature of exactly 10 or exactly 50 passes.
        if (value >= range.low && value <= range.high)
            return false;
    } else {
        // The box's text is quoted in the message, for example: Please validate temperature.
        // "37/5" is not a number.
        message = QStringLiteral("Please validate ") + QLatin1String(range.reading) + QStringLiteral(". ") + quotedInMessage(text) +
                  QStringLiteral(" is not a number.");
    }
    MsgBox(message, vbCritical, kNotification);
    // The text is selected so the next key replaces the whole value.
    box.setFocus();
    box.selectAll();
    return true;
}

// Of the typed keys only digits, ".", "/" and Backspace reach the boxes; Enter
// is the checks', Tab moves on.
int vitalSignKey(int keyAscii)
{
    // Tab is let through before the numeric filter so it can move the focus.
    return keyAscii == vbKeyTab ? keyAscii : numericKeyOnly(keyAscii);
}

QLineEdit* entryBox(QWidget* parent, const QString& name, int maxLength, int left, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The size is in twips, the same for every entry box.
    setTwipsGeometry(*box, left, top, 735, 315);
    return box;
}

} // namespace

VitalSignsPage::VitalSignsPage(frmFinal& workspace) : WorkspacePage(workspace, QStringLiteral("pageVitalSigns"))
{
    fraVitalSigns = placeFrame(this, QStringLiteral("fraVitalSigns"), QStringLiteral("Vital Signs Data Entry:"), 120,
                               120, 3735, 2520);
    QWidget* f = fraVitalSigns;
    placeCaption(f, QStringLiteral("Blood Pressure"), 120, 420);
    txtBloodPressure[0] = entryBox(f, QStringLiteral("txtBloodPressure_0"), 3, 1680, 360);
    placeCaption(f, QStringLiteral("/"), 2475, 420);
    txtBloodPressure[1] = entryBox(f, QStringLiteral("txtBloodPressure_1"), 3, 2580, 360);
    placeCaption(f, QStringLiteral("Temperature"), 120, 900);
    txtTemperature = entryBox(f, QStringLiteral("txtTemperature"), 4, 1680, 840);
    placeCaption(f, QStringLiteral("°C"), 2475, 900);
    placeCaption(f, QStringLiteral("Respiratory Rate"), 120, 1380);
    txtRespiratoryrate = entryBox(f, QStringLiteral("txtRespiratoryrate"), 3, 1680, 1320);
    placeCaption(f, QStringLiteral("/ min."), 2475, 1380);
    placeCaption(f, QStringLiteral("Pulse Rate"), 120, 1860);
    txtPulserate = entryBox(f, QStringLiteral("txtPulserate"), 3, 1680, 1800);
    placeCaption(f, QStringLiteral("/ min."), 2475, 1860);

    // Only slot 3 of mshflexProcessed is created here. Slots 0 to 2 belong to another tab.
    auto* readings = new FlexGrid(this);
    readings->setObjectName(QStringLiteral("mshflexProcessed_3"));
    setTwipsGeometry(*readings, 3975, 180, 7620, 5190);
    mshflexProcessed[3] = readings;

    // Left to right under the entry: print, refresh, save, exit.
    auto button = [this](const char* name, const char* text, int left) {
        return placeButton(this, QString::fromLatin1(name), QString::fromLatin1(text), left, 5520, 1845, 435);
    };
    cmdPrintVitalSigns = button("cmdPrintVitalSigns", "Print &Vital Signs", 3975);
    cmdVitalExit[1] = button("cmdVitalExit_1", "&Refresh", 5910);
    cmdSaveVitalSign = button("cmdSaveVitalSign", "&Save", 7845);
    cmdVitalExit[0] = button("cmdVitalExit_0", "&Exit", 9780);
    // Print stays off until Get_VitalSigns finds at least one reading.
    cmdPrintVitalSigns->setEnabled(false);

    // Each blood pressure box passes its own index, which checkBloodPressure uses to pick which
    // pressure to range-check.
    for (int i = 0; i < 2; ++i)
        onKeyPress(*txtBloodPressure[i], [this, i](int& key) { txtBloodPressure_KeyPress(i, key); });
    onKeyPress(*txtTemperature, [this](int& key) { txtTemperature_KeyPress(key); });
    onKeyPress(*txtRespiratoryrate, [this](int& key) { txtRespiratoryrate_KeyPress(key); });
    onKeyPress(*txtPulserate, [this](int& key) { txtPulserate_KeyPress(key); });
    for (int i = 0; i < 2; ++i)
        connect(cmdVitalExit[i], &QPushButton::clicked, this, [this, i] { cmdVitalExit_Click(i); });
    connect(cmdSaveVitalSign, &QPushButton::clicked, this, [this] { cmdSaveVitalSign_Click(); });
    connect(cmdPrintVitalSigns, &QPushButton::clicked, this, [this] { cmdPrintVitalSigns_Click(); });

    // The tab order follows the entry order, then the buttons from left to right.
    setTabOrder(txtBloodPressure[0], txtBloodPressure[1]);
    setTabOrder(txtBloodPressure[1], txtTemperature);
    setTabOrder(txtTemperature, txtRespiratoryrate);
    setTabOrder(txtRespiratoryrate, txtPulserate);
    setTabOrder(txtPulserate, cmdPrintVitalSigns);
    setTabOrder(cmdPrintVitalSigns, cmdVitalExit[1]);
    setTabOrder(cmdVitalExit[1], cmdSaveVitalSign);
    setTabOrder(cmdSaveVitalSign, cmdVitalExit[0]);

    // The grid gets its header and column widths before its first load.
    layoutReadings();
}

// ---- the readings ------------------------------------------------------------

void VitalSignsPage::layoutReadings()
{
    FlexGrid& g = *mshflexProcessed[3];
    g.Clear();
    g.setCols(7);
    g.setRows(2);
    g.setFormatString(QString::fromLatin1(kLayout));
    // Column 0 is narrowed to almost nothing; its read-back width then becomes the base for the
    // other columns.
    g.setColWidth(0, 1);
    const int c0 = g.ColWidth(0);
    for (int c = 1; c <= 6; ++c)
        g.setColWidth(c, c0 + kWidths[c - 1]);
}

void VitalSignsPage::Get_VitalSigns()
{
    cmdPrintVitalSigns->setEnabled(false);
    for (QLineEdit* box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtRespiratoryrate, txtPulserate})
        box->clear();
    txtBloodPressure[0]->setFocus();
    // Resets the grid to its header and one empty line, so readings from an earlier admission
    // never remain.
    layoutReadings();

    FlexGrid& g = *mshflexProcessed[3];
    db::Connection& conn = sharedConnection();
    // Reads the requests of the admission whose id is in the header's txtId box.
    db::Recordset rs = requiredComponent(Components.NurseRequests, "request list").GetRequests(conn.connectionString(), workspace().txtId->text(), QStringLiteral("4"));
    // One line per reading in the order given, the first one on the empty line.
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
        // Enabled inside the loop, so Print turns on only when at least one record arrives.
        cmdPrintVitalSigns->setEnabled(true);
        // The grid grows one line at a time. With three records, row 1 uses the existing line, row
        // 2 raises Rows to 3, and row 3 raises it to 4.
        if (row >= g.Rows())
            g.setRows(row + 1);
        for (int c = 1; c <= 6; ++c)
            g.setTextMatrix(row, c, gridText(rs[QString::fromLatin1(kFields[c - 1])]));
    }
    rs.close();
}

void VitalSignsPage::clearPage()
{
    for (QLineEdit* box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtRespiratoryrate, txtPulserate})
        box->clear();
    // Clearing the page does not query the database; the grid just goes back to its empty layout.
    layoutReadings();
    cmdPrintVitalSigns->setEnabled(false);
}

// ---- the checks --------------------------------------------------------------

bool VitalSignsPage::checkBloodPressure(int box)
{
    QLineEdit& systolicBox = *txtBloodPressure[0];
    QLineEdit& diastolicBox = *txtBloodPressure[1];
    const double systolic = valueOf(systolicBox), diastolic = valueOf(diastolicBox);
    // Skipped when Enter comes from the systolic box (box 0), so a diastolic not yet typed is not
    // judged. The focus still goes to the systolic box.
    if (box != 0 && (diastolic > 300 || diastolic < 0)) {
        MsgBox(QStringLiteral("Please validate diastolic. Range is from 0 - 300 mmHg."), vbCritical, kNotification);
        systolicBox.setFocus();
        return false;
    }
    // Skipped for Enter in the diastolic box (box 1). Only this refusal empties the systolic box.
    if (box != 1 && (systolic > 300 || systolic < 0)) {
        MsgBox(QStringLiteral("Please validate systolic. Range is from 0 - 300 mmHg."), vbCritical, kNotification);
        systolicBox.clear();
        systolicBox.setFocus();
        return false;
    }
    // Checked for every caller. Equal pressures pass. Enter in the diastolic box with 80 and an
    // empty systolic box compares 80 with 0, so it refuses and empties both boxes.
    if (diastolic > systolic) {
        MsgBox(QStringLiteral("Please verify blood pressure. Systolic must always be higher than diastolic."),
               vbCritical, kNotification);
        systolicBox.clear();
        diastolicBox.clear();
        systolicBox.setFocus();
        return false;
    }
    return true;
}

void VitalSignsPage::txtBloodPressure_KeyPress(int index, int& keyAscii)
{
    if (keyAscii != vbKeyReturn) {
        keyAscii = vitalSignKey(keyAscii);
        return;
    }
    if (!checkBloodPressure(index))
        return; // the refused Enter goes on to the box
    // A passed Enter is swallowed, so the box never receives it.
    keyAscii = 0;
    moveFocusOn(*txtBloodPressure[index]);
}

void VitalSignsPage::askOnEnter(QLineEdit& box, int& keyAscii, bool unusual)
{
    if (keyAscii != vbKeyReturn) {
        keyAscii = vitalSignKey(keyAscii);
        return;
    }
    // Enter is swallowed here whatever the answer, unlike a refused blood pressure.
    keyAscii = 0;
    // Any answer other than Yes, including closing the box, counts as No.
    if (unusual && MsgBox(QStringLiteral("Is this Entry Correct ?"), vbYesNo + vbQuestion, QStringLiteral("Message")) != vbYes) {
        box.setFocus(); // to correct it
        return;
    }
    moveFocusOn(box);
}

void VitalSignsPage::txtTemperature_KeyPress(int& keyAscii)
{
    // A value outside the body's range stops the key before any question about unusual values.
    if (keyAscii == vbKeyReturn && refusedOutsideBody(*txtTemperature, kTemperatureRange))
        return;
    const double t = valueOf(*txtTemperature);
    // Unusual means below 37 or above 42 °C: 36.5 asks, 38 moves straight on. An empty box reads
    // as 0, so Enter there also asks.
    askOnEnter(*txtTemperature, keyAscii, t < 37 || t > 42);
}

void VitalSignsPage::txtRespiratoryrate_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKeyReturn && refusedOutsideBody(*txtRespiratoryrate, kRespiratoryRange))
        return;
    // Only a rate above 100 asks. An empty box (0) moves on without a question.
    askOnEnter(*txtRespiratoryrate, keyAscii, valueOf(*txtRespiratoryrate) > 100);
}

void VitalSignsPage::txtPulserate_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKeyReturn && refusedOutsideBody(*txtPulserate, kPulseRange))
        return;
    const double p = valueOf(*txtPulserate);
    // Below 50 or above 110 asks. An empty box reads as 0, so it asks too.
    askOnEnter(*txtPulserate, keyAscii, p < 50 || p > 110);
}

// ---- buttons -----------------------------------------------------------------

void VitalSignsPage::cmdVitalExit_Click(int index)
{
    // Index 0 is Exit, handled by the workspace; index 1 is Refresh. Errors from both are shown
    // through reportErrors.
    if (index == 0)
        reportErrors([&] { workspace().cmdExit_Click(); });
    else
        reportErrors([&] { Get_VitalSigns(); });
}

void VitalSignsPage::cmdSaveVitalSign_Click()
{
    // A box holding only blanks is as empty as an untouched one.
    const QString systolic = txtBloodPressure[0]->text().trimmed();
    // Only the systolic pressure and the temperature are required. The diastolic, respiratory and
    // pulse boxes may be empty.
    if (systolic.isEmpty() || txtTemperature->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Can't Save Incomplete Vital Signs"));
        return;
    }
    // A reading saved with a click passes the same checks as one entered
    // with Enter: a refused pressure is never written.
    if (!checkBloodPressure(-1))
        return;
    // The first range that fails shows its message and stops the save, so at most one message
    // appears.
    if (refusedOutsideBody(*txtTemperature, kTemperatureRange)
        || refusedOutsideBody(*txtRespiratoryrate, kRespiratoryRange)
        || refusedOutsideBody(*txtPulserate, kPulseRange))
        return;
    reportErrors([&] {
        // Refreshes Shell.ServerDateTime, so the reading is stamped with the server's clock rather
        // than this machine's.
        GetServerDate();
        // The pressure is stored as one text, systolic "/" diastolic. With 120 and 80 this gives
        // "120/80".
        const VitalSignsReading reading{workspace().stay().idNum,
                                        formatDateTimeAmPm(Shell.ServerDateTime),
                                        systolic + QLatin1Char('/') + txtBloodPressure[1]->text().trimmed(),
                                        txtTemperature->text(),
                                        txtPulserate->text(),
                                        txtRespiratoryrate->text(),
                                        requiredComponent(Components.CurrentUser, "user").EmployeeCode()};
        // If the transaction fails, the error is shown and the page is not reloaded, so the typed
        // values stay in their boxes.
        if (!RunInTransaction([&](db::Connection& conn) { saveVitalSigns(conn, reading); },
                              [](const std::exception& e) { ShowErrorMessage(e); }))
            return;
        Get_VitalSigns(); // empties the entry and lists the new reading
    });
}

void VitalSignsPage::cmdPrintVitalSigns_Click()
{
    reportErrors([&] {
        const frmFinal& ws = workspace();
        // The report's parameters come from the workspace header and the stay, in the order the
        // report takes them; the stay's idNum is passed twice.
        OpenReport(reportPath(QStringLiteral("Vital Signs.rpt")),
                   {ws.stay().idNum, ws.txtPatient->text(), ws.txtDateAdmitted->text(), ws.stay().idNum,
                    ws.stay().hospNum, ws.txtRoom->text(), ws.txtSex->text(), ws.txtAge->text()});
        ShowReport(false, QStringLiteral("Vital Signs"), false, false);
    });
}
