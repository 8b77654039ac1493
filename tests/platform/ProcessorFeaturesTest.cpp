// The engine's own probe of the vector instructions answers as the compiler's does on this machine: a wrong
// bit would send a vector path to a processor without it (a crash) or keep a machine on the slow path.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Source/Platform/ProcessorFeatures.h"

namespace Tovra::Test
{
namespace
{
#if defined(__x86_64__)
TEST(ProcessorFeatures, AnswersAsTheCompilersProbeForEachFeature)
{
    __builtin_cpu_init();
    const SProcessorFeatures& features = GetProcessorFeatures();
    const struct
    {
        const char* name;
        bool ours;
        bool compilers;
    } cases[] = {
        {"pclmul", features.m_Pclmul, __builtin_cpu_supports("pclmul") != 0},
        {"avx2", features.m_Avx2, __builtin_cpu_supports("avx2") != 0},
        {"vpclmulqdq", features.m_Vpclmulqdq, __builtin_cpu_supports("vpclmulqdq") != 0},
        {"avx512f", features.m_Avx512F, __builtin_cpu_supports("avx512f") != 0},
        {"avx512bw", features.m_Avx512BW, __builtin_cpu_supports("avx512bw") != 0},
        {"avx512vbmi", features.m_Avx512Vbmi, __builtin_cpu_supports("avx512vbmi") != 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ours, c.compilers) << c.name;
}
#endif

TEST(ProcessorFeatures, EveryThreadSeesTheOneRecord)
{
    std::vector<const SProcessorFeatures*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i]() { seen[i] = &GetProcessorFeatures(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const SProcessorFeatures* record : seen)
        EXPECT_EQ(record, &GetProcessorFeatures());
}
} // namespace
} // namespace Tovra::Test
