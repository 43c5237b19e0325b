/*
 * Tests how the main window deals with project files: at the start, from the command line, through
 * the File menu, by drag and drop, and on closing. Each test begins with no settings file and a
 * fresh temporary folder as the current folder, shows a TMainForm and then reads the form's state,
 * its menus and the global ProgramData. Message boxes and file dialogs block the command that
 * opens them, so the object that answers them has to exist before the command runs. Menu entries
 * are brought up to date when their menu is about to open, which OpenMenu() imitates.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/graphs/result_graphs.h"
#include "core/project/construction_stages.h"
#include "core/project/file_names.h"
#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "gui/app/main_form.h"
#include "gui/app/settings.h"
#include "gui/tables/string_grid.h"
#include "gui/tables/table_form.h"
#include "support/message_box_answerer.h"

namespace {

// Turns a name into the file system's bytes, the form in which ProgramData and the recent files
// hold names.
std::string Bytes(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

// Ends the whole test program if the name is unknown, so callers can use the result without a
// check.
QAction* Entry(const TMainForm& form, const char* name)
{
    auto* action = form.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    if (!action)
        qFatal("no menu entry %s", name);
    return action;
}

// Like Entry(), but looks in the main tool bar, and also ends the program for an unknown name.
QAction* Button(const TMainForm& form, const char* name)
{
    auto* button = form.findChild<QToolBar*>("ToolBar1")->findChild<QAction*>(name);
    if (!button)
        qFatal("no tool-bar button %s", name);
    return button;
}

// Sends the signal without opening the menu on the screen, where it would wait for input. Entry
// states checked without this call are those of the last opening.
void OpenMenu(const TMainForm& form, const char* name)
{
    emit form.menuBar()->findChild<QMenu*>(QString::fromLatin1(name))->aboutToShow();
}

// The File menu's visible entries after it opened.
QStringList FileMenuTexts(const TMainForm& form)
{
    // Has to come first, because the recent files are put into the menu at this moment.
    OpenMenu(form, "FileMenu");
    QStringList texts;
    for (QAction* action : form.menuBar()->findChild<QMenu*>("FileMenu")->actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Rejects the next file dialog; records that one came.
class FileDialogRejecter : public QObject {
public:
    // Must be created before the command that opens the dialog. If no dialog comes, it does
    // nothing and seen stays false.
    FileDialogRejecter()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Other modal widgets, such as a message box asking the save question, are passed over
            // and the timer runs on, so a file dialog that follows is still caught.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                timer_.stop();
                dialog->reject();
            }
        });
        timer_.start(10);
    }
    bool seen = false;

private:
    QTimer timer_;
};

}  // namespace

class MainFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first init(), which deletes the settings file; test mode turns
    // QStandardPaths away from the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Without this the settings written by one test would be read by the next.
        QFile::remove(TQtSettingsStore().FileName());
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        startFolder_ = QDir::currentPath();
        // Relative command-line names are looked up from here, and the recent files are shown
        // relative to it.
        QVERIFY(QDir::setCurrent(folder_->path()));
        watchdog_ = std::make_unique<ModalDialogWatchdog>();
    }

    void cleanup()
    {
        QVERIFY2(!watchdog_->tripped, qPrintable(watchdog_->what));
        watchdog_.reset();
        // Leaves the temporary folder before it is deleted; some systems do not delete a folder
        // that is in use as the current one.
        QDir::setCurrent(startFolder_);
        folder_.reset();
    }

    void firstStartDefaultsTheEditorAndWritesEverySettingOnClose()
    {
        {
            // The form lives in an inner block, so it is closed and gone before its settings are
            // read back.
            TMainForm form;
            form.show();
            QCOMPARE(form.State().WordProcessor, DefaultEditorPath());
            QCOMPARE(form.State().RecentCount, 0);
            QCOMPARE(FileMenuTexts(form),
                     (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "E&xit"}));
            QVERIFY(form.close());
        }
        QSettings settings(TQtSettingsStore().FileName(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("2013.4.5"));
        QCOMPARE(settings.value("Word Processor").toString(),
                 QString::fromStdString(DefaultEditorPath()));
        for (int i = 1; i <= 10; ++i) {
            const QString name = QStringLiteral("File%1").arg(i);
            // Looks for the key itself, because value() gives an empty string for an absent key
            // too and could not show that the empty slots were written.
            QVERIFY2(settings.contains(name), qPrintable(name));
            QCOMPARE(settings.value(name).toString(), QString());
        }
    }

    void settingsAreReadAtTheFirstShow_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("keepsDefault");
        QTest::newRow("editor named") << "/opt/edit with blanks" << false;
        // An empty entry counts like no entry at all.
        QTest::newRow("empty editor keeps the default") << "" << true;
    }

    void settingsAreReadAtTheFirstShow()
    {
        QFETCH(QString, editor);
        QFETCH(bool, keepsDefault);
        const QString below = folder_->filePath(QStringLiteral("sub/y.tv4d"));
        {
            // The inner block destroys the QSettings object, which writes the values to the file
            // before the form reads them.
            QSettings settings(TQtSettingsStore().FileName(), QSettings::IniFormat);
            settings.beginGroup(QStringLiteral("2013.4.5"));
            settings.setValue("Word Processor", editor);
            settings.setValue("File1", QStringLiteral("/elsewhere/wäll.tv4d"));
            // An empty entry between two filled ones: File3 moves up to the second slot, and
            // RecentCount becomes 2.
            settings.setValue("File2", QString());
            settings.setValue("File3", below);
        }
        TMainForm form;
        form.show();
        QCOMPARE(form.State().WordProcessor,
                 keepsDefault ? DefaultEditorPath() : editor.toStdString());
        QCOMPARE(form.State().RecentCount, 2);
        QCOMPARE(form.State().RecentFiles[0], Bytes(QStringLiteral("/elsewhere/wäll.tv4d")));
        // The empty entry takes no slot; a path below the current folder is shown relative to it.
        QCOMPARE(FileMenuTexts(form),
                 (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-",
                              "1 /elsewhere/wäll.tv4d", "2 sub/y.tv4d", "-", "E&xit"}));
    }

    void unreadableSettingsLeaveTheEditorAndTheRecentFilesEmpty()
    {
        const QString fileName = TQtSettingsStore().FileName();
        // init() deletes only the file, and its folder may not exist yet when this test runs
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The last line opens a section without its closing bracket, which QSettings reports as a
        // format error. The valid entries before it are then not used either, and the editor does
        // not even get its default. "%20" is how QSettings writes a blank in a key.
        file.write("[2013.4.5]\nFile1=/x/a.tv4d\nWord%20Processor=/opt/edit\n[broken\n");
        file.close();
        TMainForm form;
        form.show();
        QCOMPARE(form.State().WordProcessor, std::string());
        QCOMPARE(form.State().RecentCount, 0);
        QCOMPARE(form.State().RecentFiles[0], std::string());
    }

    void commandLineOpensTheNamedFile_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("file");  // below the folder, or empty for the default project
        QTest::addColumn<QString>("caption");
        // The caption shows the name with a capital first letter, while the file name itself stays
        // as it is.
        QTest::newRow("no point: .tv4d appended") << "wall" << "wall.tv4d" << "Wall.tv4d";
        QTest::newRow("full name") << "wall.tv4d" << "wall.tv4d" << "Wall.tv4d";
        // The point in "my.dir" is enough to stop the extension from being added, so the file
        // "wall" without one is opened.
        QTest::newRow("point in a folder name: taken unchanged")
            << "my.dir/wall" << "my.dir/wall" << "Wall";
        // Becomes "nothing.tv4d", which does not exist; the default project stays, without a
        // message.
        QTest::newRow("missing file") << "nothing" << "" << "NewWall.tv4d";
    }

    void commandLineOpensTheNamedFile()
    {
        QFETCH(QString, argument);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        // The folder and both files are made for each row, so the argument alone decides which one
        // is opened.
        QVERIFY(QDir(folder_->path()).mkdir("my.dir"));
        QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", folder_->filePath("wall.tv4d")));
        QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d",
                            folder_->filePath("my.dir/wall")));
        TMainForm form({Bytes(argument)});
        form.show();
        // A relative argument ends up as a full path in ProgramData; the default project has a
        // bare name.
        QCOMPARE(ProgramData->FileName,
                 file.isEmpty() ? std::string("NewWall.tv4d") : Bytes(folder_->filePath(file)));
        QCOMPARE(form.windowTitle(), "TOLVAR 2013.4.5 - " + caption);
        // Unlike File/Open: no message, no recent file, the current folder kept.
        QCOMPARE(form.State().RecentCount, 0);
        QCOMPARE(QDir::currentPath(), folder_->path());
        QVERIFY(!form.State().IsModified());
    }

    void commandLineFileComesWithItsResults()
    {
        QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", folder_->filePath("wall.tv4d")));
        // The plot file has the project's name with another extension and lies beside it, which is
        // how it is found.
        QVERIFY(QFile::copy(TEST_DATA_DIR "/plot_file/one_block.tv4p",
                            folder_->filePath("wall.tv4p")));
        TMainForm form({"wall"});
        form.show();
        QVERIFY(form.State().PlotLoaded);
        const char* graphButtons[] = {"SpeedButton13", "SpeedButton8", "SpeedButton11",
                                      "SpeedButton10", "SpeedButton12", "SpeedButton19",
                                      "SpeedButton9"};
        for (const char* name : graphButtons)
            QVERIFY2(Button(form, name)->isEnabled(), name);
        QVERIFY(!Button(form, "SpeedButton5")->isEnabled());  // no report file

        const char* graphEntries[] = {"Comppy", "CompDef", "CompMom", "CompShear",
                                      "CompSoil", "DefMomShear", "CompLD", "CompCombine"};
        OpenMenu(form, "GraphicsMenu");
        for (const char* name : graphEntries)
            QVERIFY2(Entry(form, name)->isEnabled(), name);

        // A moment curve of one point: its entry and the combined one go, the others stay.
        form.Graphs().pltMom.SetPointCount(1);
        // The entries are worked out anew only when the menu opens, so it is opened again after
        // each change.
        OpenMenu(form, "GraphicsMenu");
        QVERIFY(!Entry(form, "CompMom")->isEnabled());
        QVERIFY(!Entry(form, "DefMomShear")->isEnabled());
        QVERIFY(Entry(form, "CompDef")->isEnabled());
        QVERIFY(Entry(form, "CompCombine")->isEnabled());

        // The plot is loaded already, yet the entries go off: opening the menu looks for the file
        // on the disk.
        QVERIFY(QFile::remove(folder_->filePath("wall.tv4p")));
        OpenMenu(form, "GraphicsMenu");
        for (const char* name : graphEntries)
            QVERIFY2(!Entry(form, name)->isEnabled(), name);
        // The buttons keep their state until the next update.
        QVERIFY(Button(form, "SpeedButton8")->isEnabled());

        // trigger() does nothing on a disabled action, so the entry is enabled by hand. Its graph
        // window must then open even though the plot file is gone.
        Entry(form, "CompDef")->setEnabled(true);
        Entry(form, "CompDef")->trigger();
        QCOMPARE(form.ClientArea()->subWindowList().size(), 1);
    }

    void activeGraphWindowShowsItsMenuBetweenTheTwoGroups()
    {
        QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", folder_->filePath("wall.tv4d")));
        QVERIFY(QFile::copy(TEST_DATA_DIR "/plot_file/one_block.tv4p",
                            folder_->filePath("wall.tv4p")));
        TMainForm form({"wall"});
        form.show();
        // Reads the menu bar afresh at each call, leaving out hidden menus, so that it follows the
        // change of the active window.
        auto menuBarTexts = [&] {
            QStringList texts;
            for (QAction* action : form.menuBar()->actions())
                if (action->isVisible())
                    texts << action->text();
            return texts;
        };
        const QStringList plain{"&File",     "Da&ta",   "&Options", "&Computation",
                                "&Graphics", "&Window", "&Help"};
        QStringList merged = plain;
        // Position 3 is behind File, Data and Options and in front of Computation.
        merged.insert(3, QStringLiteral("&Plot"));

        Button(form, "SpeedButton8")->trigger();
        QMdiSubWindow* graph = form.ClientArea()->currentSubWindow();
        QVERIFY(graph);
        QCOMPARE(menuBarTexts(), merged);
        // The table's window becomes the active one, and the graph's menu goes; activating the
        // graph again brings it back.
        form.Table("PYMod").ShowEditor();
        QCOMPARE(menuBarTexts(), plain);
        form.ClientArea()->setActiveSubWindow(graph);
        QCOMPARE(menuBarTexts(), merged);
        graph->close();
        // Waits with the event loop running, since the menu may go only after the close has been
        // worked off.
        QVERIFY(QTest::qWaitFor([&] { return menuBarTexts() == plain; }));
    }

    void stagedCommandLineFileIsSplitIntoItsStages()
    {
        const QString wall = folder_->filePath("wall.tv4d");
        {
            // The first form only makes the staged project on the disk; it is gone before the
            // second form loads the file.
            TMainForm form;
            form.show();
            // Named before saving, so that FileSaveClick() has a file to write to and does not ask
            // for one.
            ProgramData->SetFileName(Bytes(wall));
            form.Stages().ApplyStageCount(2);
            form.FileSaveClick();
        }
        // The removal shows that saving had written the stage files. With them gone, finding them
        // later proves that loading the project wrote them again.
        for (const char* stage : {"wall.st1", "wall.st2"})
            QVERIFY(QFile::remove(folder_->filePath(stage)));

        TMainForm form({Bytes(wall)});
        form.show();
        QCOMPARE(ProgramData->StageCount, 2);
        QVERIFY(QFile::exists(folder_->filePath("wall.st1")));
        QVERIFY(QFile::exists(folder_->filePath("wall.st2")));
        // After loading, the first of the two stages is the current one, and the controls for
        // stages are shown.
        QCOMPARE(form.StatusText(), QStringLiteral("Construction Stage Number: 1"));
        QVERIFY(form.menuBar()->findChild<QMenu*>("StageMenu")->menuAction()->isVisible());
        QVERIFY(Button(form, "SpeedButton15")->isVisible());
        QVERIFY(Button(form, "SpeedButton14")->isChecked());
    }

    void openedFilesBecomeRecentFilesShownBelowTheCurrentFolder()
    {
        // A second folder outside the current one, so that z has to be shown with its full path.
        QTemporaryDir other;
        QVERIFY(QDir(folder_->path()).mkdir("sub"));
        const QString x = folder_->filePath("x.tv4d");
        const QString y = folder_->filePath("sub/y.tv4d");
        const QString z = other.filePath("z.tv4d");
        for (const QString& name : {x, y, z})
            QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", name));
        TMainForm form;
        form.show();
        // Four boxes are expected: one for each of the three files opened in the loop and one for
        // the recent file chosen later.
        MessageBoxAnswerer answerer(QMessageBox::Ok, 4);
        // The newest file comes first in the menu, so opening z, y, x gives the slots x, y, z.
        // Opening a file also makes its folder the current one; x comes last, which brings the
        // test back to folder_.
        for (const QString& name : {z, y, x})
            form.OpenDroppedFile(Bytes(name));
        QCOMPARE(answerer.texts.last(),
                 QStringLiteral("Data file: X.tv4d, has been read by TOLVAR 2013"));
        QCOMPARE(QDir::currentPath(), folder_->path());
        QStringList texts = FileMenuTexts(form);
        // Skips the first five entries: New, Open, Save, Save As and the separator.
        QCOMPARE(texts.mid(5, 4), (QStringList{"1 x.tv4d", "2 sub/y.tv4d", "3 " + z, "-"}));

        // Choosing a slot opens its file and puts it at the front.
        form.menuBar()->findChild<QAction*>("RecentFile2")->trigger();
        // Lets the message about the file just read come and be answered before the results are
        // checked.
        QVERIFY(answerer.Wait());
        QCOMPARE(form.windowTitle(), QStringLiteral("TOLVAR 2013.4.5 - Y.tv4d"));
        QCOMPARE(form.State().RecentFiles[0], Bytes(y));
        QCOMPARE(form.State().RecentFiles[1], Bytes(x));
        // Read while the form is still open: the list is stored when a file is opened, not just on
        // closing. From x, y, z the choice of y makes y, x, z, so z keeps slot 3.
        QSettings settings(TQtSettingsStore().FileName(), QSettings::IniFormat);
        QCOMPARE(settings.value("2013.4.5/File1").toString(), y);
        QCOMPARE(settings.value("2013.4.5/File3").toString(), z);
    }

    void closingAsksTheSaveQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        // The button to press, or -1 where no question may come.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("not modified: no question") << false << -1 << true;
        QTest::newRow("No") << true << int(QMessageBox::No) << true;
        QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << false;
        // An unnamed project is saved through Save As, which is cancelled here.
        QTest::newRow("Yes, Save As cancelled") << true << int(QMessageBox::Yes) << false;
    }

    void closingAsksTheSaveQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        TMainForm form;
        form.show();
        form.State().SetModified(modified);
        std::unique_ptr<MessageBoxAnswerer> answerer;
        // Created only where a question is expected; in the first row an unexpected box would find
        // nobody to answer it.
        if (answer >= 0)
            answerer = std::make_unique<MessageBoxAnswerer>(QMessageBox::StandardButton(answer));
        // Present in every row, so that its seen flag can also prove that no file dialog came for
        // the answers No and Cancel.
        FileDialogRejecter rejecter;
        QCOMPARE(form.close(), closes);
        QCOMPARE(form.isVisible(), !closes);
        if (answerer)
            QCOMPARE(answerer->text, QStringLiteral("Do you want to save any changes?"));
        QCOMPARE(rejecter.seen, answer == int(QMessageBox::Yes));
        // Settings are written only by a close that goes through.
        QCOMPARE(QFile::exists(TQtSettingsStore().FileName()), closes);
        // The refused close must not lose the changes. The flag is then cleared before the form is
        // destroyed.
        if (!closes) {
            QVERIFY(form.State().IsModified());
            form.State().SetModified(false);
        }
    }

    void runOfANeverSavedProjectEndsWithACancelledSaveAs()
    {
        const QString names = QDir(QCoreApplication::applicationDirPath()).filePath("names.dat");
        // A file left by an earlier run would otherwise look as if this run had written it.
        QFile::remove(names);
        TMainForm form;
        form.show();
        FileDialogRejecter rejecter;
        // The project has no file yet, so the run first asks for one through Save As. The rejecter
        // cancels that, and the run must stop before it writes names.dat or changes the current
        // folder.
        Entry(form, "CompRun")->trigger();
        QVERIFY(rejecter.seen);
        QVERIFY(!QFile::exists(names));
        QCOMPARE(QDir::currentPath(), folder_->path());
    }

    void droppedFilesOpenTheFirstOnly()
    {
        QVERIFY(QDir(folder_->path()).mkdir("sub"));
        const QString first = folder_->filePath("sub/first.tv4d");
        const QString second = folder_->filePath("second.tv4d");
        for (const QString& name : {first, second})
            QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", name));
        TMainForm form;
        form.show();

        QMimeData data;
        // Three files, one of them twice; nothing but the first may be opened.
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second),
                      QUrl::fromLocalFile(second)});
        // As the desktop delivers a drop: the widget under the pointer first takes the drag
        // on entering.
        auto drop = [&](QWidget* target) {
            // Qt delivers a drop only to a widget that has accepted the drag on entering, so a
            // refused entry ends the attempt here with false.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(target, &event);
            return event.isAccepted();
        };

        // A modified project and Cancel: the drop is taken, nothing opened.
        form.State().SetModified(true);
        {
            // Lives in a block of its own, so that it is gone before the next answerer is created.
            MessageBoxAnswerer cancel(QMessageBox::Cancel);
            QVERIFY(drop(&form));
            // The comparison with the whole list shows that the question came once and no other
            // message followed.
            QCOMPARE(cancel.texts, QStringList{"Do you want to save any changes?"});
        }
        QCOMPARE(ProgramData->FileName, std::string("NewWall.tv4d"));
        QCOMPARE(QDir::currentPath(), folder_->path());

        // Dropped on a text field of a dialog: the file is opened, not typed in.
        form.State().SetModified(false);
        Entry(form, "DataTitle")->trigger();
        auto* titleBox = form.ClientArea()->findChild<QPlainTextEdit*>("TitleMemo");
        QVERIFY(titleBox);
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        // A text field takes drops through its viewport, where Qt would by default insert the
        // dropped addresses as text. The drop is sent there to show that the program gets hold of
        // it first.
        QVERIFY(drop(titleBox->viewport()));
        QCOMPARE(answerer.texts, QStringList{"Data file: First.tv4d, has been read by TOLVAR 2013"});
        QCOMPARE(ProgramData->FileName, Bytes(first));
        // Opening the file moves the current folder to the folder of that file, here "sub".
        QCOMPARE(QDir::currentPath(), folder_->filePath("sub"));
        // Just one entry: the drop cancelled before has left none.
        QCOMPARE(form.State().RecentCount, 1);
    }

    void replacingTheProjectStopsWhileAnEditorRefusesToClose_data()
    {
        // The three ways to replace the project; each has to stop at the same unfinished cell.
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << "New";
        QTest::newRow("recent file") << "recent";
        QTest::newRow("dropped file") << "drop";
    }

    void replacingTheProjectStopsWhileAnEditorRefusesToClose()
    {
        QFETCH(QString, command);
        QTemporaryDir other;
        const QString wall = other.filePath("wall.tv4d");
        QVERIFY(QFile::copy(TEST_DATA_DIR "/default_project.tv4d", wall));
        TMainForm form;
        form.show();
        form.activateWindow();
        // The form has to be the active window, so that the table cell can have the focus while
        // keys are typed.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Puts the file into the first recent slot without opening it, which gives the "recent"
        // row something to choose.
        form.State().UpdatePrevFile(Bytes(wall));
        TGridTable& modifiers = form.Table("PYMod");
        modifiers.SetRowCount(3);
        // The address tells whether the project was replaced: it must be the same after the
        // refused command and another one after the successful one.
        const TProgramData* project = &ProgramData.Get();
        modifiers.ShowEditor();
        auto* editor = dynamic_cast<TTableForm*>(modifiers.Form());
        QLineEdit* cell = editor->Grid()->Editor();
        cell->selectAll();
        // "2+" is an unfinished sum that cannot be evaluated, so the editor refuses to store the
        // cell and to close.
        QTest::keyClicks(cell, QStringLiteral("2+"));

        // Used twice, first with the bad cell and then with the mended one. For a recent file the
        // menu is opened first, as a user would, since that fills the slot.
        const std::function<void()> run = [&] {
            if (command == "New")
                form.FileNewClick();
            else if (command == "recent") {
                OpenMenu(form, "FileMenu");
                Entry(form, "RecentFile1")->trigger();
            } else
                form.OpenDroppedFile(Bytes(wall));
        };
        {
            // Opening the File menu tries to store the cell, which marks the table changed.
            const bool asksToSave = command == "recent";
            // New and the dropped file bring just the message about the cell. With the recent file
            // the table already counts as changed, so the save question comes as a second box.
            MessageBoxAnswerer answers(QMessageBox::No, asksToSave ? 2 : 1);
            run();
            QVERIFY(answers.seen);
            QCOMPARE(answers.texts.size(), asksToSave ? 2 : 1);
            QVERIFY(answers.texts.first().startsWith("Entry could not be evaluated"));
        }
        QCOMPARE(&ProgramData.Get(), project);
        QCOMPARE(ProgramData->FileName, std::string("NewWall.tv4d"));
        // The same editor is still attached to the table; the cast only gives both sides the same
        // pointer type.
        QCOMPARE(modifiers.Form(), static_cast<TTableEditor*>(editor));
        QCOMPARE(modifiers.RowCount(), 3);
        QCOMPARE(QDir::currentPath(), folder_->path());

        // The editor goes on working on its table; once mended, the command goes through.
        cell->selectAll();
        // Typed over the selected "2+", so the cell holds "5", which can be evaluated.
        // DeactivateStep() then stores it, as the next check shows.
        QTest::keyClicks(cell, QStringLiteral("5"));
        editor->DeactivateStep();
        QCOMPARE(static_cast<double>(modifiers.Cell(0, 0).GetFloat()), 5.0);
        // Opening the File menu stored the mended cell: the save question comes first.
        MessageBoxAnswerer answers(QMessageBox::No, 2);
        run();
        QVERIFY(&ProgramData.Get() != project);
        // The editor was closed along with the old project, so the table no longer has a form.
        QCOMPARE(modifiers.Form(), nullptr);
    }

private:
    // Held by pointer so that each test gets a new folder; cleanup() deletes it with its contents.
    std::unique_ptr<QTemporaryDir> folder_;
    QString startFolder_;
    // Created last in init() and checked first in cleanup(), so that it covers the whole test.
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
};

QTEST_MAIN(MainFilesTest)
#include "main_files_test.moc"
