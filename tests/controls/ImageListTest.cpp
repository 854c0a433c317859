// Two pictures in one: the upper one's pixels of the mask colour let the
// lower one show through.
#include "controls/ImageList.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QPixmap strip(QRgb left, QRgb right)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, left);
    image.setPixel(1, 0, right);
    return QPixmap::fromImage(image);
}

TEST(ImageList, OverlayLetsTheLowerPictureThroughTheMaskColour)
{
    ImageList images;
    images.add(strip(qRgb(255, 0, 0), qRgb(255, 0, 0)), "Red");
    images.add(strip(qRgb(255, 255, 255), qRgb(0, 0, 255)), "White and blue");
    images.setMaskColor(0xFFFFFF);
    const QImage both = images.Overlay(1, 2).toImage();
    EXPECT_EQ(both.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(both.pixel(1, 0), qRgb(0, 0, 255));

    images.setMaskColor(0xFF0000); // blue, written 0x00BBGGRR
    const QImage other = images.Overlay(1, 2).toImage();
    EXPECT_EQ(other.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(other.pixel(1, 0), qRgb(255, 0, 0));

    EXPECT_TRUE(images.Overlay(1, 3).isNull());
    EXPECT_TRUE(images.picture(0).isNull());
    EXPECT_EQ(images.tag(2), "White and blue");
}

} // namespace
