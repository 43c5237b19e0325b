#include <cstdint>

// A library that loads but exports no engine entry.
extern "C" int32_t OtherEntry(int32_t value)
{
    return value;
}
