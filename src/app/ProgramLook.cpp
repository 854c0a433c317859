#include "app/ProgramLook.h"

#include "controls/TitleRoom.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(178, 34, 52));
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    // The cross.
    p.setBrush(Qt::white);
    const qreal arm = s * 0.2;
    p.drawRect(QRectF((s - arm) / 2, s * 0.14, arm, s * 0.56));
    p.drawRect(QRectF(s * 0.22, s * 0.42 - arm / 2, s * 0.56, arm));
    // A heartbeat along the foot, from 32 pixels on (too fine below).
    if (size >= 32) {
        QPainterPath beat;
        const qreal y = s * 0.84;
        beat.moveTo(s * 0.12, y);
        beat.lineTo(s * 0.38, y);
        beat.lineTo(s * 0.45, y - s * 0.09);
        beat.lineTo(s * 0.53, y + s * 0.07);
        beat.lineTo(s * 0.60, y);
        beat.lineTo(s * 0.88, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, s * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(beat);
    }
    return pixmap;
}

// The program's style: the platform's, with the tighter tab padding of the
// tab strips the windows were measured with, so that every tab of a strip
// shows in the width its window gives it.
class StationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return QProxyStyle::pixelMetric(metric, option, widget) / 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIcon(size));
    return icon;
}

void applyProgramLook()
{
    // The windows are laid out in twips for the stations' narrow sans-serif
    // face; a wider default face would clip their captions and headings.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 8));
    if (!dynamic_cast<StationStyle*>(QApplication::style()))
        QApplication::setStyle(new StationStyle(QApplication::style()->name()));
    QApplication::setWindowIcon(programIcon());
    giveTitlesRoom();
}
