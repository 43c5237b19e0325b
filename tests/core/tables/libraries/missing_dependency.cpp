#include <cstdint>

// Linked into needs_missing_dependency but kept where the loader cannot find it.
extern "C" int32_t DependencyValue()
{
    return 7;
}
