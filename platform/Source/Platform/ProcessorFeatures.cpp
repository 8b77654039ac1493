#include "platform/Source/Platform/ProcessorFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstdint>

namespace Tovra
{
namespace
{
SProcessorFeatures ProbeProcessorFeatures()
{
    SProcessorFeatures features;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf < 1)
        return features;
    __cpuid(1, eax, ebx, ecx, edx);
    features.m_Pclmul = (ecx & bit_PCLMUL) != 0;
    // A vector unit the system does not save at a switch of threads is not there for the program: the wide
    // registers count only when the system says it keeps them (XCR0: the SSE and AVX halves, and for AVX-512
    // its mask and upper registers too).
    uint64_t saved = 0;
    if ((ecx & bit_OSXSAVE) != 0)
    {
        uint32_t low = 0, high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        saved = (static_cast<uint64_t>(high) << 32) | low;
    }
    const bool avxSaved = (ecx & bit_AVX) != 0 && (saved & 0x6) == 0x6;
    const bool avx512Saved = avxSaved && (saved & 0xE6) == 0xE6;
    if (maxLeaf < 7)
        return features;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    features.m_Avx2 = avxSaved && (ebx & bit_AVX2) != 0;
    features.m_Vpclmulqdq = avxSaved && (ecx & bit_VPCLMULQDQ) != 0;
    features.m_Avx512F = avx512Saved && (ebx & bit_AVX512F) != 0;
    features.m_Avx512BW = avx512Saved && (ebx & bit_AVX512BW) != 0;
    features.m_Avx512Vbmi = avx512Saved && (ecx & bit_AVX512VBMI) != 0;
#endif
    return features;
}
} // namespace

const SProcessorFeatures& GetProcessorFeatures()
{
    static const SProcessorFeatures features = ProbeProcessorFeatures();
    return features;
}
} // namespace Tovra
