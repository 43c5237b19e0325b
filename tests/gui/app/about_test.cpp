/*
 * Checks the about box, its links and dates, and the calls that start a text editor, open help
 * documents and open the update page. Before each test a RecordingLauncher is installed with
 * SetLauncher, so requests end up in lists that the test compares instead of reaching the desktop.
 * The tests of a real editor pass nullptr to SetLauncher, which brings the real launcher back.
 * Whether the user was told of a failure is read from the texts of RecordingMessages. The cleanup
 * step takes the launcher out again before the next test replaces it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "gui/app/about.h"
#include "gui/app/external_programs.h"
#include "gui/app/messages.h"
#include "support/message_box_answerer.h"
#include "support/recording_messages.h"

namespace {

// Records what would be started or opened, and answers with a chosen result.
class RecordingLauncher : public TLauncher {
public:
    // The request is recorded even when the answer is a failure, so a test can check both. Entry n
    // of programs belongs to entry n of argumentLists.
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        programs.append(program);
        argumentLists.append(arguments);
        return result;
    }

    bool OpenUrl(const QUrl& url) override
    {
        urls.append(url);
        return result;
    }

    // Set to false to play a system that can neither start programs nor open addresses. Each test
    // gets a new launcher, so the change does not carry over.
    bool result = true;
    QStringList programs;
    QList<QStringList> argumentLists;
    QList<QUrl> urls;
};

// Searches nested children too, which lets a test look for a fixed text without knowing the name
// of its label.
QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// A missing label yields a marker with its name, so the comparison fails and says which label was
// absent instead of crashing on a null pointer.
QString LabelText(const QWidget& widget, const char* name)
{
    const auto* label = widget.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

const QString EditorFailure = QStringLiteral("An error occurred in running the Word Processor");

} // namespace

// Test data columns are stored in QVariant, which must know these enum types before addColumn and
// QFETCH can use them. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TEditorFile)
Q_DECLARE_METATYPE(THelpDocument)

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points the standard user folders to separate places, so the tests leave the
    // settings and data of the person running them alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test function and again before each data row, so the recorded lists start
    // empty every time.
    void init()
    {
        launcher = std::make_unique<RecordingLauncher>();
        messages = std::make_unique<RecordingMessages>();
        SetLauncher(launcher.get());
        watchdog = std::make_unique<ModalDialogWatchdog>();
    }

    void cleanup()
    {
        watchdog.reset();
        // SetLauncher was given a plain pointer while the fixture keeps ownership. It must be
        // withdrawn here, because the next init destroys the old launcher when it assigns the new
        // one.
        SetLauncher(nullptr);
        messages.reset();
    }

    void aboutBoxShowsItsTexts()
    {
        // An owner in a corner: the box centres on the screen, not over its owner.
        QWidget owner;
        owner.setGeometry(0, 0, 200, 150);
        owner.show();
        TAboutBox box(&owner);
        // A fixed date makes the expected text independent of the clock, while its format still
        // follows the system locale.
        box.SetToday([] { return QDate(2024, 1, 2); });
        box.show();
        // The position and frame of a window are settled only once it is on screen, and the
        // centring check below relies on them.
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QCOMPARE(box.windowTitle(), QStringLiteral("About TOLVAR"));
        QCOMPARE(LabelText(box, "ProductName"), QStringLiteral("TOLVAR"));
        QCOMPARE(LabelText(box, "Version"), QStringLiteral("Version 2013.4.5"));
        QCOMPARE(LabelText(box, "lbltoday"),
                 QLocale::system().toString(QDate(2024, 1, 2), QLocale::ShortFormat));
        QCOMPARE(LabelText(box, "lblrelease"), GetReleaseDate(QLocale::system()));
        const QStringList texts = LabelTexts(box);
        for (const char* fixed : {"A program for the analysis of flexible retaining structures",
                                  "Today's Date:", "Current Release Date:"})
            QVERIFY2(texts.contains(QString::fromLatin1(fixed)), fixed);

        const auto* product = box.findChild<QLabel*>(QStringLiteral("ProductName"));
        QVERIFY(product->font().bold());
        // QFontInfo gives pixels even for fonts set in points, for which QFont::pixelSize would
        // return -1, so the two sizes can be compared.
        QVERIFY(QFontInfo(product->font()).pixelSize() > QFontInfo(box.font()).pixelSize());

        const auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());

        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        const QPoint screenCentre = box.screen()->availableGeometry().center();
        // The distance adds the horizontal and vertical offsets, so 15 and 20 pass as 35 but 30
        // and 20 fail as 50. The slack leaves room for window frames and rounding.
        QVERIFY2((box.frameGeometry().center() - screenCentre).manhattanLength() <= 40,
                 "the box is not centred on the screen");
    }

    void todaysDateIsTakenAnewAtEachShow()
    {
        TAboutBox box;
        QDate today(2024, 3, 9);
        // The date is captured by reference, so the later change to today reaches the box without
        // another SetToday call. A box that asked only once would show 9 March again at the second
        // show.
        box.SetToday([&today] { return today; });
        box.show();
        const QString first = LabelText(box, "lbltoday");
        box.hide();
        today = today.addDays(1);
        box.show();
        const QString second = LabelText(box, "lbltoday");
        QVERIFY(first != second);
        QCOMPARE(second, QLocale::system().toString(QDate(2024, 3, 10), QLocale::ShortFormat));
        QCOMPARE(LabelText(box, "lblrelease"), GetReleaseDate(QLocale::system()));
    }

    void releaseDateIsTheSameDayInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // All rows stand for 28 May 2013; only the order, the separators and the length of the
        // year differ.
        QTest::newRow("United States") << "en_US" << "5/28/13";
        QTest::newRow("Germany") << "de_DE" << "28.05.13";
        QTest::newRow("Japan") << "ja_JP" << "2013/05/28";
    }

    void releaseDateIsTheSameDayInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(GetReleaseDate(QLocale(locale)), expected);
    }

    void linksOpenTheMakersMailAndWebAddresses()
    {
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Label4")), Qt::LeftButton);
        QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Label6")), Qt::LeftButton);
        // A click elsewhere opens nothing.
        QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("Version")), Qt::LeftButton);

        // Three labels were clicked, so a count of two proves that the version label opened
        // nothing. The entries stand in click order, mail first.
        QCOMPARE(launcher->urls.size(), 2);
        QCOMPARE(launcher->urls[0], QUrl(QStringLiteral("mailto:") + QLatin1String(MakerEmail)));
        QCOMPARE(launcher->urls[1], QUrl(QLatin1String(MakerWebAddress)));
        QVERIFY(launcher->urls[0].isValid() && launcher->urls[1].isValid());
        QVERIFY(launcher->programs.isEmpty());
        QVERIFY(messages->texts.isEmpty());
    }

    void aboutBoxIsMadeOnceAndClosedByOk()
    {
        QWidget owner;
        TAboutBox* made = &CreateAboutBox(&owner);
        // A second call returns the same object, and creating the box does not show it.
        QCOMPARE(&CreateAboutBox(&owner), made);
        QVERIFY(!made->isVisible());

        bool wasModal = false;
        // ShowAboutBox does not return until the box is closed, so the click has to be queued
        // beforehand and runs inside the dialog's own event loop. The locals captured by reference
        // are still alive then.
        QTimer::singleShot(50, this, [&] {
            auto* shown = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            // The cast gives null if no modal window is up or if it is of another type, so
            // wasModal becomes true only for the very box made above.
            wasModal = shown == made;
            if (shown)
                shown->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        ShowAboutBox(&owner);
        QVERIFY(wasModal);
        QVERIFY(!made->isVisible());
        QCOMPARE(made->result(), int(QDialog::Accepted));
        // Closing hides the box without destroying it, so later calls keep returning the same one.
        QCOMPARE(&CreateAboutBox(&owner), made);
    }

    void editorStartsOnTheCommandsFile_data()
    {
        QTest::addColumn<TEditorFile>("file");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("argument");
        // The file to open is derived from the project name by its extension: tv4d stays for the
        // input, becomes tv4r for the run notes and tv4o for the output. A name starting with a
        // dash gets "./" in front, so that the started program cannot take it for an option.
        QTest::newRow("input text") << TEditorFile::Input << "/usr/bin/text editor"
                                    << "/work/my wall.tv4d" << "/work/my wall.tv4d";
        QTest::newRow("run notes") << TEditorFile::RunNotes << "/usr/bin/text editor"
                                   << "/work/my wall.tv4d" << "/work/my wall.tv4r";
        QTest::newRow("output text") << TEditorFile::Output << "/usr/bin/xdg-open"
                                     << "wall.tv4d" << "wall.tv4o";
        QTest::newRow("name like an option") << TEditorFile::Output << "/usr/bin/xdg-open"
                                             << "-wall.tv4d" << "./-wall.tv4o";
        // Core holds file names as the file system's bytes, not as Windows-1252.
        QTest::newRow("name beyond ASCII") << TEditorFile::Output << "/usr/bin/xdg-open"
                                           << QStringLiteral("/work/st\u011Bna \u00F8.tv4d")
                                           << QStringLiteral("/work/st\u011Bna \u00F8.tv4o");
    }

    void editorStartsOnTheCommandsFile()
    {
        QFETCH(TEditorFile, file);
        QFETCH(QString, editor);
        QFETCH(QString, project);
        QFETCH(QString, argument);
        // The project name is passed in the file system's encoding, and the launcher must get it
        // back as the same characters.
        QVERIFY(ViewInTextEditor(file, editor.toStdString(), QFile::encodeName(project).toStdString()));
        QCOMPARE(launcher->programs, QStringList{editor});
        // One list with one entry: the blank in "my wall" must not split the name into two
        // arguments.
        QCOMPARE(launcher->argumentLists, QList<QStringList>{QStringList{argument}});
        QVERIFY(messages->texts.isEmpty());
    }

    void editorThatCannotStartIsReported()
    {
        launcher->result = false;
        QVERIFY(!ViewInTextEditor(TEditorFile::Output, "/usr/bin/xdg-open", "wall.tv4d"));
        QCOMPARE(messages->texts, QStringList{EditorFailure});
    }

    void realEditorGetsTheFileAsOneArgumentAndRunsOnItsOwn()
    {
        SetLauncher(nullptr);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("my editor")));
        const QString editor = folder.filePath(QStringLiteral("my editor/edit.sh"));
        {
            // The script must be closed before it is started, since Linux refuses to execute a
            // file that is still open for writing. It also needs the execute permission, which a
            // newly created file lacks.
            QFile script(editor);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // Writes its argument count and first argument, then outlives the call.
            script.write("#!/bin/sh\n"
                         "{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$1\"; } > \"$0.tmp\"\n"
                         "mv \"$0.tmp\" \"$0.seen\"\n"
                         "sleep 2\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Blanks, quotes and shell characters must reach the editor untouched.
        const std::string fileName = folder.filePath(QStringLiteral("my \"wall\" $HOME;x.tv4d"))
                                         .toStdString();

        QElapsedTimer clock;
        clock.start();
        QVERIFY(StartTextEditor(editor.toStdString(), fileName));
        // The script sleeps for 2 seconds, so a call that waited for it to finish would take at
        // least 2000 ms and miss this limit.
        QVERIFY2(clock.elapsed() < 1500, "the program waited for the editor");

        // The script writes to a .tmp file and then renames it, so once .seen exists its content
        // is complete.
        QFile seen(editor + QStringLiteral(".seen"));
        QVERIFY(QTest::qWaitFor([&] { return seen.exists(); }, 5000));
        QVERIFY(seen.open(QIODevice::ReadOnly));
        // The first line is the argument count and the second the argument itself; a name split at
        // its blank would give a count of 2.
        QCOMPARE(QString::fromUtf8(seen.readAll()),
                 QStringLiteral("1\n") + QString::fromStdString(fileName) + QLatin1Char('\n'));
        QVERIFY(messages->texts.isEmpty());
    }

    void realEditorThatCannotStartIsReported_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing program") << "/nonexistent folder/editor";
    }

    void realEditorThatCannotStartIsReported()
    {
        QFETCH(QString, editor);
        SetLauncher(nullptr);
        QVERIFY(!StartTextEditor(editor.toStdString(), "wall.tv4d"));
        // The real launcher must fail in the same way as the recording one: a false result and
        // exactly one message.
        QCOMPARE(messages->texts, QStringList{EditorFailure});
    }

    void helpDocumentsOpenFromTheProgramFolder_data()
    {
        QTest::addColumn<THelpDocument>("document");
        QTest::addColumn<QString>("name");
        QTest::newRow("contents") << THelpDocument::Contents << "TOLVAR_2013.chm";
        QTest::newRow("user's manual") << THelpDocument::UsersManual
                                       << "TOLVAR 2013 Users Manual.pdf";
        QTest::newRow("technical manual") << THelpDocument::TechnicalManual
                                          << "TOLVARTechnicalManual.bat";
    }

    void helpDocumentsOpenFromTheProgramFolder()
    {
        QFETCH(THelpDocument, document);
        QFETCH(QString, name);
        // The documents are not there and nothing opens them: still no message.
        launcher->result = false;
        OpenHelpDocument(document);
        QCOMPARE(launcher->urls.size(), 1);
        const QUrl& url = launcher->urls[0];
        QVERIFY(url.isValid() && url.isLocalFile());
        // Blanks in the file name are encoded inside the URL, and toLocalFile turns them back, so
        // the plain name can be compared.
        QCOMPARE(url.toLocalFile(), QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
        QVERIFY(launcher->programs.isEmpty());
        QVERIFY(messages->texts.isEmpty());
    }

    void updateCheckOpensTheUpdatePage()
    {
        launcher->result = false;
        // The launcher answers false here, yet no message may appear, unlike when an editor fails
        // to start.
        CheckForUpdates();
        QCOMPARE(launcher->urls.size(), 1);
        const QUrl& url = launcher->urls[0];
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/checkupdates/check/check.php"));
        // The query holds name, version and release date, parted by semicolons. The date has the
        // fixed form 05/28/13 whatever the locale, and decoding first makes the comparison
        // independent of percent signs in the address.
        QCOMPARE(url.query(QUrl::FullyDecoded), QStringLiteral("TOLVAR;2013.4.5;05/28/13"));
        QVERIFY(messages->texts.isEmpty());
    }

private:
    std::unique_ptr<RecordingLauncher> launcher;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<ModalDialogWatchdog> watchdog;
};

// Creates the application object that widgets need before the tests run. The .moc file is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
