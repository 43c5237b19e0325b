#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "graphs/dialogs/modal_driver.h"
#include "gui/graphs/dialogs/save_attributes_dialog.h"
#include "support/message_box_answerer.h"

namespace {

// A message as its box shows it: the carriage return becomes a line break.
QString Shown(QString message)
{
    return message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Replaces a field's entry as a user does: click into it, select it, type, Tab away.
void Type(TDataEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

TDataEdit* FieldNamed(TdlgFormat* dialog, const QString& name)
{
    if (name == QLatin1String("height"))
        return dialog->deHeight;
    if (name == QLatin1String("width"))
        return dialog->deWidth;
    return dialog->dePPI;
}

} // namespace

class SaveAttributesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { watchdog_ = std::make_unique<ModalDialogWatchdog>(); }
    void cleanup() { watchdog_.reset(); }

    void showsItsCaptionsAndStartValues()
    {
        TdlgFormat dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Attributes"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog.HeightLabel->text(), QStringLiteral("&Height (in)"));
        QCOMPARE(dialog.WidthLabel->text(), QStringLiteral("&Width (in)"));
        QCOMPARE(dialog.PPILabel->text(), QStringLiteral("&Pixels Per Inch"));
        QCOMPARE(dialog.deHeight->text(), QStringLiteral("4"));
        QCOMPARE(dialog.deWidth->text(), QStringLiteral("6"));
        QCOMPARE(dialog.dePPI->text(), QStringLiteral("72"));
        QCOMPARE(dialog.GroupBox1->title(), QStringLiteral("Colors"));
        const QStringList colors{dialog.rbBW->text(), dialog.rb16->text(), dialog.rb256->text(),
                                 dialog.rbHigh->text(), dialog.rbTrue->text()};
        QCOMPARE(colors, QStringList({"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)",
                                      "True Color (24 bit)"}));
        QVERIFY(dialog.rb16->isChecked());
        QCOMPARE(dialog.btnOK->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("Cancel"));
        // The labels' accelerators lead to their fields.
        QCOMPARE(dialog.HeightLabel->buddy(), dialog.deHeight);
        QCOMPARE(dialog.PPILabel->buddy(), dialog.dePPI);
    }

    void okSizesTheCallersBitmap_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("pixelsPerInch");
        QTest::addColumn<bool>("trueColor");
        QTest::addColumn<int>("pixelsHigh");
        QTest::addColumn<int>("pixelsWide");
        QTest::newRow("start values") << "" << "" << "" << false << 288 << 432;
        QTest::newRow("halves to even") << "2.5" << "3.5" << "75" << false << 188 << 262;
        QTest::newRow("expressions") << "2*1.5" << "10/4" << "100" << false << 300 << 250;
        QTest::newRow("true colour changes nothing") << "" << "" << "" << true << 288 << 432;
    }

    void okSizesTheCallersBitmap()
    {
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, pixelsPerInch);
        QFETCH(bool, trueColor);
        QFETCH(int, pixelsHigh);
        QFETCH(int, pixelsWide);

        QImage bitmap;
        ModalDriver<TdlgFormat> user([&](TdlgFormat* dialog) {
            QVERIFY(dialog->Bitmap == &bitmap);
            if (!height.isEmpty())
                Type(dialog->deHeight, height);
            if (!width.isEmpty())
                Type(dialog->deWidth, width);
            if (!pixelsPerInch.isEmpty())
                Type(dialog->dePPI, pixelsPerInch);
            if (trueColor)
                QTest::mouseClick(dialog->rbTrue, Qt::LeftButton);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QCOMPARE(ExecuteSaveAttributes(nullptr, bitmap), mrOk);
        QVERIFY(user.ran);
        QCOMPARE(bitmap.height(), pixelsHigh);
        QCOMPARE(bitmap.width(), pixelsWide);
        QCOMPARE(bitmap.format(), QImage::Format_RGB32);
    }

    void cancelAndEscape_data()
    {
        QTest::addColumn<bool>("escapeFirst");
        QTest::newRow("cancel") << false;
        QTest::newRow("escape does nothing, then cancel") << true;
    }

    // Nothing is sized; Escape, with no Cancel button of its own, leaves the dialog open.
    void cancelAndEscape()
    {
        QFETCH(bool, escapeFirst);
        QImage bitmap(5, 7, QImage::Format_RGB32);
        ModalDriver<TdlgFormat> user([&](TdlgFormat* dialog) {
            Type(dialog->deHeight, "3");
            if (escapeFirst) {
                QTest::keyClick(dialog->rb16, Qt::Key_Escape);
                QVERIFY(dialog->isVisible());
            }
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        QCOMPARE(ExecuteSaveAttributes(nullptr, bitmap), mrCancel);
        QCOMPARE(bitmap.size(), QSize(5, 7));
    }

    void aBitmapNoMemoryCanHoldAborts_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("pixelsPerInch");
        QTest::newRow("largest resolution") << "4" << "2147483647";
        QTest::newRow("largest height") << "1e4000" << "10";
    }

    void aBitmapNoMemoryCanHoldAborts()
    {
        QFETCH(QString, height);
        QFETCH(QString, pixelsPerInch);
        QImage bitmap;
        ModalDriver<TdlgFormat> user([&](TdlgFormat* dialog) {
            Type(dialog->deHeight, height);
            Type(dialog->dePPI, pixelsPerInch);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QCOMPARE(ExecuteSaveAttributes(nullptr, bitmap), mrAbort);
        QVERIFY(bitmap.isNull());
    }

    void limitsAreReportedWordForWord_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("held");
        QTest::newRow("height below 2") << "height" << "1" << "Entry must be greater than or equal to 2" << "2";
        QTest::newRow("width below 2") << "width" << "1.99" << "Entry must be greater than or equal to 2" << "2";
        QTest::newRow("height no number")
            << "height" << "abc" << "Entry could not be evaluated:\rinvalid character(s) in expression" << "abc";
        QTest::newRow("resolution below 10") << "ppi" << "9" << "Entry must be greater than or equal to 10"
                                             << "10";
        QTest::newRow("resolution above the largest")
            << "ppi" << "2147483648" << "Entry must be less than or equal to 2147483647" << "2147483647";
        QTest::newRow("resolution not whole") << "ppi" << "72.5" << "Entry must be an integer." << "72.5";
        QTest::newRow("resolution no number") << "ppi" << "abc" << "Entry must be a valid integer." << "abc";
    }

    void limitsAreReportedWordForWord()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, held);
        QImage bitmap;
        ModalDriver<TdlgFormat> user([&](TdlgFormat* dialog) {
            TDataEdit* edit = FieldNamed(dialog, field);
            // A text that is still refused is reported again when Cancel takes the focus.
            const bool refusedText = held == typed;
            MessageBoxAnswerer answerer(QMessageBox::Ok, refusedText ? 2 : 1);
            Type(edit, typed);
            QTRY_COMPARE(answerer.texts.size(), 1);
            QCOMPARE(answerer.text, Shown(message));
            QCOMPARE(edit->text(), held);
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
            QCOMPARE(answerer.texts, refusedText ? QStringList({Shown(message), Shown(message)})
                                                 : QStringList({Shown(message)}));
        });
        QCOMPARE(ExecuteSaveAttributes(nullptr, bitmap), mrCancel);
        QVERIFY(user.ran);
    }

    // OK after a refused entry leaves the dialog open for it to be mended, instead of
    // closing with OK and an unsized bitmap.
    void okAfterARefusedEntryKeepsTheDialogOpen()
    {
        QImage bitmap;
        ModalDriver<TdlgFormat> user([&](TdlgFormat* dialog) {
            MessageBoxAnswerer answerer(QMessageBox::Ok);
            QTest::mouseClick(dialog->deWidth, Qt::LeftButton);
            dialog->deWidth->selectAll();
            QTest::keyClicks(dialog->deWidth, "7+");
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            QVERIFY(answerer.Wait());
            QVERIFY(answerer.text.startsWith("Entry could not be evaluated:"));
            QVERIFY(dialog->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), dialog->deWidth);

            dialog->deWidth->selectAll();
            QTest::keyClicks(dialog->deWidth, "7");
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QCOMPARE(ExecuteSaveAttributes(nullptr, bitmap), mrOk);
        QCOMPARE(bitmap.size(), QSize(504, 288));
    }

private:
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
};

QTEST_MAIN(SaveAttributesDialogTest)
#include "save_attributes_dialog_test.moc"
