#include "core/Source/FileSystem/PackageFormat.h"

#include "platform/Source/Threads/ParallelParts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

void Scramble(void* bytes, size_t count)
{
    auto* data = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        data[i] ^= kScrambleByte;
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

SEntry DecodeEntry(const uint8_t (&bytes)[kEntrySize])
{
    SEntry entry;
    const void* terminator = std::memchr(bytes, 0, kNameFieldSize);
    entry.nameTerminated = terminator != nullptr;
    if (entry.nameTerminated)
        entry.name.assign(reinterpret_cast<const char*>(bytes),
                          static_cast<const uint8_t*>(terminator) - bytes);
    entry.offset = ReadUInt32(bytes + kNameFieldSize);
    entry.size = ReadUInt32(bytes + kNameFieldSize + 4);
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
// The hash chain over count bytes, each passed through the transform first (the scrambling, or none).
template <class Transform>
void FeedChain(uint32_t& value, uint32_t& keyPosition, const uint8_t* data, size_t count, Transform transform)
{
    uint32_t chain = value;
    uint32_t position = keyPosition;
    const auto step = [&chain, transform](uint8_t byte, uint8_t key)
    { chain = (chain ^ static_cast<uint8_t>(transform(byte) + key)) * kHashPrime; };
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
} // namespace

// The chain in pieces on threads. For a byte b below 256 and the state's low byte L, H ^ b = H - L + (L ^ b),
// so a step is H' = P*(H - L) + P*(L ^ b): the low byte follows a chain of its own, L' = low byte of
// P*(L ^ b), and two states with the same low byte stay apart by the difference times P at each step. A
// piece's end state is therefore the chain over it from its start's low byte alone, plus P^length times the
// rest of its start state: the pieces run at once as soon as the low byte at each piece's start is known.
//
// The low-byte chain is serial byte by byte but not bit by bit: P is odd, so bit k of P*x is x's bit k plus
// bit k of P times x's bits below k. Bit k of L is thus a running XOR over the positions of a term made of
// the byte and the bits below k, each plane a prefix XOR once the planes under it are known. Every plane is
// taken for all pieces at once, each piece starting from 0; flipping a piece's start bit flips its whole
// plane, so the true start bits follow from the pieces' parities before the next plane. With every plane
// known the low byte is known everywhere, and a piece's chain runs as several interleaved chains of its own.
namespace
{
constexpr uint8_t kLowPrime = static_cast<uint8_t>(kHashPrime);
constexpr size_t kPlaneBlock = 64;
static_assert(kHashKeyLength == kPlaneBlock, "a block of a plane is one turn of the key");
constexpr uint32_t kPlaneCount = 8;
// Chains a piece interleaves: the multiplications of one wait on each other, those of several do not.
constexpr uint32_t kChainLanes = 4;
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// The key twice over, so that a turn read from any position needs no wrap-around.
struct SDoubledKey
{
    uint8_t bytes[2 * kHashKeyLength] = {};
};
constexpr SDoubledKey MakeDoubledKey()
{
    SDoubledKey key;
    for (uint32_t i = 0; i < 2 * kHashKeyLength; ++i)
        key.bytes[i] = kHashKey[i % kHashKeyLength];
    return key;
}
constexpr SDoubledKey kDoubledKey = MakeDoubledKey();

template <bool Scrambled>
uint8_t Transformed(uint8_t byte)
{
    return Scrambled ? static_cast<uint8_t>(byte ^ kScrambleByte) : byte;
}

uint32_t PrimePower(uint64_t exponent)
{
    uint32_t power = 1;
    for (uint32_t base = kHashPrime; exponent != 0; exponent >>= 1, base *= base)
    {
        if (exponent & 1)
            power *= base;
    }
    return power;
}

// The state after a run that started in state before, from the run's chain started in the low byte alone.
uint32_t JoinRun(uint32_t before, uint8_t startLow, uint32_t chainFromLow, uint64_t length)
{
    return chainFromLow + PrimePower(length) * (before - startLow);
}

struct SHashPiece
{
    size_t begin = 0;
    size_t count = 0;
    uint32_t keyPosition = 0;
    // The low byte of the state before the piece: its bits are found a plane at a time.
    uint8_t start = 0;
    uint8_t parity = 0;
    // The chain over the piece started in the low byte alone.
    uint32_t chain = 0;
};

// The planes' bits in low run from a zero start at each piece; known holds the piece's true start bits below
// the plane being taken. Each of these writes the plane's bits (running on from carry) into low and returns
// the carry after the last byte.
template <bool Scrambled>
uint8_t PlaneBytes(const uint8_t* data, uint8_t* low, size_t count, uint32_t keyPosition, uint32_t plane,
                   uint8_t known, uint8_t carry)
{
    const uint8_t mask = static_cast<uint8_t>((1u << plane) - 1);
    for (size_t i = 0; i < count; ++i)
    {
        const auto byte = static_cast<uint8_t>(Transformed<Scrambled>(data[i]) + kHashKey[keyPosition]);
        keyPosition = keyPosition + 1 == kHashKeyLength ? 0 : keyPosition + 1;
        const uint8_t below = plane == 0 ? 0 : low[i];
        const auto x = static_cast<uint8_t>((below ^ known ^ byte) & mask);
        low[i] = static_cast<uint8_t>(below | (carry << plane));
        carry ^= static_cast<uint8_t>((byte ^ static_cast<uint8_t>(kLowPrime * x)) >> plane) & 1;
    }
    return carry;
}

// A block's terms (one bit a byte) become the plane's bits: each byte's is the XOR of the terms before it.
inline uint64_t RunningBits(uint64_t terms, uint64_t& running)
{
    uint64_t prefix = terms;
    for (uint32_t shift = 1; shift < 64; shift *= 2)
        prefix ^= prefix << shift;
    const uint64_t bits = (prefix << 1) ^ running;
    if (prefix >> 63)
        running = ~running;
    return bits;
}

#if defined(__SSE2__)
// Over whole turns of the key, 16 bytes at a time: the products in 16-bit lanes, a block's terms gathered
// into one word, spread back into the bytes as the plane's bit.
template <bool Scrambled>
uint8_t PlaneBlocks(const uint8_t* data, uint8_t* low, size_t blocks, uint32_t keyPosition, uint32_t plane,
                    uint8_t known, uint8_t carry)
{
    __m128i key[4];
    for (uint32_t c = 0; c < 4; ++c)
        key[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDoubledKey.bytes + keyPosition + 16 * c));
    const __m128i scramble = _mm_set1_epi8(static_cast<char>(kScrambleByte));
    const __m128i mask = _mm_set1_epi8(static_cast<char>((1u << plane) - 1));
    const __m128i knownBits = _mm_set1_epi8(static_cast<char>(known));
    const __m128i prime = _mm_set1_epi16(kLowPrime);
    const __m128i evenBytes = _mm_set1_epi16(0x00FF);
    const __m128i toTop = _mm_cvtsi32_si128(static_cast<int>(7 - plane));
    const __m128i bitOfByte = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    const __m128i planeBit = _mm_set1_epi8(static_cast<char>(1u << plane));
    uint64_t running = carry ? ~0ull : 0;
    for (size_t block = 0; block < blocks; ++block, data += kPlaneBlock, low += kPlaneBlock)
    {
        __m128i below[4];
        uint64_t terms = 0;
        for (uint32_t c = 0; c < 4; ++c)
        {
            __m128i byte = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * c));
            if (Scrambled)
                byte = _mm_xor_si128(byte, scramble);
            byte = _mm_add_epi8(byte, key[c]);
            below[c] = plane == 0 ? _mm_setzero_si128()
                                  : _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + 16 * c));
            const __m128i x = _mm_and_si128(_mm_xor_si128(_mm_xor_si128(below[c], knownBits), byte), mask);
            const __m128i even = _mm_and_si128(_mm_mullo_epi16(x, prime), evenBytes);
            const __m128i odd = _mm_slli_epi16(_mm_mullo_epi16(_mm_srli_epi16(x, 8), prime), 8);
            const __m128i term = _mm_sll_epi16(_mm_xor_si128(byte, _mm_or_si128(even, odd)), toTop);
            terms |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(term))) << (16 * c);
        }
        const uint64_t bits = RunningBits(terms, running);
        for (uint32_t c = 0; c < 4; ++c)
        {
            const uint64_t word = bits >> (16 * c);
            const __m128i spread = _mm_set_epi64x(static_cast<long long>(((word >> 8) & 0xFF) * kEveryByte),
                                                  static_cast<long long>((word & 0xFF) * kEveryByte));
            const __m128i set =
                _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(spread, bitOfByte), bitOfByte), planeBit);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(low + 16 * c), _mm_or_si128(below[c], set));
        }
    }
    return static_cast<uint8_t>(running & 1);
}

// The same 32 bytes at a time, on processors that have the wider instructions.
template <bool Scrambled>
__attribute__((target("avx2"))) uint8_t PlaneBlocksWide(const uint8_t* data, uint8_t* low, size_t blocks,
                                                        uint32_t keyPosition, uint32_t plane, uint8_t known,
                                                        uint8_t carry)
{
    __m256i key[2];
    for (uint32_t c = 0; c < 2; ++c)
        key[c] =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kDoubledKey.bytes + keyPosition + 32 * c));
    const __m256i scramble = _mm256_set1_epi8(static_cast<char>(kScrambleByte));
    const __m256i mask = _mm256_set1_epi8(static_cast<char>((1u << plane) - 1));
    const __m256i knownBits = _mm256_set1_epi8(static_cast<char>(known));
    const __m256i prime = _mm256_set1_epi16(kLowPrime);
    const __m256i evenBytes = _mm256_set1_epi16(0x00FF);
    const __m128i toTop = _mm_cvtsi32_si128(static_cast<int>(7 - plane));
    const __m256i bitOfByte = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    // Byte i of a 32-bit word spread over bytes 8i to 8i + 7 (each 16-byte half picks from its own copy).
    const __m256i spreadIndex = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
                                                 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i planeBit = _mm256_set1_epi8(static_cast<char>(1u << plane));
    uint64_t running = carry ? ~0ull : 0;
    for (size_t block = 0; block < blocks; ++block, data += kPlaneBlock, low += kPlaneBlock)
    {
        __m256i below[2];
        uint64_t terms = 0;
        for (uint32_t c = 0; c < 2; ++c)
        {
            __m256i byte = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * c));
            if (Scrambled)
                byte = _mm256_xor_si256(byte, scramble);
            byte = _mm256_add_epi8(byte, key[c]);
            below[c] = plane == 0 ? _mm256_setzero_si256()
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low + 32 * c));
            const __m256i x =
                _mm256_and_si256(_mm256_xor_si256(_mm256_xor_si256(below[c], knownBits), byte), mask);
            const __m256i even = _mm256_and_si256(_mm256_mullo_epi16(x, prime), evenBytes);
            const __m256i odd = _mm256_slli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), prime), 8);
            const __m256i term = _mm256_sll_epi16(_mm256_xor_si256(byte, _mm256_or_si256(even, odd)), toTop);
            terms |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(term))) << (32 * c);
        }
        const uint64_t bits = RunningBits(terms, running);
        for (uint32_t c = 0; c < 2; ++c)
        {
            const __m256i word = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(bits >> (32 * c))));
            const __m256i spread = _mm256_shuffle_epi8(word, spreadIndex);
            const __m256i set =
                _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_and_si256(spread, bitOfByte), bitOfByte), planeBit);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(low + 32 * c), _mm256_or_si256(below[c], set));
        }
    }
    return static_cast<uint8_t>(running & 1);
}

bool HasWideVectors()
{
    static const bool s_Wide = __builtin_cpu_supports("avx2");
    return s_Wide;
}
#endif

template <bool Scrambled>
uint8_t PieceParity(const uint8_t* data, uint8_t* low, const SHashPiece& piece, uint32_t plane, bool wide)
{
    const auto known = static_cast<uint8_t>(piece.start & ((1u << plane) - 1));
    size_t done = 0;
    uint8_t carry = 0;
#if defined(__SSE2__)
    const size_t blocks = piece.count / kPlaneBlock;
    carry = wide ? PlaneBlocksWide<Scrambled>(data + piece.begin, low + piece.begin, blocks,
                                              piece.keyPosition, plane, known, carry)
                 : PlaneBlocks<Scrambled>(data + piece.begin, low + piece.begin, blocks, piece.keyPosition,
                                          plane, known, carry);
    done = blocks * kPlaneBlock;
#else
    (void)wide;
#endif
    return PlaneBytes<Scrambled>(data + piece.begin + done, low + piece.begin + done, piece.count - done,
                                 piece.keyPosition, plane, known, carry);
}

// The piece's chain from its start's low byte, as kChainLanes chains over equal runs of whole key turns (each
// from the low byte at its run's start), the last going on to the piece's end, joined in order.
template <bool Scrambled>
uint32_t PieceChain(const uint8_t* data, const uint8_t* low, const SHashPiece& piece)
{
    const uint8_t* bytes = data + piece.begin;
    const size_t run = piece.count / (kChainLanes * kPlaneBlock) * kPlaneBlock;
    uint32_t state[kChainLanes];
    uint8_t startLow[kChainLanes];
    for (uint32_t lane = 0; lane < kChainLanes; ++lane)
    {
        startLow[lane] = static_cast<uint8_t>(low[piece.begin + lane * run] ^ piece.start);
        state[lane] = startLow[lane];
    }
    const uint8_t* key = kDoubledKey.bytes + piece.keyPosition;
    for (size_t i = 0; i < run; i += kPlaneBlock)
    {
        for (uint32_t j = 0; j < kPlaneBlock; ++j)
        {
            for (uint32_t lane = 0; lane < kChainLanes; ++lane)
            {
                const auto byte =
                    static_cast<uint8_t>(Transformed<Scrambled>(bytes[lane * run + i + j]) + key[j]);
                state[lane] = (state[lane] ^ byte) * kHashPrime;
            }
        }
    }
    uint32_t position = piece.keyPosition;
    const size_t last = (kChainLanes - 1) * run;
    FeedChain(state[kChainLanes - 1], position, bytes + last + run, piece.count - last - run,
              Transformed<Scrambled>);
    uint32_t chain = state[0];
    for (uint32_t lane = 1; lane < kChainLanes; ++lane)
        chain =
            JoinRun(chain, startLow[lane], state[lane], lane + 1 < kChainLanes ? run : piece.count - last);
    return chain;
}

template <bool Scrambled>
void FeedChainInPieces(uint32_t& value, uint32_t& keyPosition, const uint8_t* data, size_t count,
                       uint32_t pieceCount, bool widestVectors)
{
    if (count == 0)
        return;
    // Pieces are whole turns of the key, so every block of a piece starts at the same key position.
    pieceCount = std::max<uint32_t>(pieceCount, 1);
    const size_t share = (count + pieceCount - 1) / pieceCount;
    const size_t length = std::max(kPlaneBlock, (share + kPlaneBlock - 1) / kPlaneBlock * kPlaneBlock);
    std::vector<SHashPiece> pieces((count + length - 1) / length);
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        pieces[p].begin = p * length;
        pieces[p].count = std::min(length, count - pieces[p].begin);
        pieces[p].keyPosition = static_cast<uint32_t>((keyPosition + pieces[p].begin) % kHashKeyLength);
    }
    pieces[0].start = static_cast<uint8_t>(value);
    const auto low = std::make_unique_for_overwrite<uint8_t[]>(count);
#if defined(__SSE2__)
    const bool wide = widestVectors && HasWideVectors();
#else
    const bool wide = false;
    (void)widestVectors;
#endif
    const auto pieceTotal = static_cast<uint32_t>(pieces.size());
    for (uint32_t plane = 0; plane < kPlaneCount; ++plane)
    {
        RunInParts(pieceTotal, [&](uint32_t p)
                   { pieces[p].parity = PieceParity<Scrambled>(data, low.get(), pieces[p], plane, wide); });
        for (size_t p = 1; p < pieces.size(); ++p)
            pieces[p].start |=
                static_cast<uint8_t>((((pieces[p - 1].start >> plane) ^ pieces[p - 1].parity) & 1) << plane);
    }
    RunInParts(pieceTotal,
               [&](uint32_t p) { pieces[p].chain = PieceChain<Scrambled>(data, low.get(), pieces[p]); });
    uint32_t chain = value;
    for (const SHashPiece& piece : pieces)
        chain = JoinRun(chain, piece.start, piece.chain, piece.count);
    value = chain;
    keyPosition = static_cast<uint32_t>((keyPosition + count) % kHashKeyLength);
}
} // namespace

bool CPackageHash::HashesInPieces(size_t count)
{
    return count >= kParallelHashMinimum && GetParallelThreadCount() >= kParallelHashThreads;
}

void CPackageHash::Feed(const void* bytes, size_t count)
{
    if (HashesInPieces(count))
        return FeedInPieces(bytes, count, false, GetParallelThreadCount() * kParallelHashPiecesPerThread);
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count,
              [](uint8_t byte) { return byte; });
}

void CPackageHash::FeedScrambled(const void* bytes, size_t count)
{
    if (HashesInPieces(count))
        return FeedInPieces(bytes, count, true, GetParallelThreadCount() * kParallelHashPiecesPerThread);
    FeedChain(m_Value, m_KeyPosition, static_cast<const uint8_t*>(bytes), count,
              [](uint8_t byte) { return static_cast<uint8_t>(byte ^ kScrambleByte); });
}

void CPackageHash::FeedInPieces(const void* bytes, size_t count, bool scrambled, uint32_t pieces,
                                bool widestVectors)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (scrambled)
        FeedChainInPieces<true>(m_Value, m_KeyPosition, data, count, pieces, widestVectors);
    else
        FeedChainInPieces<false>(m_Value, m_KeyPosition, data, count, pieces, widestVectors);
}

void EncodeTrailer(uint8_t (&bytes)[kTrailerSize], bool scrambled, const CPackageHash& hash)
{
    WriteUInt32(bytes, scrambled ? hash.GetValue() : kPlainMarkerValue);
    WriteUInt32(bytes + 4, scrambled ? hash.GetStartPosition() : kPlainMarkerStart);
}
} // namespace PackageFormat
} // namespace Tovra
