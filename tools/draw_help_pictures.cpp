// Draws the two help pictures of the input tables and writes them as JPEG files:
// pressure.jpg (a distributed earth pressure on the wall) and tieback.jpg (the lateral
// and rotational springs at wall nodes). Not part of the build; run it after a change
// of a drawing and commit the pictures.
//
// Build and run from the repository's top folder:
//   g++ -std=c++17 -O2 -fPIC tools/draw_help_pictures.cpp -o /tmp/draw_help_pictures $(pkg-config --cflags --libs Qt6Gui) -ljpeg
//   /tmp/draw_help_pictures resources/pictures

#include "picture_tools.h"

#include <QPainterPath>
#include <QtMath>

namespace {

const int PictureWidth = 300;
const int PictureHeight = 260;

const QColor PressureFill(248, 206, 160);
const QColor PressureLine(190, 90, 20);
const QColor SpringColor(25, 80, 160);

// A ground surface: the line with short slanted hatches on the soil side below it.
void DrawGround(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.setPen(QPen(SoilColor, 2));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.setPen(QPen(SoilColor, 1));
    for (qreal x = left + 4; x <= right; x += 8)
        painter.drawLine(QPointF(x, y + 1), QPointF(x - 6, y + 7));
}

// A fixed support: a bar with hatches on the side that `hatch` points to.
void DrawSupport(QPainter& painter, QPointF from, QPointF to, QPointF hatch)
{
    painter.setPen(QPen(InkColor, 2));
    painter.drawLine(from, to);
    painter.setPen(QPen(InkColor, 1));
    const int count = 6;
    for (int index = 0; index <= count; ++index) {
        const QPointF base = from + (to - from) * (qreal(index) / count);
        painter.drawLine(base, base + hatch);
    }
}

QImage DrawPressurePicture()
{
    QPainter painter;
    QImage image = NewPicture(PictureWidth, PictureHeight, painter,
                              QStringLiteral("Distributed Earth Pressure"));

    const qreal wallLeft = 200, wallRight = 210, wallTop = 56, wallBottom = 246;
    const qreal axisX = 34;
    const qreal excavation = 170;

    // Depth and pressure of the points of the distribution, in pixels from the wall top
    // and from the wall face.
    struct Point { qreal depth; qreal pressure; };
    const Point points[] = {{0, 0}, {44, 88}, {124, 88}, {170, 36}};

    QPolygonF outline;
    outline << QPointF(wallLeft, wallTop);
    for (const Point& point : points)
        outline << QPointF(wallLeft - point.pressure, wallTop + point.depth);
    outline << QPointF(wallLeft, wallTop + points[3].depth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PressureFill);
    painter.drawPolygon(outline);
    painter.setBrush(Qt::NoBrush);

    // Arrows from the outline to the wall face show the direction of the pressure.
    painter.setPen(QPen(PressureLine, 1));
    for (qreal depth = 14; depth < points[3].depth; depth += 16) {
        qreal pressure = 0;
        for (int index = 0; index + 1 < 4; ++index) {
            const Point& upper = points[index];
            const Point& lower = points[index + 1];
            if (depth >= upper.depth && depth <= lower.depth)
                pressure = upper.pressure + (lower.pressure - upper.pressure) *
                                                (depth - upper.depth) / (lower.depth - upper.depth);
        }
        if (pressure > 12)
            DrawArrow(painter, QPointF(wallLeft - pressure, wallTop + depth),
                      QPointF(wallLeft, wallTop + depth), 5);
    }
    painter.setPen(QPen(PressureLine, 2));
    painter.drawPolyline(outline.mid(1, 4));

    DrawGround(painter, 12, wallLeft, wallTop);
    DrawGround(painter, wallRight, 292, excavation);
    DrawWall(painter, QRectF(wallLeft, wallTop, wallRight - wallLeft, wallBottom - wallTop));

    // The depth axis with a dashed leader from every point.
    painter.setPen(QPen(InkColor, 1));
    DrawArrow(painter, QPointF(axisX, wallTop), QPointF(axisX, wallBottom - 2));
    painter.setFont(TextFont(11));
    painter.save();
    painter.translate(axisX - 6, wallBottom - 30);
    painter.rotate(-90);
    painter.drawText(QRectF(-30, -14, 60, 14), Qt::AlignCenter, QStringLiteral("Depth"));
    painter.restore();
    painter.setFont(TextFont(12, true));
    for (int index = 0; index < 4; ++index) {
        const QPointF vertex(wallLeft - points[index].pressure, wallTop + points[index].depth);
        if (index > 0) {
            painter.setPen(QPen(InkColor, 1, Qt::DashLine));
            painter.drawLine(QPointF(axisX, vertex.y()), vertex);
            painter.setPen(QPen(InkColor, 1));
            painter.drawLine(QPointF(axisX - 3, vertex.y()), QPointF(axisX + 3, vertex.y()));
        }
        painter.setPen(InkColor);
        const QString depthLabel = QStringLiteral("z%1").arg(index + 1);
        if (index == 0)
            painter.drawText(QRectF(axisX + 4, vertex.y() + 2, 24, 16), Qt::AlignLeft,
                             depthLabel);
        else
            painter.drawText(QRectF(axisX + 4, vertex.y() - 16, 24, 15), Qt::AlignLeft,
                             depthLabel);
        painter.setBrush(PressureLine);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(vertex, 3.2, 3.2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(PressureLine.darker(130));
        const QString pressureLabel = QStringLiteral("p%1").arg(index + 1);
        if (index == 0)
            painter.drawText(QRectF(vertex.x() - 34, vertex.y() - 17, 30, 15), Qt::AlignRight,
                             pressureLabel);
        else
            painter.drawText(QRectF(vertex.x() - 30, vertex.y() - 8, 26, 16),
                             Qt::AlignRight | Qt::AlignVCenter, pressureLabel);
    }

    // The pressure is measured from the wall face into the retained soil.
    painter.setPen(QPen(InkColor, 1));
    const qreal pressureAxis = 31;
    DrawArrow(painter, QPointF(wallLeft, pressureAxis), QPointF(wallLeft - 100, pressureAxis));
    painter.drawLine(QPointF(wallLeft, pressureAxis - 4), QPointF(wallLeft, pressureAxis + 4));
    painter.setFont(TextFont(11));
    painter.drawText(QRectF(wallLeft - 160, pressureAxis - 8, 56, 16),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pressure"));

    painter.setFont(TextFont(11));
    painter.setPen(InkColor);
    painter.drawText(QRectF(wallRight + 6, excavation - 18, 80, 15), Qt::AlignLeft,
                     QStringLiteral("Excavation"));
    painter.drawText(QRectF(wallRight + 6, wallTop - 2, 60, 15), Qt::AlignLeft,
                     QStringLiteral("Wall"));
    painter.drawText(QRectF(wallRight + 6, wallTop + 12, 80, 15), Qt::AlignLeft,
                     QStringLiteral("(Top: z = 0)"));
    painter.end();
    return image;
}

// A zigzag spring between two points on one horizontal line, either way round.
void DrawZigzag(QPainter& painter, QPointF from, QPointF to, int teeth, qreal height)
{
    const qreal lead = to.x() > from.x() ? 10 : -10;
    const qreal step = (to.x() - from.x() - 2 * lead) / (2 * teeth);
    QPainterPath path(from);
    path.lineTo(from.x() + lead, from.y());
    for (int index = 0; index < 2 * teeth; ++index) {
        const qreal sign = (index % 2 == 0) ? -1 : 1;
        path.lineTo(from.x() + lead + step * (index + 0.5), from.y() + sign * height);
    }
    path.lineTo(to.x() - lead, to.y());
    path.lineTo(to);
    painter.drawPath(path);
}

// A spiral spring of the given number of turns about a centre; returns its outer end.
QPointF DrawSpiral(QPainter& painter, QPointF centre, qreal inner, qreal outer, qreal turns)
{
    QPainterPath path;
    const int steps = 120;
    QPointF end;
    for (int index = 0; index <= steps; ++index) {
        const qreal share = qreal(index) / steps;
        const qreal angle = share * turns * 2 * M_PI;
        const qreal radius = inner + (outer - inner) * share;
        end = centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle));
        if (index == 0)
            path.moveTo(end);
        else
            path.lineTo(end);
    }
    painter.drawPath(path);
    return end;
}

QImage DrawTieBackPicture()
{
    QPainter painter;
    QImage image = NewPicture(PictureWidth, PictureHeight, painter,
                              QStringLiteral("Lateral and Rotational Springs"));

    const qreal wallLeft = 150, wallRight = 160, wallTop = 40, wallBottom = 248;
    const qreal centre = (wallLeft + wallRight) / 2;
    const qreal excavation = 150;
    const qreal nodeSpacing = 26;
    const int lateralNode = 2, rotationalNode = 6;

    DrawGround(painter, 12, wallLeft, wallTop);
    DrawGround(painter, wallRight, 292, excavation);
    DrawWall(painter, QRectF(wallLeft, wallTop, wallRight - wallLeft, wallBottom - wallTop));
    for (int node = 0; node * nodeSpacing <= wallBottom - wallTop - 8; ++node)
        DrawNode(painter, QPointF(centre, wallTop + node * nodeSpacing));

    // Lateral spring from its node to an anchor in the retained soil.
    const qreal lateralY = wallTop + lateralNode * nodeSpacing;
    const qreal anchorX = 34;
    painter.setPen(QPen(SpringColor, 2));
    DrawZigzag(painter, QPointF(wallLeft, lateralY), QPointF(anchorX, lateralY), 5, 7);
    DrawSupport(painter, QPointF(anchorX, lateralY - 14), QPointF(anchorX, lateralY + 14),
                QPointF(-7, 6));
    DrawNode(painter, QPointF(centre, lateralY));
    painter.setFont(TextFont(12, true));
    painter.setPen(SpringColor);
    painter.drawText(QRectF(anchorX, lateralY - 34, wallLeft - anchorX, 16), Qt::AlignCenter,
                     QStringLiteral("Lateral Spring"));
    painter.setFont(TextFont(11));
    painter.drawText(QRectF(anchorX, lateralY + 12, wallLeft - anchorX, 15), Qt::AlignCenter,
                     QStringLiteral("(force / length)"));

    // Rotational spring: a spiral on a rigid arm from its node, its outer end fixed.
    const qreal rotationalY = wallTop + rotationalNode * nodeSpacing;
    const QPointF spiralCentre(wallRight + 34, rotationalY);
    painter.setPen(QPen(SpringColor, 2));
    painter.drawLine(QPointF(centre, rotationalY), spiralCentre);
    painter.setBrush(SpringColor);
    painter.drawEllipse(spiralCentre, 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
    const QPointF outerEnd = DrawSpiral(painter, spiralCentre, 3, 15, 2.25);
    const QPointF fixing(outerEnd.x(), rotationalY + 26);
    painter.drawLine(outerEnd, fixing);
    DrawSupport(painter, fixing - QPointF(12, 0), fixing + QPointF(12, 0), QPointF(-6, 7));
    DrawNode(painter, QPointF(centre, rotationalY));
    painter.setFont(TextFont(12, true));
    painter.setPen(SpringColor);
    painter.drawText(QRectF(spiralCentre.x() + 22, rotationalY - 22, 90, 16), Qt::AlignLeft,
                     QStringLiteral("Rotational"));
    painter.drawText(QRectF(spiralCentre.x() + 22, rotationalY - 7, 90, 16), Qt::AlignLeft,
                     QStringLiteral("Spring"));
    painter.setFont(TextFont(11));
    painter.drawText(QRectF(spiralCentre.x() + 22, rotationalY + 9, 96, 15), Qt::AlignLeft,
                     QStringLiteral("(moment / rad)"));

    // Node names beside the wall, on the side away from each spring.
    painter.setPen(InkColor);
    painter.setFont(TextFont(11));
    painter.drawText(QRectF(wallRight + 6, lateralY - 8, 60, 16),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Node i"));
    painter.drawText(QRectF(wallLeft - 66, rotationalY - 8, 60, 16),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Node j"));
    painter.drawText(QRectF(wallRight + 6, excavation - 18, 80, 15), Qt::AlignLeft,
                     QStringLiteral("Excavation"));
    painter.drawText(QRectF(wallLeft - 66, wallBottom - 18, 60, 15), Qt::AlignRight,
                     QStringLiteral("Wall"));
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    return RunPictureProgram(argc, argv, [](const QString& folder) {
        return WriteJpeg(DrawPressurePicture(), folder + "/pressure.jpg") &&
               WriteJpeg(DrawTieBackPicture(), folder + "/tieback.jpg");
    });
}
