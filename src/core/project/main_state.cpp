#include "core/project/main_state.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/project/settings_store.h"
#include "core/tables/table_model.h"

const char* const WordProcessorValueName = "Word Processor";

std::string RecentFileValueName(int index) {
    return "File" + std::to_string(index + 1);
}

TMainState::TMainState(ProjectHost& host, SettingsStore& settings, std::vector<TGridTable*> tables)
    : host_(host), settings_(settings), tables_(std::move(tables)) {}

TGridTable& TMainState::Table(const std::string& name) const {
    for (TGridTable* table : tables_) {
        if (table->Name == name) return *table;
    }
    throw std::logic_error("No input table named " + name);
}

bool TMainState::IsModified() const {
    return Modified || std::any_of(tables_.begin(), tables_.end(),
                                   [](const TGridTable* table) { return table->IsChanged(); });
}

void TMainState::SetModified(bool value) {
    Modified = value;
    if (value) return;
    for (TGridTable* table : tables_) table->SetChanged(false);
}

void TMainState::ReadSettingsOnCreate(const std::string& defaultEditor) {
    try {
        if (settings_.CreateKey()) {
            WordProcessor = settings_.Read(WordProcessorValueName).value_or(std::string());
        }
    } catch (const ESettingsError&) {
        // Kept as it was: settings failures are never reported.
    }
    if (WordProcessor.empty()) WordProcessor = defaultEditor;
    RecentFiles.fill(std::string());
    RecentCount = 0;
}

void TMainState::ReadSettingsOnShow() {
    try {
        if (settings_.KeyExists()) {
            const std::string editor = settings_.Read(WordProcessorValueName).value_or(std::string());
            if (!editor.empty()) WordProcessor = editor;
            for (int i = 0; i < RecentFileCount; ++i) {
                RecentFiles[i] = settings_.Read(RecentFileValueName(i)).value_or(std::string());
            }
        }
    } catch (const ESettingsError&) {
        WordProcessor.clear();
        RecentFiles.fill(std::string());
    }
    CountRecentFiles();
}

void TMainState::UpdateRegistry() {
    try {
        if (!settings_.CreateKey()) return;
        settings_.Write(WordProcessorValueName, WordProcessor);
        for (int i = 0; i < RecentFileCount; ++i) {
            settings_.Write(RecentFileValueName(i), RecentFiles[i]);
        }
    } catch (const ESettingsError&) {
        // Swallowed without a message; the values after the failing one stay unwritten.
    }
}

void TMainState::UpdatePrevFile(const std::string& fileName) {
    if (RecentFiles[0] == fileName) return;
    // A name already further down moves to the front; otherwise the last entry drops out.
    auto found = std::find(RecentFiles.begin() + 1, RecentFiles.end(), fileName);
    if (found == RecentFiles.end()) found = RecentFiles.end() - 1;
    std::move_backward(RecentFiles.begin(), found, found + 1);
    RecentFiles[0] = fileName;
    UpdateRegistry();
    CountRecentFiles();
}

void TMainState::CountRecentFiles() {
    RecentCount = static_cast<int32_t>(std::count_if(
        RecentFiles.begin(), RecentFiles.end(), [](const std::string& name) { return !name.empty(); }));
}
