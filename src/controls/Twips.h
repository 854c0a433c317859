#pragma once
// Window sizes and positions are given in twips: 15 twips to a pixel at 96 dpi
// (Qt's device-independent pixels, so high-dpi screens scale them as a whole).

class QWidget;

inline constexpr int TwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
constexpr int twips(int n)
{
    return n >= 0 ? (n + TwipsPerPixel / 2) / TwipsPerPixel : -((-n + TwipsPerPixel / 2) / TwipsPerPixel);
}

// Pixels to twips.
constexpr int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// Places a control at left, top with the given size, all in twips.
void setTwipsGeometry(QWidget& widget, int left, int top, int width, int height);
