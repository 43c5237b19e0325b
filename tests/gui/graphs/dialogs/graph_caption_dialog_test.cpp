/*
 * Drives the dialog behind EditGraphTitle, which edits a graph's title and whether it stands on
 * top. One test reads the captions from a dialog that is never shown; the other types a title,
 * picks a place and closes the dialog in different ways. Title and place go in by reference and
 * come back changed even when the result is false, so a caller that wants to discard them has to
 * look at the result.
 */
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "graphs/dialogs/modal_driver.h"
#include "gui/graphs/dialogs/graph_caption_dialog.h"
#include "support/message_box_answerer.h"

namespace {

// Types the text key by key; keys beyond ASCII carry their character as a keyboard of that
// language would.
void TypeText(QWidget* widget, const QString& text)
{
    // keyClicks derives the key from an ASCII character, which a character such as U+00E9 does not
    // have. From 0x80 upwards the event therefore carries an unknown key and the character as its
    // text, which is what a line edit inserts.
    for (QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClicks(widget, QString(character));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

} // namespace

class GraphCaptionDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { watchdog_ = std::make_unique<ModalDialogWatchdog>(); }
    void cleanup() { watchdog_.reset(); }

    void showsItsCaptions()
    {
        TfrmGraphCaption dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Graph Caption"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Enter Graph Caption"));
        QCOMPARE(dialog.GroupBox1->title(), QStringLiteral("Caption Location"));
        QCOMPARE(dialog.rbTop->text(), QStringLiteral("Top"));
        QCOMPARE(dialog.rbBottom->text(), QStringLiteral("Bottom"));
        QCOMPARE(dialog.btnOK->text(), QStringLiteral("&OK"));
        // The default button is what lets Enter in the edit accept the dialog, as the "enter" row
        // relies on.
        QVERIFY(dialog.btnOK->isDefault());
        QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // The dialog's values are taken however it closes; only the result tells how.
    void takesTheTitleAndItsPlaceWhateverTheResult_data()
    {
        QTest::addColumn<bool>("onTopBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("onTopAfter");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK clicked, moved below") << true << "Sheet pile A" << "ok" << false << true;
        QTest::newRow("Enter in the edit, moved on top") << false << QStringLiteral("Wall \u00e9 1") << "enter" << true << true;
        // Here `accepted` is false, yet the new title and place are expected all the same.
        QTest::newRow("closed by its box") << false << "Stage 2" << "close" << true << false;
        QTest::newRow("empty title") << true << "" << "ok" << false << true;
    }

    void takesTheTitleAndItsPlaceWhateverTheResult()
    {
        QFETCH(bool, onTopBefore);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(bool, onTopAfter);
        QFETCH(bool, accepted);

        std::string title = "Deflection";
        bool onTop = onTopBefore;
        // Must be set up before EditGraphTitle runs, as the lambda does its work while that call
        // is waiting. The captured locals outlive the call.
        ModalDriver<TfrmGraphCaption> user([&](TfrmGraphCaption* dialog) {
            QCOMPARE(dialog->edtCaption->text(), QStringLiteral("Deflection"));
            QCOMPARE(dialog->rbTop->isChecked(), onTopBefore);
            QCOMPARE(dialog->rbBottom->isChecked(), !onTopBefore);
            QTest::mouseClick(dialog->edtCaption, Qt::LeftButton);
            // The old title is removed first; otherwise the typed text would be added to
            // "Deflection". For the empty title this deletion is the whole edit.
            dialog->edtCaption->selectAll();
            QTest::keyClick(dialog->edtCaption, Qt::Key_Delete);
            TypeText(dialog->edtCaption, typed);
            QTest::mouseClick(onTopAfter ? dialog->rbTop : dialog->rbBottom, Qt::LeftButton);
            if (how == QLatin1String("ok")) {
                QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            } else if (how == QLatin1String("enter")) {
                // The click on a radio button may have taken the focus, so the edit is clicked
                // again before Return is sent to it.
                QTest::mouseClick(dialog->edtCaption, Qt::LeftButton);
                QTest::keyClick(dialog->edtCaption, Qt::Key_Return);
            } else {
                dialog->close();
            }
        });
        QCOMPARE(EditGraphTitle(nullptr, title, onTop), accepted);
        QVERIFY(user.ran);
        // Reading the title as Latin-1 makes the encoding part of the check: U+00E9 has to be
        // stored as the single byte 0xE9, since its two UTF-8 bytes would read as two characters.
        QCOMPARE(QString::fromLatin1(title.c_str()), typed);
        QCOMPARE(onTop, onTopAfter);
    }

private:
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
};

QTEST_MAIN(GraphCaptionDialogTest)
#include "graph_caption_dialog_test.moc"
