/*
 * Converts between a curve's active state and its flag text; toggling relies on the same exact
 * comparison that reads a flag.
 */
#include "core/graphs/dialog_lists.h"

const std::string& ActiveFlagText(bool active)
{
    return active ? ActiveFlagYes : ActiveFlagNo;
}

bool IsActiveFlag(const std::string& flag)
{
    return flag == ActiveFlagYes;
}

std::string ToggledActiveFlag(const std::string& flag)
{
    return IsActiveFlag(flag) ? ActiveFlagNo : ActiveFlagYes;
}

std::string ActiveCurveItemText(const std::string& flag, const std::string& name)
{
    return flag + "   " + name;
}
