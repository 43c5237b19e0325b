#pragma once

// The main window's state that is not a widget: the modified state over its
// own flag and every input table, the open flags of its dialogs, the results
// flag, and the two settings kept between runs (the text-editor path and the
// ten most recent files). The main window owns one and implements its host.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ProjectHost;
class SettingsStore;
class TGridTable;

class TMainState {
public:
    static constexpr int RecentFileCount = 10;

    // tables: the top-level input tables the main window owns, templates
    // included; the state refers to them, it does not own them.
    TMainState(ProjectHost& host, SettingsStore& settings, std::vector<TGridTable*> tables);
    TMainState(const TMainState&) = delete;
    TMainState& operator=(const TMainState&) = delete;

    ProjectHost& Host() const { return host_; }
    const std::vector<TGridTable*>& Tables() const { return tables_; }
    // The input table of that component name; a name that is not one of them
    // is a programming error (std::logic_error).
    TGridTable& Table(const std::string& name) const;

    // True when Modified is set or any input table, sub-tables included, reports a change.
    bool IsModified() const;
    // False also clears the changed state of every input table; True leaves them alone.
    void SetModified(bool value);

    // Settings read when the main window is made: the editor path, and
    // defaultEditor in its place when that is empty; the recent list starts empty.
    void ReadSettingsOnCreate(const std::string& defaultEditor);
    // Settings read at the first show, when the key exists: a non-empty editor
    // path and the ten recent files. A failing read empties both.
    void ReadSettingsOnShow();
    // Writes all eleven values, empty ones included; a failure is swallowed and
    // leaves the values after it unwritten.
    void UpdateRegistry();
    // Puts a file name at the front of the recent list (exact comparison,
    // letter case included) and writes the settings; a name already at the
    // front changes nothing and writes nothing.
    void UpdatePrevFile(const std::string& fileName);

    bool Modified = false;     // unsaved changes outside the input tables
    bool PlotLoaded = false;   // the last plot-data file read gave results

    bool TitleDlgOpen = false;
    bool PropDlgOpen = false;
    bool CSDDlgOpen = false;
    bool RebarDlgOpen = false;
    bool ConLoadsDlgOpen = false;
    bool SpringDlgOpen = false;
    bool OptionsDlgOpen = false;
    bool SideViewOpen = false;
    bool StagedDlgOpen = false;

    std::string WordProcessor;  // full path of the text editor
    // Most recent first; an entry not in use is empty.
    std::array<std::string, RecentFileCount> RecentFiles;
    int32_t RecentCount = 0;    // non-empty entries of RecentFiles

private:
    void CountRecentFiles();

    ProjectHost& host_;
    SettingsStore& settings_;
    std::vector<TGridTable*> tables_;
};

// The settings' value names: "Word Processor", and "File1" for the most recent file to "File10".
extern const char* const WordProcessorValueName;
std::string RecentFileValueName(int index);
