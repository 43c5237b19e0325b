#pragma once

// File names as the main window shows and keeps them. Paths use '/'; the
// extension of a name is its file part from the last '.' on.

#include <cstddef>
#include <string>

// Where the extension of the name's file part begins (its last '.'), or npos without one.
size_t ExtensionStart(const std::string& fileName);

// The name with its extension replaced; a name without one gets the extension appended.
std::string ChangeFileExtension(const std::string& fileName, const std::string& extension);

// True when the name denotes an existing file that is not a folder.
bool FileExists(const std::string& fileName);

// The name shown in the caption and in messages: the file part, with
// everything from its first '.' removed when the extension is ".tvd" in any
// letter case, and the first letter raised to upper case when at least two
// characters are left.
std::string DisplayFileName(const std::string& fileName);

// "TOLVAR 2013.4.5 - " followed by the displayed name.
std::string MainWindowCaption(const std::string& fileName);

// The name against the current folder, so that a later change of the current
// folder cannot make it name another file. An absolute or empty name, and any
// name while the current folder is unknown, comes back as it is.
std::string AbsoluteFileName(const std::string& fileName);

// The full path of the first executable file called program in the folders of
// pathList (':'-separated, as PATH); empty when there is none. Empty and
// relative folders are passed over, since the result must not depend on the
// current folder.
std::string FindOnPath(const std::string& program, const std::string& pathList);

// The text editor used when the settings name none: xdg-open found on PATH, or empty.
std::string DefaultEditorPath();
