// The benchmark program: each case times the engine's way beside the bare minimum of the same work
// ("<case>/engine" and "<case>/bare"); tools/bench.sh prints the ratios.

#include <benchmark/benchmark.h>

#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/Platform/Logger.h"

int main(int argc, char** argv)
{
    if (auto logger = Tovra::GetLogger())
        logger->SetSinkFlags(0);
    Tovra::RegisterStaticTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
