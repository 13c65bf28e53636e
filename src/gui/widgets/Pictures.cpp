#include "gui/widgets/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace Pictures {
namespace {

const QColor kDiscBlue(38, 92, 200);
const QColor kDiscRim(20, 56, 140);
const QColor kPale(226, 232, 244);

QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
}

// A picture of the given size on a transparent background, drawn by `draw` with smooth edges.
template <typename Draw> QPixmap painted(int width, int height, Draw draw) {
    QPixmap pixmap = blank(width, height);
    {
        QPainter painter(&pixmap);
        prepare(painter);
        draw(painter);
    }
    return pixmap;
}

void disc(QPainter& painter, const QRectF& bounds) {
    painter.setPen(QPen(kDiscRim, 2));
    painter.setBrush(kDiscBlue);
    painter.drawEllipse(bounds);
}

// A quarter-and-more arc with an arrow head at its end, for the paging buttons.
void curvedArrow(QPainter& painter, const QPointF& centre, qreal radius, qreal startDeg, qreal spanDeg) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, spanDeg);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    const qreal direction = spanDeg < 0 ? end - M_PI / 2 : end + M_PI / 2; // tangent along the arc
    const QPointF along(std::cos(direction), -std::sin(direction));
    const QPointF across(-along.y(), along.x());
    QPolygonF head({tip + along * 7, tip - along * 2 + across * 6, tip - along * 2 - across * 6});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(head);
}

// A blue disc with a white arrow bending clockwise from startDeg, for the paging buttons.
QPixmap pageArrow(qreal startDeg) {
    return painted(48, 49, [&](QPainter& painter) {
        disc(painter, QRectF(2, 2, 44, 45));
        curvedArrow(painter, QPointF(24, 24.5), 12, startDeg, -200);
    });
}

void straightArrow(QPainter& painter, const QRectF& bounds, bool pointsRight) {
    painter.setPen(QPen(QColor(150, 160, 180), 1.5));
    painter.setBrush(kPale);
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
    const QPointF c = bounds.center();
    const qreal s = pointsRight ? 1 : -1;
    QPolygonF arrow({c + QPointF(s * 11, 0), c + QPointF(s * 1, -9), c + QPointF(s * 1, -4),
                     c + QPointF(s * -10, -4), c + QPointF(s * -10, 4), c + QPointF(s * 1, 4),
                     c + QPointF(s * 1, 9)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDiscBlue);
    painter.drawPolygon(arrow);
}

} // namespace

QPixmap indicator(IndicatorKind kind) {
    return painted(149, 133, [&](QPainter& painter) {
        // The button shows the middle 89 rows of the picture, so the disc stays within them.
        const QRectF discBox(10, 24.5, 84, 84);
        disc(painter, discBox);
        const QPointF c = discBox.center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({c + QPointF(-14, -23), c + QPointF(-14, 23), c + QPointF(25, 0)}));
        const int arcs = kind == IndicatorKind::File ? 3 : kind == IndicatorKind::Folder ? 1 : 0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kDiscBlue, 6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < arcs; ++i) {
            const qreal r = 16 + i * 13;
            const QPointF waveCentre(100, 66.5);
            painter.drawArc(QRectF(waveCentre.x() - r, waveCentre.y() - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
        }
    });
}

QPixmap pageForward() {
    return pageArrow(60);
}

QPixmap pageBack() {
    return pageArrow(240);
}

QPixmap folder() {
    return painted(55, 49, [&](QPainter& painter) {
        painter.setPen(QPen(kDiscRim, 1.5));
        painter.setBrush(QColor(70, 120, 220));
        QPainterPath back;
        back.moveTo(4, 10);
        back.lineTo(20, 10);
        back.lineTo(25, 15);
        back.lineTo(51, 15);
        back.lineTo(51, 43);
        back.lineTo(4, 43);
        back.closeSubpath();
        painter.drawPath(back);
        painter.setBrush(QColor(110, 160, 240));
        painter.drawPolygon(QPolygonF({QPointF(4, 43), QPointF(10, 21), QPointF(54, 21), QPointF(51, 43)}));
    });
}

QPixmap folderPrevious() {
    return painted(40, 39, [&](QPainter& painter) { straightArrow(painter, QRectF(0, 0, 40, 39), false); });
}

QPixmap folderNext() {
    return painted(40, 39, [&](QPainter& painter) { straightArrow(painter, QRectF(0, 0, 40, 39), true); });
}

QPixmap openLog() {
    return painted(24, 24, [&](QPainter& painter) {
        painter.setPen(QPen(QColor(110, 110, 110), 1));
        painter.setBrush(QColor(190, 190, 190));
        painter.drawRect(QRectF(2.5, 6.5, 15, 15));
        painter.setPen(QPen(kDiscBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10, 14), QPointF(20, 4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDiscBlue);
        painter.drawPolygon(QPolygonF({QPointF(22.5, 1.5), QPointF(13.5, 3), QPointF(21, 10.5)}));
    });
}

QPixmap wasteBin() {
    return painted(64, 64, [&](QPainter& painter) {
        painter.setPen(QPen(kDiscRim, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kDiscBlue);
        painter.drawPolygon(QPolygonF({QPointF(13, 27), QPointF(51, 27), QPointF(46, 61), QPointF(18, 61)}));
        painter.setPen(QPen(QColor(150, 185, 240), 3, Qt::SolidLine, Qt::RoundCap));
        for (const qreal x : {23.0, 32.0, 41.0})
            painter.drawLine(QPointF(x, 33), QPointF(32 + (x - 32) * 0.8, 55));
        // The lid stands open on its hinge at the right, so that the bin reads as "throw away" and not as a
        // box.
        painter.translate(54, 25);
        painter.rotate(32);
        painter.setPen(QPen(kDiscRim, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(70, 120, 220));
        painter.drawRoundedRect(QRectF(-40, -6, 41, 6), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(-25, -10, 11, 4), 1, 1);
    });
}

QPixmap exitBox() {
    return painted(64, 64, [&](QPainter& painter) {
        // The box is open on the arrow's side: the arrow leaves through the gap rather than crossing a wall.
        painter.setPen(QPen(kDiscRim, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(36, 20), QPointF(36, 8), QPointF(6, 8), QPointF(6, 56),
                                        QPointF(36, 56), QPointF(36, 44)}));
        painter.setPen(QPen(kDiscBlue, 7, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(18, 32), QPointF(46, 32));
        painter.setPen(QPen(kDiscBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kDiscBlue);
        painter.drawPolygon(QPolygonF({QPointF(61, 32), QPointF(44, 18), QPointF(44, 46)}));
    });
}

QPixmap dropLine() {
    return painted(27, 27, [&](QPainter& painter) {
        painter.setPen(QPen(kDiscRim, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kDiscBlue);
        painter.drawPolygon(QPolygonF({QPointF(25, 13.5), QPointF(13, 2), QPointF(13, 9), QPointF(2, 9),
                                       QPointF(2, 18), QPointF(13, 18), QPointF(13, 25)}));
    });
}

QPixmap dropLineLarge() {
    return painted(37, 35, [&](QPainter& painter) {
        // The tray opens towards the row: what is dropped falls in and lands in the row beside it.
        painter.setPen(QPen(kDiscRim, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(3, 20), QPointF(3, 32), QPointF(27, 32), QPointF(27, 20)}));
        painter.setPen(QPen(kDiscBlue, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(15, 3), QPointF(15, 17));
        painter.setPen(QPen(kDiscBlue, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kDiscBlue);
        painter.drawPolygon(QPolygonF({QPointF(15, 28), QPointF(7, 17), QPointF(23, 17)}));
        painter.drawPolygon(QPolygonF({QPointF(36, 26), QPointF(30, 21), QPointF(30, 31)}));
    });
}

QIcon programIcon() {
    QIcon icon;
    const QPixmap source = indicator(IndicatorKind::File);
    for (const int size : {16, 32, 48, 64, 128})
        icon.addPixmap(source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace Pictures
