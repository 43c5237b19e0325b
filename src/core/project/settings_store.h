#pragma once

// The one settings key of the program (organisation "Halvec", application
// "TOLVAR", group "2013.4.5"), whose string values keep the text-editor path
// and the recent files between runs. The GUI backs it with QSettings; tests
// fake it. Texts are 8-bit Windows-1252 bytes, as everywhere in core.

#include <optional>
#include <stdexcept>
#include <string>

// Raised by a store that cannot read or write; the main window's state
// swallows it, as a settings failure is never reported to the user.
class ESettingsError : public std::runtime_error {
public:
    explicit ESettingsError(const std::string& message) : std::runtime_error(message) {}
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool KeyExists() = 0;
    // Makes the key when it is missing; false when it can be neither found nor made.
    virtual bool CreateKey() = 0;
    // Empty optional for a missing value.
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    virtual void Write(const std::string& name, const std::string& value) = 0;
};
