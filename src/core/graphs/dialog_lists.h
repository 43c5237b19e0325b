#pragma once

#include <string>
#include <vector>

// The texts through which a graph window hands the names and active flags of its curves to
// the Legend and Active Curves dialogs and takes them back: one entry per curve of the main
// list, in list order.
using TLineNameList = std::vector<std::string>;
using TActiveFlagList = std::vector<std::string>;

// Both flags are seven characters wide, so that the names after them line up.
inline const std::string ActiveFlagYes = " yes : ";
inline const std::string ActiveFlagNo = " no  : ";

const std::string& ActiveFlagText(bool active);

// Only the exact " yes : " counts as active.
bool IsActiveFlag(const std::string& flag);

// " yes : " becomes " no  : "; any other text becomes " yes : ".
std::string ToggledActiveFlag(const std::string& flag);

// A curve's item in the Active Curves list: its flag, three blanks and its name.
std::string ActiveCurveItemText(const std::string& flag, const std::string& name);
