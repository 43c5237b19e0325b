#include "gui/app/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <optional>
#include <stdexcept>

#include "core/project/file_names.h"
#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/project/settings_store.h"
#include "core/tables/column_kinds.h"
#include "core/tables/table_catalogue.h"
#include "core/tables/table_model.h"
#include "gui/app/application.h"
#include "gui/app/jpeg_image.h"
#include "gui/app/messages.h"
#include "gui/app/text_codec.h"
#include "gui/tables/child_window.h"
#include "gui/tables/data_edit.h"
#include "gui/tables/table_form.h"

namespace {

// The settings key "Halvec/TOLVAR/2013.4.5" as an INI file of the current user.
class TQtSettingsStore : public SettingsStore {
public:
    TQtSettingsStore()
        : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halvec"),
                    QStringLiteral("TOLVAR"))
    {
    }

    bool KeyExists() override { return settings_.childGroups().contains(Group); }

    // An INI group comes into being with its first value.
    bool CreateKey() override { return settings_.isWritable(); }

    std::optional<std::string> Read(const std::string& name) override
    {
        const QString key = Group + QLatin1Char('/') + FromAnsi(name);
        if (settings_.status() != QSettings::NoError)
            throw ESettingsError("The settings cannot be read.");
        if (!settings_.contains(key))
            return std::nullopt;
        return ToAnsi(settings_.value(key).toString());
    }

    void Write(const std::string& name, const std::string& value) override
    {
        settings_.setValue(Group + QLatin1Char('/') + FromAnsi(name), FromAnsi(value));
        settings_.sync();
        if (settings_.status() != QSettings::NoError)
            throw ESettingsError("The settings cannot be written.");
    }

private:
    inline static const QString Group = QStringLiteral("2013.4.5");
    QSettings settings_;
};

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        if (!text.empty())
            text += '\r';
        text += line;
    }
    return text;
}

// The bytes of a help picture, checked by decoding them.
std::string ReadPicture(const QString& relativePath)
{
    const QString path = ResourcePath(relativePath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EJpegError("The picture file " + path.toStdString() + " could not be opened.");
    const QByteArray bytes = file.readAll();
    DecodeJpeg(bytes);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), clientArea_(new QMdiArea(this))
{
    setWindowTitle(TApplication::Title());
    setCentralWidget(clientArea_);
    resize(1000, 720);

    if (ColumnTypeCount() == 0)
        RegisterColumnKinds();
    SetCellDecimalSeparator(EntryDecimalSeparator());
    tables_ = CreateTablesFromResource(
        ReadTableResourceFile(ResourcePath(QString::fromLatin1(kTableResourceFile)).toStdString()));
    std::vector<TGridTable*> tables;
    for (const auto& table : tables_)
        tables.push_back(table.get());
    settings_ = std::make_unique<TQtSettingsStore>();
    state_ = std::make_unique<TMainState>(*this, *settings_, std::move(tables));
    InstallTableEditors(clientArea_);

    CreateMenus();
    SetTableComments();
    SetHelpPictures();
}

TMainForm::~TMainForm()
{
    InstallTableEditors(nullptr);
    // The project refers to this window's state and tables.
    ProgramData.Replace(std::make_unique<TProgramData>());
    // Each table closes its editor window as it goes.
    tables_.clear();
}

TGridTable& TMainForm::Table(const std::string& name) const
{
    return state_->Table(name);
}

const std::vector<TGridTable*>& TMainForm::Tables() const
{
    return state_->Tables();
}

void TMainForm::CreateMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    connect(fileMenu, &QMenu::aboutToShow, this, &TMainForm::CommitActiveChild);
    QAction* fileExit = fileMenu->addAction(QStringLiteral("E&xit"));
    fileExit->setObjectName(QStringLiteral("FileExit"));
    fileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing commits the active child window first, as the menu would.
    connect(fileExit, &QAction::triggered, this, &QWidget::close);

    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("Da&ta"));
    dataMenu->setObjectName(QStringLiteral("DataMenu"));
    connect(dataMenu, &QMenu::aboutToShow, this, &TMainForm::CommitActiveChild);

    AddTableAction(dataMenu, "DataAxLoads", QStringLiteral("&Soil Layer Data"),
                   &TMainForm::DataAxLoadsClick);
    QMenu* soilLayerData = dataMenu->addMenu(QStringLiteral("&Soil Layer Data"));
    soilLayerData->setObjectName(QStringLiteral("SoilLayerDataMenu"));
    AddTableAction(soilLayerData, "ShortTerm2", QStringLiteral("Short-Term"),
                   &TMainForm::ShortTerm2Click);
    AddTableAction(soilLayerData, "LongTerm2", QStringLiteral("Long-Term"),
                   &TMainForm::LongTerm2Click);
    // Shown instead of the single entries once the project has long-term analyses.
    soilLayerData->menuAction()->setVisible(false);
    dataMenu->addSeparator();

    AddTableAction(dataMenu, "DistributedActiveEarthPressureMenu",
                   QStringLiteral("&Distributed Active Earth Pressure"),
                   &TMainForm::DistributedActiveEarthPressureClick);
    QMenu* dataLoading = dataMenu->addMenu(QStringLiteral("&Distributed Active Earth Pressure"));
    dataLoading->setObjectName(QStringLiteral("DataLoading"));
    AddTableAction(dataLoading, "ShortTerm1", QStringLiteral("Short-Term"),
                   &TMainForm::ShortTerm1Click);
    AddTableAction(dataLoading, "LongTerm1", QStringLiteral("Long-Term"), &TMainForm::LongTerm1Click);
    dataLoading->menuAction()->setVisible(false);
    dataMenu->addSeparator();

    AddTableAction(dataMenu, "DataSoilLayer",
                   QStringLiteral("&Boundary Condition on Deflection or Slope"),
                   &TMainForm::DataSoilLayerClick);
    AddTableAction(dataMenu, "DataPYMod", QStringLiteral("Modification &Factors for p-y Curves"),
                   &TMainForm::DataPYModClick);
    dataMenu->addSeparator();
    AddTableAction(dataMenu, "DataPYCurves", QStringLiteral("Sets of &External p-y Curves"),
                   &TMainForm::DataPYCurvesClick);
    AddTableAction(dataMenu, "DataEICurves", QStringLiteral("Sets of Nonlinear Moment vs EI Curves"),
                   &TMainForm::DataEICurvesClick);
}

QAction* TMainForm::AddTableAction(QMenu* menu, const char* name, const QString& caption,
                                   void (TMainForm::*command)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, command);
    return action;
}

void TMainForm::SetTableComments()
{
    const std::string interpolation =
        "Linear interpolation (when selected) is performed from START node of previous line to "
        "END node of the following line.";
    Table("PileSect").Comments =
        Lines({"The nodal number at the top of the wall is set to be 0.",
               "Values of Flexural Stiffness (EI) must be specified for all nodes of the wall.",
               interpolation.c_str()});
    Table("BoundCond").Comments =
        Lines({"The concentrated loads are applied at nodal points only (including the specified "
               "START and END nodes).",
               interpolation.c_str()});
    Table("SoilStrength").Comments =
        Lines({"The spring stiffnesses are applied at nodal points only (including the specified "
               "START and END nodes).",
               interpolation.c_str()});
    Table("TblRock2").Comments =
        "* krm is a strain constant that seve to establish the overall stiffness of the curves";
    Table("SurchargeTable").Comments = Lines({"The unit for point load is lbs or kN ",
                                              "The unit for line load is lbs/in. or kN/m ",
                                              "The unit for strip load is lbs/in^2 or kN/m^2 "});
    Table("PYCurve").Comments =
        Lines({"* Use negative (-) values for deflections to the left (to backfill)",
               "     and positive (+) to the right (to excavation).",
               "Lateral movement (y) should start from negative deflection",
               "     (towards backfill) and gradually increase to positive",
               "     deflection (towards excavation) for the range of the response.",
               "Positive soil resistance (p) should correspond to the negative",
               "     soil movement (-y) and negative soil resistance (-p) should",
               "     correspond to the positive soil movement (y)."});
}

void TMainForm::SetHelpPictures()
{
    try {
        imagePressure_ = ReadPicture(PressurePictureFile);
        imageTieBack_ = ReadPicture(TieBackPictureFile);
    } catch (const EJpegError& error) {
        // The tables stay without pictures; the program runs on.
        ShowError(QString::fromStdString(error.what()));
    }
    Table("DistLoad").SetHelpPicture(imagePressure_);
    Table("LongDist").SetHelpPicture(imagePressure_);
    Table("SoilStrength").SetHelpPicture(imageTieBack_);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShowDone_) {
        firstShowDone_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    ProgramData.Replace(std::make_unique<TProgramData>(state_.get()));
    setWindowTitle(FromAnsi(MainWindowCaption(ProgramData->FileName)));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    CommitActiveChild();
    CloseAllChildren();
    event->accept();
}

// ---------------------------------------------------------------------------
// Services

void TMainForm::CloseAllChildren()
{
    // A closing parent editor takes its sub-table editors with it.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : clientArea_->subWindowList())
        children.append(child);
    for (const QPointer<QMdiSubWindow>& child : children)
        if (child)
            child->close();
}

void TMainForm::CommitActiveChild()
{
    if (auto* child = dynamic_cast<TChildWindow*>(clientArea_->currentSubWindow()))
        child->DeactivateStep();
}

void TMainForm::RedisplayDialog(TUnitDialog)
{
    // No dialog shows numbers in units yet.
}

void TMainForm::SetStatusText(const std::string& text)
{
    statusBar()->showMessage(FromAnsi(text));
}

void TMainForm::ShowMessage(const std::string& text)
{
    ShowInformation(FromAnsi(text));
}

// ---------------------------------------------------------------------------
// Data menu

void TMainForm::DataAxLoadsClick()
{
    if (!ProgramData->LongTerm)
        Table("NewSoil").ShowEditor();
}

void TMainForm::ShortTerm2Click()
{
    if (ProgramData->LongTerm)
        Table("NewSoil").ShowEditor();
}

void TMainForm::LongTerm2Click()
{
    if (ProgramData->LongTerm)
        Table("LongSoil").ShowEditor();
}

void TMainForm::DistributedActiveEarthPressureClick()
{
    Table("DistLoad").ShowEditor();
}

void TMainForm::ShortTerm1Click()
{
    Table("DistLoad").ShowEditor();
}

void TMainForm::LongTerm1Click()
{
    Table("LongDist").ShowEditor();
}

void TMainForm::DataSoilLayerClick()
{
    Table("SoilLayer").ShowEditor();
}

void TMainForm::DataPYModClick()
{
    Table("PYMod").ShowEditor();
}

void TMainForm::DataPYCurvesClick()
{
    Table("PYCurves").ShowEditor();
}

void TMainForm::DataEICurvesClick()
{
    Table("MEICurves").ShowEditor();
}
