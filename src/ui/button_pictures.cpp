/*
 * Paints 16 x 16 pixmaps from bars two pixels thick, pen lines and outlined circles. The helpers
 * draw through the painter that buttonPicture opens, while windowPicture fills its own rectangles.
 * Nothing is kept, so each call paints anew.
 */
#include "ui/button_pictures.h"

#include <QPainter>

namespace {

constexpr int Stroke = 2;

// Axis-parallel strokes are filled rectangles, so that they cover whole pixels
// and stay exactly two pixels wide.
void horizontalBar(QPainter &p, int x1, int x2, int y)
{
    // Both ends are included, hence the + 1: from 1 to 14 fills 14 pixels, in rows y and y + 1.
    p.fillRect(x1, y, x2 - x1 + 1, Stroke, Qt::black);
}

void verticalBar(QPainter &p, int x, int y1, int y2)
{
    p.fillRect(x, y1, Stroke, y2 - y1 + 1, Qt::black);
}

void plus(QPainter &p, int left, int top, int size)
{
    // The first of the two middle pixels: size 14 gives 6, so with left 1 the upright covers
    // columns 7 and 8.
    const int middle = size / 2 - 1;
    horizontalBar(p, left, left + size - 1, top + middle);
    verticalBar(p, left + middle, top, top + size - 1);
}

QPen strokePen(const QColor &colour)
{
    QPen pen(colour, Stroke);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void arrowHead(QPainter &p, int tipY, int baseY)
{
    p.setPen(strokePen(Qt::black));
    // The strokes mirror each other about the shaft in columns 7 and 8; a tipY greater than baseY
    // points down.
    p.drawLine(QPoint(3, baseY), QPoint(7, tipY));
    p.drawLine(QPoint(12, baseY), QPoint(8, tipY));
}

}  // namespace

QPixmap buttonPicture(ButtonPicture picture)
{
    QPixmap pixmap(ButtonPictureSize, ButtonPictureSize);
    // A new pixmap's pixels are undefined, so it is cleared before the painter opens.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Smoothing would smear the thin strokes into grey at this size.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (picture) {
    case ButtonPicture::Plus:
        plus(p, 1, 1, 14);
        break;
    case ButtonPicture::Minus:
        horizontalBar(p, 1, 14, 7);
        break;
    case ButtonPicture::ArrowDown:
        verticalBar(p, 7, 1, 13);
        arrowHead(p, 13, 9);
        break;
    case ButtonPicture::ArrowUp:
        verticalBar(p, 7, 2, 14);
        arrowHead(p, 2, 6);
        break;
    case ButtonPicture::Diameter:
        p.setPen(strokePen(Qt::black));
        p.drawEllipse(QRect(3, 3, 9, 9));
        p.drawLine(QPoint(2, 13), QPoint(13, 2));
        break;
    case ButtonPicture::Degree:
        p.setPen(strokePen(Qt::black));
        p.drawEllipse(QRect(5, 1, 5, 5));
        break;
    case ButtonPicture::PlusMinus:
        plus(p, 2, 1, 12);
        horizontalBar(p, 2, 13, 13);
        break;
    }
    return pixmap;
}

QIcon windowPicture()
{
    QPixmap pixmap(ButtonPictureSize, ButtonPictureSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor blue(0, 0, 170);
    // "ТТ": the two letters of the list's heading, as two blue capitals.
    for (int left : {0, 9}) {
        // Columns 0 to 6, then 9 to 15; each stem starts two columns in.
        p.fillRect(left, 2, 7, 2, blue);
        p.fillRect(left + 2, 4, 2, 9, blue);
    }
    p.fillRect(0, 14, 16, 2, blue);
    return QIcon(pixmap);
}
