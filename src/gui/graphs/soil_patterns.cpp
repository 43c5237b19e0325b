#include "gui/graphs/soil_patterns.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>

#include "core/graphs/plot_shapes.h"

namespace {

// One picture: its size and the kind of drawing in it. The printer pictures tile at a finer
// resolution, so their strokes are thicker to print as visibly as the screen's.
struct PatternShape {
    int width;
    int height;
    int stroke;
};

QImage BlankPicture(const PatternShape& shape)
{
    QImage image(shape.width, shape.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void Dot(QImage& image, int x, int y, int size)
{
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            image.setPixel((x + dx) % image.width(), (y + dy) % image.height(), qRgb(0, 0, 0));
}

// Rows of the pictures with courses: an even number, so that the staggered rows tile.
int CourseCount(const PatternShape& shape)
{
    return shape.height % 6 == 0 ? 6 : 2;
}

// Parallel diagonals rising to the right; the period divides the picture so that it tiles.
QImage Clay(const PatternShape& shape)
{
    QImage image = BlankPicture(shape);
    const int period = shape.width / 8;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            if ((x + y) % period < shape.stroke)
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

QImage Dots(const PatternShape& shape, int period)
{
    QImage image = BlankPicture(shape);
    for (int y = 0; y < shape.height; y += period)
        for (int x = (y / period % 2) * period / 2; x < shape.width; x += period)
            Dot(image, x, y, shape.stroke);
    return image;
}

// Rows of dashes, every other row shifted by half a period.
QImage Silt(const PatternShape& shape)
{
    QImage image = BlankPicture(shape);
    const int rows = CourseCount(shape);
    const int rowHeight = shape.height / rows;
    const int period = shape.width / 2;
    const int dash = period * 2 / 3;
    for (int row = 0; row < rows; ++row) {
        const int y = row * rowHeight + rowHeight / 2;
        const int shift = row % 2 == 0 ? 0 : period / 2;
        for (int s = 0; s < shape.stroke; ++s)
            for (int x = 0; x < shape.width; ++x)
                if ((x + shape.width - shift) % period < dash)
                    image.setPixel(x, (y + s) % shape.height, qRgb(0, 0, 0));
    }
    return image;
}

// Courses of bricks with staggered joints; weak rock adds a stroke across every brick.
QImage Bricks(const PatternShape& shape, bool strokes)
{
    QImage image = BlankPicture(shape);
    const int rows = CourseCount(shape);
    const int rowHeight = shape.height / rows;
    const int brick = shape.width / 2;
    for (int row = 0; row < rows; ++row) {
        const int top = row * rowHeight;
        for (int s = 0; s < shape.stroke; ++s)
            for (int x = 0; x < shape.width; ++x)
                image.setPixel(x, (top + s) % shape.height, qRgb(0, 0, 0));
        const int shift = row % 2 == 0 ? 0 : brick / 2;
        for (int joint = shift; joint < shape.width; joint += brick) {
            for (int y = top; y < top + rowHeight; ++y)
                for (int s = 0; s < shape.stroke; ++s)
                    image.setPixel((joint + s) % shape.width, y % shape.height, qRgb(0, 0, 0));
            if (strokes) {
                // From low left to high right inside the brick.
                const int inner = rowHeight - 2 * shape.stroke;
                for (int t = 0; t < inner; ++t)
                    for (int s = 0; s < shape.stroke; ++s)
                        image.setPixel((joint + brick / 3 + t + s) % shape.width,
                                       (top + rowHeight - shape.stroke - t) % shape.height,
                                       qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

// Outlined pebbles at fixed places away from the edges, so that the tiles join unseen.
void Stones(QImage& image, int stroke)
{
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, stroke));
    painter.setBrush(Qt::NoBrush);
    const int w = image.width();
    const int h = image.height();
    const struct {
        int x, y, rx, ry;
    } stones[] = {{18, 20, 8, 5}, {58, 14, 6, 4}, {40, 48, 9, 6}, {16, 66, 5, 4}, {66, 62, 7, 5}};
    for (const auto& stone : stones)
        painter.drawEllipse(QPoint(stone.x * w / 80, stone.y * h / 80), stone.rx * w / 80,
                            stone.ry * h / 80);
}

QImage Picture(int32_t code, bool printer)
{
    switch (code) {
    case 1:
        return printer ? Clay({96, 96, 2}) : Clay({80, 80, 1});
    case 7:
        return printer ? Dots({96, 96, 2}, 12) : Dots({80, 80, 1}, 8);
    case 8:
        return printer ? Silt({96, 69, 2}) : Silt({30, 42, 1});
    case 9:
        return printer ? Bricks({96, 69, 2}, false) : Bricks({30, 42, 1}, false);
    case 10:
        return printer ? Bricks({96, 69, 2}, true) : Bricks({30, 42, 1}, true);
    case 11: {
        QImage image = printer ? Dots({96, 192, 2}, 12) : Dots({80, 80, 1}, 8);
        Stones(image, printer ? 2 : 1);
        return image;
    }
    case 12: {
        QImage image = BlankPicture(printer ? PatternShape{96, 192, 2} : PatternShape{80, 80, 1});
        Stones(image, printer ? 2 : 1);
        return image;
    }
    default:
        return QImage();
    }
}

// Built once per kind; drawing happens on the GUI thread only.
const QImage& CachedPicture(int32_t code, bool printer)
{
    static std::array<std::array<QImage, 13>, 2> pictures;
    QImage& picture = pictures[printer ? 1 : 0][size_t(code)];
    if (picture.isNull())
        picture = Picture(code, printer);
    return picture;
}

} // namespace

QBrush SoilLayerBrush(int32_t fill, bool printer)
{
    switch (fill) {
    case kWallFill:
        return QBrush(QColor(0x80, 0x80, 0x80));
    case 2:
        return QBrush(Qt::black, Qt::FDiagPattern);
    case 3:
        return QBrush(Qt::black, Qt::CrossPattern);
    case 4:
        return QBrush(Qt::black, Qt::DiagCrossPattern);
    case 5:
        return QBrush(Qt::black, Qt::HorPattern);
    case 6:
        return QBrush(Qt::black, Qt::VerPattern);
    case 1:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return QBrush(CachedPicture(fill, printer));
    default:
        return QBrush(Qt::NoBrush);
    }
}
