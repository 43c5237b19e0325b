#include <cstdint>

extern "C" int32_t DependencyValue();

// Uses the dependency so that the linker records it as needed.
extern "C" int32_t NeedsDependency()
{
    return DependencyValue();
}
