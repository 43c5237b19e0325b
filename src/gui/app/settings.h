#pragma once

#include <QSettings>
#include <QString>

#include "core/project/settings_store.h"

// The program's settings key as an INI file of the current user: organisation
// "Halvec", application "TOLVAR", group "2013.4.5". The recent files are file
// names and keep the file system's bytes; the editor path is held as the
// Windows-1252 text that the options dialog and the launcher take it for.
class TQtSettingsStore : public SettingsStore {
public:
    TQtSettingsStore();

    bool KeyExists() override;
    bool CreateKey() override;
    std::optional<std::string> Read(const std::string& name) override;
    void Write(const std::string& name, const std::string& value) override;

    // The INI file behind the store.
    QString FileName() const { return settings_.fileName(); }

    static const QString Group;

private:
    QSettings settings_;
};
