#pragma once
// Frames whose captions stand out in a font and colour of their own, while
// what they hold keeps the window's plain font. A palette, not a style sheet:
// a style sheet would polish every control inside again at each showing.
#include <QtGlobal>

class QFont;
class QGroupBox;
class QWidget;

// The caption of `box` in `font` and `colour` (0x00BBGGRR).
void setCaptionLook(QGroupBox& box, const QFont& font, quint32 colour);
// A control inside such a frame back in `font` (taken whole, bold or not) and
// the ordinary text colour.
void setPlainLook(QWidget& control, const QFont& font);
