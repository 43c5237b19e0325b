// Draws the explanatory pictures of the input dialogs and writes them as JPEG files:
// wall_section.jpg and wall_units.jpg (the wall configuration), surcharge.jpg (the
// additional surcharge loads) and concentrated_loads.jpg. Not part of the build; run it
// after a change of a drawing and commit the pictures.
//
// Build and run from the repository's top folder:
//   g++ -std=c++17 -O2 -fPIC tools/draw_dialog_pictures.cpp -o /tmp/draw_dialog_pictures $(pkg-config --cflags --libs Qt6Gui) -ljpeg
//   /tmp/draw_dialog_pictures resources/pictures

#include "picture_tools.h"

#include <QPainterPath>
#include <QtMath>

namespace {

const QColor WaterColor(30, 110, 200);
const QColor LoadColor(200, 40, 30);
const QColor DimensionColor(25, 80, 160);

// A ground surface from one point to another, hatched on the soil side below it.
void DrawGround(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(QPen(SoilColor, 2));
    painter.drawLine(from, to);
    painter.setPen(QPen(SoilColor, 1));
    const qreal length = std::hypot(to.x() - from.x(), to.y() - from.y());
    for (qreal along = 4; along <= length; along += 8) {
        const QPointF base = from + (to - from) * (along / length);
        painter.drawLine(base + QPointF(0, 1), base + QPointF(-6, 7));
    }
}

// A dimension line with arrows at both ends and its name beside the middle.
void DrawDimension(QPainter& painter, QPointF from, QPointF to, const QString& name,
                   QPointF labelOffset)
{
    painter.setPen(QPen(DimensionColor, 1));
    DrawArrow(painter, (from + to) / 2, from, 5);
    DrawArrow(painter, (from + to) / 2, to, 5);
    painter.setFont(TextFont(12, true));
    const QPointF middle = (from + to) / 2 + labelOffset;
    painter.drawText(QRectF(middle.x() - 20, middle.y() - 8, 40, 16), Qt::AlignCenter, name);
}

// A water table: a short line with the downward triangle above it.
void DrawWaterTable(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.setPen(QPen(WaterColor, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    const qreal middle = (left + right) / 2;
    painter.setPen(QPen(WaterColor, 1));
    painter.setBrush(WaterColor);
    painter.drawPolygon(QPolygonF({QPointF(middle, y - 1), QPointF(middle - 5, y - 9),
                                   QPointF(middle + 5, y - 9)}));
    painter.setBrush(Qt::NoBrush);
}

void DrawLabel(QPainter& painter, QRectF box, const QString& text, QColor color,
               int flags = Qt::AlignCenter, int pixelSize = 11, bool bold = false)
{
    painter.setPen(color);
    painter.setFont(TextFont(pixelSize, bold));
    painter.drawText(box, flags, text);
}

// The wall in section: free height H above the excavation, the sloping backfill with
// its uniform load, and the water tables on both sides measured from the wall top.
QImage DrawWallSectionPicture()
{
    QPainter painter;
    QImage image = NewPicture(230, 260, painter, QStringLiteral("Wall Section"));
    const qreal wallLeft = 120, wallRight = 128, wallTop = 70, wallBottom = 250;
    const qreal excavation = 160;

    // Backfill rising away from the wall at the slope Beta.
    const QPointF crest(wallLeft, wallTop), far(14, wallTop - 22);
    DrawGround(painter, crest, far);
    painter.setPen(QPen(InkColor, 1, Qt::DotLine));
    painter.drawLine(crest, QPointF(far.x(), wallTop));
    painter.setPen(QPen(InkColor, 1));
    painter.drawArc(QRectF(wallLeft - 70, wallTop - 70, 140, 140), 180 * 16, -12 * 16);
    DrawLabel(painter, QRectF(wallLeft - 92, wallTop + 2, 40, 14), QStringLiteral("Beta"),
              InkColor, Qt::AlignCenter, 11, true);

    // The uniform load on the backfill.
    painter.setPen(QPen(LoadColor, 1));
    for (qreal x = 24; x <= wallLeft - 6; x += 16) {
        const qreal ground = wallTop - (wallLeft - x) * 22 / (wallLeft - far.x());
        DrawArrow(painter, QPointF(x, ground - 20), QPointF(x, ground - 2), 4);
    }
    painter.drawLine(QPointF(24, wallTop - 20 - (wallLeft - 24) * 22 / (wallLeft - far.x())),
                     QPointF(wallLeft - 6, wallTop - 20 - 6 * 22 / (wallLeft - far.x())));
    DrawLabel(painter, QRectF(40, 24, 60, 14), QStringLiteral("q"), LoadColor, Qt::AlignCenter,
              12, true);

    DrawGround(painter, QPointF(wallRight, excavation), QPointF(222, excavation));
    DrawWaterTable(painter, 30, wallLeft - 4, wallTop + 50);
    DrawWaterTable(painter, wallRight + 30, 220, excavation + 34);
    DrawWall(painter, QRectF(wallLeft, wallTop, wallRight - wallLeft, wallBottom - wallTop));

    DrawDimension(painter, QPointF(wallRight + 12, wallTop), QPointF(wallRight + 12, excavation),
                  QStringLiteral("H"), QPointF(12, 0));
    DrawDimension(painter, QPointF(22, wallTop), QPointF(22, wallTop + 50),
                  QStringLiteral("DWb"), QPointF(16, 12));
    DrawDimension(painter, QPointF(208, wallTop), QPointF(208, excavation + 34),
                  QStringLiteral("DWe"), QPointF(-18, 40));
    painter.setPen(QPen(InkColor, 1, Qt::DotLine));
    painter.drawLine(QPointF(wallRight, wallTop), QPointF(214, wallTop));
    DrawLabel(painter, QRectF(wallRight + 28, excavation - 18, 90, 14),
              QStringLiteral("Excavation"), InkColor, Qt::AlignLeft);
    DrawLabel(painter, QRectF(14, wallBottom - 36, 100, 14), QStringLiteral("Backfill"),
              InkColor, Qt::AlignLeft);
    painter.end();
    return image;
}

// The wall units seen from above: width Wp, spacing Wa from centre to centre.
QImage DrawWallUnitsPicture()
{
    QPainter painter;
    QImage image = NewPicture(200, 260, painter, QStringLiteral("Plan View"));
    const qreal centreX = 100, top = 54, spacing = 58, radius = 17;
    for (int unit = 0; unit < 3; ++unit) {
        const QPointF centre(centreX, top + radius + unit * spacing);
        painter.setPen(QPen(InkColor, 1));
        painter.setBrush(WallColor);
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(InkColor, 1, Qt::DashDotLine));
        painter.drawLine(centre - QPointF(radius + 30, 0), centre + QPointF(radius + 8, 0));
    }
    const qreal first = top + radius, second = first + spacing;
    DrawDimension(painter, QPointF(centreX - radius - 24, first),
                  QPointF(centreX - radius - 24, second), QStringLiteral("Wa"),
                  QPointF(-18, 0));
    const qreal across = top + radius + 2 * spacing + radius + 14;
    painter.setPen(QPen(InkColor, 1, Qt::DotLine));
    painter.drawLine(QPointF(centreX - radius, across - 16), QPointF(centreX - radius, across + 4));
    painter.drawLine(QPointF(centreX + radius, across - 16), QPointF(centreX + radius, across + 4));
    DrawDimension(painter, QPointF(centreX - radius, across), QPointF(centreX + radius, across),
                  QStringLiteral("Wp"), QPointF(0, 14));
    DrawLabel(painter, QRectF(centreX + 26, top + 4, 70, 30), QStringLiteral("Backfill\nside"),
              SoilColor, Qt::AlignLeft | Qt::AlignTop);
    painter.end();
    return image;
}

// Surcharges on the backfill: a point load, a line load and a strip load, each at
// its distance from the wall.
QImage DrawSurchargePicture()
{
    QPainter painter;
    QImage image = NewPicture(300, 260, painter, QStringLiteral("Additional Surcharge Loads"));
    const qreal wallLeft = 236, wallRight = 244, wallTop = 110, wallBottom = 250;
    DrawGround(painter, QPointF(14, wallTop), QPointF(wallLeft, wallTop));
    DrawGround(painter, QPointF(wallRight, 190), QPointF(292, 190));
    DrawWall(painter, QRectF(wallLeft, wallTop, wallRight - wallLeft, wallBottom - wallTop));

    painter.setPen(QPen(LoadColor, 2));
    const qreal pointX = 190;
    DrawArrow(painter, QPointF(pointX, wallTop - 46), QPointF(pointX, wallTop - 2), 7);
    DrawLabel(painter, QRectF(pointX - 30, wallTop - 64, 60, 14), QStringLiteral("Point"),
              LoadColor, Qt::AlignCenter, 11, true);

    const qreal lineX = 130;
    painter.setPen(QPen(LoadColor, 2));
    DrawArrow(painter, QPointF(lineX, wallTop - 46), QPointF(lineX, wallTop - 2), 7);
    painter.setPen(QPen(LoadColor, 1));
    painter.drawEllipse(QPointF(lineX, wallTop - 46), 3, 3);
    DrawLabel(painter, QRectF(lineX - 30, wallTop - 64, 60, 14), QStringLiteral("Line"),
              LoadColor, Qt::AlignCenter, 11, true);

    const qreal stripLeft = 28, stripRight = 92;
    painter.setPen(QPen(LoadColor, 1));
    painter.drawLine(QPointF(stripLeft, wallTop - 30), QPointF(stripRight, wallTop - 30));
    for (qreal x = stripLeft; x <= stripRight + 0.5; x += 16)
        DrawArrow(painter, QPointF(x, wallTop - 30), QPointF(x, wallTop - 2), 4);
    DrawLabel(painter, QRectF(stripLeft, wallTop - 48, stripRight - stripLeft, 14),
              QStringLiteral("Strip"), LoadColor, Qt::AlignCenter, 11, true);

    // Distances from the back of the wall.
    const qreal dimensionY = wallTop + 22;
    painter.setPen(QPen(InkColor, 1, Qt::DotLine));
    for (qreal x : {pointX, lineX, stripRight})
        painter.drawLine(QPointF(x, wallTop + 2), QPointF(x, dimensionY + 4));
    DrawDimension(painter, QPointF(pointX, dimensionY), QPointF(wallLeft, dimensionY),
                  QStringLiteral("X"), QPointF(0, 12));
    DrawDimension(painter, QPointF(stripLeft, wallTop + 58), QPointF(stripRight, wallTop + 58),
                  QStringLiteral("Width"), QPointF(0, 12));
    painter.setPen(QPen(InkColor, 1, Qt::DotLine));
    painter.drawLine(QPointF(stripLeft, wallTop + 2), QPointF(stripLeft, wallTop + 62));
    painter.drawLine(QPointF(stripRight, dimensionY + 4), QPointF(stripRight, wallTop + 62));
    DrawLabel(painter, QRectF(wallRight + 4, 172, 56, 14), QStringLiteral("Excavation"),
              InkColor, Qt::AlignLeft, 10);
    painter.end();
    return image;
}

// A curved arrow about a point: a moment acting on the wall.
void DrawMoment(QPainter& painter, QPointF centre, qreal radius)
{
    const qreal start = 60, span = 250;
    QPainterPath path;
    path.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start);
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start,
               span);
    painter.drawPath(path);
    const qreal end = qDegreesToRadians(start + span);
    const QPointF tip = centre + QPointF(radius * std::cos(end), -radius * std::sin(end));
    const QPointF tangent(std::sin(end), std::cos(end));
    DrawArrowHead(painter, tip, tangent, 7);
}

// A lateral force and a moment at two nodes of the wall.
QImage DrawConcentratedLoadsPicture()
{
    QPainter painter;
    QImage image = NewPicture(300, 260, painter, QStringLiteral("Concentrated Loads"));
    const qreal wallLeft = 150, wallRight = 160, wallTop = 40, wallBottom = 248;
    const qreal centre = (wallLeft + wallRight) / 2;
    const qreal excavation = 176, nodeSpacing = 26;
    DrawGround(painter, QPointF(12, wallTop), QPointF(wallLeft, wallTop));
    DrawGround(painter, QPointF(wallRight, excavation), QPointF(292, excavation));
    DrawWall(painter, QRectF(wallLeft, wallTop, wallRight - wallLeft, wallBottom - wallTop));
    for (int node = 0; node * nodeSpacing <= wallBottom - wallTop - 8; ++node)
        DrawNode(painter, QPointF(centre, wallTop + node * nodeSpacing));

    const qreal forceY = wallTop + 1 * nodeSpacing;
    painter.setPen(QPen(LoadColor, 2));
    DrawArrow(painter, QPointF(wallRight + 86, forceY), QPointF(wallRight + 6, forceY), 8);
    DrawLabel(painter, QRectF(wallRight + 20, forceY - 24, 80, 16), QStringLiteral("Force P"),
              LoadColor, Qt::AlignCenter, 12, true);

    const qreal momentY = wallTop + 4 * nodeSpacing;
    painter.setPen(QPen(LoadColor, 2));
    DrawMoment(painter, QPointF(centre, momentY), 20);
    DrawLabel(painter, QRectF(wallRight + 28, momentY - 8, 90, 16), QStringLiteral("Moment M"),
              LoadColor, Qt::AlignLeft | Qt::AlignVCenter, 12, true);

    DrawLabel(painter, QRectF(wallLeft - 66, forceY - 8, 60, 16), QStringLiteral("Node i"),
              InkColor, Qt::AlignRight | Qt::AlignVCenter);
    DrawLabel(painter, QRectF(wallLeft - 82, momentY - 8, 60, 16), QStringLiteral("Node j"),
              InkColor, Qt::AlignRight | Qt::AlignVCenter);
    DrawLabel(painter, QRectF(wallRight + 60, excavation - 18, 80, 15), QStringLiteral("Excavation"),
              InkColor, Qt::AlignLeft);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    return RunPictureProgram(argc, argv, [](const QString& folder) {
        return WriteJpeg(DrawWallSectionPicture(), folder + "/wall_section.jpg") &&
               WriteJpeg(DrawWallUnitsPicture(), folder + "/wall_units.jpg") &&
               WriteJpeg(DrawSurchargePicture(), folder + "/surcharge.jpg") &&
               WriteJpeg(DrawConcentratedLoadsPicture(), folder + "/concentrated_loads.jpg");
    });
}
