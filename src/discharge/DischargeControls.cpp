#include "discharge/DischargeControls.h"

#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "discharge/DischargeStatements.h"
#include "workspace/WorkspaceState.h"

#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>

QStatusBar* buildNoticeStatusBar(QWidget& window, QLabel* (&panels)[6])
{
    auto* bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const char* captions[6] = {"USERID", "", "BILLING DATE", "", "NOTICE DATE", ""};
    for (int i = 0; i < 6; ++i) {
        panels[i] = new QLabel(QString::fromLatin1(captions[i]), bar);
        panels[i]->setObjectName(QStringLiteral("Panel_%1").arg(i + 1));
        panels[i]->setFrameShape(QFrame::Panel);
        panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels[i], i % 2 ? 2 : 1);
    }
    return bar;
}

void forwardedWatchTick(QDialog& window, QTimer& timer, const QString& rememberedStatus)
{
    if (rememberedStatus != QLatin1String("Y"))
        return;
    timer.stop();
    MsgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), vbInformation,
           QStringLiteral("Notification"));
    window.reject();
}

QTimer* buildForwardedWatch(QDialog& window, const QString* rememberedStatus)
{
    auto* timer = new QTimer(&window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, &window,
                     [&window, timer, rememberedStatus] { forwardedWatchTick(window, *timer, *rememberedStatus); });
    return timer;
}

void showNoticeTexts(const DischargeNotice& notice, QPlainTextEdit& fees, QPlainTextEdit& remarks,
                     QPlainTextEdit& diagnosis, QLabel& noticeDatePanel)
{
    fees.setPlainText(notice.medicalfees);
    remarks.setPlainText(notice.Remarks);
    diagnosis.setPlainText(notice.FinalDiagnosis);
    const QString status = notice.status();
    noticeDatePanel.setText(status == QLatin1String("P") || status == QLatin1String("F")
                                ? formatDateTimeAmPm(notice.Noticedate)
                                : QString());
}

namespace dischargeui {

QLabel* label(QWidget* parent, const char* text, int left, int top, int width)
{
    return label(parent, nullptr, QString::fromLatin1(text), left, top, width);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*l, left, top, width, height);
    return l;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*f, left, top, width, height);
    return f;
}

template <class Picker> Picker* picker(QWidget* parent, const char* name, const char* format, int left, int top, int width)
{
    auto* p = new Picker(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setDisplayFormat(QString::fromLatin1(format));
    setTwipsGeometry(*p, left, top, width, 315);
    return p;
}
template QDateEdit* picker<QDateEdit>(QWidget*, const char*, const char*, int, int, int);
template QTimeEdit* picker<QTimeEdit>(QWidget*, const char*, const char*, int, int, int);

QPlainTextEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*t, left, top, width, height);
    return t;
}

} // namespace dischargeui
