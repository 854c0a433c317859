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
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmPipe { background: #C0C0FF; border: 2px outset #7F7FC0; }"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    setFixedSize(twips(5400), twips(3900));

    lblHeading = new QLabel(QStringLiteral("PIPE IN"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = font;
    heading.setPointSize(12);
    heading.setBold(true);
    lblHeading->setFont(heading);
    setTwipsGeometry(*lblHeading, 240, 120, 3000, 375);
    imgLegend = new QToolButton(this);
    imgLegend->setObjectName(QStringLiteral("imgLegend"));
    imgLegend->setText(QStringLiteral("X"));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setAutoRaise(true);
    setTwipsGeometry(*imgLegend, 4980, 60, 360, 360);
    connect(imgLegend, &QToolButton::clicked, this, &QDialog::reject);

    auto caption = [this](const char* text, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        setTwipsGeometry(*l, 240, top, 1400, 300);
    };
    auto value = [this](const char* name, int top) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(*l, 1740, top, 3420, 300);
        return l;
    };
    auto box = [this](const char* name, int top) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        setTwipsGeometry(*b, 1740, top, 2400, 315);
        return b;
    };
    caption("Code", 600);
    lblCode = value("lblCode", 600);
    caption("Description", 960);
    lblDescription = value("lblDescription", 960);
    caption("Rate/hr", 1380);
    txtTank = box("txtTank", 1380);
    caption("Starting Time", 1740);
    txtStart = box("txtStart", 1740);
    caption("Time Stopped", 2100);
    txtEnd = box("txtEnd", 2100);
    caption("Total Amount", 2460);
    lblConsumed = value("lblConsumed", 2460);
    lblConsumed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTwipsGeometry(*lblConsumed, 1740, 2460, 2400, 300);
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
