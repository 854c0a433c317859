#pragma once
// What both discharge order windows lay out alike: the status bar of six
// panels ("USERID", the user, "BILLING DATE", the billing date, "NOTICE DATE",
// the notice date) and the forwarded-status watch.
#include <QString>

class QDialog;
class QLabel;
class QPlainTextEdit;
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

// The texts of a stored notice into the order's boxes, and its date into the
// notice-date panel while the notice is sent ("F") or processed ("P").
struct DischargeNotice;
void showNoticeTexts(const DischargeNotice& notice, QPlainTextEdit& fees, QPlainTextEdit& remarks,
                     QPlainTextEdit& diagnosis, QLabel& noticeDatePanel);

// Controls placed in twips, as both order windows lay them out.
class QGroupBox;
namespace dischargeui {
QLabel* label(QWidget* parent, const char* text, int left, int top, int width);
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height = 255);
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height);
// A date or time picker showing `format`.
template <class Picker>
Picker* picker(QWidget* parent, const char* name, const char* format, int left, int top, int width = 1560);
QPlainTextEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height);
} // namespace dischargeui
