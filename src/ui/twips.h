#pragma once

#include <QRect>
#include <QWidget>

// The window is designed in twips (1/1440 inch); at 96 dots per inch 15 twips
// make one pixel. Every design value is a multiple of 15, so the conversion is exact.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Left, Top, Width, Height as the design gives them, relative to the container.
inline void setGeometryTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}
