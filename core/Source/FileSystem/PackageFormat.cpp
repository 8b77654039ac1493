#include "core/Source/FileSystem/PackageFormat.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Source/Platform/ProcessorFeatures.h"

namespace Tovra
{
namespace PackageFormat
{
namespace
{
// Key of the integrity hash; any fixed table works as long as writer and reader share it.
constexpr uint8_t kHashKey[kHashKeyLength] = {
    0x3A, 0x91, 0x5C, 0xE7, 0x12, 0xB4, 0x6F, 0x08, 0xD3, 0x47, 0xA9, 0x2E, 0x75, 0xC1, 0x1B, 0x8D,
    0xF0, 0x64, 0x39, 0xAE, 0x57, 0x02, 0xCB, 0x9F, 0x26, 0x7D, 0xE4, 0x4B, 0xB8, 0x15, 0x60, 0xDA,
    0x83, 0x2F, 0xC6, 0x5A, 0x0D, 0x99, 0x71, 0xE2, 0x48, 0xBD, 0x34, 0xAB, 0x1E, 0x67, 0xF5, 0x8C,
    0x50, 0xC9, 0x06, 0x7B, 0xDE, 0x23, 0x94, 0x6A, 0xB1, 0x3F, 0xE8, 0x41, 0x9C, 0x0A, 0x7E, 0xD5};
constexpr uint32_t kHashSeed = 0x811C9DC5;
constexpr uint32_t kHashPrime = 0x01000193;
} // namespace

bool ArePackagesScrambled()
{
    // This build runs only on desktop systems, none of which is a mobile platform.
    return true;
}

namespace
{
#if defined(__x86_64__)
// 128 bytes a step in four 32-byte words, where the processor has them: half the steps of the 16-byte words.
// Returns the bytes done, a multiple of 128.
__attribute__((target("avx2"))) size_t XorScrambleWide(uint8_t* to, const uint8_t* from, size_t count)
{
    const __m256i key = _mm256_set1_epi8(static_cast<char>(kScrambleByte));
    size_t i = 0;
    for (; count - i >= 128; i += 128)
    {
        const auto* in = reinterpret_cast<const __m256i*>(from + i);
        auto* out = reinterpret_cast<__m256i*>(to + i);
        const __m256i a = _mm256_loadu_si256(in);
        const __m256i b = _mm256_loadu_si256(in + 1);
        const __m256i c = _mm256_loadu_si256(in + 2);
        const __m256i d = _mm256_loadu_si256(in + 3);
        _mm256_storeu_si256(out, _mm256_xor_si256(a, key));
        _mm256_storeu_si256(out + 1, _mm256_xor_si256(b, key));
        _mm256_storeu_si256(out + 2, _mm256_xor_si256(c, key));
        _mm256_storeu_si256(out + 3, _mm256_xor_si256(d, key));
    }
    return i;
}

bool HasWideVectors()
{
    return GetProcessorFeatures().m_Avx2;
}
#endif

// 64 bytes a step, four vector words: every picture a package holds passes through here when it is read,
// and the compiler's own loop of one vector word a step spent as many instructions on counting as on the
// bytes. to may be from (in place).
void XorScrambleByte(uint8_t* to, const uint8_t* from, size_t count)
{
    size_t i = 0;
#if defined(__x86_64__)
    if (count >= 128 && HasWideVectors())
        i = XorScrambleWide(to, from, count);
    const __m128i key = _mm_set1_epi8(static_cast<char>(kScrambleByte));
    for (; count - i >= 64; i += 64)
    {
        const auto* in = reinterpret_cast<const __m128i*>(from + i);
        auto* out = reinterpret_cast<__m128i*>(to + i);
        const __m128i a = _mm_loadu_si128(in);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        const __m128i d = _mm_loadu_si128(in + 3);
        _mm_storeu_si128(out, _mm_xor_si128(a, key));
        _mm_storeu_si128(out + 1, _mm_xor_si128(b, key));
        _mm_storeu_si128(out + 2, _mm_xor_si128(c, key));
        _mm_storeu_si128(out + 3, _mm_xor_si128(d, key));
    }
#endif
    for (; i < count; ++i)
        to[i] = static_cast<uint8_t>(from[i] ^ kScrambleByte);
}
} // namespace

void Scramble(void* bytes, size_t count)
{
    auto* data = static_cast<uint8_t*>(bytes);
    XorScrambleByte(data, data, count);
}

void ScrambleInto(void* destination, const void* source, size_t count)
{
    XorScrambleByte(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), count);
}

void WriteUInt32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t ReadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void EncodeHeader(uint8_t (&bytes)[kHeaderSize], uint32_t fileCount)
{
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, "nlo", 4);
    std::memcpy(bytes + 4, "1.0", 4);
    WriteUInt32(bytes + 8, fileCount);
    std::memcpy(bytes + 12, kDescription, std::strlen(kDescription));
}

SHeader DecodeHeader(const uint8_t (&bytes)[kHeaderSize])
{
    SHeader header;
    header.fileCount = ReadUInt32(bytes + 8);
    return header;
}

void EncodeEntry(uint8_t (&bytes)[kEntrySize], const std::string& name, uint32_t offset, uint32_t size)
{
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, name.data(), std::min<size_t>(name.size(), kNameFieldSize - 1));
    WriteUInt32(bytes + kNameFieldSize, offset);
    WriteUInt32(bytes + kNameFieldSize + 4, size);
}

namespace
{
void CopyStored(void* destination, const uint8_t* stored, size_t count, bool scrambled)
{
    if (scrambled)
        ScrambleInto(destination, stored, count);
    else
        std::memcpy(destination, stored, count);
}
} // namespace

SEntry DecodeEntry(const uint8_t (&bytes)[kEntrySize])
{
    return DecodeStoredEntry(bytes, false);
}

SEntry DecodeStoredEntry(const uint8_t* bytes, bool scrambled)
{
    // Scrambling combines every byte with the same one, so a scrambled terminator is that byte itself.
    const uint8_t key = scrambled ? kScrambleByte : 0;
    SEntry entry;
    const void* terminator = std::memchr(bytes, key, kNameFieldSize);
    entry.nameTerminated = terminator != nullptr;
    if (entry.nameTerminated)
    {
        entry.name.resize(static_cast<size_t>(static_cast<const uint8_t*>(terminator) - bytes));
        CopyStored(entry.name.data(), bytes, entry.name.size(), scrambled);
    }
    uint8_t numbers[8];
    CopyStored(numbers, bytes + kNameFieldSize, sizeof numbers, scrambled);
    entry.offset = ReadUInt32(numbers);
    entry.size = ReadUInt32(numbers + 4);
    return entry;
}

void CPackageHash::Reset(uint32_t startPosition)
{
    m_StartPosition = startPosition;
    m_KeyPosition = startPosition % kHashKeyLength;
    m_Value = kHashSeed ^ startPosition;
}

namespace
{
constexpr uint8_t kScrambleNone = 0;

// The hash chain over count bytes, each combined with the scramble byte (or 0) first.
void FeedChainBytewise(uint32_t& value, uint32_t& keyPosition, const uint8_t* data, size_t count,
                       uint8_t scramble)
{
    uint32_t chain = value;
    uint32_t position = keyPosition;
    const auto step = [&chain, scramble](uint8_t byte, uint8_t key)
    { chain = (chain ^ static_cast<uint8_t>((byte ^ scramble) + key)) * kHashPrime; };
    // Byte by byte up to the key's start, then whole turns of the key, whose bytes lie at fixed places
    // without a wrap-around test (each byte waits on the multiplication before it, which no reordering can
    // avoid: the rest of a step must not add to it), then the bytes left.
    size_t i = 0;
    for (; i < count && position != 0; ++i)
    {
        step(data[i], kHashKey[position]);
        position = position + 1 == kHashKeyLength ? 0 : position + 1;
    }
    for (; count - i >= kHashKeyLength; i += kHashKeyLength)
    {
        for (uint32_t j = 0; j < kHashKeyLength; ++j)
            step(data[i + j], kHashKey[j]);
    }
    for (; i < count; ++i)
    {
        step(data[i], kHashKey[position]);
        position = position + 1 == kHashKeyLength ? 0 : position + 1;
    }
    value = chain;
    keyPosition = position;
}

#if defined(__x86_64__)
// Byte by byte the chain waits about four cycles a byte on its multiplications. The same value comes from
// splitting each step: with L the chain's low byte and b the byte fed, chain ^ b = chain + ((L ^ b) - L), so
//     chain' = prime * (chain + d),  d = (L ^ b) - L,  L' = (0x93 * (L ^ b)) & 0xFF,
// and over n steps chain_n = prime^n * chain_0 + sum of prime^(n-i) * d_i: given the low bytes, the rest
// is a sum of independent products. The low bytes are found a bit at a time: bit k of 0x93 * y is y_k
// combined with a carry that depends only on y's bits below k, so bit k of L runs as a prefix parity of
// terms known once the bits below it are, 64 bytes (one turn of the key) at a time, each bit's parity
// carried from one turn to the next.
constexpr uint32_t kWideTurnBytes = kHashKeyLength;
static_assert(kWideTurnBytes == 64, "one turn of the key fills one vector of bytes");

constexpr uint32_t PrimePower(uint32_t exponent)
{
    uint32_t power = 1;
    for (uint32_t i = 0; i < exponent; ++i)
        power *= kHashPrime;
    return power;
}

uint32_t PrimePowerAtRun(uint64_t exponent)
{
    uint32_t power = 1;
    uint32_t base = kHashPrime;
    for (; exponent != 0; exponent >>= 1)
    {
        if (exponent & 1)
            power *= base;
        base *= base;
    }
    return power;
}

struct SWideConstants
{
    // (0x93 * y) & 0xFF for y < 128, in two vectors of 64 bytes: the products the bits below 7 can select.
    alignas(64) uint8_t lowProducts[128];
    // Byte 4 * j of the g-th: 16 * g + j, the byte of the turn that lane j of that quarter takes.
    alignas(64) uint8_t quarterBytes[4][64];
    // Weight of lane j of the g-th quarter of a turn at the end of that turn: prime^(64 - 16 * g - j).
    alignas(64) uint32_t weights[4][16];
};

constexpr SWideConstants MakeWideConstants()
{
    SWideConstants constants{};
    for (uint32_t y = 0; y < 128; ++y)
        constants.lowProducts[y] = static_cast<uint8_t>(kHashPrime * y);
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        for (uint32_t lane = 0; lane < 16; ++lane)
            constants.quarterBytes[quarter][4 * lane] = static_cast<uint8_t>(16 * quarter + lane);
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        for (uint32_t lane = 0; lane < 16; ++lane)
            constants.weights[quarter][lane] = PrimePower(kWideTurnBytes - 16 * quarter - lane);
    return constants;
}

constexpr SWideConstants kWideConstants = MakeWideConstants();

// Exclusive prefix parity of a mask: bit i is the parity of bits 0..i-1 (a carry-less product by ~1).
__attribute__((target("pclmul,sse4.1"))) inline uint64_t PrefixParityBefore(uint64_t bits)
{
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(bits)), _mm_cvtsi64_si128(-2LL), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
}

// One quarter of a turn's differences into its running sum (Horner's rule a turn at a time). A byte
// permutation with the other three bytes of each lane cleared widens 16 bytes to 32 bits in one step.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline void
AddQuarterTurn(__m512i& sum, __m512i mixed, __m512i low, __m512i quarterBytes, __m512i turnPower)
{
    constexpr __mmask64 kLaneLowBytes = 0x1111111111111111ull;
    const __m512i difference =
        _mm512_sub_epi32(_mm512_maskz_permutexvar_epi8(kLaneLowBytes, quarterBytes, mixed),
                         _mm512_maskz_permutexvar_epi8(kLaneLowBytes, quarterBytes, low));
    sum = _mm512_add_epi32(_mm512_mullo_epi32(sum, turnPower), difference);
}

struct SWideState
{
    __m512i key;
    __m512i scrambleBytes;
    __m512i productsLow;
    __m512i productsHigh;
    __m512i turnPower;
    __m512i quarterBytes[4];
    // Each low bit's parity carried into the next turn, as all ones or all zeros.
    uint64_t carries[8];
    // Lane j of the g-th: the sum over the turns so far of d at byte 16 * g + j, weighted by the prime's
    // power of the turns after it.
    __m512i sums[4];
};

// Group turns at once, a bit of every turn before the next bit: a turn's bit waits only on the turn's bits
// below it and the bit's carry from the turn before, so the turns' chains of vector and mask steps overlap.
template <int Group>
__attribute__((target("avx512f,avx512bw,avx512vbmi,pclmul,sse4.1"))) inline void
FeedTurnGroup(SWideState& state, const uint8_t* data)
{
    __m512i fed[Group];
    __m512i low[Group];
    for (int turn = 0; turn < Group; ++turn)
    {
        fed[turn] = _mm512_add_epi8(
            _mm512_xor_si512(_mm512_loadu_si512(data + turn * kWideTurnBytes), state.scrambleBytes),
            state.key);
        low[turn] = _mm512_setzero_si512();
    }
    for (uint32_t bit = 0; bit < 8; ++bit)
    {
        const __m512i bitMask = _mm512_set1_epi8(static_cast<char>(1u << bit));
        const __m512i belowMask = _mm512_set1_epi8(static_cast<char>((1u << bit) - 1));
        uint64_t carry = state.carries[bit];
        for (int turn = 0; turn < Group; ++turn)
        {
            // (low ^ fed) & (the bits below this one): 0x28 is (A ^ B) & C.
            const __m512i below = _mm512_ternarylogic_epi32(low[turn], fed[turn], belowMask, 0x28);
            const __m512i product = _mm512_permutex2var_epi8(state.productsLow, below, state.productsHigh);
            const uint64_t terms =
                _cvtmask64_u64(_mm512_test_epi8_mask(_mm512_xor_si512(product, fed[turn]), bitMask));
            const uint64_t bits = PrefixParityBefore(terms) ^ carry;
            carry = static_cast<uint64_t>(static_cast<int64_t>(bits ^ terms) >> 63);
            low[turn] = _mm512_mask_add_epi8(low[turn], _cvtu64_mask64(bits), low[turn], bitMask);
        }
        state.carries[bit] = carry;
    }
    for (int turn = 0; turn < Group; ++turn)
    {
        // d_i = (L_i ^ b_i) - L_i, widened to 32 bits a quarter of the turn at a time.
        const __m512i mixed = _mm512_xor_si512(low[turn], fed[turn]);
        AddQuarterTurn(state.sums[0], mixed, low[turn], state.quarterBytes[0], state.turnPower);
        AddQuarterTurn(state.sums[1], mixed, low[turn], state.quarterBytes[1], state.turnPower);
        AddQuarterTurn(state.sums[2], mixed, low[turn], state.quarterBytes[2], state.turnPower);
        AddQuarterTurn(state.sums[3], mixed, low[turn], state.quarterBytes[3], state.turnPower);
    }
}

// Hashes whole turns of the key from key position 0; the chain's value before and after.
__attribute__((target("avx512f,avx512bw,avx512vbmi,pclmul,sse4.1"))) uint32_t
FeedTurnsWide512(uint32_t chain, const uint8_t* data, size_t turns, uint8_t scramble)
{
    constexpr size_t kGroup = 4;
    SWideState state;
    state.key = _mm512_loadu_si512(kHashKey);
    state.scrambleBytes = _mm512_set1_epi8(static_cast<char>(scramble));
    state.productsLow = _mm512_load_si512(kWideConstants.lowProducts);
    state.productsHigh = _mm512_load_si512(kWideConstants.lowProducts + 64);
    state.turnPower = _mm512_set1_epi32(static_cast<int>(PrimePower(kWideTurnBytes)));
    for (uint32_t bit = 0; bit < 8; ++bit)
        state.carries[bit] = 0 - static_cast<uint64_t>((chain >> bit) & 1);
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
    {
        state.quarterBytes[quarter] = _mm512_load_si512(kWideConstants.quarterBytes[quarter]);
        state.sums[quarter] = _mm512_setzero_si512();
    }
    size_t turn = 0;
    for (; turns - turn >= kGroup; turn += kGroup)
        FeedTurnGroup<kGroup>(state, data + turn * kWideTurnBytes);
    for (; turn < turns; ++turn)
        FeedTurnGroup<1>(state, data + turn * kWideTurnBytes);
    __m512i weighted = _mm512_setzero_si512();
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        weighted = _mm512_add_epi32(
            weighted,
            _mm512_mullo_epi32(state.sums[quarter], _mm512_load_si512(kWideConstants.weights[quarter])));
    alignas(64) uint32_t lanes[16];
    _mm512_store_si512(lanes, weighted);
    uint32_t total = PrimePowerAtRun(static_cast<uint64_t>(turns) * kWideTurnBytes) * chain;
    for (uint32_t lane : lanes)
        total += lane;
    return total;
}

// The same on 32-byte vectors, for processors without the 64-byte ones: a turn in two halves. The products
// of the bits below are kept as they grow, P = (0x93 * (y & (2^k - 1))) & 0xFF gaining bit k's share once
// that bit is known, so that after the last bit P is 0x93 * y, the next byte's low byte: the low bytes of a
// turn are its products moved on by one byte, and only their bits are found a bit at a time.
struct SWideState256
{
    __m256i key[2];
    __m256i scrambleBytes;
    uint64_t carries[8];
    // Byte 31: the low byte the next turn starts with.
    __m256i lastProducts;
    // Lane l of the k-th: the running sum for byte 8 * k + l of the turn.
    __m256i sums[8];
};

// All ones in byte i where bit i of the 32 bits is set.
__attribute__((target("avx2"))) inline __m256i BitsToBytes256(uint32_t bits)
{
    const __m256i spread = _mm256_shuffle_epi8(
        _mm256_set1_epi32(static_cast<int>(bits)),
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i select = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, select), select);
}

// Bit Bit of every byte of the 64, as a mask: moved to the top of its byte, where the byte mask is taken.
template <uint32_t Bit>
__attribute__((target("avx2"))) inline uint64_t ByteBits256(__m256i first, __m256i second)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(first, 7 - Bit)))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(second, 7 - Bit))))
               << 32;
}

template <uint32_t Bit, int Group>
__attribute__((target("avx2,pclmul,sse4.1"))) inline void FeedBit256(SWideState256& state,
                                                                     const __m256i (&fed)[Group][2],
                                                                     __m256i (&products)[Group][2])
{
    const __m256i share = _mm256_set1_epi8(static_cast<char>((kHashPrime << Bit) & 0xFF));
    uint64_t carry = state.carries[Bit];
    for (int turn = 0; turn < Group; ++turn)
    {
        // Bit Bit of the next low byte is this one's combined with the term (P ^ b) of the bits below.
        const uint64_t terms = ByteBits256<Bit>(_mm256_xor_si256(products[turn][0], fed[turn][0]),
                                                _mm256_xor_si256(products[turn][1], fed[turn][1]));
        const uint64_t bits = PrefixParityBefore(terms) ^ carry;
        carry = static_cast<uint64_t>(static_cast<int64_t>(bits ^ terms) >> 63);
        // Bit Bit of y = L ^ b adds its share to the products.
        const uint64_t mixed = bits ^ ByteBits256<Bit>(fed[turn][0], fed[turn][1]);
        for (int half = 0; half < 2; ++half)
            products[turn][half] = _mm256_add_epi8(
                products[turn][half],
                _mm256_and_si256(BitsToBytes256(static_cast<uint32_t>(mixed >> (32 * half))), share));
    }
    state.carries[Bit] = carry;
}

template <uint32_t First, int Group, uint32_t... Bits>
__attribute__((target("avx2,pclmul,sse4.1"))) inline void
FeedBits256(SWideState256& state, const __m256i (&fed)[Group][2], __m256i (&products)[Group][2],
            std::integer_sequence<uint32_t, Bits...>)
{
    (FeedBit256<First + Bits, Group>(state, fed, products), ...);
}

// The 32 bytes before these, moved on by one byte: byte 31 of before, then bytes 0 to 30 of these.
__attribute__((target("avx2"))) inline __m256i ShiftInByte256(__m256i bytes, __m256i before)
{
    return _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(bytes, before, 0x03), 15);
}

// Bits First to Last - 1 of a group of turns' low bytes. The products start from those the bits below left in
// stored (from 0 before bit 0) and, below the last bit, go back there; after the last bit the turns'
// differences go into the sums.
template <uint32_t First, uint32_t Last, int Group>
__attribute__((target("avx2,pclmul,sse4.1"))) inline void
FeedTurnGroup256(SWideState256& state, const uint8_t* data, uint8_t* stored, __m256i turnPower)
{
    __m256i fed[Group][2];
    __m256i products[Group][2];
    for (int turn = 0; turn < Group; ++turn)
    {
        for (int half = 0; half < 2; ++half)
        {
            const size_t at = turn * kWideTurnBytes + 32 * half;
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
            fed[turn][half] = _mm256_add_epi8(_mm256_xor_si256(bytes, state.scrambleBytes), state.key[half]);
            products[turn][half] = First == 0 ? _mm256_setzero_si256()
                                              : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stored + at));
        }
    }
    FeedBits256<First, Group>(state, fed, products, std::make_integer_sequence<uint32_t, Last - First>());
    if constexpr (Last < 8)
    {
        for (int turn = 0; turn < Group; ++turn)
            for (int half = 0; half < 2; ++half)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(stored + turn * kWideTurnBytes + 32 * half),
                                    products[turn][half]);
        return;
    }
    for (int turn = 0; turn < Group; ++turn)
    {
        const __m256i low[2] = {ShiftInByte256(products[turn][0], state.lastProducts),
                                ShiftInByte256(products[turn][1], products[turn][0])};
        state.lastProducts = products[turn][1];
        for (int half = 0; half < 2; ++half)
        {
            // d_i = (L_i ^ b_i) - L_i, widened to 32 bits eight bytes at a time.
            const __m256i mixed = _mm256_xor_si256(low[half], fed[turn][half]);
            const __m128i mixedParts[2] = {_mm256_castsi256_si128(mixed), _mm256_extracti128_si256(mixed, 1)};
            const __m128i lowParts[2] = {_mm256_castsi256_si128(low[half]), _mm256_extracti128_si256(low[half], 1)};
            for (int part = 0; part < 4; ++part)
            {
                const __m128i mixedBytes =
                    part % 2 == 0 ? mixedParts[part / 2] : _mm_srli_si128(mixedParts[part / 2], 8);
                const __m128i lowBytes = part % 2 == 0 ? lowParts[part / 2] : _mm_srli_si128(lowParts[part / 2], 8);
                __m256i& sum = state.sums[4 * half + part];
                sum = _mm256_add_epi32(_mm256_mullo_epi32(sum, turnPower),
                                       _mm256_sub_epi32(_mm256_cvtepu8_epi32(mixedBytes),
                                                        _mm256_cvtepu8_epi32(lowBytes)));
            }
        }
    }
}

// The state a run of whole turns starts from, the chain's value before it.
__attribute__((target("avx2"))) void StartWide256(SWideState256& state, uint32_t chain, uint8_t scramble)
{
    state.key[0] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHashKey));
    state.key[1] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHashKey + 32));
    state.scrambleBytes = _mm256_set1_epi8(static_cast<char>(scramble));
    for (uint32_t bit = 0; bit < 8; ++bit)
        state.carries[bit] = 0 - static_cast<uint64_t>((chain >> bit) & 1);
    state.lastProducts = _mm256_set1_epi8(static_cast<char>(chain & 0xFF));
    for (__m256i& sum : state.sums)
        sum = _mm256_setzero_si256();
}

// Whole turns through bits First to Last - 1; stored holds their products, turn for turn.
template <uint32_t First, uint32_t Last>
__attribute__((target("avx2,pclmul,sse4.1"))) void FeedTurns256(SWideState256& state, const uint8_t* data,
                                                                uint8_t* stored, size_t turns)
{
    // Eight turns side by side: a turn's bits are a chain of dependent steps, and with four the processor
    // waited on them (a twentieth slower, although the vectors then spill).
    constexpr size_t kGroup = 8;
    const __m256i turnPower = _mm256_set1_epi32(static_cast<int>(PrimePower(kWideTurnBytes)));
    // A run through all eight bits stores nothing.
    const auto storedAt = [stored](size_t turn)
    { return First == 0 && Last == 8 ? nullptr : stored + turn * kWideTurnBytes; };
    size_t turn = 0;
    for (; turns - turn >= kGroup; turn += kGroup)
        FeedTurnGroup256<First, Last, kGroup>(state, data + turn * kWideTurnBytes, storedAt(turn), turnPower);
    for (; turn < turns; ++turn)
        FeedTurnGroup256<First, Last, 1>(state, data + turn * kWideTurnBytes, storedAt(turn), turnPower);
}

// The chain's value after a run of turns whose sums the state holds.
__attribute__((target("avx2"))) uint32_t EndWide256(const SWideState256& state, uint32_t chain, size_t turns)
{
    // The weights of the 64-byte form lie byte after byte: prime^(64 - j) for byte j.
    const uint32_t* weights = &kWideConstants.weights[0][0];
    __m256i weighted = _mm256_setzero_si256();
    for (uint32_t k = 0; k < 8; ++k)
        weighted = _mm256_add_epi32(
            weighted, _mm256_mullo_epi32(state.sums[k],
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * k))));
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), weighted);
    uint32_t total = PrimePowerAtRun(static_cast<uint64_t>(turns) * kWideTurnBytes) * chain;
    for (uint32_t lane : lanes)
        total += lane;
    return total;
}

uint32_t FeedTurnsWide256(uint32_t chain, const uint8_t* data, size_t turns, uint8_t scramble)
{
    SWideState256 state;
    StartWide256(state, chain, scramble);
    FeedTurns256<0, 8>(state, data, nullptr, turns);
    return EndWide256(state, chain, turns);
}

bool CanFeedWide512()
{
    const SProcessorFeatures& features = GetProcessorFeatures();
    return features.m_Avx512F && features.m_Avx512BW && features.m_Avx512Vbmi && features.m_Pclmul;
}

bool CanFeedWide256()
{
    const SProcessorFeatures& features = GetProcessorFeatures();
    return features.m_Avx2 && features.m_Pclmul;
}

std::atomic<bool> g_Wide512Allowed{true};

bool CanFeedWide()
{
    return CanFeedWide512() || CanFeedWide256();
}

uint32_t FeedTurnsWide(uint32_t chain, const uint8_t* data, size_t turns, uint8_t scramble)
{
    if (CanFeedWide512() && g_Wide512Allowed.load(std::memory_order_relaxed))
        return FeedTurnsWide512(chain, data, turns, scramble);
    return FeedTurnsWide256(chain, data, turns, scramble);
}
#else
constexpr uint32_t kWideTurnBytes = kHashKeyLength;
uint32_t FeedTurnsWide(uint32_t chain, const uint8_t*, size_t, uint8_t)
{
    return chain;
}
bool CanFeedWide()
{
    return false;
}
bool CanFeedWide512()
{
    return false;
}
std::atomic<bool> g_Wide512Allowed{true};
#endif

std::atomic<bool> g_WideHashAllowed{true};
// Below this many whole turns the vector form's set-up and final sums cost more than the bytes it saves.
constexpr size_t kMinWideTurns = 4;

void FeedChain(uint32_t& value, uint32_t& keyPosition, const uint8_t* data, size_t count, uint8_t scramble)
{
    const size_t head = std::min<size_t>(count, (kHashKeyLength - keyPosition) % kHashKeyLength);
    const size_t turns = (count - head) / kWideTurnBytes;
    if (turns < kMinWideTurns || !g_WideHashAllowed.load(std::memory_order_relaxed) || !CanFeedWide())
    {
        FeedChainBytewise(value, keyPosition, data, count, scramble);
        return;
    }
    FeedChainBytewise(value, keyPosition, data, head, scramble);
    value = FeedTurnsWide(value, data + head, turns, scramble);
    const size_t done = head + turns * kWideTurnBytes;
    FeedChainBytewise(value, keyPosition, data + done, count - done, scramble);
}
} // namespace

bool IsWideHashAvailable()
{
    return CanFeedWide();
}

void AllowWideHash(bool allowed)
{
    g_WideHashAllowed.store(allowed, std::memory_order_relaxed);
}

bool IsWideHash512Available()
{
    return CanFeedWide512();
}

void AllowWideHash512(bool allowed)
{
    g_Wide512Allowed.store(allowed, std::memory_order_relaxed);
}

void CPackageHash::Feed(const void* bytes, size_t count)
{
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count, kScrambleNone);
}

void CPackageHash::FeedScrambled(const void* bytes, size_t count)
{
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count, kScrambleByte);
}

void EncodeTrailer(uint8_t (&bytes)[kTrailerSize], bool scrambled, const CPackageHash& hash)
{
    WriteUInt32(bytes, scrambled ? hash.GetValue() : kPlainMarkerValue);
    WriteUInt32(bytes + 4, scrambled ? hash.GetStartPosition() : kPlainMarkerStart);
}
} // namespace PackageFormat
} // namespace Tovra
