/*
 * Checks the JPEG decoder with the two help pictures, with an image encoded on the spot and with
 * damaged data. PictureBytes() hands over a picture's raw bytes, which the damage rows cut short
 * or overwrite, while LoadResourcePicture() is tried with whole files and with a name that does
 * not exist. Colours are compared through Near(), because JPEG does not keep exact values.
 */
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QStandardPaths>
#include <QtTest>

#include "gui/app/jpeg_image.h"

namespace {

// Gives an empty array if the file cannot be opened; the size check in
// damagedFilesRaiseTheError_data() notices that.
QByteArray PictureBytes(const QString& relativePath)
{
    QFile file(ResourcePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The tolerance holds for each channel by itself: an expected red of 220 accepts 196 to 244. Red
// and blue swapped in qRgb(220, 30, 30) would differ by 190 and fail.
bool Near(QRgb actual, QRgb expected, int tolerance = 24)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

class JpegImageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void helpPicturesDecodeWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("pressure") << PressurePictureFile;
        QTest::newRow("tie-back") << TieBackPictureFile;
    }

    void helpPicturesDecodeWhole()
    {
        QFETCH(QString, file);
        const QImage picture = LoadResourcePicture(file);
        QCOMPARE(picture.size(), QSize(300, 260));
        // A white background with a drawing on it, not one flat colour.
        QVERIFY(Near(picture.pixel(2, picture.height() - 2), qRgb(255, 255, 255)));
        QVERIFY(Near(picture.pixel(picture.width() - 2, 2), qRgb(255, 255, 255)));
        // Counts pixels with a grey value below 100; more than 500 of the 78000 must be that dark,
        // which a blank picture cannot reach.
        int darkPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                darkPixels += qGray(picture.pixel(x, y)) < 100;
        QVERIFY(darkPixels > 500);
    }

    // Colours come out in their own channels and rows at their own places.
    void decodesColoursInPlace()
    {
        if (!QImageWriter::supportedImageFormats().contains("jpeg"))
            QSKIP("Qt's JPEG writer is not installed");
        QImage source(64, 32, QImage::Format_RGB32);
        source.fill(qRgb(220, 30, 30));
        // Only the lower right quarter turns blue. Its edges lie on multiples of 16, so no 8 or 16
        // pixel JPEG block mixes the two colours.
        for (int y = 16; y < 32; ++y)
            for (int x = 32; x < 64; ++x)
                source.setPixel(x, y, qRgb(20, 40, 230));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(source.save(&buffer, "JPEG", 95));

        const QImage decoded = DecodeJpeg(bytes);
        QCOMPARE(decoded.size(), source.size());
        // One point in each quarter: a picture upside down would show blue at (48, 8), a mirrored
        // one at (8, 24).
        QVERIFY(Near(decoded.pixel(8, 8), qRgb(220, 30, 30)));
        QVERIFY(Near(decoded.pixel(48, 8), qRgb(220, 30, 30)));
        QVERIFY(Near(decoded.pixel(8, 24), qRgb(220, 30, 30)));
        QVERIFY(Near(decoded.pixel(48, 24), qRgb(20, 40, 230)));
    }

    void damagedFilesRaiseTheError_data()
    {
        const QByteArray whole = PictureBytes(PressurePictureFile);
        // Proves that the picture was read and that the offsets 300 and 600 used below lie inside
        // it.
        QVERIFY(whole.size() > 1000);
        QByteArray scrambled = whole;
        // Every seventh byte from 600 on becomes FF, the byte that begins a JPEG marker; the last
        // two bytes stay, so the end marker is still there.
        for (qsizetype index = 600; index < scrambled.size() - 2; index += 7)
            scrambled[index] = char(0xFF);

        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("GIF89a this is no picture at all");
        QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2);
        QTest::newRow("header only") << whole.left(300);
        QTest::newRow("cut in half") << whole.left(whole.size() / 2);
        // Just the two bytes of the end marker are cut off, and that alone must count as damage.
        QTest::newRow("end marker missing") << whole.left(whole.size() - 2);
        QTest::newRow("scrambled data") << scrambled;
    }

    void damagedFilesRaiseTheError()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(EJpegError, DecodeJpeg(bytes));
        // The decoder is left sound for the next picture.
        QCOMPARE(DecodeJpeg(PictureBytes(TieBackPictureFile)).size(), QSize(300, 260));
    }

    void missingFileRaisesTheError()
    {
        try {
            // Must throw; if it returns, QFAIL on the next line fails the test.
            LoadResourcePicture(QStringLiteral("pictures/no such picture.jpg"));
            QFAIL("no error raised");
        } catch (const EJpegError& error) {
            QVERIFY(QString::fromStdString(error.what()).contains("no such picture.jpg"));
        }
    }
};

QTEST_MAIN(JpegImageTest)
#include "jpeg_image_test.moc"
