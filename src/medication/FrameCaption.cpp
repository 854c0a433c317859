#include "medication/FrameCaption.h"

#include "controls/VbColor.h"

#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPalette>

void setCaptionLook(QGroupBox& box, const QFont& font, quint32 colour)
{
    box.setFont(font);
    QPalette palette = box.palette();
    palette.setColor(QPalette::WindowText, vbColor(colour));
    box.setPalette(palette);
}

void setPlainLook(QWidget& control, const QFont& font)
{
    QFont plain = font;
    plain.setBold(font.bold()); // every attribute set, so none comes from the frame
    plain.setFamily(font.family());
    plain.setPointSizeF(font.pointSizeF());
    control.setFont(plain);
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, QGuiApplication::palette().color(QPalette::WindowText));
    control.setPalette(palette);
}
