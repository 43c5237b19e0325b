#include "core/project/external_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ExternalFilesTest, EditorFileNameReplacesOrAppendsTheExtension) {
    struct Case {
        TEditorFile file;
        const char* projectFileName;
        const char* expected;
    };
    const Case cases[] = {
        {TEditorFile::Input, "/work/my wall.tv4d", "/work/my wall.tv4d"},
        {TEditorFile::Output, "/work/my wall.tv4d", "/work/my wall.tv4o"},
        {TEditorFile::RunNotes, "/work/my wall.tv4d", "/work/my wall.tv4r"},
        {TEditorFile::Output, "wall.TVD", "wall.tv4o"},
        {TEditorFile::Output, "my.wall.tv4d", "my.wall.tv4o"},
        {TEditorFile::Output, "wall", "wall.tv4o"},
        // A point in a folder name is not the file's extension.
        {TEditorFile::RunNotes, "/data.2013/wall", "/data.2013/wall.tv4r"},
        {TEditorFile::Output, "./wall", "./wall.tv4o"},
        {TEditorFile::Input, "wall", "wall"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorFileName(c.file, c.projectFileName), c.expected) << c.projectFileName;
    }
}

TEST(ExternalFilesTest, EditorFileExistsOnlyForAFile) {
    const std::filesystem::path folder =
        std::filesystem::path(TEST_BINARY_DIR) / "external_files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string project = (folder / "wall.tv4d").string();
    std::ofstream(project) << "data";
    std::ofstream((folder / "wall.tv4o").string()) << "report";
    // A folder of the run-notes name must not enable the command.
    std::filesystem::create_directory(folder / "wall.tv4r");

    EXPECT_TRUE(EditorFileExists(TEditorFile::Input, project));
    EXPECT_TRUE(EditorFileExists(TEditorFile::Output, project));
    EXPECT_FALSE(EditorFileExists(TEditorFile::RunNotes, project));
    EXPECT_FALSE(EditorFileExists(TEditorFile::Input, (folder / "missing.tv4d").string()));
    std::filesystem::remove_all(folder);
}

TEST(ExternalFilesTest, EditorArgumentCannotBeReadAsAnOptionOrAnAddress) {
    struct Case {
        const char* fileName;
        const char* expected;
    };
    const Case cases[] = {
        {"/work/my wall.tv4d", "/work/my wall.tv4d"},
        {"wall.tv4d", "wall.tv4d"},
        {"sub/wall.tv4d", "sub/wall.tv4d"},
        {"-wall.tv4d", "./-wall.tv4d"},
        {"--help", "./--help"},
        {"https://host/wall.tv4d", "./https://host/wall.tv4d"},
        {"mailto:someone.tv4d", "./mailto:someone.tv4d"},
        // A colon after the first '/' names no scheme.
        {"sub/a:b.tv4d", "sub/a:b.tv4d"},
        {"/work/-wall.tv4d", "/work/-wall.tv4d"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorArgument(c.fileName), c.expected) << c.fileName;
    }
}

TEST(ExternalFilesTest, UpdateCheckAddressCarriesVersionAndReleaseDateAsWritten) {
    EXPECT_EQ(GetVersion(), "2013.4.5");
    EXPECT_EQ(ReleaseDateAsWritten(), "05/28/13");
    EXPECT_EQ(UpdateCheckAddress(), std::string(UpdateServerAddress) +
                                        "/checkupdates/check/check.php?TOLVAR;2013.4.5;05/28/13");
    EXPECT_EQ(MakerMailAddress(), std::string("mailto:") + MakerEmail);
}

}  // namespace
