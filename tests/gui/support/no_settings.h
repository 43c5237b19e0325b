#pragma once

#include <optional>
#include <string>

#include "core/project/settings_store.h"

// A settings key that is not there and cannot be made: nothing is read or kept.
class NoSettings : public SettingsStore {
public:
    bool KeyExists() override { return false; }
    bool CreateKey() override { return false; }
    std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
    void Write(const std::string&, const std::string&) override {}
};
