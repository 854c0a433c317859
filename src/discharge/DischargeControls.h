#pragma once
// What both discharge order windows lay out alike: the status bar of six
// panels ("USERID", the user, "BILLING DATE", the billing date, "NOTICE DATE",
// the notice date) and the forwarded-status watch.
#include <QString>

class QDialog;
class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

// Builds StatusBar1 into `window`; panels[0..5] are panels 1 to 6.
QStatusBar* buildNoticeStatusBar(QWidget& window, QLabel* (&panels)[6]);

// The watch's timer (Timer1, 1000 ms, not started): each tick, while the
// remembered status is "Y", shows the forwarded message, stops and closes
// the window.
QTimer* buildForwardedWatch(QDialog& window, const QString* rememberedStatus);
// One tick of it.
void forwardedWatchTick(QDialog& window, QTimer& timer, const QString& rememberedStatus);
