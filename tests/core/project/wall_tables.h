#pragma once

// The nineteen input tables made from the committed table resource, as the
// main window makes them at start.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tables/column_kinds.h"
#include "core/tables/table_catalogue.h"
#include "core/tables/table_model.h"

class WallTables {
public:
    WallTables()
        : owned(CreateTablesFromResource(ReadTableResourceFile(
              std::string(TEST_DATA_DIR) + "/../../resources/" + kTableResourceFile))) {
        for (const auto& table : owned) tables.push_back(table.get());
    }

    std::vector<std::unique_ptr<TGridTable>> owned;
    std::vector<TGridTable*> tables;
};

// Registers the column kinds for the whole test program.
class ColumnKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterColumnKinds(); }
    void TearDown() override { UnregisterColumnKinds(); }
};
