// The game executable. Until the engine root lands it only proves that the engine links and logs.
#include "platform/Source/Platform/Log.h"

#include <cstdio>

int main()
{
    TV_LOG_INFO(0, "tovra started");
    std::puts("tovra: the engine is being built; nothing to show yet.");
    return 0;
}
