#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/project/project_host.h"
#include "core/project/settings_store.h"
#include "core/tables/column_kinds.h"
#include "core/tables/table_catalogue.h"
#include "core/tables/table_model.h"
#include "gui/app/dialogs/concentrated_loads_dialog.h"
#include "gui/app/dialogs/input_dialogs.h"
#include "gui/app/dialogs/options_dialog.h"
#include "gui/app/dialogs/springs_dialog.h"
#include "gui/app/dialogs/surcharge_dialog.h"
#include "gui/app/dialogs/title_dialog.h"
#include "gui/app/dialogs/wall_configuration_dialog.h"
#include "gui/app/dialogs/wall_properties_dialog.h"
#include "gui/app/messages.h"
#include "support/message_box_answerer.h"

namespace {

// Numbers as a field shows them: with the system's decimal separator.
QString Local(QString number)
{
    return number.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// What happened to the table editors, one text per call: "show PileSect".
std::vector<std::string> editorLog;

class FakeEditor : public TTableEditor {
public:
    explicit FakeEditor(TGridTable& table) : table_(table) {}
    void ShowEditor() override { editorLog.push_back("show " + table_.Name); }
    void CloseEditor() override
    {
        editorLog.push_back("close " + table_.Name);
        table_.DetachForm();
        delete this;
    }
    void SetCaption(const std::string&) override {}
    void HelpPictureChanged() override {}
    void FocusCell(int32_t, int32_t) override {}

private:
    TGridTable& table_;
};

class NoSettings : public SettingsStore {
public:
    bool KeyExists() override { return false; }
    bool CreateKey() override { return false; }
    std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
    void Write(const std::string&, const std::string&) override {}
};

// The main window's services as the main window gives them.
class Host : public ProjectHost {
public:
    void CloseAllChildren() override
    {
        QList<QPointer<QMdiSubWindow>> children;
        for (QMdiSubWindow* child : area->subWindowList())
            children.append(child);
        for (const QPointer<QMdiSubWindow>& child : children)
            if (child)
                child->close();
    }
    void CommitActiveChild() override
    {
        if (auto* child = dynamic_cast<TChildWindow*>(area->currentSubWindow()))
            child->DeactivateStep();
    }
    void RedisplayDialog(TUnitDialog dialog) override { RedisplayInputDialog(area, dialog); }
    void SetStatusText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}

    QMdiArea* area = nullptr;
};

// Records the messages instead of showing boxes.
class RecordingMessages : public TMessageService {
public:
    RecordingMessages() { previous_ = SetMessageService(this); }
    ~RecordingMessages() override { SetMessageService(previous_); }
    void Information(const QString& text) override { texts.append(text); }
    void Error(const QString& text) override { texts.append(text); }
    TAnswer YesNoCancel(const QString& text) override
    {
        texts.append(text);
        return TAnswer::Cancel;
    }
    QStringList texts;

private:
    TMessageService* previous_;
};

// A main window with the input tables and a fresh, unmodified project, and one more
// child window to which the dialogs can lose the activation.
struct Program {
    Program()
        : owned(CreateTablesFromResource(ReadTableResourceFile(
              QStringLiteral(TEST_DATA_DIR "/../../resources/").toStdString() +
              kTableResourceFile)))
    {
        for (const auto& table : owned)
            tables.push_back(table.get());
        state = std::make_unique<TMainState>(host, settings, tables);
        area = new QMdiArea;
        host.area = area;
        window.setCentralWidget(area);
        window.resize(1200, 900);
        window.show();
        window.activateWindow();
        editorLog.clear();
        ProgramData.Replace(std::make_unique<TProgramData>(state.get()));

        auto* otherEdit = new QLineEdit;
        other = area->addSubWindow(otherEdit);
        other->setWindowTitle(QStringLiteral("Other"));
        other->move(900, 600);
        other->show();
    }

    ~Program()
    {
        host.CloseAllChildren();
        ProgramData.Replace(std::make_unique<TProgramData>());
        delete area;
    }

    TProgramData& Project() const { return ProgramData.Get(); }

    // Gives the activation to the other child window: the dialog's deactivation.
    void LeaveDialog()
    {
        area->setActiveSubWindow(other);
        QCoreApplication::processEvents();
    }

    Host host;
    NoSettings settings;
    std::vector<std::unique_ptr<TGridTable>> owned;
    std::vector<TGridTable*> tables;
    std::unique_ptr<TMainState> state;
    QMainWindow window;
    QMdiArea* area;
    QMdiSubWindow* other;
};

// Types a new entry into an emptied field.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The project value that a real field edits.
long double* RealField(TProgramData& project, const QString& name)
{
    if (name == "DeFH" || name == "deHL")
        return &project.FreeHeight;
    if (name == "deXGS")
        return &project.IncrementLength;
    if (name == "deXLN")
        return &project.MaxDeflection;
    if (name == "deSlope")
        return &project.Tolerance;
    if (name == "deSP")
        return &project.TopSurcharge;
    if (name == "deHW")
        return &project.WaterDepth[0];
    if (name == "DeHW2")
        return &project.WaterDepth[1];
    if (name == "deWidth")
        return &project.ActiveWidth;
    if (name == "dePYW")
        return &project.SoilResistanceWidth;
    if (name == "beta")
        return &project.BackfillSlope;
    if (name == "deGw")
        return &project.ActivePressureFactor;
    return nullptr;
}

const QStringList RealFieldNames = {"DeFH",  "deXGS",   "deXLN", "deSlope", "deSP", "deHW",
                                    "DeHW2", "deWidth", "dePYW", "beta",    "deGw"};

QWidget* OpenDialog(Program& program, const QString& which)
{
    TMainState& state = *program.state;
    if (which == "Prop")
        return ShowPropDialog(program.area, state);
    if (which == "CSD")
        return ShowCSDDialog(program.area, state);
    if (which == "Title")
        return ShowTitleDialog(program.area, state);
    if (which == "Rebar")
        return ShowRebarDialog(program.area, state);
    if (which == "Spring")
        return ShowSpringDialog(program.area, state);
    if (which == "ConLoads")
        return ShowConLoadsDialog(program.area, state);
    if (which == "Options")
        return ShowOptionsDialog(program.area, state);
    return nullptr;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        RegisterColumnKinds();
        SetTableEditorFactory([](TGridTable& table) { return new FakeEditor(table); });
    }

    void cleanupTestCase()
    {
        SetTableEditorFactory(nullptr);
        UnregisterColumnKinds();
    }

    // A field shows the stored value converted for its unit label and stores what is
    // typed converted back.
    void fieldsConvertBetweenShownAndStoredUnits_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("storedAfter");

        QTest::newRow("free height, feet") << "Prop" << "DeFH" << 1 << 240.0 << "20"
                                           << "Free Height of Wall (ft)" << "25" << 300.0;
        QTest::newRow("same height, other dialog")
            << "CSD" << "deHL" << 1 << 240.0 << "20" << "&Free Height of Wall, H (ft)" << "25"
            << 300.0;
        QTest::newRow("increment length, inches")
            << "Prop" << "deXGS" << 1 << 6.0 << "6" << "Increment Length (in)" << "7.5" << 7.5;
        QTest::newRow("maximum deflection")
            << "Prop" << "deXLN" << 1 << 100.0 << "100"
            << "Maximum Allowable Deflection for computation iteration (in)" << "50" << 50.0;
        QTest::newRow("tolerance") << "Prop" << "deSlope" << 2 << 0.25 << "0.25"
                                   << "Deflection Closure Tolerance (m)" << "0.001" << 0.001;
        QTest::newRow("nodes beyond the limit")
            << "Prop" << "deNI" << 1 << 500.0 << "300" << "&Increments (nodes)" << "120" << 120.0;
        QTest::newRow("surcharge per square foot")
            << "CSD" << "deSP" << 1 << 1.0 << "144"
            << "Uniform Distributed Load at the top of backfill side  (lbs/ft^2)" << "288" << 2.0;
        QTest::newRow("surcharge in SI")
            << "CSD" << "deSP" << 2 << 5.0 << "5"
            << "Uniform Distributed Load at the top of backfill side  (kN/m^2)" << "7" << 7.0;
        QTest::newRow("height in SI") << "CSD" << "deHL" << 2 << 3.0 << "3"
                                      << "&Free Height of Wall, H (m)" << "4.5" << 4.5;
        QTest::newRow("height in other units") << "CSD" << "deHL" << 3 << 30.0 << "30"
                                               << "&Free Height of Wall, H (L2)" << "36" << 36.0;
        QTest::newRow("backfill water table")
            << "CSD" << "deHW" << 1 << 120.0 << "10"
            << "&Depth to the Water Table in backfill side, DWb (ft)" << "11" << 132.0;
        QTest::newRow("excavation water table")
            << "CSD" << "DeHW2" << 1 << 60.0 << "5"
            << "&Depth to the Water Table in excavation side, DWe (ft)" << "6" << 72.0;
        QTest::newRow("active width") << "CSD" << "deWidth" << 2 << 1.5 << "1.5"
                                      << "&Width for Active Earth Press. Calculation, Wa (m)"
                                      << "2" << 2.0;
        QTest::newRow("p-y width") << "CSD" << "dePYW" << 1 << 24.0 << "24"
                                   << "Width for Generating &p-y Soil Resistance, Wp (in)" << "30"
                                   << 30.0;
        QTest::newRow("slope") << "CSD" << "beta" << 1 << 10.0 << "10"
                               << "Slope of the backfill, Beta (deg.)" << "-20" << -20.0;
        QTest::newRow("factor") << "CSD" << "deGw" << 2 << 1.0 << "1"
                                << "Modification Factor for Active Earth Pressure" << "1.2"
                                << 1.2;
    }

    void fieldsConvertBetweenShownAndStoredUnits()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(int, units);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(double, storedAfter);
        ModalDialogWatchdog watchdog;
        Program program;
        TProgramData& project = program.Project();
        project.Units = units;
        if (field == "deNI")
            project.NodeCount = static_cast<int32_t>(stored);
        else
            *RealField(project, field) = stored;
        const auto before = std::make_unique<TProgramData>(project);

        QWidget* window = OpenDialog(program, dialog);
        auto* edit = window->findChild<TDataEdit*>(field);
        QVERIFY(edit);
        QCOMPARE(edit->text(), Local(shown));
        QCOMPARE(edit->EditLabel()->text(), label);

        Type(edit, Local(typed));
        program.LeaveDialog();
        if (field == "deNI")
            QCOMPARE(project.NodeCount, static_cast<int32_t>(storedAfter));
        else
            QCOMPARE(static_cast<double>(*RealField(project, field)), storedAfter);

        // The other values went through their own conversions and came back.
        for (const QString& name : RealFieldNames) {
            if (name == field || (field == "deHL" && name == "DeFH"))
                continue;
            const long double now = *RealField(project, name);
            const long double then = *RealField(*before, name);
            QVERIFY2(std::fabs(now - then) <= 1e-17L * std::fabs(then), qPrintable(name));
        }
        QCOMPARE(watchdog.tripped, false);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
