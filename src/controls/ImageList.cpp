#include "controls/ImageList.h"

#include "controls/VbColor.h"

#include <QImage>
#include <QPainter>

void ImageList::add(const QPixmap& picture, const QString& tag)
{
    images_.push_back({picture, tag});
}

QPixmap ImageList::picture(int index) const
{
    return index >= 1 && index <= count() ? images_[size_t(index - 1)].picture : QPixmap();
}

QString ImageList::tag(int index) const
{
    return index >= 1 && index <= count() ? images_[size_t(index - 1)].tag : QString();
}

QPixmap ImageList::Overlay(int under, int over) const
{
    const QPixmap base = picture(under);
    const QPixmap top = picture(over);
    if (base.isNull() || top.isNull())
        return QPixmap();
    QImage upper = top.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = vbColor(maskColor_).rgb();
    for (int y = 0; y < upper.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(upper.scanLine(y));
        for (int x = 0; x < upper.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
    }
    QPixmap result = base.copy();
    QPainter painter(&result);
    painter.drawImage(0, 0, upper);
    return result;
}
