/*
 * Turns stored texture formats into 32-bit pixels, either a whole image at a time (ETC1, PVRTC,
 * per-pixel formats) or one 4 x 4 DXT block at a time. The ETC1 and PVRTC decoders write R, G, B,
 * A bytes, and the ConvertPixels functions around them then swap red and blue in place to get the
 * ARGB word layout. PVRTC takes the longest path: words are fetched in twiddled order, four
 * neighbours are unpacked into one modulation window, and their colours are interpolated and
 * blended into a padded image that is finally cropped. The DXT decoders share one colour routine
 * and write alpha after it. Nothing is kept between calls, and callers supply output buffers of
 * the full size.
 */
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "newrenderer/Source/ImageLoaders/TextureLimits.h"

namespace Tovra
{
namespace
{
// ---- ETC1

const int32_t kEtcModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                     {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Multiplying by 17 repeats the four bits in both halves of the byte, so 15 gives 255 and 8 gives
// 136.
int32_t Expand4(uint32_t value)
{
    return static_cast<int32_t>(value * 17);
}
// Copies the top three bits into the low ones so the range ends at full white: 31 gives 248 | 7 =
// 255, 16 gives 128 | 4 = 132.
int32_t Expand5(uint32_t value)
{
    return static_cast<int32_t>((value << 3) | (value >> 2));
}
uint8_t ClampByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Decodes one 4 x 4 block: high carries the two base colours, two table numbers and two mode bits,
// low carries a two-bit index for each pixel. Each half of the block has its own base colour and
// modifier table. stride is the byte distance between rows of the destination image, so the block
// is written straight into place.
void DecodeETC1Block(uint32_t high, uint32_t low, uint8_t* rgba, uint32_t stride)
{
    int32_t base[2][3];
    if (high & 2)
    {
        // Differential mode: a 5-bit colour and a signed 3-bit offset to the second one.
        for (int channel = 0; channel < 3; ++channel)
        {
            // The 5-bit base sits at bits 27, 19 and 11 for red, green and blue, with its 3-bit
            // offset directly below.
            const int shift = 27 - 8 * channel;
            const int32_t first = static_cast<int32_t>((high >> shift) & 31);
            int32_t delta = static_cast<int32_t>((high >> (shift - 3)) & 7);
            // Sign-extends the three bits to -4..3, so a stored 6 becomes -2.
            if (delta >= 4)
                delta -= 8;
            // The sum can leave the 5-bit range, for example 30 + 3, and is held at 31 so that
            // Expand5 stays within a byte.
            const int32_t second = std::clamp(first + delta, 0, 31);
            base[0][channel] = Expand5(static_cast<uint32_t>(first));
            base[1][channel] = Expand5(static_cast<uint32_t>(second));
        }
    }
    else
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            // Here both colours are stored whole as 4-bit values side by side: red uses bits 28-31
            // for the first and 24-27 for the second.
            const int shift = 28 - 8 * channel;
            base[0][channel] = Expand4((high >> shift) & 15);
            base[1][channel] = Expand4((high >> (shift - 4)) & 15);
        }
    }
    const uint32_t tables[2] = {(high >> 5) & 7, (high >> 2) & 7};
    const bool flip = (high & 1) != 0;
    for (uint32_t x = 0; x < 4; ++x)
    {
        for (uint32_t y = 0; y < 4; ++y)
        {
            // Indices run down the columns, not along the rows: pixel x = 1, y = 0 has index 4.
            // The sign bit comes from the upper half of low and the magnitude bit from the lower
            // half at the same index.
            const uint32_t index = x * 4 + y;
            const uint32_t msb = (low >> (16 + index)) & 1;
            const uint32_t lsb = (low >> index) & 1;
            // With flip set the halves are the top and bottom two rows, otherwise the left and
            // right two columns.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int32_t magnitude = kEtcModifiers[tables[sub]][lsb];
            // One modifier is added to all three channels, so a pixel differs from its base in
            // brightness, apart from clamping. Table 0 with both index bits set gives -8.
            const int32_t modifier = msb ? -magnitude : magnitude;
            uint8_t* pixel = rgba + y * stride + x * 4;
            pixel[0] = ClampByte(base[sub][0] + modifier);
            pixel[1] = ClampByte(base[sub][1] + modifier);
            pixel[2] = ClampByte(base[sub][2] + modifier);
            pixel[3] = 255;
        }
    }
}

// ---- PVRTC

struct SColour
{
    int32_t r, g, b, a;
};

// Colour A: bits 0-15 of the colour word (bit 0 is the modulation mode); 5-bit colour, 4-bit alpha.
SColour ColourA(uint32_t data)
{
    // The top bit of the half-word selects an opaque colour with more colour bits; without it,
    // three bits go to alpha. Both layouts come out as 5-bit colour and 4-bit alpha so that
    // neighbouring words of different kinds can be interpolated together.
    if (data & 0x8000)
    {
        const uint32_t blue = (data >> 1) & 0xF;
        return {static_cast<int32_t>((data >> 10) & 0x1F), static_cast<int32_t>((data >> 5) & 0x1F),
                static_cast<int32_t>((blue << 1) | (blue >> 3)), 0xF};
    }
    // Three alpha bits are doubled, not replicated, so a translucent colour reaches at most 14 of
    // 15, which DecodePVRTC later expands to 238.
    const uint32_t red = (data >> 8) & 0xF;
    const uint32_t green = (data >> 4) & 0xF;
    const uint32_t blue = (data >> 1) & 0x7;
    return {static_cast<int32_t>((red << 1) | (red >> 3)), static_cast<int32_t>((green << 1) | (green >> 3)),
            static_cast<int32_t>((blue << 2) | (blue >> 1)), static_cast<int32_t>(((data >> 12) & 0x7) << 1)};
}

// Colour B fills bits 16-31 and follows the same scheme as colour A, but with one more bit of blue
// since no mode bit takes its place.
SColour ColourB(uint32_t data)
{
    if (data & 0x80000000u)
        return {static_cast<int32_t>((data >> 26) & 0x1F), static_cast<int32_t>((data >> 21) & 0x1F),
                static_cast<int32_t>((data >> 16) & 0x1F), 0xF};
    const uint32_t red = (data >> 24) & 0xF;
    const uint32_t green = (data >> 20) & 0xF;
    const uint32_t blue = (data >> 16) & 0xF;
    return {static_cast<int32_t>((red << 1) | (red >> 3)), static_cast<int32_t>((green << 1) | (green >> 3)),
            static_cast<int32_t>((blue << 1) | (blue >> 3)), static_cast<int32_t>(((data >> 28) & 0x7) << 1)};
}

// Morton order; when the sides differ only the smaller one is interleaved and the rest of the larger
// coordinate is put on top.
uint32_t TwiddleIndex(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y)
{
    // Both sizes are counted in words and must be powers of two for the indices to cover the grid
    // without gaps. y takes the even bits and x the odd ones: in a 4 x 4 grid, x = 1, y = 2 gives
    // 2 + 4 = 6.
    uint32_t minimum = xSize;
    uint32_t rest = y;
    if (ySize < xSize)
    {
        minimum = ySize;
        rest = x;
    }
    uint32_t twiddled = 0;
    uint32_t sourceBit = 1;
    uint32_t targetBit = 1;
    uint32_t shift = 0;
    while (sourceBit < minimum)
    {
        if (y & sourceBit)
            twiddled |= targetBit;
        if (x & sourceBit)
            twiddled |= targetBit << 1;
        sourceBit <<= 1;
        targetBit <<= 2;
        ++shift;
    }
    // In an 8 x 2 grid, x = 5, y = 1 interleaves one bit of each to 3, then adds (5 >> 1) << 2 =
    // 8, giving 11.
    return twiddled | ((rest >> shift) << (2 * shift));
}

struct SModulation
{
    // Rows of the 2 x 2 word window: up to 8 rows of 16 pixels.
    int32_t values[8][16];
    // How ModulationAt fills in a pixel: 0 stored directly, 1 average of four neighbours, 2
    // horizontal pair, 3 vertical pair. Kept for each pixel because neighbouring words may use
    // different modes.
    int32_t modes[8][16];
};

// Expands one word's 32 modulation bits into its quarter of the window at the given offset. In
// 4-bit mode the values are final weights in eighths; in 2-bit mode they remain indices 0-3 that
// ModulationAt looks up, since averaging has to wait until all four words are unpacked.
void UnpackModulation(uint32_t bits, uint32_t colour, bool twoBit, uint32_t offsetX, uint32_t offsetY,
                      SModulation& out)
{
    uint32_t mode = colour & 1;
    if (twoBit)
    {
        if (mode)
        {
            // Interpolated: only every other pixel is stored (2 bits each). Bit 0 of the data tells whether
            // the others average horizontally or vertically only (the flag sits in the centre pixel's low
            // bit).
            if (bits & 1)
            {
                // Bit 20 must be read before it is overwritten. It belongs to the stored pixel x =
                // 4, y = 2, whose high bit is then copied over it, so that pixel keeps just the
                // values 0 and 3.
                mode = (bits & (1u << 20)) ? 3 : 2;
                if (bits & (1u << 21))
                    bits |= 1u << 20;
                else
                    bits &= ~(1u << 20);
            }
            // Pixel 0 gave up its low bit as the flag in either case, so its high bit is repeated
            // and it too is 0 or 3.
            if (bits & 2)
                bits |= 1;
            else
                bits &= ~1u;
            for (uint32_t y = 0; y < 4; ++y)
            {
                for (uint32_t x = 0; x < 8; ++x)
                {
                    out.modes[offsetY + y][offsetX + x] = static_cast<int32_t>(mode);
                    if (((x ^ y) & 1) == 0)
                    {
                        out.values[offsetY + y][offsetX + x] = static_cast<int32_t>(bits & 3);
                        bits >>= 2;
                    }
                    else
                    {
                        out.values[offsetY + y][offsetX + x] = 0;
                    }
                }
            }
        }
        else
        {
            // Punch-through of a sort: one bit a pixel choosing colour A or B.
            for (uint32_t y = 0; y < 4; ++y)
            {
                for (uint32_t x = 0; x < 8; ++x)
                {
                    out.modes[offsetY + y][offsetX + x] = 0;
                    // One bit widened to the index range, so the lookup in ModulationAt gives
                    // weight 0 or 8 and the pixel is pure colour A or pure colour B.
                    out.values[offsetY + y][offsetX + x] = (bits & 1) ? 3 : 0;
                    bits >>= 1;
                }
            }
        }
        return;
    }
    for (uint32_t y = 0; y < 4; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
        {
            int32_t value = static_cast<int32_t>(bits & 3);
            bits >>= 2;
            if (mode)
            {
                // 0, 4/8, punch-through (4/8 with alpha 0, marked by +10), 8/8.
                static const int32_t kPunch[4] = {0, 4, 14, 8};
                value = kPunch[value];
            }
            else
            {
                static const int32_t kStandard[4] = {0, 3, 5, 8};
                value = kStandard[value];
            }
            out.modes[offsetY + y][offsetX + x] = 0;
            out.values[offsetY + y][offsetX + x] = value;
        }
    }
}

// Returns the weight of colour B in eighths, plus 10 for punch-through in 4-bit mode. The
// averaging cases read one pixel to each side, so x and y must not lie on the window's border;
// DecodePVRTC asks for its middle part, columns 4-11 and rows 2-5 in 2-bit mode.
int32_t ModulationAt(const SModulation& modulation, uint32_t x, uint32_t y, bool twoBit)
{
    if (!twoBit)
        return modulation.values[y][x];
    static const int32_t kValues[4] = {0, 3, 5, 8};
    const int32_t mode = modulation.modes[y][x];
    // Pixels with x + y even are stored even in interpolated words. Word offsets are multiples of
    // 4, so this pattern holds across the whole window.
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kValues[modulation.values[y][x]];
    if (mode == 1)
        return (kValues[modulation.values[y - 1][x]] + kValues[modulation.values[y + 1][x]] +
                kValues[modulation.values[y][x - 1]] + kValues[modulation.values[y][x + 1]] + 2) /
               4;
    if (mode == 2)
        return (kValues[modulation.values[y][x - 1]] + kValues[modulation.values[y][x + 1]] + 1) / 2;
    return (kValues[modulation.values[y - 1][x]] + kValues[modulation.values[y + 1][x]] + 1) / 2;
}

// One 8-byte PVRTC word, modulation first. The zero defaults matter: fetch returns them for a word
// beyond the data, and they decode to transparent black.
struct SWord
{
    uint32_t modulation = 0;
    uint32_t colour = 0;
};

// Exchanges bytes 0 and 2 of each pixel, turning R, G, B, A into B, G, R, A in place; green and
// alpha stay.
void SwapRedBlue(uint8_t* pixels, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}
} // namespace

void DecodeETC1(const uint8_t* blocks, uint8_t* rgba, uint32_t width, uint32_t height)
{
    // Division drops a partial block, so a 6 x 6 image is read as a single block.
    const uint32_t blocksAcross = width / 4;
    const uint32_t blocksDown = height / 4;
    const uint32_t stride = width * 4;
    for (uint32_t by = 0; by < blocksDown; ++by)
    {
        for (uint32_t bx = 0; bx < blocksAcross; ++bx)
        {
            const uint8_t* block = blocks + (static_cast<uint64_t>(by) * blocksAcross + bx) * 8;
            DecodeETC1Block(ReadBE32(block), ReadBE32(block + 4),
                            rgba + static_cast<uint64_t>(by) * 4 * stride + bx * 16, stride);
        }
    }
}

// Applies the same minimum size as DecodePVRTC, so small mip levels still count as full: a 4 x 4
// image in 4-bit mode takes 8 * 8 * 4 / 8 = 32 bytes.
uint64_t PVRTCDataSize(bool twoBitMode, uint32_t width, uint32_t height)
{
    const uint64_t bitsPerPixel = twoBitMode ? 2 : 4;
    const uint64_t paddedWidth = std::max<uint64_t>(width, twoBitMode ? 16 : 8);
    const uint64_t paddedHeight = std::max<uint64_t>(height, 8);
    return (paddedWidth * paddedHeight * bitsPerPixel + 7) / 8;
}

void DecodePVRTC(const uint8_t* data, uint64_t dataSize, uint8_t* rgba, bool twoBitMode, uint32_t width,
                 uint32_t height, bool wrap)
{
    if (width == 0 || height == 0)
        return;
    // A word is 8 bytes in either mode, covering 8 x 4 pixels at 2 bits or 4 x 4 at 4 bits.
    const uint32_t wordWidth = twoBitMode ? 8 : 4;
    const uint32_t wordHeight = 4;
    const uint32_t paddedWidth = std::max<uint32_t>(width, twoBitMode ? 16 : 8);
    const uint32_t paddedHeight = std::max<uint32_t>(height, 8);
    const int32_t wordsAcross = static_cast<int32_t>(paddedWidth / wordWidth);
    const int32_t wordsDown = static_cast<int32_t>(paddedHeight / wordHeight);
    // Counts whole words, so trailing bytes short of a word are ignored and fetch cannot read past
    // dataSize.
    const uint64_t wordCount = dataSize / 8;

    // Decoding goes to a buffer of the padded size because the caller's image may be smaller than
    // the area the words cover.
    std::vector<uint8_t> image(static_cast<size_t>(paddedWidth) * paddedHeight * 4, 0);

    auto place = [wrap](int32_t index, int32_t count) -> uint32_t
    {
        // Adding count first keeps the remainder non-negative: index -1 becomes the last word.
        if (wrap)
            return static_cast<uint32_t>((index + count) % count);
        return static_cast<uint32_t>(std::clamp(index, 0, count - 1));
    };
    auto fetch = [&](uint32_t x, uint32_t y) -> SWord
    {
        const uint64_t index =
            TwiddleIndex(static_cast<uint32_t>(wordsAcross), static_cast<uint32_t>(wordsDown), x, y);
        SWord word;
        if (index < wordCount)
        {
            word.modulation = ReadLE32(data + index * 8);
            word.colour = ReadLE32(data + index * 8 + 4);
        }
        return word;
    };

    // Each step decodes the pixels between the centres of four neighbouring words P (top left), Q, R and S.
    // Wrapping, the windows left of the first centre cover the right edge as well; clamping needs one more
    // window for the pixels right of the last centre.
    const int32_t lastWindow = wrap ? 0 : 1;
    // Reused by all windows without clearing, since the four unpack calls rewrite every entry that
    // is read afterwards.
    SModulation modulation;
    // Starts at -1 because the first pixels lie before the centre of the first word and need a
    // neighbour on that side, which place wraps or clamps.
    for (int32_t wordY = -1; wordY < wordsDown - 1 + lastWindow; ++wordY)
    {
        for (int32_t wordX = -1; wordX < wordsAcross - 1 + lastWindow; ++wordX)
        {
            const uint32_t x0 = place(wordX, wordsAcross);
            const uint32_t x1 = place(wordX + 1, wordsAcross);
            const uint32_t y0 = place(wordY, wordsDown);
            const uint32_t y1 = place(wordY + 1, wordsDown);
            const SWord words[4] = {fetch(x0, y0), fetch(x1, y0), fetch(x0, y1), fetch(x1, y1)};
            UnpackModulation(words[0].modulation, words[0].colour, twoBitMode, 0, 0, modulation);
            UnpackModulation(words[1].modulation, words[1].colour, twoBitMode, wordWidth, 0, modulation);
            UnpackModulation(words[2].modulation, words[2].colour, twoBitMode, 0, wordHeight, modulation);
            UnpackModulation(words[3].modulation, words[3].colour, twoBitMode, wordWidth, wordHeight,
                             modulation);
            SColour colourA[4];
            SColour colourB[4];
            for (int i = 0; i < 4; ++i)
            {
                colourA[i] = ColourA(words[i].colour);
                colourB[i] = ColourB(words[i].colour);
            }

            for (uint32_t y = 0; y < wordHeight; ++y)
            {
                // The window begins at the centre of word P, half a word in. For wordY = -1 that
                // is row -2, which wraps to the second-last row or, when clamping, is skipped.
                int64_t py = static_cast<int64_t>(wordY) * wordHeight + wordHeight / 2 + y;
                if (wrap)
                    py = (py + paddedHeight) % paddedHeight;
                else if (py < 0 || py >= paddedHeight)
                    continue;
                for (uint32_t x = 0; x < wordWidth; ++x)
                {
                    int64_t px = static_cast<int64_t>(wordX) * wordWidth + wordWidth / 2 + x;
                    if (wrap)
                        px = (px + paddedWidth) % paddedWidth;
                    else if (px < 0 || px >= paddedWidth)
                        continue;

                    // Bilinear weights by distance to the four word centres. They sum to wordWidth
                    // * wordHeight, 16 or 32, and at x = y = 0 all the weight is on P.
                    const int32_t wP = static_cast<int32_t>((wordWidth - x) * (wordHeight - y));
                    const int32_t wQ = static_cast<int32_t>(x * (wordHeight - y));
                    const int32_t wR = static_cast<int32_t>((wordWidth - x) * y);
                    const int32_t wS = static_cast<int32_t>(x * y);
                    auto upscale = [&](const SColour* c, int32_t SColour::*channel, bool alpha)
                    {
                        const int32_t v =
                            c[0].*channel * wP + c[1].*channel * wQ + c[2].*channel * wR + c[3].*channel * wS;
                        // Scales the weighted sum to a byte, undoing the weight total and
                        // replicating high bits in one step. Full 5-bit colour in 2-bit mode is 31
                        // * 32 = 992, giving 7 + 248 = 255.
                        if (twoBitMode)
                            return alpha ? (v >> 5) + (v >> 1) : (v >> 7) + (v >> 2);
                        // With weights summing to 16, full alpha is 15 * 16 = 240, giving 15 + 240
                        // = 255, and full colour is 496, giving 7 + 248 = 255.
                        return alpha ? (v >> 4) + v : (v >> 6) + (v >> 1);
                    };
                    int32_t mod = ModulationAt(modulation, x + wordWidth / 2, y + wordHeight / 2, twoBitMode);
                    // Ordinary weights end at 8, so the marked value 14 alone passes this test;
                    // removing the mark leaves an even blend of 4.
                    const bool punchThrough = mod > 10;
                    if (punchThrough)
                        mod -= 10;
                    uint8_t* pixel = image.data() + (static_cast<size_t>(py) * paddedWidth + px) * 4;
                    int32_t SColour::*const channels[4] = {&SColour::r, &SColour::g, &SColour::b,
                                                           &SColour::a};
                    for (int c = 0; c < 4; ++c)
                    {
                        const int32_t a = upscale(colourA, channels[c], c == 3);
                        const int32_t b = upscale(colourB, channels[c], c == 3);
                        // mod is colour B's share in eighths: a = 255, b = 0 and mod = 3 give 255
                        // * 5 / 8 = 159.
                        pixel[c] = ClampByte((a * (8 - mod) + b * mod) / 8);
                    }
                    // Has to follow the channel loop, which writes a blended alpha. The blended
                    // colour is kept.
                    if (punchThrough)
                        pixel[3] = 0;
                }
            }
        }
    }

    // Copies row by row because the padded rows may be longer than the destination's.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(rgba + static_cast<size_t>(y) * width * 4,
                    image.data() + static_cast<size_t>(y) * paddedWidth * 4, static_cast<size_t>(width) * 4);
}

// source may be the destination itself for conversion in place; otherwise the two must not
// overlap, as memcpy requires.
void ConvertPixelsRGBA8888(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const uint64_t count = static_cast<uint64_t>(width) * height;
    if (source != destination)
        std::memcpy(destination, source, static_cast<size_t>(count * 4));
    SwapRedBlue(destination, count);
}

// Each nibble is widened by 17, so 0xF08F becomes 0xFFFF0088.
uint32_t Convert4444ToARGB(uint16_t pixel)
{
    const uint32_t red = (pixel >> 12) & 0xF;
    const uint32_t green = (pixel >> 8) & 0xF;
    const uint32_t blue = (pixel >> 4) & 0xF;
    const uint32_t alpha = pixel & 0xF;
    return (alpha * 17) << 24 | (red * 17) << 16 | (green * 17) << 8 | (blue * 17);
}

// Each pixel grows from two bytes to four, so the buffers must be separate: writing pixel 0 in
// place would destroy pixel 1 before it is read.
void ConvertPixelsRGBA4444(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const uint64_t count = static_cast<uint64_t>(width) * height;
    for (uint64_t i = 0; i < count; ++i)
        WriteLE32(destination + i * 4, Convert4444ToARGB(ReadLE16(source + i * 2)));
}

// The byte becomes the alpha of a white pixel: 0x80 gives 0x80FFFFFF.
void ConvertPixelsI8(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const uint64_t count = static_cast<uint64_t>(width) * height;
    for (uint64_t i = 0; i < count; ++i)
        WriteLE32(destination + i * 4, static_cast<uint32_t>(source[i]) << 24 | 0x00FFFFFFu);
}

void ConvertPixelsETC1(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    const uint64_t count = static_cast<uint64_t>(width) * height;
    // DecodeETC1 skips partial blocks at the right and bottom, so clearing first makes those
    // pixels transparent black instead of leftover memory.
    std::memset(destination, 0, static_cast<size_t>(count * 4));
    DecodeETC1(source, destination, width, height);
    SwapRedBlue(destination, count);
}

// Carries no size argument, so source must hold all the bytes PVRTCDataSize gives, including the
// padding of small levels. Edges are clamped here, whereas the 4-bit conversion wraps them.
void ConvertPixelsPVRTC2(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    DecodePVRTC(source, PVRTCDataSize(true, width, height), destination, true, width, height, false);
    SwapRedBlue(destination, static_cast<uint64_t>(width) * height);
}

void ConvertPixelsPVRTC4(uint32_t width, uint32_t height, const uint8_t* source, uint8_t* destination)
{
    DecodePVRTC(source, PVRTCDataSize(false, width, height), destination, false, width, height, true);
    SwapRedBlue(destination, static_cast<uint64_t>(width) * height);
}

// ---- DXT

namespace
{
struct SRgb
{
    int32_t r, g, b;
};

// The low bits stay zero, so full white comes out as 248, 252, 248.
SRgb Widen565(uint16_t colour)
{
    return {((colour >> 11) & 0x1F) << 3, ((colour >> 5) & 0x3F) << 2, (colour & 0x1F) << 3};
}

// The colour part: c0, c1, then 2-bit indices with pixel 0 in the lowest bits.
void DecodeColourPart(const uint8_t* part, bool allowTransparent, uint8_t argb[64])
{
    const uint16_t c0 = ReadLE16(part);
    const uint16_t c1 = ReadLE16(part + 2);
    const SRgb a = Widen565(c0);
    const SRgb b = Widen565(c1);
    uint8_t table[4][4];
    auto set = [&table](int index, int32_t alpha, int32_t r, int32_t g, int32_t bl)
    {
        table[index][0] = static_cast<uint8_t>(alpha);
        table[index][1] = static_cast<uint8_t>(r);
        table[index][2] = static_cast<uint8_t>(g);
        table[index][3] = static_cast<uint8_t>(bl);
    };
    set(0, 255, a.r, a.g, a.b);
    set(1, 255, b.r, b.g, b.b);
    // The raw 16-bit values are compared, so the order of the two colours in the block selects the
    // palette. With red 248 and 0, the four-colour case adds 165 and 82; the other case adds 124
    // and a transparent black entry.
    if (!allowTransparent || c0 > c1)
    {
        set(2, 255, (2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3);
        set(3, 255, (a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3);
    }
    else
    {
        set(2, 255, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
        set(3, 0, 0, 0, 0);
    }
    const uint32_t indices = ReadLE32(part + 4);
    for (int pixel = 0; pixel < 16; ++pixel)
        std::memcpy(argb + pixel * 4, table[(indices >> (2 * pixel)) & 3], 4);
}
} // namespace

void DecodeDXT1Block(const uint8_t* block, uint8_t argb[64])
{
    DecodeColourPart(block, true, argb);
}

void DecodeDXT3Block(const uint8_t* block, uint8_t argb[64])
{
    // Colour goes first because it writes all four bytes of each pixel, with alpha 255; the loop
    // then replaces that alpha.
    DecodeColourPart(block + 8, false, argb);
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        // The low nibble of a byte belongs to the even pixel and the high nibble to the odd one
        // after it.
        const uint8_t value = (block[pixel / 2] >> ((pixel & 1) * 4)) & 0xF;
        argb[pixel * 4] = static_cast<uint8_t>(value * 17);
    }
}

void DecodeDXT5Block(const uint8_t* block, uint8_t argb[64])
{
    DecodeColourPart(block + 8, false, argb);
    const int32_t a0 = block[0];
    const int32_t a1 = block[1];
    int32_t table[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
    // The order of the end points picks the table: 200 and 60 give six steps between them,
    // starting at (6 * 200 + 60) / 7 = 180. Otherwise there are four steps, and the last two
    // entries are fixed at 0 and 255.
    if (a0 > a1)
    {
        for (int i = 1; i <= 6; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (int i = 1; i <= 4; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    // Joins the six index bytes into one 48-bit number, lowest byte first, because 3-bit indices
    // cross byte borders: pixel 2 uses bits 6-8.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int pixel = 0; pixel < 16; ++pixel)
        argb[pixel * 4] = static_cast<uint8_t>(table[(bits >> (3 * pixel)) & 7]);
}
} // namespace Tovra
