/*
 * Checks that FromAnsi and ToAnsi, which turn single-byte text into QString and back, are exact
 * inverses for bytes 1 to 255 and put a question mark where no byte fits.
 */
#include <QtTest>

#include "gui/app/text_codec.h"

class TextCodecTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void convertsTheCodePagesOwnCharacters_data()
    {
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Clay 3") << QStringLiteral("Clay 3");
        // Byte 0x80 must become U+20AC, so a plain widening of bytes to code points, enough for
        // 0xB0, would fail here.
        QTest::newRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
        QTest::newRow("degree") << QByteArray("\xB0") << QString(QChar(0x00B0));
        QTest::newRow("cubed") << QByteArray("ft\xB3") << QStringLiteral("ft") + QChar(0x00B3);
        QTest::newRow("quotes") << QByteArray("\x93x\x94") << QString(QChar(0x201C)) + "x" + QChar(0x201D);
        QTest::newRow("y diaeresis") << QByteArray("\xFF") << QString(QChar(0x00FF));
    }
    void convertsTheCodePagesOwnCharacters()
    {
        QFETCH(QByteArray, ansi);
        QFETCH(QString, text);
        QCOMPARE(FromAnsi(ansi.toStdString()), text);
        QCOMPARE(QByteArray::fromStdString(ToAnsi(text)), ansi);
    }

    void everyByteComesBackUnchanged()
    {
        std::string all;
        // Starts at 1, so the NUL byte is not covered.
        for (int code = 1; code < 256; ++code)
            all += static_cast<char>(code);
        QCOMPARE(ToAnsi(FromAnsi(all)), all);
    }

    void aCharacterOutsideTheCodePageBecomesAQuestionMark()
    {
        // The "m" shows that conversion goes on after the replaced character.
        QCOMPARE(ToAnsi(QString(QChar(0x03A9)) + "m"), std::string("?m"));
    }
};

QTEST_MAIN(TextCodecTest)
#include "text_codec_test.moc"
