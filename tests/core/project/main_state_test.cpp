/*
 * Runs a TMainState against a fake host and a fake settings store, so that no real window or
 * stored setting is touched. The tests follow the state's life: the modified flag and the tables'
 * own flags, the recent list and its eleven settings, then the read at creation and the later one
 * at first show. The fake store records the names written and can be told to fail at one name or
 * to refuse its key. The closing tests use real folders for the editor search and for turning file
 * names into full paths.
 */
#include "core/project/main_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/project/file_names.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "fakes.h"
#include "wall_tables.h"

namespace {

// The initialiser runs before main, so the environment is registered before any test starts;
// GoogleTest takes ownership of the object.
const auto* const columnKinds = ::testing::AddGlobalTestEnvironment(new ColumnKindsEnvironment);

using Recent = std::vector<std::string>;

// Copies the fixed-size array into a vector, so that one expectation compares all ten places,
// empty ones included.
Recent RecentList(const TMainState& state) {
    return Recent(state.RecentFiles.begin(), state.RecentFiles.end());
}

// Ten entries with the given ones first.
Recent Padded(Recent entries) {
    // Resizing adds empty strings: {"A", "B"} becomes A, B and eight empty entries.
    entries.resize(TMainState::RecentFileCount);
    return entries;
}

// The state is declared last and so destroyed first, while the tables, host and settings it was
// built on still exist.
class MainStateTest : public ::testing::Test {
protected:
    MainStateTest() {
        for (const char* name : {"PileSect", "NewSoil"}) {
            // Each table has its own allocation, so the raw pointers handed to the state stay
            // valid however the vector grows.
            auto table = std::make_unique<TGridTable>();
            table->Name = name;
            tables.push_back(std::move(table));
        }
        state = std::make_unique<TMainState>(host, settings,
                                             std::vector<TGridTable*>{tables[0].get(), tables[1].get()});
    }

    // Writes the array directly and leaves RecentCount and the places after the given entries as
    // they were. More than ten entries would run past the array.
    void SetRecent(const Recent& entries) {
        for (size_t i = 0; i < entries.size(); ++i) state->RecentFiles[i] = entries[i];
    }

    FakeHost host;
    FakeSettings settings;
    std::vector<std::unique_ptr<TGridTable>> tables;
    std::unique_ptr<TMainState> state;
};

// Modified state

TEST_F(MainStateTest, ModifiedByTheFlagOrByAnyTable) {
    EXPECT_FALSE(state->IsModified());
    state->Modified = true;
    EXPECT_TRUE(state->IsModified());
    // The flag is lowered again so that the next result can come only from the table.
    state->Modified = false;
    tables[1]->SetChanged(true);
    EXPECT_TRUE(state->IsModified());
}

// Lowering the state reaches down into the tables; otherwise IsModified would stay true through a
// table's own flag.
TEST_F(MainStateTest, ClearingTheModifiedStateClearsEveryTable) {
    state->Modified = true;
    tables[0]->SetChanged(true);
    tables[1]->SetChanged(true);
    state->SetModified(false);
    EXPECT_FALSE(state->Modified);
    EXPECT_FALSE(tables[0]->IsChanged());
    EXPECT_FALSE(tables[1]->IsChanged());
    EXPECT_FALSE(state->IsModified());
}

// Raising the state sets only its own flag. Table 0 keeps its mark and table 1 gets none.
TEST_F(MainStateTest, MarkingModifiedLeavesTheTablesAlone) {
    tables[0]->SetChanged(true);
    state->SetModified(true);
    EXPECT_TRUE(tables[0]->IsChanged());
    EXPECT_FALSE(tables[1]->IsChanged());
}

TEST(MainStateWithWallTables, AnEditInASoilLayersParametersOnlyMarksTheProjectModified) {
    WallTables wall;
    FakeHost host;
    FakeSettings settings;
    TMainState state(host, settings, wall.tables);
    // Building the project on the state must not count as an edit, which the assertion after it
    // checks.
    const TProgramData project(&state);
    ASSERT_FALSE(state.IsModified());

    // Cell takes the column first: column 2 of row 0 holds the first layer's parameter table. That
    // table is not in the state's own list, so its change has to be found through the cell that
    // holds it.
    TGridTable* clay = state.Table("NewSoil").Cell(2, 0).AsTable();
    ASSERT_NE(clay, nullptr);
    clay->SetChanged(true);
    EXPECT_TRUE(state.IsModified());

    state.SetModified(false);
    EXPECT_FALSE(clay->IsChanged());
    EXPECT_FALSE(state.IsModified());
}

TEST_F(MainStateTest, TablesAreFoundByName) {
    EXPECT_EQ(&state->Table("NewSoil"), tables[1].get());
    // The lookup respects letter case, and an unknown name throws instead of giving back a null
    // table.
    EXPECT_THROW(state->Table("newsoil"), std::logic_error);
}

// Displayed file name and caption

TEST(DisplayFileName, Cases) {
    // A .tvd ending in either letter case cuts the name at its first point, so my.wall.tvd shows
    // as My, while other extensions stay. The first letter is raised only if at least two
    // characters remain: x.tvd gives x, but xy gives Xy.
    struct Case { const char* fileName; const char* shown; };
    const Case cases[] = {
        {"wall.tvd", "Wall"},
        {"/work/wall.TVD", "Wall"},
        {"my.wall.tvd", "My"},
        {"/work/wall.tv4d", "Wall.tv4d"},
        {"x.tvd", "x"},
        {"x", "x"},
        {"xy", "Xy"},
        {".tvd", ""},
        {"", ""},
        {"/work/", ""},
        {"/old.v2/wall.tvd", "Wall"},      // points in the folder do not count
        {"wall.tvd.bak", "Wall.tvd.bak"},  // only the last extension
        {"wall.tvdx", "Wall.tvdx"},
        {"NewWall.tv4d", "NewWall.tv4d"},
        {"1wall.tvd", "1wall"},
        {"\xE9t\xE9.tvd", "\xE9t\xE9"},  // only a to z are raised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayFileName(c.fileName), c.shown) << c.fileName;
    }
}

TEST(DisplayFileName, CaptionOfTheMainWindow) {
    EXPECT_EQ(MainWindowCaption("/data/wall.tvd"), "TOLVAR 2013.4.5 - Wall");
    // The name of a new project keeps its extension in the caption, since that is not .tvd.
    EXPECT_EQ(MainWindowCaption(NewProjectFileName), "TOLVAR 2013.4.5 - NewWall.tv4d");
}

// Recent files

TEST_F(MainStateTest, RecentFileRules) {
    // Both lists are given without their empty tail, because the size of the expected one also
    // serves as the expected RecentCount.
    struct Case {
        const char* what;
        Recent before;
        const char* name;
        Recent after;
    };
    const Recent ten = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"};
    const Case cases[] = {
        {"new name on an empty list", {}, "/a", {"/a"}},
        {"an entry further down moves to the front", {"A", "B", "C"}, "C", {"C", "A", "B"}},
        {"entries after it keep their places", {"A", "B", "C", "D", "E"}, "C", {"C", "A", "B", "D", "E"}},
        {"the tenth entry moves up", ten, "f9", {"f9", "f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"}},
        {"a new name drops the tenth", ten, "g", {"g", "f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"}},
        {"letter case makes another entry", {"/Data/x.tv4d"}, "/data/x.tv4d", {"/data/x.tv4d", "/Data/x.tv4d"}},
    };
    for (const Case& c : cases) {
        // One state serves all the cases, and SetRecent does not clear the places after its
        // entries. RecentCount is left alone: the second case starts with the 1 of the first and
        // must end at 3, so the count has to come from the entries.
        state->RecentFiles.fill("");
        SetRecent(c.before);
        settings.written.clear();
        state->UpdatePrevFile(c.name);
        EXPECT_EQ(RecentList(*state), Padded(c.after)) << c.what;
        EXPECT_EQ(state->RecentCount, static_cast<int32_t>(c.after.size())) << c.what;
        // Eleven writes are the editor path and all ten places, even when a single entry changed.
        EXPECT_EQ(settings.written.size(), 11u) << c.what;
        EXPECT_EQ(settings.values["File1"], c.name) << c.what;
    }
}

// A name already in front ends the update early; even the settings are not written again.
TEST_F(MainStateTest, TheFrontEntryAgainChangesAndWritesNothing) {
    SetRecent({"A", "B", "C"});
    state->RecentCount = 3;
    state->UpdatePrevFile("A");
    EXPECT_EQ(RecentList(*state), Padded({"A", "B", "C"}));
    EXPECT_TRUE(settings.written.empty());
}

// Settings

TEST_F(MainStateTest, WritingTheSettingsWritesAllElevenValuesInOrder) {
    state->WordProcessor = "/usr/bin/editor";
    SetRecent({"/a/x.tv4d", "/b/y.tv4d"});
    // The key is absent at the start, so writing has to create it first.
    settings.keyExists = false;
    state->UpdateRegistry();
    const std::vector<std::string> order = {"Word Processor", "File1", "File2", "File3", "File4", "File5",
                                            "File6", "File7", "File8", "File9", "File10"};
    EXPECT_EQ(settings.written, order);
    EXPECT_TRUE(settings.keyExists);
    EXPECT_EQ(settings.values["Word Processor"], "/usr/bin/editor");
    EXPECT_EQ(settings.values["File2"], "/b/y.tv4d");
    // Unused places are written as empty strings, which overwrites any older name stored there.
    EXPECT_EQ(settings.values["File10"], "");
}

TEST_F(MainStateTest, AFailingWriteIsSwallowedAndStopsTheWriting) {
    // The values go out in order, so the editor path, File1 and File2 are stored before the
    // failure, and File4 to File10 are not tried.
    settings.failingName = "File3";
    EXPECT_NO_THROW(state->UpdateRegistry());
    EXPECT_EQ(settings.written, (std::vector<std::string>{"Word Processor", "File1", "File2"}));

    // The failing name is cleared so that the empty record below is due to the refused key alone.
    settings.failingName.clear();
    settings.written.clear();
    settings.keyExists = false;
    settings.canCreate = false;
    state->UpdateRegistry();
    EXPECT_TRUE(settings.written.empty());
}

TEST_F(MainStateTest, EditorPathAtCreation) {
    struct Case {
        const char* what;
        bool keyExists;
        bool canCreate;
        // No value leaves the name out of the store, which is a different case from a stored empty
        // string.
        std::optional<std::string> stored;
        bool readFails;
        const char* editor;
    };
    const Case cases[] = {
        {"stored path", true, true, "/opt/ed", false, "/opt/ed"},
        {"missing value", true, true, std::nullopt, false, "/usr/bin/xdg-open"},
        {"empty value", true, true, "", false, "/usr/bin/xdg-open"},
        {"failing read", true, true, "/opt/ed", true, "/usr/bin/xdg-open"},
        {"key made on a first start", false, true, std::nullopt, false, "/usr/bin/xdg-open"},
        {"key that cannot be made", false, false, std::nullopt, false, "/usr/bin/xdg-open"},
    };
    for (const Case& c : cases) {
        FakeSettings store;
        store.keyExists = c.keyExists;
        store.canCreate = c.canCreate;
        if (c.stored) store.values["Word Processor"] = *c.stored;
        if (c.readFails) store.failingName = "Word Processor";
        TMainState fresh(host, store, {});
        // A leftover in the fifth place shows that the read at creation empties the list in every
        // case, even when the key cannot be made.
        fresh.RecentFiles[4] = "left over";
        fresh.ReadSettingsOnCreate("/usr/bin/xdg-open");
        EXPECT_EQ(fresh.WordProcessor, c.editor) << c.what;
        EXPECT_EQ(RecentList(fresh), Padded({})) << c.what;
        EXPECT_EQ(fresh.RecentCount, 0) << c.what;
        // In each case the key exists afterwards exactly if it can be created, because the cases
        // that start with a key also allow creation.
        EXPECT_EQ(store.keyExists, c.canCreate) << c.what;
    }
}

TEST_F(MainStateTest, SettingsAtFirstShow) {
    settings.values = {{"Word Processor", "/opt/ed"}, {"File1", "/a.tv4d"}, {"File2", "/b.tv4d"},
                       {"File10", "/j.tv4d"}};
    state->WordProcessor = "/usr/bin/xdg-open";
    state->ReadSettingsOnShow();
    EXPECT_EQ(state->WordProcessor, "/opt/ed");
    EXPECT_EQ(RecentList(*state),
              (Recent{"/a.tv4d", "/b.tv4d", "", "", "", "", "", "", "", "/j.tv4d"}));
    // The count is of filled places, not the position of the last one: File1, File2 and File10
    // give 3, and the gap between them stays.
    EXPECT_EQ(state->RecentCount, 3);
    EXPECT_TRUE(settings.written.empty());
}

TEST_F(MainStateTest, AnEmptyEditorValueKeepsThePathFromCreation) {
    settings.values = {{"Word Processor", ""}, {"File1", "/a.tv4d"}};
    state->WordProcessor = "/usr/bin/xdg-open";
    state->ReadSettingsOnShow();
    EXPECT_EQ(state->WordProcessor, "/usr/bin/xdg-open");
    EXPECT_EQ(state->RecentCount, 1);
}

// Unlike the read at creation, the one at first show does not make a missing key.
TEST_F(MainStateTest, WithoutTheKeyNothingIsRead) {
    settings.keyExists = false;
    settings.values = {{"Word Processor", "/opt/ed"}, {"File1", "/a.tv4d"}};
    state->WordProcessor = "/usr/bin/xdg-open";
    state->ReadSettingsOnShow();
    EXPECT_EQ(state->WordProcessor, "/usr/bin/xdg-open");
    EXPECT_EQ(state->RecentCount, 0);
    EXPECT_FALSE(settings.keyExists);
}

// The editor path and two files come before File5, yet none of them is kept. The path ends up
// empty and does not fall back to the one from creation.
TEST_F(MainStateTest, AFailingReadAtFirstShowEmptiesEditorAndList) {
    settings.values = {{"Word Processor", "/opt/ed"}, {"File1", "/a.tv4d"}, {"File2", "/b.tv4d"}};
    settings.failingName = "File5";
    state->WordProcessor = "/usr/bin/xdg-open";
    state->ReadSettingsOnShow();
    EXPECT_EQ(state->WordProcessor, "");
    EXPECT_EQ(RecentList(*state), Padded({}));
    EXPECT_EQ(state->RecentCount, 0);
}

TEST_F(MainStateTest, TheListReadBackIsTheListWritten) {
    state->WordProcessor = "/opt/ed";
    // The names are added oldest first, since each update puts its name in front.
    for (const char* name : {"/c.tv4d", "/b.tv4d", "/a.tv4d"}) state->UpdatePrevFile(name);

    TMainState next(host, settings, {});
    // The order matters: the read at creation empties the list, and the read at first show then
    // fills it.
    next.ReadSettingsOnCreate("/usr/bin/xdg-open");
    next.ReadSettingsOnShow();
    EXPECT_EQ(next.WordProcessor, "/opt/ed");
    EXPECT_EQ(RecentList(next), Padded({"/a.tv4d", "/b.tv4d", "/c.tv4d"}));
    EXPECT_EQ(next.RecentCount, 3);
}

// The editor default and file names

class FolderTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs side by side out of each other's folders. The
    // current folder belongs to the whole process, so it is remembered here for the destructor.
    FolderTest() {
        root = std::filesystem::temp_directory_path() /
               ("project_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        previous = std::filesystem::current_path();
    }
    ~FolderTest() override {
        // Leaves the test folder before deleting it, so that later tests do not start in a folder
        // that is gone.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    std::string MakeFile(const std::string& relative, bool executable) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path.string();
    }

    std::filesystem::path root;
    std::filesystem::path previous;
};

TEST_F(FolderTest, TheEditorIsTheFirstExecutableOnThePath) {
    MakeFile("plain/xdg-open", false);
    // A folder normally carries execute permission too, so a check of permissions alone would
    // accept this one.
    MakeFile("folder/xdg-open/x", false);  // a folder of that name
    const std::string first = MakeFile("first/xdg-open", true);
    const std::string second = MakeFile("second/xdg-open", true);
    // The current folder holds an executable xdg-open, so looking into an empty or relative entry
    // would find it and fail the cases with "::.:" and ".".
    std::filesystem::current_path(root / "second");

    const std::string r = root.string();
    struct Case { std::string pathList; std::string found; };
    const Case cases[] = {
        {r + "/plain:" + r + "/folder:" + r + "/first:" + r + "/second", first},
        {r + "/second:" + r + "/first", second},
        {"::.:" + r + "/first", first},  // empty and relative folders are passed over
        {".", ""},
        {r + "/plain", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindOnPath("xdg-open", c.pathList), c.found) << c.pathList;
    }
}

TEST_F(FolderTest, ANamedFileKeepsNamingItAfterTheCurrentFolderChanges) {
    std::filesystem::create_directories(root / "other");
    std::filesystem::current_path(root);
    TProgramData project;
    project.SetFileName("wall.tv4d");
    std::filesystem::current_path(root / "other");
    EXPECT_EQ(project.FileName, (root / "wall.tv4d").string());
    EXPECT_EQ(DisplayFileName(project.FileName), "Wall.tv4d");

    // Resolved against the folder "other": its parent, then sub, with the dot step removed. The
    // folder sub does not exist, so the path is worked out from its text.
    project.SetFileName("../sub/./x.tvd");
    EXPECT_EQ(project.FileName, (root / "sub" / "x.tvd").string());
    project.SetFileName("/abs/y.tv4d");
    EXPECT_EQ(project.FileName, "/abs/y.tv4d");
}

}  // namespace
