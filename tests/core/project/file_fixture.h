#pragma once

// A test of reading and writing project files: the wall tables, the fakes of
// the main window and the settings key, and an empty folder of the test's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/project/main_state.h"
#include "core/tables/column_kinds.h"
#include "core/tables/table_model.h"
#include "fakes.h"
#include "file_text.h"
#include "wall_tables.h"

// Sets the rows of a table, one value per column; enumerated and integer
// columns take the value as a whole number, table columns ignore it.
inline void Fill(TGridTable& table, const std::vector<std::vector<long double>>& rows) {
    table.SetRowCount(static_cast<int32_t>(rows.size()));
    for (int32_t row = 0; row < table.RowCount(); ++row) {
        for (int32_t column = 0; column < table.ColumnCount(); ++column) {
            TColumn& kind = table.Column(column);
            const long double value = rows[row][column];
            if (dynamic_cast<TFloatColumn*>(&kind)) kind.SetFloat(row, value);
            else if (!dynamic_cast<TTableColumn*>(&kind)) kind.SetInteger(row, static_cast<int32_t>(value));
        }
    }
}

class FileFixture : public ::testing::Test {
protected:
    // The folder is TEST_BINARY_DIR/group/the test's name, emptied first.
    explicit FileFixture(const std::string& group) : state(host, settings, wall.tables) {
        folder = std::filesystem::path(TEST_BINARY_DIR) / group /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    TGridTable& Table(const std::string& name) const { return state.Table(name); }

    // The texts of the messages shown, in order.
    Lines Messages() const {
        Lines messages;
        for (const std::string& call : host.calls)
            if (call.rfind("message ", 0) == 0) messages.push_back(call.substr(8));
        return messages;
    }

    WallTables wall;
    FakeHost host;
    FakeSettings settings;
    TMainState state;
    std::filesystem::path folder;
};
