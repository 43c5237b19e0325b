#include "core/project/construction_stages.h"

#include <stdexcept>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/project/project_host.h"
#include "core/project/stage_files.h"

TStageMenuStates StageMenuStates(int32_t stageCount, int32_t currentStage) {
    TStageMenuStates states;
    for (int32_t stage = 1; stage <= MaxStageCount; ++stage) {
        // Stages 1 and 2 exist in every staged project; stage k from 3 on only with k stages.
        states.StageEnabled[stage - 1] = stageCount > 1 && stageCount >= stage;
        states.StageChecked[stage - 1] = stageCount > 1 && currentStage == stage;
    }
    states.SaveCurrentStageEnabled = stageCount > 1;
    states.CopyPreviousStageEnabled = stageCount > 1 && currentStage > 1;
    return states;
}

TStageButtonStates StageButtonStates(int32_t stageCount, int32_t currentStage) {
    TStageButtonStates states;
    states.Visible = stageCount > 1;
    for (int32_t stage = 1; stage <= MaxStageCount; ++stage)
        states.Enabled[stage - 1] = stageCount > 1 && stageCount >= stage;
    states.Pressed = currentStage >= 1 && currentStage <= MaxStageCount ? currentStage : 0;
    return states;
}

TTermMenuStates TermMenuStates(bool longTerm) {
    TTermMenuStates states;
    states.DataAxLoadsVisible = !longTerm;
    states.SoilLayerDataMenuVisible = longTerm;
    states.DistributedActiveEarthPressureMenuVisible = !longTerm;
    states.DataLoadingVisible = longTerm;
    states.OptionsStagedEnabled = !longTerm;
    states.StageOptionButtonEnabled = !longTerm;
    return states;
}

std::string StageStatusLine(int32_t stageCount, int32_t currentStage) {
    return stageCount > 1 ? StageStatusText(currentStage) : std::string();
}

std::string CopyStageQuestion(int32_t currentStage) {
    return "Do you want to copy all information from Stage " + std::to_string(currentStage - 1) +
           " to Stage " + std::to_string(currentStage);
}

TConstructionStages::TConstructionStages(StageHost& host, TMainState& main,
                                         TProgramDataHolder& projects)
    : host_(host), main_(main), projects_(projects) {}

TProgramData& TConstructionStages::Project() const {
    return projects_.Get();
}

TStageMenuStates TConstructionStages::StageMenuClick() {
    main_.Host().CommitActiveChild();
    const TProgramData& project = Project();
    return StageMenuStates(project.StageCount, project.CurrentStage);
}

void TConstructionStages::SelectStage(int32_t stage) {
    TProgramData& project = Project();
    if (stage == project.CurrentStage) return;
    // Writing and reading stage files clears the modified state; a switch must not.
    const bool modified = main_.IsModified();
    SaveStage(project);
    project.CurrentStage = stage;
    LoadStage(project);
    main_.SetModified(modified);
    main_.Host().SetStatusText(StageStatusText(stage));
}

void TConstructionStages::SelectStageFromMenu(int32_t stage) {
    const int32_t before = Project().CurrentStage;
    SelectStage(stage);
    if (Project().CurrentStage != before) UpdateStageButtons();
}

void TConstructionStages::SaveCurrentStageClick() {
    const bool modified = main_.IsModified();
    SaveStage(Project());
    main_.SetModified(modified);
}

void TConstructionStages::CopyPreviousStageClick() {
    TProgramData& project = Project();
    const int32_t stage = project.CurrentStage;
    // There is no stage before the first; the menu entry is disabled there.
    if (stage < 2) return;
    if (!host_.AskYesNo(CopyStageQuestion(stage))) return;
    project.CurrentStage = stage - 1;
    try {
        LoadStage(project);
    } catch (...) {
        project.CurrentStage = stage;
        throw;
    }
    project.CurrentStage = stage;
    SaveStage(project);
    main_.SetModified(true);
}

void TConstructionStages::UpdateStageButtons() {
    const TProgramData& project = Project();
    host_.SetStageButtons(StageButtonStates(project.StageCount, project.CurrentStage));
}

void TConstructionStages::UpdateTermMenus() {
    host_.SetTermMenus(TermMenuStates(Project().LongTerm));
}

void TConstructionStages::ShowStageDisplay() {
    const TProgramData& project = Project();
    main_.Host().SetStatusText(StageStatusLine(project.StageCount, project.CurrentStage));
    host_.ShowStageMenu(project.StageCount > 1);
}

void TConstructionStages::ApplyStageCount(int32_t newCount) {
    if (newCount < 1 || newCount > MaxStageCount)
        throw std::invalid_argument("A project has 1 to 5 construction stages, not " +
                                    std::to_string(newCount));
    TProgramData& project = Project();
    const int32_t oldCount = project.StageCount;
    const bool restages = newCount > 1 && newCount != oldCount;

    // The stages are read back from their files below; what was typed into the
    // current stage since it was last written would be lost without this.
    if (restages && oldCount > 1) SaveStage(project);

    project.StageCount = newCount;
    if (newCount == 1 || oldCount == 1 || newCount < oldCount) project.CurrentStage = 1;
    ShowStageDisplay();
    UpdateStageButtons();

    if (newCount == 1) DeleteStageFiles(project.FileName, 1);
    if (restages) {
        const int32_t shown = project.CurrentStage;
        for (int32_t stage = 1; stage <= newCount; ++stage) {
            project.CurrentStage = stage;
            // Only the project's own stages are read back. Files of a project
            // that had one stage, or beyond its old count, are left over from
            // another project of that name and would replace the input.
            if (oldCount > 1 && stage <= oldCount) {
                LoadStage(project);
                project.StageCount = newCount;  // the file held the old count
            }
            SaveStage(project);
        }
        project.CurrentStage = shown;
        LoadStage(project);
    }
    if (newCount > 1) DeleteStageFiles(project.FileName, newCount + 1);
    if (newCount != oldCount) main_.SetModified(true);
}
