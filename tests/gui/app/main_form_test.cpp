/*
 * Drives the application's main window through its menus, tool bar and table editors and checks
 * the resulting state. A test builds its own form, and showing it creates the project that the
 * global ProgramData then gives access to. Tests change that project directly or trigger named
 * actions, then emit a menu's opening signal, because many enabled states and check marks are
 * recomputed at that moment. Results are read back from the actions, the child windows in the
 * client area, the grid tables and the form's modified flag. Program starts and opened addresses
 * go to a recording launcher, and a watchdog fails a test in which it tripped.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/project/construction_stages.h"
#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "gui/app/external_programs.h"
#include "gui/app/jpeg_image.h"
#include "gui/app/main_form.h"
#include "gui/tables/data_edit.h"
#include "gui/tables/string_grid.h"
#include "gui/tables/table_form.h"
#include "support/message_box_answerer.h"

namespace {

// Gives an empty string when the file cannot be opened, so a missing file looks like an empty one.
// Callers have to check for empty before they compare contents.
std::string FileBytes(const QString& relativePath)
{
    QFile file(ResourcePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    // The size is passed along because picture data may contain zero bytes, and a string built
    // from the pointer alone would end at the first of them.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Searches by object name, not by caption, and descends from the menu bar into its menus, so
// entries of nested submenus are found too. An unknown name ends the whole test run through
// qFatal, which lets callers use the result without a null check.
QAction* Entry(const TMainForm& form, const char* name)
{
    auto* action = form.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    if (!action)
        qFatal("no menu entry %s", name);
    return action;
}

// Works like Entry() but searches inside ToolBar1, so an action elsewhere in the form cannot be
// taken for the button. The tool bar itself has to exist, since the search runs directly on it.
QAction* Button(const TMainForm& form, const char* name)
{
    auto* button = form.findChild<QToolBar*>("ToolBar1")->findChild<QAction*>(name);
    if (!button)
        qFatal("no tool-bar button %s", name);
    return button;
}

// Runs the menu's opening step, as a click on the menu bar does.
void OpenMenu(const TMainForm& form, const char* name)
{
    auto* menu = form.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    if (!menu)
        qFatal("no menu %s", name);
    // The slots run before emit returns, as sender and receiver share the thread. Callers can
    // therefore read the refreshed entries on the next line, and no popup is put on the screen.
    emit menu->aboutToShow();
}

// Keeps the order of the actions and drops the hidden ones. Separators become "-", so one list
// comparison covers order, grouping and captions, including the ampersands that mark the access
// keys.
QStringList VisibleTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Records what would be started instead of starting it.
class RecordingLauncher : public TLauncher {
public:
    // Puts itself in place of the current launcher for as long as it lives, and the destructor
    // puts the former one back. It is meant for a local variable; nested recorders have to end in
    // reverse order or the wrong launcher stays installed.
    RecordingLauncher() : previous_(SetLauncher(this)) {}
    ~RecordingLauncher() override { SetLauncher(previous_); }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        // Program and arguments are joined with a bar. A program path with a blank in it, such as
        // "/opt/text editor", can thus be told apart from a program followed by an argument.
        started << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        // Reports success, so the calling code goes on as after a real start.
        return true;
    }
    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QStringList started;
    QList<QUrl> opened;

private:
    // Not owned: it is handed back to SetLauncher() and not deleted here.
    TLauncher* previous_;
};

}  // namespace

// Qt Test runs the private slots as tests, except for its reserved names and the slots ending in
// _data, which supply the rows for the test of the same name. init() and cleanup() enclose each
// test, and for a test with rows they enclose each row.
class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    // Points QStandardPaths at separate test locations before the first form exists, so the tests
    // do not read or write the user's own settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // A new watchdog per test keeps one tripped dialog from being charged to the next test. The
    // current folder is remembered because a test may change it.
    void init()
    {
        watchdog_ = std::make_unique<ModalDialogWatchdog>();
        folder_ = QDir::currentPath();
    }
    void cleanup()
    {
        // Comes before the check, because a failing QVERIFY2 leaves the function at once and later
        // tests would then start in the wrong folder.
        QDir::setCurrent(folder_);
        QVERIFY2(!watchdog_->tripped, qPrintable(watchdog_->what));
        // When the check above fails this line is skipped; the next init() then replaces the old
        // watchdog.
        watchdog_.reset();
    }

    void opensAndClosesCleanly()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("TOLVAR 2013.4.5 - NewWall.tv4d"));
        QVERIFY(form.ClientArea() != nullptr);
        // close() returns false when the form refuses to close. Nothing was edited here, so it has
        // to succeed without an answer from the user.
        QVERIFY(form.close());
    }

    void createsTheTablesAndTheDefaultProject()
    {
        TMainForm form;
        // The tables exist from construction on. The count is written as size_t because QCOMPARE
        // wants both sides to have the same type.
        QCOMPARE(form.Tables().size(), size_t{19});
        // Rows come with the project, at the first show.
        QCOMPARE(form.Table("NewSoil").RowCount(), 0);
        form.show();
        // The project made by show() has to refer back to this form's state; otherwise the
        // modified flag checked below would belong to something else.
        QCOMPARE(ProgramData->Main(), &form.State());
        QCOMPARE(ProgramData->FileName, std::string("NewWall.tv4d"));
        TGridTable& soil = form.Table("NewSoil");
        QCOMPARE(soil.RowCount(), 1);
        QCOMPARE(soil.Cell(0, 0).GetInteger(), 1);
        // The table has one row, so the 2 must be a column: Cell() takes the column first, then
        // the row. This cell holds a nested table instead of a plain value.
        QVERIFY(soil.Cell(2, 0).AsTable());
        QCOMPARE(soil.Cell(2, 0).AsTable()->Caption, std::string("Clay"));
        QCOMPARE(form.Table("PYMod").RowCount(), 2);
        // Filling in the default project must not count as a change by the user.
        QVERIFY(!form.State().IsModified());
    }

    // The texts are compared character by character, so the \r line breaks, leading blanks and
    // trailing blanks in these rows are part of what is expected.
    void setsTheTableCommentsWordForWord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("comments");
        const QString interpolation = QStringLiteral(
            "Linear interpolation (when selected) is performed from START node of previous line "
            "to END node of the following line.");
        // In these rows + binds tighter than <<, so the literal and the shared interpolation
        // sentence are joined first and enter the column as one string.
        QTest::newRow("PileSect")
            << "PileSect"
            << "The nodal number at the top of the wall is set to be 0.\r"
               "Values of Flexural Stiffness (EI) must be specified for all nodes of the wall.\r" +
                   interpolation;
        QTest::newRow("BoundCond") << "BoundCond"
                                   << "The concentrated loads are applied at nodal points only "
                                      "(including the specified START and END nodes).\r" +
                                          interpolation;
        QTest::newRow("SoilStrength") << "SoilStrength"
                                      << "The spring stiffnesses are applied at nodal points only "
                                         "(including the specified START and END nodes).\r" +
                                             interpolation;
        QTest::newRow("TblRock2")
            << "TblRock2"
            << "* krm is a strain constant that seve to establish the overall stiffness of the curves";
        QTest::newRow("SurchargeTable") << "SurchargeTable"
                                        << "The unit for point load is lbs or kN \r"
                                           "The unit for line load is lbs/in. or kN/m \r"
                                           "The unit for strip load is lbs/in^2 or kN/m^2 ";
        QTest::newRow("PYCurve")
            << "PYCurve"
            << "* Use negative (-) values for deflections to the left (to backfill)\r"
               "     and positive (+) to the right (to excavation).\r"
               "Lateral movement (y) should start from negative deflection\r"
               "     (towards backfill) and gradually increase to positive\r"
               "     deflection (towards excavation) for the range of the response.\r"
               "Positive soil resistance (p) should correspond to the negative\r"
               "     soil movement (-y) and negative soil resistance (-p) should\r"
               "     correspond to the positive soil movement (y).";
        // A table without comments has to return an empty text, not one left over from another
        // table.
        QTest::newRow("no comments") << "NewSoil" << "";
    }

    void setsTheTableCommentsWordForWord()
    {
        QFETCH(QString, table);
        QFETCH(QString, comments);
        TMainForm form;
        // The form is not shown here, which means the comments must already be set by the
        // constructor.
        QCOMPARE(QString::fromStdString(form.Table(table.toStdString()).Comments), comments);
    }

    void handsTheHelpPicturesToTheirTables()
    {
        TMainForm form;
        const std::string pressure = FileBytes(PressurePictureFile);
        const std::string tieBack = FileBytes(TieBackPictureFile);
        // Without these two checks an unreadable picture would go unnoticed, as two empty strings
        // compare equal below.
        QVERIFY(!pressure.empty());
        QVERIFY(!tieBack.empty());
        QVERIFY(form.ImagePressure() == pressure);
        QVERIFY(form.ImageTieBack() == tieBack);
        QVERIFY(form.Table("DistLoad").HelpPicture() == pressure);
        QVERIFY(form.Table("LongDist").HelpPicture() == pressure);
        QVERIFY(form.Table("SoilStrength").HelpPicture() == tieBack);
        // The counter-check: a table that has no help picture must return nothing.
        QVERIFY(form.Table("PileSect").HelpPicture().empty());
    }

    void menuBarAndToolBarStandInOrder()
    {
        TMainForm form;
        form.show();
        // Hidden menus are left out by VisibleTexts(), so the list is what a new project shows on
        // the menu bar.
        QCOMPARE(VisibleTexts(form.menuBar()->actions()),
                 (QStringList{"&File", "Da&ta", "&Options", "&Computation", "&Graphics",
                              "&Window", "&Help"}));
        // Buttons are compared by tool tip, with separators written as "-". Hidden buttons are
        // skipped, so moving, hiding or regrouping a button changes the list.
        QStringList hints;
        for (QAction* button : form.findChild<QToolBar*>("ToolBar1")->actions())
            if (button->isVisible())
                hints << (button->isSeparator() ? QStringLiteral("-") : button->toolTip());
        QCOMPARE(hints, (QStringList{"New Data File", "Open Data File", "Save Data File", "-",
                                     "Run Analysis", "Stage Construction Option",
                                     "View Output File", "View Soil Profile", "-",
                                     "View p-y Curves", "Deflection Diagram", "Moment Diagram",
                                     "LShear Diagram", "Soil-Reaction Diagram",
                                     "Deflection, Moment and Shear", "Pressure Diagram", "-"}));
        // Results and the report wait for a run or a file read.
        for (const char* name : {"SpeedButton5", "SpeedButton13", "SpeedButton8", "SpeedButton11",
                                 "SpeedButton10", "SpeedButton12", "SpeedButton19", "SpeedButton9"})
            QVERIFY2(!Button(form, name)->isEnabled(), name);
        for (const char* name : {"SpeedButton1", "SpeedButton4", "SpeedButton6", "SpeedButton7"})
            QVERIFY2(Button(form, name)->isEnabled(), name);
    }

    void dataMenuEnablesEntriesByTheProject()
    {
        struct Case {
            const char* what;
            std::function<void(TProgramData&)> change;
            const char* entry;
            bool enabled;
        };
        // Most rows pair an option with the entry it enables. DataAxLoads has two ways in:
        // GeneratePY = 0 disables it, but GeneratedPressure = 2 enables it again. The entry for
        // distributed pressure needs EarthPressureType 1; with 0 or 2 it stays disabled.
        const Case cases[] = {
            {"new project", [](TProgramData&) {}, "DataTitle", true},
            {"new project", [](TProgramData&) {}, "DataProp", true},
            {"new project generates p-y curves", [](TProgramData&) {}, "DataCSD", true},
            {"nothing generated", [](TProgramData& p) { p.GeneratePY = 0; }, "DataCSD", false},
            {"nothing generated", [](TProgramData& p) { p.GeneratePY = 0; }, "DataAxLoads", false},
            {"generated pressure",
             [](TProgramData& p) { p.GeneratePY = 0; p.GeneratedPressure = 2; }, "DataAxLoads",
             true},
            {"pressure never chosen", [](TProgramData&) {}, "DistributedActiveEarthPressureMenu",
             false},
            {"user pressure", [](TProgramData& p) { p.EarthPressureType = 1; },
             "DistributedActiveEarthPressureMenu", true},
            {"triangular", [](TProgramData& p) { p.EarthPressureType = 2; },
             "DistributedActiveEarthPressureMenu", false},
            {"surcharge off", [](TProgramData&) {}, "DataRebar", false},
            {"surcharge on", [](TProgramData& p) { p.UseSurcharge = true; }, "DataRebar", true},
            {"loads on", [](TProgramData& p) { p.UseConcentratedLoads = true; }, "DataBoundCond",
             true},
            {"restraints on", [](TProgramData& p) { p.UseRestraints = true; }, "DataSoilLayer", true},
            {"restraints off", [](TProgramData&) {}, "DataSoilLayer", false},
            {"modifiers on", [](TProgramData& p) { p.UsePYModifiers = true; }, "DataPYMod", true},
            {"external curves on", [](TProgramData& p) { p.UseExternalPY = true; }, "DataPYCurves",
             true},
            {"springs off", [](TProgramData&) {}, "DataSoilSpring", false},
            {"springs on", [](TProgramData& p) { p.UseSprings = true; }, "DataSoilSpring", true},
            {"EI curves on", [](TProgramData& p) { p.UseEICurves = true; }, "DataEICurves", true},
        };
        TMainForm form;
        form.show();
        for (const Case& c : cases) {
            // A fresh project per case keeps the change of one case from reaching the next. It is
            // tied to the same form state, so the form can stay open throughout.
            ProgramData.Replace(std::make_unique<TProgramData>(&form.State()));
            // The change goes straight into the project without any command of the form, so it
            // shows in the entries only once the menu is opened.
            c.change(*ProgramData);
            OpenMenu(form, "DataMenu");
            // The message names the case and the entry, because a failure inside the loop would
            // otherwise report the same line for each case.
            QVERIFY2(Entry(form, c.entry)->isEnabled() == c.enabled,
                     qPrintable(QStringLiteral("%1: %2").arg(c.what, c.entry)));
        }
    }

    void termEntriesShowOnlyForALongTermSingleStageProject()
    {
        TMainForm form;
        form.show();
        // A submenu is shown or hidden through its menuAction(), so that is what gets checked
        // below, not the menu widget.
        auto* dataLoading = form.menuBar()->findChild<QMenu*>("DataLoading");
        auto* soilLayers = form.menuBar()->findChild<QMenu*>("SoilLayerDataMenu");
        OpenMenu(form, "OptionsMenu");
        // The command itself has to switch the visible entries: the checks down to the tool-bar
        // button run before another menu is opened.
        Entry(form, "OptionsLong")->trigger();
        QVERIFY(ProgramData->LongTerm);
        QVERIFY(dataLoading->menuAction()->isVisible());
        QVERIFY(soilLayers->menuAction()->isVisible());
        // In a long-term project the single entries give way to submenus that offer a short-term
        // and a long-term table.
        QVERIFY(!Entry(form, "DataAxLoads")->isVisible());
        QVERIFY(!Entry(form, "DistributedActiveEarthPressureMenu")->isVisible());
        QVERIFY(!Button(form, "SpeedButton7")->isEnabled());
        OpenMenu(form, "DataMenu");
        QVERIFY(Entry(form, "ShortTerm2")->isVisible());
        QVERIFY(Entry(form, "LongTerm1")->isVisible());
        // The enabled state and check mark of option entries are refreshed on opening, so the menu
        // is opened again after the command.
        OpenMenu(form, "OptionsMenu");
        QVERIFY(!Entry(form, "OptionsStaged")->isEnabled());
        QVERIFY(Entry(form, "OptionsLong")->isChecked());
        QCOMPARE(ProgramData->LongTermMarker, 9);

        // The same entry turns the option off again, and what it changed above has to be restored.
        Entry(form, "OptionsLong")->trigger();
        QVERIFY(!ProgramData->LongTerm);
        QVERIFY(!dataLoading->menuAction()->isVisible());
        QVERIFY(Entry(form, "DataAxLoads")->isVisible());
        QVERIFY(Button(form, "SpeedButton7")->isEnabled());
        OpenMenu(form, "OptionsMenu");
        QVERIFY(Entry(form, "OptionsStaged")->isEnabled());
    }

    void optionsMenuMarksFollowTheProject()
    {
        struct Case {
            const char* what;
            std::function<void(TProgramData&)> change;
            const char* entry;
            bool enabled;
            bool checked;
        };
        // Staged and long-term projects exclude each other: StageCount = 3 disables OptionsLong,
        // and LongTerm disables OptionsStaged. Elsewhere an option that is off stays enabled and
        // merely loses its check mark, so that it can be switched on.
        const Case cases[] = {
            {"new project", [](TProgramData&) {}, "OptionsKPYOP", true, true},
            {"no p-y curves", [](TProgramData& p) { p.GeneratePY = 0; }, "OptionsKPYOP", true, false},
            {"loads on", [](TProgramData& p) { p.UseConcentratedLoads = true; },
             "OptionsConcentrate", true, true},
            {"loads off", [](TProgramData&) {}, "OptionsConcentrate", true, false},
            {"surcharge on", [](TProgramData& p) { p.UseSurcharge = true; }, "OptionsSurcharge",
             true, true},
            {"staged", [](TProgramData& p) { p.StageCount = 3; }, "OptionsLong", false, false},
            {"staged", [](TProgramData& p) { p.StageCount = 3; }, "OptionsStaged", true, true},
            {"long term", [](TProgramData& p) { p.LongTerm = true; }, "OptionsStaged", false, false},
            {"long term", [](TProgramData& p) { p.LongTerm = true; }, "OptionsLong", true, true},
        };
        TMainForm form;
        form.show();
        for (const Case& c : cases) {
            ProgramData.Replace(std::make_unique<TProgramData>(&form.State()));
            c.change(*ProgramData);
            OpenMenu(form, "OptionsMenu");
            QAction* entry = Entry(form, c.entry);
            const QString what = QStringLiteral("%1: %2").arg(c.what, c.entry);
            QVERIFY2(entry->isEnabled() == c.enabled, qPrintable(what));
            QVERIFY2(entry->isChecked() == c.checked, qPrintable(what));
        }
    }

    // Covers a side effect of opening menus: a project whose pressure type was not chosen yet,
    // type 0, becomes type 1 on the way to the pressure submenu.
    void earthPressureOptionsMakeANewProjectUserSpecified()
    {
        TMainForm form;
        form.show();
        QCOMPARE(ProgramData->EarthPressureType, 0);
        OpenMenu(form, "DataMenu");
        QVERIFY(!Entry(form, "DistributedActiveEarthPressureMenu")->isEnabled());
        // These two openings do more than refresh marks, because they also write to the project.
        // No entry is triggered before the type is read as 1.
        OpenMenu(form, "OptionsMenu");
        OpenMenu(form, "OptionsKoutpt");
        QCOMPARE(ProgramData->EarthPressureType, 1);
        QVERIFY(ProgramData->UserPressure);
        QVERIFY(Entry(form, "Userinput")->isChecked());
        // The Data menu has to be opened again, since its entry was disabled for type 0 and is
        // recomputed on opening.
        OpenMenu(form, "DataMenu");
        QVERIFY(Entry(form, "DistributedActiveEarthPressureMenu")->isEnabled());

        Entry(form, "Gentriangular")->trigger();
        QCOMPARE(ProgramData->EarthPressureType, 2);
        // UserPressure goes along with type 1, so choosing type 2 has to clear it as well.
        QVERIFY(!ProgramData->UserPressure);
        OpenMenu(form, "OptionsKoutpt");
        QVERIFY(Entry(form, "Gentriangular")->isChecked());
        QVERIFY(!Entry(form, "Userinput")->isChecked());
        // The option commands leave the modified state alone.
        QVERIFY(!form.State().IsModified());
    }

    void generatePYCurvesTurnsWithinZeroAndOne_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("on") << 1 << 0;
        QTest::newRow("off") << 0 << 1;
        QTest::newRow("above one counts as on") << 4 << 0;
        QTest::newRow("below zero counts as off") << -3 << 1;
    }

    // The command is a toggle whose result is limited to 0 and 1. Values above zero count as on,
    // so 4 becomes 0; zero and negative values count as off, so -3 becomes 1.
    void generatePYCurvesTurnsWithinZeroAndOne()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        TMainForm form;
        form.show();
        ProgramData->GeneratePY = before;
        Entry(form, "OptionsKPYOP")->trigger();
        QCOMPARE(ProgramData->GeneratePY, after);
    }

    void switchingAnOptionOffClosesItsTableEditorOnly()
    {
        TMainForm form;
        form.show();
        TGridTable& surcharges = form.Table("SurchargeTable");
        ProgramData->UseSurcharge = true;
        Entry(form, "DataRebar")->trigger();
        surcharges.ShowEditor();
        // Two windows are open now: the option's dialog from DataRebar and the editor of the
        // surcharge table.
        QCOMPARE(form.ClientArea()->subWindowList().size(), 2);

        Entry(form, "OptionsSurcharge")->trigger();
        QVERIFY(!ProgramData->UseSurcharge);
        // The table lets go of its editor at once, while the child window may leave the client
        // area only when events are processed. That is why the next line waits instead of
        // comparing directly.
        QCOMPARE(surcharges.Form(), nullptr);
        QVERIFY(QTest::qWaitFor([&] { return form.ClientArea()->subWindowList().size() == 1; }));
        QCOMPARE(form.ClientArea()->subWindowList().first()->windowTitle(),
                 QStringLiteral("Additional Surcharge"));

        // Opens the editor while the option is off. Switching the option on must leave it open, as
        // only switching off closes it.
        surcharges.ShowEditor();
        Entry(form, "OptionsSurcharge")->trigger();
        QVERIFY(ProgramData->UseSurcharge);
        QVERIFY(surcharges.Form() != nullptr);
    }

    void unitChangeShowsTheOpenDialogsAgain()
    {
        TMainForm form;
        form.show();
        // The project keeps the height in inches while the dialog shows feet: 240 / 12 = 20.
        ProgramData->FreeHeight = 240;  // inches
        // DataCSD is enabled only while p-y curves are generated, so the setting is made explicit
        // before the entry is triggered.
        ProgramData->GeneratePY = 1;
        Entry(form, "DataCSD")->trigger();
        auto* height = form.ClientArea()->findChild<TDataEdit*>("deHL");
        QVERIFY(height);
        QCOMPARE(height->text(), QStringLiteral("20"));
        OpenMenu(form, "OptionsMenu");
        OpenMenu(form, "OptionsUnits");
        QVERIFY(Entry(form, "EnglishUnits")->isChecked());
        Entry(form, "SIUnits")->trigger();
        QCOMPARE(ProgramData->Units, 2);
        // The pointer found earlier is still used, so the open dialog has to refresh this field in
        // place. The same height in metres is 20 * 0.3048 = 6.096.
        QCOMPARE(height->Number(), 6.096L);
        OpenMenu(form, "OptionsUnits");
        QVERIFY(Entry(form, "SIUnits")->isChecked());
        QVERIFY(!Entry(form, "EnglishUnits")->isChecked());
        // A change of units alters how values are shown and does not mark the project as modified.
        QVERIFY(!form.State().IsModified());
    }

    // An empty window title means that the entry must not open anything. The captions and the
    // trailing blanks in the titles are compared exactly.
    void dataMenuOpensTheInputTables_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        QTest::newRow("DataAxLoads") << "DataAxLoads" << "&Soil Layer Data" << "Soil Layers ";
        QTest::newRow("DistributedActiveEarthPressureMenu")
            << "DistributedActiveEarthPressureMenu" << "&Distributed Active Earth Pressure"
            << "Distributed Loads ";
        QTest::newRow("ShortTerm1") << "ShortTerm1" << "Short-Term" << "Distributed Loads ";
        QTest::newRow("LongTerm1") << "LongTerm1" << "Long-Term" << "Distributed Load (Long-Term) ";
        QTest::newRow("DataSoilLayer") << "DataSoilLayer"
                                       << "&Boundary Condition on Deflection or Slope"
                                       << "Specify Deflection and Slope on Wall ";
        QTest::newRow("DataPYMod") << "DataPYMod" << "Modification &Factors for p-y Curves"
                                   << "p-y Modification Factors ";
        QTest::newRow("DataPYCurves") << "DataPYCurves" << "Sets of &External p-y Curves"
                                      << "Sets of Ext. p-y Curves ";
        QTest::newRow("DataEICurves") << "DataEICurves" << "Sets of Nonlinear Moment vs EI Curves"
                                      << "Nonlinear Moment vs EI Curves ";
        // The submenu entries of the two soil tables open only in long-term projects.
        QTest::newRow("ShortTerm2") << "ShortTerm2" << "Short-Term" << "";
        QTest::newRow("LongTerm2") << "LongTerm2" << "Long-Term" << "";
    }

    void dataMenuOpensTheInputTables()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        TMainForm form;
        form.show();
        // The Data menu is not opened first, so its enabled states are not recomputed. Entries
        // whose option is off in a new project, such as DataSoilLayer, can therefore still be
        // triggered.
        QAction* action = form.findChild<QAction*>(entry);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        action->trigger();
        const QList<QMdiSubWindow*> children = form.ClientArea()->subWindowList();
        if (window.isEmpty()) {
            QVERIFY(children.isEmpty());
            // Ends this row; the checks below need a child window.
            return;
        }
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first()->windowTitle(), window);
        QCOMPARE(form.ClientArea()->activeSubWindow(), children.first());
        // A second choice brings the same window forward.
        action->trigger();
        QCOMPARE(form.ClientArea()->subWindowList().size(), 1);
    }

    void longTermSoilEntriesOpenTheirTables()
    {
        TMainForm form;
        form.show();
        // Sets the flag directly, without the option command, so the entries have to look at the
        // project when they are triggered.
        ProgramData->LongTerm = true;
        form.findChild<QAction*>("DataAxLoads")->trigger();
        // In a long-term project the plain soil entry opens nothing; the two submenu entries take
        // over.
        QVERIFY(form.ClientArea()->subWindowList().isEmpty());
        form.findChild<QAction*>("ShortTerm2")->trigger();
        form.findChild<QAction*>("LongTerm2")->trigger();
        QStringList captions;
        for (QMdiSubWindow* child : form.ClientArea()->subWindowList())
            captions << child->windowTitle();
        // subWindowList() returns the windows in creation order by default, which here is the
        // order of the two triggers.
        QCOMPARE(captions, (QStringList{"Soil Layers ", "Soil Layers (Long-Term) "}));
    }

    void openingAMenuStoresTheCellBeingTyped()
    {
        TMainForm form;
        form.show();
        form.activateWindow();
        // The typed keys need an active window with focus in the cell, and activation is
        // asynchronous on many platforms, hence the wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TGridTable& modifiers = form.Table("PYMod");
        modifiers.ShowEditor();
        auto* editor = dynamic_cast<TTableForm*>(modifiers.Form());
        QLineEdit* cell = editor->Grid()->Editor();
        // Selects the old content so that the typed text replaces it instead of being added to it.
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("3+4"));
        auto* dataMenu = form.findChild<QMenu*>("DataMenu");
        QVERIFY(dataMenu);
        emit dataMenu->aboutToShow();
        // The cell evaluates what was typed: "3+4" is stored as 7. The cast gives both sides the
        // type double, which QCOMPARE compares with a tolerance.
        QCOMPARE(static_cast<double>(modifiers.Cell(0, 0).GetFloat()), 7.0);
        QVERIFY(form.State().IsModified());
    }

    void onlyTheGraphicsMenuLeavesTheTypedCellAlone_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("stores");
        for (const char* menu : {"FileMenu", "OptionsMenu", "StageMenu", "CompMenu", "WindowMenu",
                                 "HelpMenu"})
            QTest::newRow(menu) << menu << true;
        // The exception: opening this menu must leave the text in the editor, unstored.
        QTest::newRow("GraphicsMenu") << "GraphicsMenu" << false;
    }

    void onlyTheGraphicsMenuLeavesTheTypedCellAlone()
    {
        QFETCH(QString, menu);
        QFETCH(bool, stores);
        TMainForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TGridTable& modifiers = form.Table("PYMod");
        modifiers.ShowEditor();
        QLineEdit* cell = dynamic_cast<TTableForm*>(modifiers.Form())->Grid()->Editor();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("2*4"));
        OpenMenu(form, menu.toLatin1().constData());
        // The typed "2*4" would be stored as 8, so the comparison with 8 tells whether the cell
        // was stored, and it has to match the row's flag. For the graphics menu the cell must
        // still hold another value.
        QCOMPARE(modifiers.Cell(0, 0).GetFloat() == 8.0L, stores);
    }

    void fileShortcutStoresTheCellBeforeItsCommand()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TMainForm form;
        form.show();
        form.activateWindow();
        // Qt delivers a window's shortcuts only while that window is active, so Ctrl+S would be
        // lost without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A named project, so that Save writes without a dialog.
        ProgramData->SetFileName(QFile::encodeName(folder.filePath("wall.tv4d")).toStdString());
        TGridTable& modifiers = form.Table("PYMod");
        modifiers.ShowEditor();
        QLineEdit* cell = dynamic_cast<TTableForm*>(modifiers.Form())->Grid()->Editor();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("3+4"));
        // The key goes to the cell editor and no menu is opened, so storing the cell cannot rely
        // on a menu's opening step here.
        QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(static_cast<double>(modifiers.Cell(0, 0).GetFloat()), 7.0);
        QVERIFY(QFile::exists(folder.filePath("wall.tv4d")));
        // Written after the cell was stored: the save cleared the change it made.
        QVERIFY(!form.State().IsModified());
    }

    void computationTextEntriesFollowTheirFiles()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TMainForm form;
        form.show();
        const QString wall = folder.filePath("wall.tv4d");
        ProgramData->SetFileName(QFile::encodeName(wall).toStdString());
        // The blank in the path shows that the program is passed as one piece and is not split at
        // the blank.
        form.State().WordProcessor = "/opt/text editor";
        // Opens the menu, which looks at the files again, and returns one digit per entry in the
        // order input, kernel, output. "101" means that only the kernel text is missing.
        auto enabled = [&] {
            OpenMenu(form, "CompMenu");
            QString states;
            for (const char* name : {"CompInput", "CompKernel", "CompOutput"})
                states += Entry(form, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return states;
        };
        QCOMPARE(enabled(), QStringLiteral("000"));
        // Empty files are enough, since the entries depend on a file being there. The file for
        // CompKernel is not created, so its digit stays 0.
        for (const char* extension : {".tv4d", ".tv4o"}) {
            QFile file(folder.filePath(QStringLiteral("wall") + extension));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(enabled(), QStringLiteral("101"));
        QVERIFY(Entry(form, "CompRun")->isEnabled());
        QVERIFY(Entry(form, "CompLayers")->isEnabled());

        // Declared after the form, so the former launcher is back in place before the form is
        // destroyed.
        RecordingLauncher launcher;
        Entry(form, "CompOutput")->trigger();
        Entry(form, "CompInput")->trigger();
        QCOMPARE(launcher.started, (QStringList{"/opt/text editor|" + folder.filePath("wall.tv4o"),
                                                "/opt/text editor|" + wall}));
    }

    // Only the ends are listed, because the front part of a local path depends on where the
    // program is installed.
    void helpEntriesOpenTheirDocuments_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("ending");
        QTest::newRow("HelpContents") << "HelpContents" << "/TOLVAR_2013.chm";
        QTest::newRow("UserssManual1") << "UserssManual1" << "/TOLVAR 2013 Users Manual.pdf";
        QTest::newRow("Tec1") << "Tec1" << "/TOLVARTechnicalManual.bat";
        QTest::newRow("CheckforUpdates1")
            << "CheckforUpdates1" << "/checkupdates/check/check.php?TOLVAR;2013.4.5;05/28/13";
    }

    void helpEntriesOpenTheirDocuments()
    {
        QFETCH(QString, entry);
        QFETCH(QString, ending);
        TMainForm form;
        form.show();
        RecordingLauncher launcher;
        Entry(form, entry.toLatin1().constData())->trigger();
        QCOMPARE(launcher.opened.size(), 1);
        const QUrl url = launcher.opened.first();
        // A local file is turned into a plain path, so blanks in the name compare as written;
        // other addresses are compared in their text form.
        const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
        QVERIFY2(shown.endsWith(ending), qPrintable(shown));
    }

    void windowMenuListsTheChildWindowsAndMarksTheActiveOne()
    {
        TMainForm form;
        form.show();
        form.Table("PYMod").ShowEditor();
        form.Table("SoilLayer").ShowEditor();
        form.Table("MEICurves").ShowEditor();
        // The list is in creation order, so index 0 is PYMod, 1 is SoilLayer and 2 is MEICurves.
        // The window entries in the menu follow the same order.
        QList<QMdiSubWindow*> children = form.ClientArea()->subWindowList();
        // The middle window is chosen because the last one created would be active anyway and
        // would prove nothing about the mark.
        form.ClientArea()->setActiveSubWindow(children[1]);
        auto* menu = form.menuBar()->findChild<QMenu*>("WindowMenu");
        OpenMenu(form, "WindowMenu");
        QCOMPARE(VisibleTexts(menu->actions()),
                 (QStringList{"&Cascade", "&Arrange Icons", "-", "p-y Modification Factors ",
                              "Specify Deflection and Slope on Wall ",
                              "Nonlinear Moment vs EI Curves "}));
        QStringList checked;
        // The first three actions are the two commands and the separator, so the window slots
        // start at index 3. Unused slots may be hidden and are skipped.
        for (QAction* slot : menu->actions().mid(3))
            if (slot->isVisible() && slot->isChecked())
                checked << slot->text();
        QCOMPARE(checked, QStringList{"Specify Deflection and Slope on Wall "});

        // Choosing a slot brings its window forward; the next opening marks it.
        menu->actions().at(5)->trigger();
        // Slot 5 belongs to window 5 - 3 = 2. currentSubWindow() is used because activeSubWindow()
        // may be null while the application is not in front.
        QCOMPARE(form.ClientArea()->currentSubWindow(), children[2]);
        OpenMenu(form, "WindowMenu");
        QVERIFY(menu->actions().at(5)->isChecked());
        QVERIFY(!menu->actions().at(4)->isChecked());

        CloseEveryChild(form);
        OpenMenu(form, "WindowMenu");
        // Without child windows the separator has to disappear together with the slots.
        QCOMPARE(VisibleTexts(menu->actions()), (QStringList{"&Cascade", "&Arrange Icons"}));
    }

    void arrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom()
    {
        TMainForm form;
        form.show();
        form.Table("PYMod").ShowEditor();
        form.Table("SoilLayer").ShowEditor();
        form.Table("MEICurves").ShowEditor();
        const QList<QMdiSubWindow*> children = form.ClientArea()->subWindowList();
        // The first and third windows are minimised with an open one between them, so the test
        // shows that the open window takes up no place in the row.
        children[0]->showMinimized();
        children[2]->showMinimized();
        const QRect open = children[1]->geometry();
        Entry(form, "WindowArrange")->trigger();
        // Child windows are positioned inside the viewport, so its height is the bottom edge they
        // have to meet.
        const int bottom = form.ClientArea()->viewport()->height();
        // QRect::bottom() and right() give the last pixel inside the rectangle, hence the + 1. A
        // window of width 150 at x = 0 ends at pixel 149, and its neighbour starts at 150.
        QCOMPARE(children[0]->geometry().bottom() + 1, bottom);
        QCOMPARE(children[0]->x(), 0);
        QCOMPARE(children[2]->geometry().bottom() + 1, bottom);
        QCOMPARE(children[2]->x(), children[0]->geometry().right() + 1);
        QCOMPARE(children[1]->geometry(), open);
    }

    void windowMenuShowsFiftyWindowsAtMost()
    {
        TMainForm form;
        form.show();
        // Two windows more than the menu lists, so the limit is really passed.
        for (int i = 0; i < 52; ++i) {
            auto* child = form.ClientArea()->addSubWindow(new QWidget);
            child->setWindowTitle(QStringLiteral("Window %1").arg(i));
            child->show();
        }
        OpenMenu(form, "WindowMenu");
        const QStringList texts =
            VisibleTexts(form.menuBar()->findChild<QMenu*>("WindowMenu")->actions());
        // Two commands and a separator come before the 50 window entries. Numbering starts at 0,
        // so the last one listed is "Window 49", and windows 50 and 51 are left out.
        QCOMPARE(texts.size(), 3 + 50);
        QCOMPARE(texts.last(), QStringLiteral("Window 49"));
    }

    void stageButtonsAndMenuFollowTheStages()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The default project name has no folder, so files written under it would land in the
        // current folder. cleanup() changes back afterwards.
        QVERIFY(QDir::setCurrent(folder.path()));
        TMainForm form;
        form.show();
        form.Stages().ApplyStageCount(3);
        QCOMPARE(form.StatusText(), QStringLiteral("Construction Stage Number: 1"));
        QVERIFY(form.menuBar()->findChild<QMenu*>("StageMenu")->menuAction()->isVisible());
        for (int stage = 1; stage <= 5; ++stage) {
            // The stage buttons are numbered from 14: stage 1 is SpeedButton14 and stage 5 is
            // SpeedButton18. With three stages all five are visible but only the first three can
            // be pressed.
            QAction* button = Button(form, qPrintable(QStringLiteral("SpeedButton%1").arg(13 + stage)));
            QVERIFY(button->isVisible());
            QCOMPARE(button->isEnabled(), stage <= 3);
            QCOMPARE(button->isChecked(), stage == 1);
        }
        // 13 + 3 = 16, so this button selects stage 3.
        Button(form, "SpeedButton16")->trigger();
        QCOMPARE(ProgramData->CurrentStage, 3);
        QCOMPARE(form.StatusText(), QStringLiteral("Construction Stage Number: 3"));
        OpenMenu(form, "StageMenu");
        QVERIFY(Entry(form, "Stage3Menu")->isChecked());
        QVERIFY(!Entry(form, "Stage4Menu")->isEnabled());
        // Stage 3 has a stage before it to copy from. On stage 1 the same entry is disabled, as
        // checked further down.
        QVERIFY(Entry(form, "CopyPreviousStage")->isEnabled());
        QVERIFY(!Entry(form, "SaveCurrentStage")->isVisible());

        // Selecting through the menu has to move the mark on the tool bar as well, without any
        // menu being opened in between.
        Entry(form, "Stage1Menu")->trigger();
        QVERIFY(Button(form, "SpeedButton14")->isChecked());
        QVERIFY(!Button(form, "SpeedButton16")->isChecked());
        OpenMenu(form, "StageMenu");
        QVERIFY(!Entry(form, "CopyPreviousStage")->isEnabled());

        // Back to a single stage: the status text is cleared, and the menu and the stage buttons
        // disappear.
        form.Stages().ApplyStageCount(1);
        QCOMPARE(form.StatusText(), QString());
        QVERIFY(!form.menuBar()->findChild<QMenu*>("StageMenu")->menuAction()->isVisible());
        QVERIFY(!Button(form, "SpeedButton14")->isVisible());
    }

    void fileExitClosesTheWindowAndItsChildren()
    {
        TMainForm form;
        form.show();
        form.Table("PYMod").ShowEditor();
        form.Table("NewSoil").ShowEditor();
        QAction* exit = form.findChild<QAction*>("FileExit");
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("E&xit"));
        QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // Leaving the editor stores its cell, which counts as a change.
        MessageBoxAnswerer answerer(QMessageBox::No);
        // The answerer has to exist before this call, because the question about saving runs
        // modally inside trigger() and would block the test. The answer No lets the form close
        // without writing a file.
        exit->trigger();
        QVERIFY(!form.isVisible());
        // Closed child windows may be removed only once events are processed, so the test waits
        // for the empty list.
        QVERIFY(QTest::qWaitFor([&] { return form.ClientArea()->subWindowList().isEmpty(); }));
        QCOMPARE(form.Table("PYMod").Form(), nullptr);
        QCOMPARE(form.Table("NewSoil").Form(), nullptr);
    }

private:
    // Stands outside the slots so that Qt Test does not run it as a test. A failing QVERIFY leaves
    // only this helper: the failure is recorded, but the calling test goes on.
    static void CloseEveryChild(TMainForm& form)
    {
        form.CloseAllChildren();
        QVERIFY(QTest::qWaitFor([&] { return form.ClientArea()->subWindowList().isEmpty(); }));
    }

    // Lives from init() to cleanup().
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
    // The folder that was current before the test, restored by cleanup().
    QString folder_;
};

// Creates the QApplication that the widgets need, then runs the tests. The class is declared in a
// source file, so its moc output has to be included here, after the class definition.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
