// Breaking label texts into lines. LabelBreak1000: 1,000 captions of 200 characters each broken and wrapped to
// a 300-pixel label, beside libunibreak alone finding the break classes of the same texts. WrapLatin4K and
// WrapCjk4K: 4 KB of Latin or of Chinese text wrapped at 400 pixels, beside a naive wrap that cuts a copy of
// every candidate line and measures it again from its start. The font is a static glyph table like the
// demo's, every glyph 10 pixels wide.

#include <benchmark/benchmark.h>

#include <linebreak.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "core/Source/Widgets/TextLayout.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ResourceManagers/CGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "tools/bench/BenchFontFiles.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kCaptions = 1000;
constexpr size_t kCaptionLength = 200;
constexpr size_t kLongTextBytes = 4096;

// The description is written to this folder and read back from it, so both uses in BenchFont must
// get the same path.
std::filesystem::path LabelFontFolder()
{
    return std::filesystem::temp_directory_path() / "tovra-label-bench";
}

// Writes one, two or three bytes, so code points must not exceed 0xFFFF. 0x4E00 becomes E4 B8 80.
void AppendUtf8(std::string& text, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        text += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Loaded once through the renderer's file system, which is put back afterwards for the other benchmarks.
// The objects live until the process ends, as the engine's process-wide objects they use may go first.
std::shared_ptr<IGfxFont> BenchFont()
{
    // The static initializer runs once, and its result is kept even when loading failed: later
    // calls then get the same null pointer, which callers have to check.
    static std::shared_ptr<IGfxFont>* const font = []
    {
        // Written first, so that the description is in place when the file system over that folder
        // is initialized.
        WriteBenchFontDescription(LabelFontFolder());
        static auto* const environment = new CBenchFontFolderEnvironment(LabelFontFolder());
        static auto* const files = new std::shared_ptr<CFileSystem>(std::make_shared<CFileSystem>(environment));
        (*files)->Initialize(false, false);
        std::shared_ptr<IFileSystem> engine = *files;
        // Kept so that it can be put back below. The swap of the process-wide instance has to
        // enclose the load, which finds its files through that instance.
        const std::shared_ptr<CGfxFileSystem> previous = CGfxFileSystem::GetInstance();
        auto gfx = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
        CGfxFileSystem::SetInstance(gfx);
        const SFontDefinition definition = BenchFontDefinition();
        auto instance = std::make_shared<CGfxFontInstance>();
        const bool loaded = instance->LoadFixedData("BENCH_TTF_20", definition);
        // Put back before the result is looked at, so a failed load restores it as well.
        CGfxFileSystem::SetInstance(previous);
        return new std::shared_ptr<IGfxFont>(loaded ? CGfxFont::Create("Bench", definition, instance) : nullptr);
    }();
    return *font;
}

// Words of 2 to 9 letters, now and then a comma or a full stop, deterministic.
std::string LatinText(size_t bytes, uint32_t seed)
{
    std::string text;
    // The added 1 keeps seed 0, the first caption, from starting at state 0.
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state]
    {
        // A linear congruential step modulo 2^32. The low bits of such a generator repeat after
        // short periods, so the lowest eight are shifted away before the value is used.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    while (text.size() < bytes)
    {
        const uint32_t length = 2 + next() % 8;
        for (uint32_t letter = 0; letter < length; ++letter)
            text += static_cast<char>('a' + next() % 26);
        if (next() % 7 == 0)
            text += next() % 2 == 0 ? ',' : '.';
        text += ' ';
    }
    // The loop ends at or past the wanted size, and the cut may fall inside a word. The result is
    // exactly the asked number of bytes, which LabelBreakBare needs for its fixed buffer.
    text.resize(bytes);
    return text;
}

// Chinese characters with a comma or full stop every few, cut at a whole character.
std::string CjkText(size_t bytes, uint32_t seed)
{
    std::string text;
    uint32_t state = seed * 2654435761u + 7;
    // Each character drawn here takes three bytes, so the text stops at the last multiple of
    // three: 4096 asked gives 1365 characters in 4095 bytes.
    while (text.size() + 3 <= bytes)
    {
        state = state * 1664525u + 1013904223u;
        const uint32_t draw = state >> 8;
        // About one character in eleven is a fullwidth comma or an ideographic full stop; the rest
        // come from the 256 code points starting at 0x4E00.
        AppendUtf8(text, draw % 11 == 0 ? (draw % 2 == 0 ? 0xFF0Cu : 0x3002u) : 0x4E00u + draw % 0x100u);
    }
    return text;
}

// Built at the first call and shared by both caption benchmarks. Each text is seeded with its
// index, so the texts differ from one another but are the same in every run.
const std::vector<std::string>& Captions()
{
    static const std::vector<std::string> captions = []
    {
        std::vector<std::string> texts;
        for (int caption = 0; caption < kCaptions; ++caption)
            texts.push_back(LatinText(kCaptionLength, static_cast<uint32_t>(caption)));
        return texts;
    }();
    return captions;
}

void LabelBreakEngine(benchmark::State& state)
{
    const std::shared_ptr<IGfxFont> font = BenchFont();
    if (!font)
    {
        state.SkipWithError("the bench font did not load");
        return;
    }
    std::vector<std::string> lines;
    // Sums the line counts, giving the wrapping a result that is used after the loop.
    size_t total = 0;
    for (auto _ : state)
    {
        for (const std::string& caption : Captions())
        {
            WrapTextToWidth(caption, 300.0f, font, true, lines, "en");
            total += lines.size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kCaptions);
}

void LabelBreakBare(benchmark::State& state)
{
    // libunibreak wants this call before its break functions are used.
    init_linebreak();
    // One break class for each byte of a caption, so no caption may be longer than kCaptionLength.
    std::vector<char> breaks(kCaptionLength);
    for (auto _ : state)
    {
        for (const std::string& caption : Captions())
        {
            set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(caption.data()), caption.size(), "en",
                                breaks.data());
            benchmark::DoNotOptimize(breaks.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCaptions);
}

// Bytes from 128 up are parts of UTF-8 characters and never blank here, whatever the locale says
// of them. The cast matters because isspace is undefined for negative values.
bool IsBenchBlank(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 128 && std::isspace(value) != 0;
}

// The wrap written the obvious way: at every allowed break, copy the line so far and measure it again.
void NaiveWrap(const std::string& text, float width, IGfxFont& font, std::vector<std::string>& lines)
{
    lines.clear();
    std::vector<char> breaks(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "en", breaks.data());
    size_t start = 0;
    size_t fitting = std::string::npos;
    for (size_t p = 0; p < text.size(); ++p)
    {
        if (breaks[p] == LINEBREAK_NOBREAK || breaks[p] == LINEBREAK_INSIDEACHAR)
            continue;
        // Blanks at the end of a line do not count towards its width, nor are they kept in the
        // line below.
        size_t end = p + 1;
        while (end > start && IsBenchBlank(text[end - 1]))
            --end;
        const std::string candidate = text.substr(start, end - start);
        if (font.MeasureText(candidate, nullptr, nullptr) <= width && breaks[p] != LINEBREAK_MUSTBREAK)
        {
            fitting = p;
            continue;
        }
        // A mandatory break cuts right here. So does a piece too wide with no fitting break before
        // it, which makes a line wider than the label; otherwise the cut goes back to the last
        // break that fitted.
        const size_t cut = breaks[p] == LINEBREAK_MUSTBREAK || fitting == std::string::npos ? p : fitting;
        size_t lineEnd = cut + 1;
        while (lineEnd > start && IsBenchBlank(text[lineEnd - 1]))
            --lineEnd;
        lines.push_back(text.substr(start, lineEnd - start));
        start = cut + 1;
        fitting = std::string::npos;
        // Goes back to the cut, and the loop's increment then resumes at the new start. The breaks
        // between the cut and the old position are measured again, now for the next line.
        if (cut != p)
            p = cut;
    }
}

template <bool Cjk>
void WrapLongEngine(benchmark::State& state)
{
    const std::shared_ptr<IGfxFont> font = BenchFont();
    if (!font)
    {
        state.SkipWithError("the bench font did not load");
        return;
    }
    // The same size and seed as in WrapLongBare, so both wrap the same text.
    const std::string text = Cjk ? CjkText(kLongTextBytes, 3) : LatinText(kLongTextBytes, 3);
    std::vector<std::string> lines;
    for (auto _ : state)
    {
        WrapTextToWidth(text, 400.0f, font, false, lines, "en");
        benchmark::DoNotOptimize(lines.data());
    }
    // Reported on both sides, so that a difference in how the two wraps cut the text shows up
    // beside their times.
    state.counters["lines"] = static_cast<double>(lines.size());
    // Uses the real size, as the Chinese text is a byte shorter than asked.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

template <bool Cjk>
void WrapLongBare(benchmark::State& state)
{
    const std::shared_ptr<IGfxFont> font = BenchFont();
    if (!font)
    {
        state.SkipWithError("the bench font did not load");
        return;
    }
    // Needed here because NaiveWrap calls libunibreak directly.
    init_linebreak();
    const std::string text = Cjk ? CjkText(kLongTextBytes, 3) : LatinText(kLongTextBytes, 3);
    std::vector<std::string> lines;
    for (auto _ : state)
    {
        // The font was checked above and can be passed by reference. NaiveWrap clears the lines
        // itself, so after the loop they hold one wrap only.
        NaiveWrap(text, 400.0f, *font, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
} // namespace

BENCHMARK(LabelBreakEngine)->Name("LabelBreak1000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(LabelBreakBare)->Name("LabelBreak1000/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(WrapLongEngine<false>)->Name("WrapLatin4K/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(WrapLongBare<false>)->Name("WrapLatin4K/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(WrapLongEngine<true>)->Name("WrapCjk4K/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(WrapLongBare<true>)->Name("WrapCjk4K/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
