#pragma once

// The file and stage commands on the wall tables, in a folder of their own
// that is the current folder while a test runs, with fakes of the main
// window's dialogs, question boxes, menus and buttons.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/graphs/result_graphs.h"
#include "core/project/construction_stages.h"
#include "core/project/file_commands.h"
#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/project/stage_files.h"
#include "core/tables/column_kinds.h"
#include "core/tables/table_model.h"
#include "fakes.h"
#include "file_text.h"
#include "wall_tables.h"

// Records its calls into the ProjectHost fake's list, so that the order of
// both kinds of calls shows.
class FakeCommandHost : public FileCommandHost, public StageHost {
public:
    explicit FakeCommandHost(Lines& calls) : calls(calls) {}

    std::optional<std::string> AskOpenFileName(const std::vector<TFileFilter>& filters,
                                               int32_t& filterIndex) override {
        calls.push_back("open dialog " + std::to_string(filterIndex));
        openFilters = filters;
        if (!openAnswer) return std::nullopt;
        filterIndex = openFilterChosen;
        return openAnswer;
    }
    std::optional<std::string> AskSaveFileName(const std::string& proposedName,
                                               const std::string& title) override {
        calls.push_back("save dialog " + title + " | " + proposedName);
        if (saveAnswers.empty()) return std::nullopt;
        const std::string answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    TSaveAnswer AskYesNoCancel(const std::string& question) override {
        calls.push_back("ask " + question);
        return saveAnswer;
    }
    void SetCaption(const std::string& text) override {
        calls.push_back("caption " + text);
        caption = text;
    }
    void ShowFileMessage(const std::string& text) override { calls.push_back("message " + text); }
    void UpdateResultButtons() override { calls.push_back("result buttons"); }

    void ShowStageMenu(bool visible) override {
        calls.push_back(visible ? "stage menu shown" : "stage menu hidden");
        stageMenuVisible = visible;
    }
    void SetStageButtons(const TStageButtonStates& states) override {
        calls.push_back("stage buttons");
        buttons = states;
    }
    void SetTermMenus(const TTermMenuStates& states) override {
        calls.push_back("term menus");
        termMenus = states;
    }
    bool AskYesNo(const std::string& question) override {
        calls.push_back("ask " + question);
        return yes;
    }

    Lines& calls;
    std::optional<std::string> openAnswer;  // empty: Cancel
    int32_t openFilterChosen = 1;
    std::vector<TFileFilter> openFilters;
    std::deque<std::string> saveAnswers;  // used up in turn; none left: Cancel
    TSaveAnswer saveAnswer = TSaveAnswer::Cancel;
    bool yes = false;

    std::string caption;
    bool stageMenuVisible = false;
    TStageButtonStates buttons;
    TTermMenuStates termMenus;
};

class CommandFixture : public ::testing::Test {
protected:
    CommandFixture()
        : state(host, settings, wall.tables),
          commandHost(host.calls),
          stages(commandHost, state, projects),
          commands(commandHost, stages, state, projects, graphs) {
        folder = std::filesystem::path(TEST_BINARY_DIR) / "commands" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        folderBefore = std::filesystem::current_path();
        // Stage files of a project never saved lie in the current folder.
        std::filesystem::current_path(folder);
        projects.Replace(std::make_unique<TProgramData>(&state));
        host.calls.clear();
    }
    ~CommandFixture() override { std::filesystem::current_path(folderBefore); }

    TProgramData& Project() const { return projects.Get(); }
    TGridTable& Table(const std::string& name) const { return state.Table(name); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string StageFile(int32_t stage, const std::string& dataFile = "pit.tv4d") const {
        return StageFileNameFor(Path(dataFile), stage);
    }

    // Input that tells the stages apart: the node count and the wall stiffness.
    void SetInput(int32_t nodeCount) {
        Project().NodeCount = nodeCount;
        TGridTable& pileSect = Table("PileSect");
        pileSect.SetRowCount(1);
        pileSect.Column(0).SetInteger(0, 0);
        pileSect.Column(1).SetInteger(0, nodeCount);
        pileSect.Column(2).SetInteger(0, 1);
        pileSect.Column(3).SetFloat(0, 1E6L * nodeCount);
    }
    int32_t TableNodeCount() const { return Table("PileSect").Column(1).GetInteger(0); }

    // A named project of stageCount stages whose stage k holds the node count
    // 10 k in its stage file, stage 1 current.
    void MakeStagedProject(int32_t stageCount, const std::string& name = "pit.tv4d") {
        Project().SetFileName(Path(name));
        Project().Title = "Pit";
        Project().StageCount = stageCount;
        for (int32_t stage = stageCount; stage >= 1; --stage) {
            Project().CurrentStage = stage;
            SetInput(10 * stage);
            SaveStage(Project());
        }
        host.calls.clear();
    }

    // What a stage file holds: its title line, the stage count of its header,
    // the node count of its wall line and its closing stage number.
    struct TStageFileContents {
        std::string Title;
        std::string StageCount;
        std::string NodeCount;
        std::string StageNumber;
    };
    static TStageFileContents StageContents(const std::string& path) {
        const Lines lines = SplitLines(ReadBytes(path));
        if (lines.size() < 4) return {};
        return {lines[0], Words(lines[1]).at(7), Words(lines[2]).at(0), lines.back()};
    }

    Lines CallsStartingWith(const std::string& prefix) const {
        Lines found;
        for (const std::string& call : host.calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }

    WallTables wall;
    FakeHost host;
    FakeSettings settings;
    TMainState state;
    TProgramDataHolder projects;
    TResultGraphs graphs;
    FakeCommandHost commandHost;
    TConstructionStages stages;
    TFileCommands commands;
    std::filesystem::path folder;
    std::filesystem::path folderBefore;
};
