#include "discharge/DischargeControls.h"

#include "controls/MsgBox.h"

#include <QDialog>
#include <QLabel>
#include <QStatusBar>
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
