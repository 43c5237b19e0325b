/*
 * Checks the menu, button and text functions on plain values, then drives TConstructionStages
 * through the command fixture with real stage files on disk. The project holds the input of one
 * stage at a time; switching writes the stage being left to its file and reads the one entered.
 * Each stage is marked by its node count, 10 times the stage number, so a file or the project
 * shows whose input it holds. Assigning CurrentStage directly changes only the number, and the
 * input in memory stays as it was.
 */
#include "core/project/construction_stages.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "command_fixture.h"
#include "core/tables/word_reader.h"

namespace {

namespace fs = std::filesystem;

// Static initialization registers the environment ahead of the test run, and GoogleTest deletes
// it.
const auto* const columnKinds = ::testing::AddGlobalTestEnvironment(new ColumnKindsEnvironment);

using Flags = std::array<bool, MaxStageCount>;

TEST(StageMenuAndButtons, FollowStageCountAndCurrentStage) {
    struct Case {
        int32_t stageCount;
        int32_t currentStage;
        // Index 0 stands for stage 1, in this array and in the checked flags.
        Flags enabled;  // stage entries and buttons alike
        Flags checked;
        bool copyEnabled;
    };
    // A single stage switches everything off, even its own check mark. Copying also needs a stage
    // before the current one: 3 stages at stage 1 give false, 4 stages at stage 3 give true.
    const Case cases[] = {
        {1, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false},
        {2, 2, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, true},
        {3, 1, {1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}, false},
        {4, 3, {1, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, true},
        {5, 5, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageCount << " stages at " << c.currentStage);
        const TStageMenuStates menu = StageMenuStates(c.stageCount, c.currentStage);
        EXPECT_EQ(menu.StageEnabled, c.enabled);
        EXPECT_EQ(menu.StageChecked, c.checked);
        EXPECT_EQ(menu.SaveCurrentStageEnabled, c.stageCount > 1);
        EXPECT_EQ(menu.CopyPreviousStageEnabled, c.copyEnabled);

        const TStageButtonStates buttons = StageButtonStates(c.stageCount, c.currentStage);
        EXPECT_EQ(buttons.Visible, c.stageCount > 1);
        EXPECT_EQ(buttons.Enabled, c.enabled);
        // A stage number counted from 1, not an index, and set even when the buttons are hidden.
        EXPECT_EQ(buttons.Pressed, c.currentStage);
    }
}

TEST(StageTexts, StatusLineAndCopyQuestion) {
    // With one stage the line is empty, which clears the status text.
    EXPECT_EQ(StageStatusLine(1, 1), "");
    EXPECT_EQ(StageStatusLine(3, 2), "Construction Stage Number: 2");
    // The source is the stage before the given one, so 3 asks about copying from 2 to 3.
    EXPECT_EQ(CopyStageQuestion(3), "Do you want to copy all information from Stage 2 to Stage 3");
}

TEST(TermMenus, LongTermSplitsTheEntriesAndExcludesStages) {
    const TTermMenuStates on = TermMenuStates(true);
    EXPECT_TRUE(on.SoilLayerDataMenuVisible);
    EXPECT_TRUE(on.DataLoadingVisible);
    EXPECT_FALSE(on.DataAxLoadsVisible);
    EXPECT_FALSE(on.DistributedActiveEarthPressureMenuVisible);
    EXPECT_FALSE(on.OptionsStagedEnabled);
    EXPECT_FALSE(on.StageOptionButtonEnabled);

    const TTermMenuStates off = TermMenuStates(false);
    EXPECT_FALSE(off.SoilLayerDataMenuVisible);
    EXPECT_FALSE(off.DataLoadingVisible);
    EXPECT_TRUE(off.DataAxLoadsVisible);
    EXPECT_TRUE(off.DistributedActiveEarthPressureMenuVisible);
    EXPECT_TRUE(off.OptionsStagedEnabled);
    EXPECT_TRUE(off.StageOptionButtonEnabled);
}

// Adds nothing to the fixture but a suite name, which also becomes part of the folder the tests
// work in.
class ConstructionStagesTest : public CommandFixture {};

TEST_F(ConstructionStagesTest, StageMenuCommitsTheActiveChildFirst) {
    MakeStagedProject(3);
    Project().CurrentStage = 2;
    const TStageMenuStates menu = stages.StageMenuClick();
    // The menu is opened over a child window that may hold an unfinished edit, so the commit must
    // be recorded even though no stage changes.
    EXPECT_EQ(host.calls, Lines{"commit"});
    EXPECT_TRUE(menu.StageChecked[1]);
}

TEST_F(ConstructionStagesTest, SelectingTheCurrentStageWritesAndReadsNothing) {
    MakeStagedProject(3);
    // With the file gone and 99 in memory, a write would bring the file back and a read could not
    // leave 99 in place.
    fs::remove(StageFile(1));
    SetInput(99);
    stages.SelectStage(1);
    EXPECT_FALSE(fs::exists(StageFile(1)));
    EXPECT_EQ(Project().NodeCount, 99);
    EXPECT_EQ(host.calls, Lines{});
}

TEST_F(ConstructionStagesTest, SwitchingWritesTheStageLeftAndReadsTheStageEntered) {
    MakeStagedProject(3);
    // 11 differs from the 10 already in the stage 1 file, so finding 11 there proves that the
    // switch wrote it.
    SetInput(11);  // stage 1 edited
    stages.SelectStage(3);
    EXPECT_EQ(Project().CurrentStage, 3);
    EXPECT_EQ(Project().NodeCount, 30);
    EXPECT_EQ(TableNodeCount(), 30);
    // Stages after the first carry a generated title; stage 1 keeps the project's own, which
    // returns with it below.
    EXPECT_EQ(Project().Title, " Stage No : 3");
    EXPECT_EQ(StageContents(StageFile(1)).NodeCount, "11");
    EXPECT_EQ(host.calls, Lines{"status Construction Stage Number: 3"});

    stages.SelectStage(1);
    EXPECT_EQ(Project().NodeCount, 11);
    EXPECT_EQ(Project().Title, "Pit");
}

TEST_F(ConstructionStagesTest, SwitchingKeepsTheModifiedState) {
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        MakeStagedProject(3);
        Project().CurrentStage = 2;
        state.SetModified(false);
        // One changed table is enough to make the whole state modified.
        if (modified) Table("NewSoil").SetChanged(true);
        // Switching loads other input into the tables, yet that is no edit by the user. The state
        // before the switch must survive in both directions, neither set by the loading nor
        // cleared by the writing.
        stages.SelectStage(3);
        EXPECT_EQ(state.IsModified(), modified);
        stages.SaveCurrentStageClick();
        EXPECT_EQ(state.IsModified(), modified);
    }
}

TEST_F(ConstructionStagesTest, StageWithoutFileStartsAsCopyOfTheStageLeft) {
    MakeStagedProject(3);
    fs::remove(StageFile(3));
    // Going through stage 2 makes the source clear: the copy must show 20, from the stage just
    // left, and not the 10 of stage 1.
    stages.SelectStage(2);
    stages.SelectStage(3);
    EXPECT_EQ(Project().NodeCount, 20);
    // Entering the stage only keeps the input in memory. The file appears when the stage is left,
    // by which time it has its own title and closing number.
    EXPECT_FALSE(fs::exists(StageFile(3)));

    stages.SelectStage(1);
    const TStageFileContents third = StageContents(StageFile(3));
    EXPECT_EQ(third.NodeCount, "20");
    EXPECT_EQ(third.Title, " Stage No : 3");
    EXPECT_EQ(third.StageNumber, "3");
}

TEST_F(ConstructionStagesTest, StageThatCannotBeWrittenStaysCurrent) {
    MakeStagedProject(3);
    Project().CurrentStage = 2;
    fs::remove(StageFile(2));
    fs::create_directory(StageFile(2));  // no file can take its place
    EXPECT_THROW(stages.SelectStage(3), EInOutError);
    // The write comes before the stage number changes, so after a failure the project still names
    // the stage whose input it holds.
    EXPECT_EQ(Project().CurrentStage, 2);
    EXPECT_EQ(CallsStartingWith("status"), Lines{});
}

TEST_F(ConstructionStagesTest, MenuUpdatesTheButtonsOnlyWhenTheStageChanged) {
    MakeStagedProject(3);
    // Stage 1 is already current, so neither the status line nor the buttons are touched.
    stages.SelectStageFromMenu(1);
    EXPECT_EQ(host.calls, Lines{});

    stages.SelectStageFromMenu(2);
    EXPECT_EQ(host.calls, (Lines{"status Construction Stage Number: 2", "stage buttons"}));
    EXPECT_TRUE(commandHost.buttons.Visible);
    EXPECT_EQ(commandHost.buttons.Pressed, 2);
}

TEST_F(ConstructionStagesTest, CopyingThePreviousStage) {
    MakeStagedProject(3);
    stages.SelectStage(3);
    // Clears the modified state so that the checks below depend on the copy alone.
    state.SetModified(false);
    host.calls.clear();

    commandHost.yes = false;
    stages.CopyPreviousStageClick();
    EXPECT_EQ(host.calls, Lines{"ask Do you want to copy all information from Stage 2 to Stage 3"});
    // Answering no leaves the stage file, and below it the modified state, as they were.
    EXPECT_EQ(StageContents(StageFile(3)).NodeCount, "30");
    EXPECT_FALSE(state.IsModified());

    commandHost.yes = true;
    host.calls.clear();
    stages.CopyPreviousStageClick();
    const TStageFileContents third = StageContents(StageFile(3));
    EXPECT_EQ(third.NodeCount, "20");
    EXPECT_EQ(third.Title, " Stage No : 3");
    EXPECT_EQ(third.StageNumber, "3");
    EXPECT_EQ(Project().CurrentStage, 3);
    EXPECT_EQ(TableNodeCount(), 20);
    // Unlike a switch of stages, a copy replaces input and therefore counts as a change to the
    // project.
    EXPECT_TRUE(state.IsModified());
    // The status line and the buttons already show stage 3.
    EXPECT_EQ(host.calls, Lines{"ask Do you want to copy all information from Stage 2 to Stage 3"});
}

TEST_F(ConstructionStagesTest, StageDisplayFollowsTheStageCount) {
    // The fixture's new project has one stage, so the status text is empty and just the prefix
    // with its space is recorded.
    stages.ShowStageDisplay();
    EXPECT_EQ(host.calls, (Lines{"status ", "stage menu hidden"}));

    MakeStagedProject(2);
    Project().CurrentStage = 2;
    stages.ShowStageDisplay();
    stages.UpdateTermMenus();
    EXPECT_EQ(host.calls,
              (Lines{"status Construction Stage Number: 2", "stage menu shown", "term menus"}));
    EXPECT_TRUE(commandHost.termMenus.OptionsStagedEnabled);
}

// The dialog's OK: which stage files exist afterwards and what each holds,
// as (node count, stage count of its header).
struct StageCountCase {
    const char* name;
    int32_t oldCount;
    int32_t currentStage;
    int32_t newCount;
    int32_t currentAfter;
    std::vector<std::pair<std::string, std::string>> files;  // stages 1 to 5; empty: no file
    bool modified;
};

TEST_F(ConstructionStagesTest, ChangingTheNumberOfStages) {
    // Raising the count from 2 to 4 at stage 2 gives stages 3 and 4 the input 20. Lowering it from
    // 3 to 2 at stage 3 removes the current stage, so stage 1 becomes current. A count of 1 leaves
    // no stage files at all, and an unchanged count does not mark the project modified.
    const StageCountCase cases[] = {
        {"1 to 3", 1, 1, 3, 1, {{"10", "3"}, {"10", "3"}, {"10", "3"}, {}, {}}, true},
        {"2 to 4 at stage 2", 2, 2, 4, 2, {{"10", "4"}, {"20", "4"}, {"20", "4"}, {"20", "4"}, {}}, true},
        {"3 to 2 at stage 3", 3, 3, 2, 1, {{"10", "2"}, {"20", "2"}, {}, {}, {}}, true},
        {"3 to 1 at stage 2", 3, 2, 1, 1, {{}, {}, {}, {}, {}}, true},
        {"3 unchanged at stage 2", 3, 2, 3, 2, {{"10", "3"}, {"20", "3"}, {"30", "3"}, {}, {}}, false},
        {"1 unchanged", 1, 1, 1, 1, {{}, {}, {}, {}, {}}, false},
    };
    for (const StageCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.oldCount > 1) {
            MakeStagedProject(c.oldCount);
            Project().CurrentStage = c.currentStage;
            // MakeStagedProject leaves the input of stage 1 in memory. Without this load, 10 would
            // be written as the input of whichever stage is current.
            LoadStage(Project());
        } else {
            Project().SetFileName(Path("pit.tv4d"));
            Project().StageCount = 1;
            Project().CurrentStage = 1;
            SetInput(10);
        }
        // Stage files left over from another project of that name, with the
        // node count 99: never read, and deleted by a count that stays.
        auto leaveOver = [this](int32_t stage) {
            // SaveStage writes what the project holds at that moment, so the node count and stage
            // number are swapped in for the call and then put back.
            TProgramData& p = Project();
            const int32_t nodeCount = p.NodeCount;
            const int32_t current = p.CurrentStage;
            p.NodeCount = 99;
            p.CurrentStage = stage;
            SaveStage(p);
            p.NodeCount = nodeCount;
            p.CurrentStage = current;
        };
        // Covers the stages beyond the old count: 3 stages leave files for 4 and 5. A one-stage
        // project has no stage files of its own, so the next line adds one for stage 1 too.
        for (int32_t stage = c.oldCount + 1; stage <= MaxStageCount; ++stage) leaveOver(stage);
        if (c.oldCount == 1) leaveOver(1);
        state.SetModified(false);
        host.calls.clear();

        const int32_t shownBefore = Project().NodeCount;
        stages.ApplyStageCount(c.newCount);

        EXPECT_EQ(Project().StageCount, c.newCount);
        EXPECT_EQ(Project().CurrentStage, c.currentAfter);
        for (int32_t stage = 1; stage <= MaxStageCount; ++stage) {
            const auto& expected = c.files[stage - 1];
            if (expected.first.empty()) {
                EXPECT_FALSE(fs::exists(StageFile(stage))) << stage;
                // A stage expected to have no file has no content to compare.
                continue;
            }
            const TStageFileContents contents = StageContents(StageFile(stage));
            EXPECT_EQ(contents.NodeCount, expected.first) << stage;
            EXPECT_EQ(contents.StageCount, expected.second) << stage;
        }
        // Going down to one stage keeps the input on display: "3 to 1 at stage 2" still shows 20
        // although stage 1 is now current. Otherwise the project must match the file of its
        // current stage.
        if (c.newCount == 1) EXPECT_EQ(Project().NodeCount, shownBefore);
        else EXPECT_EQ(std::to_string(Project().NodeCount), c.files[c.currentAfter - 1].first);
        EXPECT_EQ(state.IsModified(), c.modified);

        const Lines status = CallsStartingWith("status");
        // Stops the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.front(), "status " + StageStatusLine(c.newCount, c.currentAfter));
        EXPECT_EQ(commandHost.stageMenuVisible, c.newCount > 1);
        EXPECT_EQ(commandHost.buttons.Visible, c.newCount > 1);
        EXPECT_EQ(commandHost.buttons.Pressed, c.currentAfter);
        // The cases share one project name, so files left here would count as stage files in the
        // next case.
        for (int32_t stage = 1; stage <= MaxStageCount; ++stage) fs::remove(StageFile(stage));
    }
}

// Stage files are read back when the count changes; the current stage's
// latest input is written first, so it is not replaced by its older file.
TEST_F(ConstructionStagesTest, CountChangeKeepsInputNotYetWrittenToTheStageFile) {
    MakeStagedProject(2);
    stages.SelectStage(2);
    // The 25 exists only in memory; the file of stage 2 still holds 20.
    SetInput(25);
    stages.ApplyStageCount(3);
    EXPECT_EQ(Project().CurrentStage, 2);
    EXPECT_EQ(Project().NodeCount, 25);
    EXPECT_EQ(StageContents(StageFile(2)).NodeCount, "25");
    // The added stage copies the latest input, not the older 20 from the file.
    EXPECT_EQ(StageContents(StageFile(3)).NodeCount, "25");
    EXPECT_EQ(StageContents(StageFile(1)).NodeCount, "10");
}

TEST_F(ConstructionStagesTest, StagesOfAnUnnamedProjectLieInTheCurrentFolder) {
    // The project has no file name yet, so its stage files take the name NewWall in the current
    // folder, which the fixture has set to the test's own.
    SetInput(10);
    stages.ApplyStageCount(2);
    EXPECT_EQ(StageContents((folder / "NewWall.st1").string()).NodeCount, "10");
    EXPECT_EQ(StageContents((folder / "NewWall.st2").string()).Title, " Stage No : 2");
}

TEST_F(ConstructionStagesTest, StageCountOutsideOneToFiveIsRefused) {
    MakeStagedProject(2);
    // The nearest values on either side of the allowed range.
    for (const int32_t count : {0, 6}) {
        EXPECT_THROW(stages.ApplyStageCount(count), std::invalid_argument) << count;
        // The count is checked before anything is written or shown, so a refusal leaves the
        // project and the window as they were.
        EXPECT_EQ(Project().StageCount, 2);
        EXPECT_EQ(host.calls, Lines{});
    }
}

}  // namespace
