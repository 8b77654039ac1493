// Breaking label texts into lines: arbitrary bytes (invalid UTF-8 included) wrapped at any width with the
// demo's font, with and without balancing the last lines, and cut into paragraphs. Every line is a piece of
// the text, no line starts or ends with white space, and nothing but white space is ever dropped.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "core/Source/Widgets/TextLayout.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ResourceManagers/CGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
const char kDemoFontInstance[] = "DEMO_TTF_32";

bool IsBlank(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 128 && std::isspace(value) != 0;
}

size_t CountVisibleBytes(std::string_view text)
{
    size_t count = 0;
    for (const char byte : text)
        count += IsBlank(byte) ? 0 : 1;
    return count;
}

// The demo's title font, as the game loads it: its glyph table and metrics from the source tree.
std::shared_ptr<IGfxFont> DemoFont()
{
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    static const std::shared_ptr<IGfxFont> s_Font = []() -> std::shared_ptr<IGfxFont>
    {
        const char* const source = std::getenv("TOVRA_SOURCE_DIR");
        std::ifstream in(std::string(source != nullptr ? source : ".") + "/content/demo/Game/" +
                             kDemoFontInstance + ".desc",
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return nullptr;
        Fuzz::PutFile(s_Files, std::string(kDemoFontInstance) + ".desc",
                      reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The renderer file system is registered weakly; this one lives for the whole run.
        static const auto s_GfxFiles =
            std::make_shared<CGfxFileSystem>([]() -> std::shared_ptr<IFileSystem> { return s_Files; });
        CGfxFileSystem::SetInstance(s_GfxFiles);
        SFontDefinition definition;
        definition.m_Source = "demo.ttf";
        definition.m_Size = 32;
        definition.m_GenSize = 32;
        auto instance = std::make_shared<CGfxFontInstance>();
        if (!instance->LoadFixedData(kDemoFontInstance, definition))
            return nullptr;
        return CGfxFont::Create("DemoTitle", definition, instance);
    }();
    return s_Font;
}

void CheckLines(std::string_view text, const std::vector<std::string>& lines, bool all)
{
    size_t visible = 0;
    for (const std::string& line : lines)
    {
        TV_FUZZ_CHECK(text.find(line) != std::string_view::npos, "every line is a piece of the text");
        TV_FUZZ_CHECK(line.empty() || (!IsBlank(line.front()) && !IsBlank(line.back())),
                      "no line starts or ends with white space");
        visible += CountVisibleBytes(line);
    }
    TV_FUZZ_CHECK(!all || visible == CountVisibleBytes(text), "only white space is dropped");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        std::string("\x20\x01") + "The library is quiet tonight.\nOnly the storm speaks.",
        std::string("\x08\x00") + "aa aa aa aa aa aa aa aa",
        std::string("\x40\x01") + "\xE4\xB8\xAD\xE6\x96\x87\xE6\x8D\xA2\xE8\xA1\x8C\xE6\xB5\x8B\xE8\xAF\x95",
        std::string("\x02\x01") + "a\n\nb\\n c  \r\n\xE2\x80\xA8 d\xC3",
        std::string("\x10\x00") + "\xF0\x9F\x98\x80 \xE2\x82 \xFF\xFE ab",
        // A break after a tab: the next line must not start with the blanks after it.
        std::string("\x08\x00aa \t\0\0\0", 8),
        std::string("\x10\x01") + "ab \xEF\xBF\xBF cd \xED\xA0\x80 ef \xF4\x90\x80\x80",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > Fuzz::kMaxInputSize)
        return 0;
    const std::shared_ptr<IGfxFont> font = DemoFont();
    TV_FUZZ_CHECK(font != nullptr, "the demo's font loads");
    const float width = static_cast<float>(data[0]) * 4.0f;
    const bool balance = (data[1] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::vector<std::string> lines;
    WrapTextToWidth(text, width, font, balance, lines, (data[1] & 2) != 0 ? "zh" : "en");
    CheckLines(text, lines, true);

    std::vector<std::string> paragraphs;
    SplitTextIntoParagraphs(text, paragraphs);
    CheckLines(text, paragraphs, true);

    // Each paragraph wraps into at least the lines of its own.
    for (const std::string& paragraph : paragraphs)
    {
        WrapTextToWidth(paragraph, width, font, balance, lines, "");
        CheckLines(paragraph, lines, true);
    }
    return 0;
}
