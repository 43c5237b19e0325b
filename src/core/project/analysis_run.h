#pragma once

// The analysis run: the saved project is handed to the engine library through
// "names.dat" in the program folder, the engine's one entry is called, and its
// plot-data file is read back into the result graphs.
//
// "names.dat": four lines ended by CR LF, the data file's name as the project
// holds it and the same name with the extensions ".tv4o" (text report),
// ".tv4p" (plot data) and ".tv4r" (run notes).

#include <cstdint>
#include <memory>
#include <string>

#include "core/tables/dynamic_library.h"

class TMainState;
class TProgramDataHolder;
struct TResultGraphs;

inline constexpr const char* EngineLibraryName = "TOLVAR2013_DLL.DLL";
inline constexpr const char* EngineEntryName = "_ITOLVAR";
inline constexpr const char* NamesFileName = "names.dat";

using TEngineEntry = int32_t(TOLVAR_STDCALL*)(int32_t);

// What the run needs of the main window besides its messages, which go
// through the main state's ProjectHost. The window implements it; tests fake it.
class RunHost {
public:
    virtual ~RunHost() = default;

    // File/Save as the menu runs it (Save As for a project never saved or read
    // from a ".tvd" file); true when it wrote the project. Its failures pass
    // through the run.
    virtual bool SaveProject() = 0;

    // True shows the hourglass; false puts back the pointer shown before.
    virtual void SetBusy(bool busy) = 0;

    // Brings the tool bar's result buttons into line (ResultButtonStates).
    virtual void UpdateResultButtons() = 0;
};

// The contents of "names.dat" for a data file.
std::string NamesFileText(const std::string& dataFileName);

// The main window holds one: the library it keeps while a run uses it is the
// guard against loading the engine twice.
class TAnalysisRun {
public:
    // projects is asked for the current project only after the save.
    TAnalysisRun(RunHost& host, TMainState& main, TProgramDataHolder& projects,
                 TResultGraphs& graphs);
    TAnalysisRun(const TAnalysisRun&) = delete;
    TAnalysisRun& operator=(const TAnalysisRun&) = delete;

    // The run command. programFolder is the folder of the program file; it
    // becomes the current folder and stays so. Failing to make it current or
    // to write "names.dat" raises EInOutError before the engine is loaded.
    // A library that cannot be loaded or lacks the entry, and a library still
    // loaded by a run that was broken off, end the run with a message and
    // leave "names.dat" behind.
    void CompRunClick(const std::string& programFolder);

    // A run broken off by an unexpected error after loading leaves the engine
    // loaded, and every later run then stops before loading it again.
    bool EngineLoaded() const { return EngineLibrary != nullptr; }

private:
    RunHost& host_;
    TMainState& main_;
    TProgramDataHolder& projects_;
    TResultGraphs& graphs_;

    std::unique_ptr<TDynamicLibrary> EngineLibrary;
    TEngineEntry EngineEntry = nullptr;
};
