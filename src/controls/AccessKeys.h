#pragma once
// Access keys that several tabs of one window share (Alt+L on "Vita&L Signs"
// and on a "&Laboratory" strip inside another tab), or a tab and a button
// (Alt+C on "&Clinical Summary" and "&Central Supply"). Qt gives a shared key
// to whichever tab it finds first and never to a tab whose strip is hidden; a
// desktop moves on to the next holder each time the key is pressed again.
#include <QKeySequence>
#include <QList>

class QWidget;

// From now on, an access key held by tabs of more than one strip of `window`,
// or by a tab and a button, goes to the next holder in the window's order: the
// first tab on show after the page on show (wrapping round), or, pressed on a
// holder (a button with the focus, else the tab on show), the next one
// (through the pages of the strips around it). A button so reached gets the
// focus and is not pressed. The keys in `pageButtonKeys` are the exception: a button inside
// the page on show that holds one of them owns it there and the key presses
// it (nothing while the button is disabled); every other key of a button on
// the page on show still goes to its tab. The strips and buttons are those of
// the window when called.
void shareTabAccessKeys(QWidget& window, const QList<QKeySequence>& pageButtonKeys = {});
