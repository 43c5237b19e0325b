#pragma once

// The stage files of a project of several construction stages: one file per
// stage beside the data file, named with the extension ".st" and the stage
// number. Only the current stage lives in the project and the input tables;
// the others live in their files, and the data file is the stage files joined.
//
// A stage file is one first block of the data file (title line to block E)
// and a line holding the stage number. Stages 2 to 5 have the title line
// " Stage No : " and the stage number; a generated earth pressure is always
// written as triangular (LoadType 2). The older layout, read only while
// converting, is a version-3 first block and the stage-number line.
//
// The operations work on the project's main-window state (its tables, the
// modified state, messages and the status line).

#include <cstdint>
#include <string>

#include "core/tables/word_reader.h"

class TProgramData;

// A data-file name that its own stage files would overwrite (extension
// ".st1" to ".st5"); refused before anything is written or deleted. The file
// commands show it as they show any other file failure.
class EStageFileNameError : public EInOutError {
public:
    explicit EStageFileNameError(const std::string& message) : EInOutError(message) {}
};

// The data file's name with its extension replaced by ".st" and the stage
// number; a name without an extension gets it appended.
std::string StageFileNameFor(const std::string& dataFileName, int32_t stage);

// Deletes those of the stage files fromStage to 5 of that data-file name that
// exist; a failure is an EInOutError.
void DeleteStageFiles(const std::string& dataFileName, int32_t fromStage);

// Writes the current stage to the project's StageFileName, through a new file
// renamed over the old one. Only a successful write clears the modified
// state; a failure (EInOutError) leaves the old file and the modified state.
void WriteStage(TProgramData& project);

// Reads one stage file into the current project and the tables, in the
// newest layout or, while NewStageFormat is false, the older one. Tables whose
// blocks the file lacks keep their rows. A read error is shown and reading
// stops; either way the tables are padded to their minimum rows and the
// project counts as not modified.
void ReadStageFile(TProgramData& project, const std::string& stageFileName);

// The current stage to and from its stage file. A stage file that does not
// exist stands for a stage not written yet: loading it changes nothing.
void SaveStage(TProgramData& project);
void LoadStage(TProgramData& project);

// Writes the stage files 1 to StageCount from a joined data file, after
// deleting the stage files 1 to 5 of that name. Line 1 belongs to stage 1;
// every later line that begins with " Stage No :" begins the next stage.
// Stages beyond StageCount are written nowhere, stages without lines get
// empty files.
void SplitStageFile(const TProgramData& project, const std::string& dataFileName);

// Writes the target data file from the source's stage files 1 to StageCount,
// all of which must exist, through a new file renamed over the old one; then,
// when the names differ, moves the stage files to the target's names (a stage
// file that both names denote stays where it is). The modified state is kept.
void JoinStageFiles(const TProgramData& project, const std::string& targetFileName,
                    const std::string& sourceFileName);

// Rewrites the stage files 1 to StageCount of an older-layout project in the
// newest layout, showing each stage's number on the status line, and leaves
// the project at stage 1, not modified.
void ConvertStageFiles(TProgramData& project);

// The status line of a staged project: "Construction Stage Number: " and the stage.
std::string StageStatusText(int32_t stage);
