#include <cstdint>

// Loads like the engine but exports no entry of its name.
extern "C" int32_t ITOLVAR(int32_t argument)
{
    return argument;
}
