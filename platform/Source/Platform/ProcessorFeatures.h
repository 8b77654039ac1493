#pragma once
// The vector instructions the processor offers and the system saves the registers of, for the code that
// picks a vector form at run time. The processor is asked at the first question, once for the process:
// every question of it traps to the hypervisor on a virtual machine, and the compiler's own probe (what
// __builtin_cpu_supports reads) asks it a dozen times before main whether anything needs the answer or not.

namespace Tovra
{
struct SProcessorFeatures
{
    bool m_Pclmul = false;
    bool m_Avx2 = false;
    bool m_Vpclmulqdq = false; // the carry-less multiplication on 256-bit vectors
    bool m_Avx512F = false;
    bool m_Avx512BW = false;
    bool m_Avx512Vbmi = false;
};

// Safe from any thread; the same record for the whole process.
const SProcessorFeatures& GetProcessorFeatures();
} // namespace Tovra
