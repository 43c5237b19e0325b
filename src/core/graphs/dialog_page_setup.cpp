/*
 * Keeps the page-setup options as a bit set and the margins consistent with their minimums.
 * SetOptions compares the incoming set with the stored one to settle excluding pairs, and Flags
 * turns the result into the system's bits. Margins and minimums limit each other, so the order of
 * calls matters: to raise both, set the margin first; to lower both, set the minimum first.
 */
#include "core/graphs/dialog_page_setup.h"

#include <algorithm>

namespace {

constexpr TPageSetupFlags AllMembers[] = {
    poDefaultMinMargins,  poDisableMargins, poMargins,
    poMinMargins,         poDisableOrientation, poDisablePaper,
    poDisablePrinter,     poHundredthsOfMillimeters, poThousandthsOfInches,
};

// When `added` has just come into the set, `excluded` leaves it.
void NewMemberWins(TPageOptions& options, const TPageOptions& old, TPageSetupFlags added,
                   TPageSetupFlags excluded)
{
    // A member that was already stored does not count as new, so adding one of a pair pushes out
    // the other.
    if (options.Contains(added) && !old.Contains(added))
        options.Exclude(excluded);
}

} // namespace

TPageOptions::TPageOptions(std::initializer_list<TPageSetupFlags> members)
{
    for (TPageSetupFlags member : members)
        Include(member);
}

uint32_t PageSetupFlag(TPageSetupFlags member)
{
    switch (member) {
    case poDefaultMinMargins:
        // Contributes no bit, so this member leaves no trace in Flags().
        return 0x0;
    case poDisableMargins:
        return 0x10;
    case poMargins:
        return 0x2;
    case poMinMargins:
        return 0x1;
    case poDisableOrientation:
        return 0x100;
    case poDisablePaper:
        return 0x200;
    case poDisablePrinter:
        return 0x20;
    case poHundredthsOfMillimeters:
        return 0x8;
    case poThousandthsOfInches:
        return 0x4;
    }
    return 0;
}

TPageSetupProperties::TPageSetupProperties()
{
    SetOptions({poDefaultMinMargins, poHundredthsOfMillimeters});
}

void TPageSetupProperties::SetOptions(TPageOptions options)
{
    // The order decides which member stays when both of a pair are new.
    NewMemberWins(options, options_, poDefaultMinMargins, poMinMargins);
    // If both were new, the call above has already removed poMinMargins and this one does nothing.
    // The second pair works the same way, so the stored set never holds both members of a pair.
    NewMemberWins(options, options_, poMinMargins, poDefaultMinMargins);
    NewMemberWins(options, options_, poHundredthsOfMillimeters, poThousandthsOfInches);
    NewMemberWins(options, options_, poThousandthsOfInches, poHundredthsOfMillimeters);
    // Stored last, because the calls above need the previous set to tell what is new.
    options_ = options;
}

uint32_t TPageSetupProperties::Flags() const
{
    uint32_t flags = 0;
    for (TPageSetupFlags member : AllMembers)
        if (options_.Contains(member))
            flags |= PageSetupFlag(member);
    return flags;
}

void TPageSetupProperties::SetMarginLeft(int32_t value)
{
    // With a minimum of 500, a value of 300 is stored as 500.
    marginLeft_ = std::max(value, minMarginLeft_);
}

void TPageSetupProperties::SetMarginTop(int32_t value)
{
    marginTop_ = std::max(value, minMarginTop_);
}

void TPageSetupProperties::SetMarginRight(int32_t value)
{
    marginRight_ = std::max(value, minMarginRight_);
}

void TPageSetupProperties::SetMarginBottom(int32_t value)
{
    marginBottom_ = std::max(value, minMarginBottom_);
}

void TPageSetupProperties::SetMinMarginLeft(int32_t value)
{
    // The margin itself never moves: while it is still 0, asking for a minimum of 500 stores 0.
    minMarginLeft_ = std::min(value, marginLeft_);
}

void TPageSetupProperties::SetMinMarginTop(int32_t value)
{
    minMarginTop_ = std::min(value, marginTop_);
}

void TPageSetupProperties::SetMinMarginRight(int32_t value)
{
    minMarginRight_ = std::min(value, marginRight_);
}

void TPageSetupProperties::SetMinMarginBottom(int32_t value)
{
    minMarginBottom_ = std::min(value, marginBottom_);
}

void TPageSetupProperties::SetPaperSize(int32_t length, int32_t width)
{
    paperLength_ = length;
    paperWidth_ = width;
}
