#pragma once

// What the user sees and does with construction stages: the stage count and
// current stage, the status line, the Stage Construction menu and the five
// stage buttons, switching stages, copying the previous stage, changing the
// number of stages, and the Data menu's short-/long-term entries that stand in
// for the stage commands while a single stage is analysed for both terms.
// The stage files themselves are stage_files.h.

#include <array>
#include <cstdint>
#include <string>

class TMainState;
class TProgramData;
class TProgramDataHolder;

inline constexpr int32_t MaxStageCount = 5;

// The entries of the Stage Construction menu, as each opening of the menu sets them.
struct TStageMenuStates {
    std::array<bool, MaxStageCount> StageEnabled{};  // "Stage &1" to "Stage &5"
    std::array<bool, MaxStageCount> StageChecked{};
    bool SaveCurrentStageEnabled = false;   // "Update &Current Stage", never shown
    bool CopyPreviousStageEnabled = false;  // "Copy &Previous Stage"
};
TStageMenuStates StageMenuStates(int32_t stageCount, int32_t currentStage);

// The tool bar's stage buttons "Stage Const. 1" to "Stage Const. 5", one group
// of toggle buttons.
struct TStageButtonStates {
    bool Visible = false;                        // all five alike
    std::array<bool, MaxStageCount> Enabled{};
    int32_t Pressed = 0;  // the stage whose button is pressed, the others released; 0 none
};
TStageButtonStates StageButtonStates(int32_t stageCount, int32_t currentStage);

// The Data menu's soil-layer and earth-pressure entries, offered once or split
// into short and long term, and the two ways to the staged-construction dialog,
// which a long-term analysis excludes.
struct TTermMenuStates {
    bool DataAxLoadsVisible = true;                         // "&Soil Layer Data", plain entry
    bool SoilLayerDataMenuVisible = false;                  // "&Soil Layer Data", submenu
    bool DistributedActiveEarthPressureMenuVisible = true;  // plain entry
    bool DataLoadingVisible = false;                        // submenu
    bool OptionsStagedEnabled = true;   // "Conduct &Staged-Construction Analysis..."
    bool StageOptionButtonEnabled = true;  // tool bar "Stage Construction Option"
};
TTermMenuStates TermMenuStates(bool longTerm);

// Empty for a single-stage project, else "Construction Stage Number: " and the stage.
std::string StageStatusLine(int32_t stageCount, int32_t currentStage);

// The question of "Copy &Previous Stage" at stage n.
std::string CopyStageQuestion(int32_t currentStage);

// What the stage commands need of the main window besides its ProjectHost
// services. The window implements it; tests fake it.
class StageHost {
public:
    virtual ~StageHost() = default;

    // Shows or hides the Stage Construction menu of the menu bar.
    virtual void ShowStageMenu(bool visible) = 0;
    virtual void SetStageButtons(const TStageButtonStates& states) = 0;
    virtual void SetTermMenus(const TTermMenuStates& states) = 0;
    // A confirmation box with Yes and No; true only for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
};

// The stage commands of the main window. They work on the current project of
// projects, the input tables and modified state of main, and show through
// main's ProjectHost (status line, messages) and host.
class TConstructionStages {
public:
    TConstructionStages(StageHost& host, TMainState& main, TProgramDataHolder& projects);
    TConstructionStages(const TConstructionStages&) = delete;
    TConstructionStages& operator=(const TConstructionStages&) = delete;

    TProgramData& Project() const;
    TMainState& Main() const { return main_; }

    // The Stage Construction menu opens: the active child window commits its
    // input first, then the entries get these states.
    TStageMenuStates StageMenuClick();

    // Makes stage k current: the stage left is written to its file and stage
    // k read from its own, or kept as a copy of the stage left when it has no
    // file yet. The modified state stays as it was. Selecting the current
    // stage does nothing. A stage file that cannot be written ends the switch
    // before the current stage changes.
    void SelectStage(int32_t stage);
    // "Stage &1" to "Stage &5": SelectStage, then the buttons when the stage changed.
    void SelectStageFromMenu(int32_t stage);
    // "Update &Current Stage": writes the current stage, keeping the modified state.
    void SaveCurrentStageClick();
    // "Copy &Previous Stage": after a Yes, the previous stage's input becomes
    // the current stage's file and the project counts as modified.
    void CopyPreviousStageClick();

    void UpdateStageButtons();
    void UpdateTermMenus();
    // The status line and the Stage Construction menu for the project's stage
    // count (the buttons are UpdateStageButtons).
    void ShowStageDisplay();

    // The staged-construction dialog's OK with the number of stages entered
    // (1 to 5; others are refused with std::invalid_argument before anything
    // changes).
    void ApplyStageCount(int32_t newCount);

private:
    StageHost& host_;
    TMainState& main_;
    TProgramDataHolder& projects_;
};
