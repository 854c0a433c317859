#include "controls/VbColor.h"
#include "controls/Twips.h"
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// The palette role standing in for each Windows system colour index.
QColor systemColor(unsigned index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0:
        return p.color(QPalette::Button); // scroll bars
    case 1:
        return p.color(QPalette::Window); // desktop
    case 2:
        return p.color(QPalette::Active, QPalette::Highlight); // active title bar
    case 3:
        return p.color(QPalette::Inactive, QPalette::Highlight); // inactive title bar
    case 4:
        return p.color(QPalette::Base); // menu bar
    case 5:
        return p.color(QPalette::Base); // window background
    case 6:
        return p.color(QPalette::Shadow); // window frame
    case 7:
        return p.color(QPalette::Text); // menu text
    case 8:
        return p.color(QPalette::Text); // window text
    case 9:
        return p.color(QPalette::Active, QPalette::HighlightedText); // title bar text
    case 10:
        return p.color(QPalette::Button); // active border
    case 11:
        return p.color(QPalette::Button); // inactive border
    case 12:
        return p.color(QPalette::Dark); // application workspace
    case 13:
        return p.color(QPalette::Active, QPalette::Highlight); // highlight
    case 14:
        return p.color(QPalette::Active, QPalette::HighlightedText); // highlighted text
    case 15:
        return p.color(QPalette::Button); // button face
    case 16:
        return p.color(QPalette::Dark); // button shadow
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return p.color(QPalette::ButtonText); // button text
    case 19:
        return p.color(QPalette::Inactive, QPalette::HighlightedText); // inactive title text
    case 20:
        return p.color(QPalette::Light); // button highlight
    case 21:
        return p.color(QPalette::Shadow); // 3-D dark shadow
    case 22:
        return p.color(QPalette::Midlight); // 3-D light
    case 23:
        return p.color(QPalette::ToolTipText); // tool-tip text
    case 24:
        return p.color(QPalette::ToolTipBase); // tool-tip background
    default:
        return p.color(QPalette::Text);
    }
}

} // namespace

QColor vbColor(quint32 value)
{
    if (isSystemColor(value))
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

void setBackColor(QWidget& widget, quint32 value)
{
    QPalette p = widget.palette();
    const QColor c = vbColor(value);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    widget.setPalette(p);
    widget.setAutoFillBackground(true);
}

void setForeColor(QWidget& widget, quint32 value)
{
    // A disabled control keeps the desktop's grey text, as it always did.
    QPalette p = widget.palette();
    const QColor c = vbColor(value);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(group, role, c);
    widget.setPalette(p);
}

void setTwipsGeometry(QWidget& widget, int left, int top, int width, int height)
{
    widget.setGeometry(twips(left), twips(top), twips(width), twips(height));
}
