#pragma once
// Room for the dialogs' titles. Window managers draw a title in a bold face
// between the window's icon and their buttons; the dialogs' widths were
// measured for another face, and some titles would be cut in the middle. A
// dialog that shows narrower than its title needs is widened as it shows,
// its contents kept in the middle.
class QWidget;

// The width a window's title bar needs for its title, icon and buttons.
int titleBarWidth(const QWidget& window);
// Widens `window` to its title bar's width when it is narrower.
void giveTitleRoom(QWidget& window);
// Watches every dialog of the program as it shows (installed once).
void giveTitlesRoom();
