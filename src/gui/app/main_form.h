#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "core/project/project_host.h"

class QAction;
class QMdiArea;
class QMenu;
class SettingsStore;
class TGridTable;
class TMainState;

// The main window: the multiple-document parent of every table editor, dialog and
// graph. It owns the input tables, made from their stored definitions when it is
// created, and the main window's state; its first show creates the project.
class TMainForm : public QMainWindow, public ProjectHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* ClientArea() const { return clientArea_; }
    TMainState& State() const { return *state_; }
    // The input table of that component name.
    TGridTable& Table(const std::string& name) const;
    const std::vector<TGridTable*>& Tables() const;

    // The two help pictures as JPEG bytes; the window hands them to its tables.
    const std::string& ImagePressure() const { return imagePressure_; }
    const std::string& ImageTieBack() const { return imageTieBack_; }

    // ProjectHost
    void CloseAllChildren() override;
    void CommitActiveChild() override;
    void RedisplayDialog(TUnitDialog dialog) override;
    void SetStatusText(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    QAction* AddTableAction(QMenu* menu, const char* name, const QString& caption,
                            void (TMainForm::*command)());
    void SetTableComments();
    void SetHelpPictures();
    void FormShow();

    // Commands of the Data menu.
    void DataAxLoadsClick();
    void ShortTerm2Click();
    void LongTerm2Click();
    void DistributedActiveEarthPressureClick();
    void ShortTerm1Click();
    void LongTerm1Click();
    void DataSoilLayerClick();
    void DataPYModClick();
    void DataPYCurvesClick();
    void DataEICurvesClick();

    QMdiArea* clientArea_;
    std::vector<std::unique_ptr<TGridTable>> tables_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<TMainState> state_;
    std::string imagePressure_;
    std::string imageTieBack_;
    bool firstShowDone_ = false;
};
