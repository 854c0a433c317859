#include "charges/frmPipe.h"

#include "charges/CaptionButton.h"
#include "charges/CellNumbers.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <optional>

frmPipe::frmPipe(const QString& code, const QString& description, const QString& idNum, const QString& hospNum,
                 QWidget* parent)
    : QDialog(parent), Code(code), Description(description), idNum_(idNum), hospNum_(hospNum)
{
    setObjectName(QStringLiteral("frmPipe"));
    setStyleSheet(QStringLiteral("frmPipe { background: #C0C0FF; }"));
    lblHeading = smallDialogFrame(*this, QStringLiteral("PIPE IN"), 5400, 3900, 4980);
    imgLegend = findChild<QToolButton*>(QStringLiteral("imgLegend"));

    fieldCaption(*this, "Code", 600);
    lblCode = readOnlyField(*this, "lblCode", 1740, 600, 3420);
    fieldCaption(*this, "Description", 960);
    lblDescription = readOnlyField(*this, "lblDescription", 1740, 960, 3420);
    fieldCaption(*this, "Rate/hr", 1380);
    txtTank = entryBox(*this, "txtTank", 1740, 1380, 2400);
    fieldCaption(*this, "Starting Time", 1740);
    txtStart = entryBox(*this, "txtStart", 1740, 1740, 2400);
    fieldCaption(*this, "Time Stopped", 2100);
    txtEnd = entryBox(*this, "txtEnd", 1740, 2100, 2400);
    for (QLineEdit* b : {txtTank, txtStart, txtEnd})
        b->setReadOnly(true);
    fieldCaption(*this, "Total Amount", 2460);
    lblConsumed = readOnlyField(*this, "lblConsumed", 1740, 2460, 2400);
    lblConsumed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const char* options[] = {"ON", "OFF"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        setTwipsGeometry(*Option1[i], 4260, 1740 + i * 360, 900, 300);
    }
    lblSave = new CaptionButton(QStringLiteral("Save"), this);
    lblSave->setObjectName(QStringLiteral("lblSave"));
    setTwipsGeometry(*lblSave, 1740, 3060, 1320, 420);
    connect(lblSave, &CaptionButton::clicked, this, [this] { reportErrors([this] { lblSave_Click(); }); });
    lblExit[0] = new CaptionButton(QStringLiteral("Exit"), this);
    lblExit[0]->setObjectName(QStringLiteral("lblExit_0"));
    setTwipsGeometry(*lblExit[0], 3300, 3060, 1320, 420);
    connect(lblExit[0], &CaptionButton::clicked, this, &QDialog::reject);
    swallowApostrophe(*this);
    reportErrors([this] { Form_Load(); });
}

frmPipe::~frmPipe() = default;

long long frmPipe::hoursBetween(const QDateTime& from, const QDateTime& to)
{
    const auto toHour = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), 0)); };
    return toHour(from).secsTo(toHour(to)) / 3600;
}

void frmPipe::Form_Load()
{
    GetServerDate();
    db::Connection& conn = sharedConnection();
    std::optional<double> rate;
    {
        db::Recordset rs = conn.open(QStringLiteral("Select rateA from Build_file..tbCoOtherRevenue where OtherSectionID = "
                                                    "'OX' and IsOpenCLose = '1' and otherrevenueid = ")
                                     + sql::quote(Code));
        if (!rs.eof()) {
            lblCode->setText(QStringLiteral(" ") + Code);
            lblDescription->setText(QStringLiteral(" ") + Description);
            txtTank->setText(rs[QStringLiteral("rateA")].text());
            if (!rs[QStringLiteral("rateA")].isNull())
                rate = rs[QStringLiteral("rateA")].value().toDouble();
        }
    }
    db::Recordset open = conn.open(QStringLiteral("select IDNUM,STATUS,openingtime,closingtime from "
                                                  "station..tbopenclosetank where Status = 1 and  IDNum = ")
                                   + sql::quote(idNum_.trimmed())
                                   // Tanks share the table: only this item's row is the piped supply.
                                   + QStringLiteral(" and ItemID = ") + sql::quote(Code));
    if (open.eof()) {
        Option1[1]->setEnabled(false);
        start_ = Shell.ServerDateTime;
        txtStart->setText(chargeDateTime(start_));
        return;
    }
    start_ = open[QStringLiteral("openingtime")].value().toDateTime();
    txtStart->setText(chargeDateTime(start_));
    txtEnd->setText(chargeDateTime(Shell.ServerDateTime));
    // Without a rate the cost cannot be told: the total stays empty.
    if (rate)
        lblConsumed->setText(plainNumber(*rate * double(hoursBetween(start_, Shell.ServerDateTime))));
    Option1[0]->setEnabled(false);
    Option1[1]->setEnabled(true);
}

void frmPipe::lblSave_Click()
{
    const bool on = Option1[0]->isChecked();
    const QString employee = Components.CurrentUser ? Components.CurrentUser->EmployeeCode() : QString();
    sharedConnection().execute(QStringLiteral("Station..sp_OpenCloseTank ") + sql::quote(Shell.StationCode)
                               + QStringLiteral(", ") + sql::quote(hospNum_) + QStringLiteral(", ") + sql::quote(idNum_)
                               + QLatin1Char(',') + sql::quote(Code) + QLatin1Char(',')
                               + sql::quote(chargeDateTime(start_)) + QLatin1Char(',') + sql::quote(employee)
                               + (on ? QStringLiteral(",  '0'") : QStringLiteral(", '1'")));
    accept();
}
