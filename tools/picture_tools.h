// Drawing pieces and the JPEG writer shared by the programs that draw the pictures
// under resources/pictures. Each program is one file that includes this header.
#pragma once

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

const QColor InkColor(30, 30, 30);
const QColor WallColor(168, 168, 168);
const QColor SoilColor(122, 90, 58);

inline QFont TextFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A white picture with its title centred at the top; the painter is left active on it.
inline QImage NewPicture(int width, int height, QPainter& painter, const QString& title)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(InkColor);
    painter.setFont(TextFont(13, true));
    painter.drawText(QRectF(0, 2, width, 20), Qt::AlignCenter, title);
    return image;
}

inline void DrawArrowHead(QPainter& painter, QPointF tip, QPointF direction, qreal size)
{
    const qreal length = std::hypot(direction.x(), direction.y());
    const QPointF along = direction / length * size;
    const QPointF across(-along.y() * 0.45, along.x() * 0.45);
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygonF({tip, tip - along + across, tip - along - across}));
    painter.setBrush(Qt::NoBrush);
}

inline void DrawArrow(QPainter& painter, QPointF from, QPointF to, qreal headSize = 6)
{
    painter.drawLine(from, to - (to - from) / std::hypot((to - from).x(), (to - from).y()) * 2);
    DrawArrowHead(painter, to, to - from, headSize);
}

inline void DrawWall(QPainter& painter, QRectF wall)
{
    painter.setPen(QPen(InkColor, 1));
    painter.setBrush(WallColor);
    painter.drawRect(wall);
    painter.setBrush(Qt::NoBrush);
}

inline void DrawNode(QPainter& painter, QPointF node)
{
    painter.setPen(QPen(InkColor, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(node, 3.5, 3.5);
    painter.setBrush(Qt::NoBrush);
}

inline bool WriteJpeg(const QImage& picture, const QString& fileName)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    // Full-resolution colour keeps thin coloured lines and text crisp.
    for (int component = 0; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    QFile file(fileName);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(buffer), qint64(size)) ==
                             qint64(size);
    std::free(buffer);
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
    return written;
}

// The body of each program's main: checks that the output folder is the one argument
// and that the font is there, then lets `writePictures` write into the folder.
// Returns the exit code.
template <typename WritePictures>
int RunPictureProgram(int argc, char** argv, WritePictures writePictures)
{
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    // Without the font Qt draws empty boxes instead of the labels, silently.
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) {
        std::fprintf(stderr, "the font Liberation Sans is missing (fonts-liberation2)\n");
        return 1;
    }
    return writePictures(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
