#include "shell/frmReport.h"
#include "controls/DateBox.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

frmReport::frmReport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("ENTER Report Date"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(twips(4335), twips(1125));

    Shell.ReportDateFrom.clear();
    Shell.ReportDateTo.clear();
    // Today is the server's: read its clock now rather than trust an old reading.
    GetServerDate();
    const QDate today = Shell.ServerDateTime.date();

    auto frame = [this](const char* name, int left, int width) {
        auto* f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(*f, left, 0, width, 615);
        return f;
    };
    auto picker = [today](QWidget* parent, const char* name, int left) {
        auto* d = new DateBox(parent);
        d->setObjectName(QLatin1String(name));
        d->setMaximumDate(today);
        d->setDate(today);
        setTwipsGeometry(*d, left, 180, 1335, 375);
        return d;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        setTwipsGeometry(*l, 120, 225, 600, 285);
        return l;
    };

    Frame1 = frame("Frame1", 60, 2235);
    Label1 = label(Frame1, "Label1", QStringLiteral("FROM"));
    dtpFrom = picker(Frame1, "dtpFrom", 840);
    Label1->setBuddy(dtpFrom);
    Frame2 = frame("Frame2", 2340, 1935);
    Label2 = label(Frame2, "Label2", QStringLiteral("TO"));
    dtpTo = picker(Frame2, "dtpTo", 540);
    Label2->setBuddy(dtpTo);

    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&CANCEL")};
    const int lefts[2] = {2280, 3360};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = new QPushButton(captions[i], this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        setTwipsGeometry(*cmdOption[i], lefts[i], 720, 975, 375);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    cmdOption[0]->setDefault(true);
    cmdOption[0]->setAutoDefault(true);
    setTabOrder(dtpFrom, dtpTo);
    setTabOrder(dtpTo, cmdOption[0]);
    setTabOrder(cmdOption[0], cmdOption[1]);
    dtpFrom->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void frmReport::cmdOption_Click(int index)
{
    Shell.ReportDateFrom.clear();
    Shell.ReportDateTo.clear();
    if (index != 0) {
        reject();
        return;
    }
    auto refuse = [] { MsgBox(QStringLiteral("Invalid dates."), vbInformation, QStringLiteral("Notification")); };
    // A box that shows no date, or a day after today, prints nothing: the
    // nurse corrects the box the message leaves her in.
    for (DateBox* box : {dtpFrom, dtpTo}) {
        const QDate d = box->date();
        if (!d.isValid() || d > box->maximumDate()) {
            refuse();
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    if (dtpFrom->date() > dtpTo->date()) {
        refuse();
        return;
    }
    Shell.ReportDateFrom = dtpFrom->date().toString(QStringLiteral("MM/dd/yyyy"));
    Shell.ReportDateTo = dtpTo->date().toString(QStringLiteral("MM/dd/yyyy"));
    accept();
}
