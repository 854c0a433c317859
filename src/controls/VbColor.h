#pragma once
// Colours as the windows are described: 0x00BBGGRR (blue in the high byte,
// red in the low one), or a system colour 0x800000nn that follows the
// desktop's palette.
#include <QColor>
#include <QtGlobal>

class QWidget;

// The colour a value stands for: system colours come from the application's
// palette, every other value is read as 0x00BBGGRR.
QColor vbColor(quint32 value);

// True for the 0x800000nn range.
constexpr bool isSystemColor(quint32 value)
{
    return (value & 0xFF000000u) == 0x80000000u;
}

// The colours of a control: the back colour fills the control (the text area
// of an edit box, the face of a label or frame); the fore colour is its text.
void setBackColor(QWidget& widget, quint32 value);
void setForeColor(QWidget& widget, quint32 value);
