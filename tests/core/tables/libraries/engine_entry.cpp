#include "core/tables/dynamic_library.h"

#include <cstdint>

// Stands in for the engine: its result shows that the right entry was called
// with the right argument.
extern "C" int32_t TOLVAR_STDCALL _ITOLVAR(int32_t value)
{
    return value * 3 + 1;
}
