#pragma once
// What a box takes of the text that comes into it. A paste may carry control
// characters (ESC, BEL, NUL), which a box or a label draws raw, and format
// characters (Unicode's category Cf: direction marks such as U+202E, after
// which the rest of the text is drawn the other way round, so that a box
// shows ".83" for "38.5"; the byte-order mark; invisible hyphens). Every box
// that takes typed text drops them as they arrive, however they come (typed,
// pasted by key, menu or middle button, dropped, composed by an input
// method), before the box's length limit and its window's handlers see the
// text; a message quoting a paste leaves them out too (quotedInMessage). The
// joiners (U+200C, U+200D) shape letters and stay, except between digits.
#include <QString>

class QCoreApplication;

bool isControlOrFormatCharacter(char32_t c);

// `text` without those characters; a multi-line box keeps its tabs and line
// breaks, a single-line box takes what stands before the first line break.
// Digits are never joined across such characters: a blank keeps them apart
// ("2", NUL, "9" is "2 9"; "8", U+202E, "21" is "8 21"), so that a number is
// not silently another.
QString printableText(const QString& text, bool multiLine = false);

// Watches every line box, text box and grid editor of the application from
// now on. The program's application object calls it at start.
void keepTypedTextPrintable(QCoreApplication& app);
