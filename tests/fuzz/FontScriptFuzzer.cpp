// Font scripts (".nilofont") from arbitrary bytes: the game's script read as the start-up reads it, in a
// language with its own section and at a scale, every font it defines named and sized; each definition
// written back and read again must give the same font.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr const char* kScriptName = "fuzz.nilofont";

class CFontScriptFuzzEnvironment final : public IFontScriptEnvironment
{
public:
    CFontScriptFuzzEnvironment() : m_Files(Fuzz::MemoryFileSystem()) {}
    IFileSystem* GetFileSystem() override { return m_Files.get(); }
    std::string GetDeviceName() override { return "windows"; }
    std::string GetFontFileSetting() override { return kScriptName; }

    std::shared_ptr<IFileSystem> m_Files;
};

// The environment and its file system live for the run; each input replaces the one file.
CFontScriptFuzzEnvironment& Environment()
{
    static CFontScriptFuzzEnvironment s_Environment;
    return s_Environment;
}

bool SameFont(const SFontDefinition& a, const SFontDefinition& b)
{
    return a.m_Source == b.m_Source && a.m_Size == b.m_Size && a.m_GenSize == b.m_GenSize &&
           a.m_HasLineHeight == b.m_HasLineHeight && a.m_HasAscender == b.m_HasAscender &&
           a.m_HasDescender == b.m_HasDescender && a.m_Dynamic == b.m_Dynamic &&
           (!a.m_HasLineHeight || a.m_LineHeight == b.m_LineHeight) &&
           (!a.m_HasAscender || a.m_Ascender == b.m_Ascender) &&
           (!a.m_HasDescender || a.m_Descender == b.m_Descender) &&
           a.m_BaselineYOffset == b.m_BaselineYOffset && a.m_CharacterWidthOffset == b.m_CharacterWidthOffset;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    for (const char* name : {"Game/fonts.nilofont", "Game/nilo.nilofont"})
        seeds.push_back(DemoFile(name));
    // The writer's own form of the demo's title font, with every optional value and a language section.
    SFontDefinition title;
    title.m_Source = "demo.ttf";
    title.m_Size = 32;
    title.m_GenSize = 32;
    title.m_HasLineHeight = true;
    title.m_LineHeight = 40;
    title.m_HasShadow = true;
    title.m_ShadowOffset = vec2{1.0f, 2.0f};
    std::shared_ptr<CXMLNodeEx> script = CXMLNodeEx::Create();
    script->SetName("fontscript");
    CFontScript::SaveFontNode(script.get(), "DemoTitle", title);
    std::shared_ptr<IXMLNode> language = script->AddChild();
    language->SetName("language");
    language->SetAttribute("name", "de");
    CFontScript::SaveFontNode(language.get(), "DemoTitle", title);
    seeds.push_back(script->SaveToString());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    CFontScriptFuzzEnvironment& environment = Environment();
    // The first byte picks the language and the scale, as devices and players choose them.
    const uint8_t choice = size > 0 ? data[0] : 0;
    const char* const language = (choice & 1) != 0 ? "de" : "en";
    const float scale = 0.25f + static_cast<float>(choice >> 1) / 32.0f;
    Fuzz::PutFile(environment.m_Files, kScriptName, data, size);
    CFontScript fonts(&environment);
    fonts.LoadFontScriptFile(kScriptName, language, scale, (choice & 2) != 0, (choice & 4) != 0);
    for (const auto& [name, definition] : fonts.GetFonts())
    {
        TV_FUZZ_CHECK(definition.m_GenSize >= 1 && definition.m_GenSize <= CFontScript::kMaxFontSize,
                      "a font is generated at a size within the limit");
        CFontScript::GetFontResourceName(definition);
        std::shared_ptr<CXMLNodeEx> written = CXMLNodeEx::Create();
        written->SetName("fontscript");
        TV_FUZZ_CHECK(CFontScript::SaveFontNode(written.get(), name, definition),
                      "a font read can be written");
        SFontDefinition again;
        TV_FUZZ_CHECK(CFontScript::ReadFontNode(written->GetChildPointer(0), 1.0f, again),
                      "a font written can be read");
        TV_FUZZ_CHECK(SameFont(definition, again), "a font written and read again is the same font");
    }
    // The start-up's whole read: the built-in script (not there) and the game's.
    CFontScript startUp(&environment);
    startUp.LoadFonts(kScriptName, language, scale);
    return 0;
}
