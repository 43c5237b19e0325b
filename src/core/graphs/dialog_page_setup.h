#pragma once

#include <cstdint>
#include <initializer_list>

// Options of the page-setup dialog, in the order of the set.
enum TPageSetupFlags : uint8_t {
    poDefaultMinMargins,
    poDisableMargins,
    poMargins,
    poMinMargins,
    poDisableOrientation,
    poDisablePaper,
    poDisablePrinter,
    poHundredthsOfMillimeters,
    poThousandthsOfInches,
};

// A set of page-setup options.
class TPageOptions {
public:
    TPageOptions() = default;
    TPageOptions(std::initializer_list<TPageSetupFlags> members);

    bool Contains(TPageSetupFlags member) const { return (members_ & Bit(member)) != 0; }
    void Include(TPageSetupFlags member) { members_ |= Bit(member); }
    void Exclude(TPageSetupFlags member) { members_ &= ~Bit(member); }

    bool operator==(const TPageOptions& other) const { return members_ == other.members_; }
    bool operator!=(const TPageOptions& other) const { return members_ != other.members_; }

private:
    static uint16_t Bit(TPageSetupFlags member) { return uint16_t(1u << member); }
    uint16_t members_ = 0;
};

// The flag of the system's page-setup dialog that a member stands for.
uint32_t PageSetupFlag(TPageSetupFlags member);

// What the page-setup dialog keeps between runs: its options and the margins, in thousandths
// of an inch or hundredths of a millimetre as the options say, and the paper size of the last
// accepted run in the same unit. A margin never lies below its minimum margin.
class TPageSetupProperties {
public:
    // Options [poDefaultMinMargins, poHundredthsOfMillimeters]; every margin and size 0.
    TPageSetupProperties();

    TPageOptions Options() const { return options_; }
    // Of each pair that excludes each other (default or own minimum margins; millimetres or
    // inches) the member newly added wins; when both are new, poDefaultMinMargins and
    // poHundredthsOfMillimeters stay.
    void SetOptions(TPageOptions options);
    // The OR of the members' system flags.
    uint32_t Flags() const;

    int32_t MarginLeft() const { return marginLeft_; }
    int32_t MarginTop() const { return marginTop_; }
    int32_t MarginRight() const { return marginRight_; }
    int32_t MarginBottom() const { return marginBottom_; }
    // Raised to the matching minimum margin.
    void SetMarginLeft(int32_t value);
    void SetMarginTop(int32_t value);
    void SetMarginRight(int32_t value);
    void SetMarginBottom(int32_t value);

    int32_t MinMarginLeft() const { return minMarginLeft_; }
    int32_t MinMarginTop() const { return minMarginTop_; }
    int32_t MinMarginRight() const { return minMarginRight_; }
    int32_t MinMarginBottom() const { return minMarginBottom_; }
    // Lowered to the matching margin.
    void SetMinMarginLeft(int32_t value);
    void SetMinMarginTop(int32_t value);
    void SetMinMarginRight(int32_t value);
    void SetMinMarginBottom(int32_t value);

    // The paper's vertical and horizontal size.
    int32_t PaperLength() const { return paperLength_; }
    int32_t PaperWidth() const { return paperWidth_; }

protected:
    void SetPaperSize(int32_t length, int32_t width);

private:
    TPageOptions options_;
    int32_t marginLeft_ = 0;
    int32_t marginTop_ = 0;
    int32_t marginRight_ = 0;
    int32_t marginBottom_ = 0;
    int32_t minMarginLeft_ = 0;
    int32_t minMarginTop_ = 0;
    int32_t minMarginRight_ = 0;
    int32_t minMarginBottom_ = 0;
    int32_t paperLength_ = 0;
    int32_t paperWidth_ = 0;
};
