#pragma once
// Font scripts: XML files that give each font of the game a name, a font file, a size, the size its glyphs
// are generated at, metric overrides, a shadow and a dynamic flag, optionally per language. CFontScript
// keeps the font map they are read into and, per font file and generation size, the characters to generate.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IFileSystem;
class IXMLNode;

// What a font definition says of its font apart from the characters to generate: what the renderer reads.
struct SFontSettings
{
    std::string m_Source;
    int32_t m_Size = 12;
    int32_t m_GenSize = 12;
    int32_t m_LineHeight = 0;
    int32_t m_Ascender = 0;
    int32_t m_Descender = 0;
    int32_t m_BaselineYOffset = 0;
    int32_t m_CharacterWidthOffset = 0;
    color m_ShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    vec2 m_ShadowOffset;
    bool m_HasLineHeight = false;
    bool m_HasAscender = false;
    bool m_HasDescender = false;
    bool m_HasShadow = false;
    bool m_GenSizeGiven = true;
    bool m_Dynamic = false;
};

struct SFontDefinition : SFontSettings
{
    CCharacterSet m_Characters;
};

// Font name to definition, ordered by name.
using FontMap = std::map<std::string, SFontDefinition>;
// (source, gensize) to the union of the characters of every definition with that pair.
using FontGenerationSets = std::map<std::pair<std::string, int32_t>, CCharacterSet>;

// What the font script reader needs of the engine root.
class IFontScriptEnvironment
{
public:
    virtual ~IFontScriptEnvironment() = default;
    virtual IFileSystem* GetFileSystem() = 0;
    // The current device's name; empty without a device.
    virtual std::string GetDeviceName() { return {}; }
    // The characters of the localisation system's loaded texts.
    virtual void GetLocalizedCharacters(CCharacterSet& characters) { (void)characters; }
    // The setting "FONT_FILE".
    virtual std::string GetFontFileSetting() { return "fonts.nilofont"; }
    // The localisation test of start-up ("LOCALIZE_TEST") and its languages.
    virtual bool IsLocalizeTest() { return false; }
    virtual std::vector<std::string> GetLocalizeTestLanguages() { return {}; }
    // Where the localisation test puts its per-language font files.
    virtual std::string GetLocalizeTestFolder() { return "localize_test"; }
    // The setting "UseAtlas" as it was at start-up.
    virtual bool IsUseAtlas() { return false; }
};

class CFontScript
{
public:
    // Sizes outside this range are taken for damaged input.
    static constexpr int32_t kMaxFontSize = 4096;

    // The environment stands for the engine root and must outlive the object.
    explicit CFontScript(IFontScriptEnvironment* environment);

    // Replaces the font map with the definitions of the built-in and the game's font scripts.
    void LoadFonts(const std::string& fontFile, const std::string& language, float scale);
    // Reads one font script into the font map; false for a missing file or a root other than "fontscript".
    bool LoadFontScriptFile(const std::string& file, const std::string& language, float scale,
                            bool addNameSuffix, bool addFileSuffix);
    // Reads one "font" element into the map; false for another element or an empty name.
    bool ParseFontNode(IXMLNode* node, float scale, const std::string& nameSuffix,
                       const std::string& fileSuffix);

    const FontMap& GetFonts() const { return m_Fonts; }
    FontMap& GetFonts() { return m_Fonts; }
    const FontGenerationSets& GetGenerationSets() const { return m_GenerationSets; }
    FontGenerationSets& GetGenerationSets() { return m_GenerationSets; }
    const CCharacterSet& GetDefaultCharacters() const { return m_DefaultCharacters; }
    // The engine root adds to it when a font is added by hand.
    CCharacterSet& GetDefaultCharacters() { return m_DefaultCharacters; }

    // Fills a definition from the attributes of a node; false only for a missing node.
    static bool ReadFontNode(IXMLNode* node, float scale, SFontDefinition& definition);
    // Adds a "font" child describing the definition; true when the child was created.
    static bool SaveFontNode(IXMLNode* parent, const std::string& fontName,
                             const SFontDefinition& definition);
    // Fills in the missing "gensize" attributes of a font script and writes it into folder.
    static bool LoadFontScript(IFileSystem& fileSystem, const std::string& file, const std::string& folder,
                               float scale);
    // "FONTS/ARIAL_TTF_24" for the source "Fonts/arial.ttf" generated at 24.
    static std::string GetFontResourceName(const SFontDefinition& definition);
    // The generation size of a font of that size at that scale; always within 1 .. kMaxFontSize.
    static int32_t ComputeGenSize(int32_t size, float scale);

private:
    void BuildDefaultCharacters();
    void LoadLocalizeTestFonts(IFileSystem& fileSystem, const std::string& fontFile, float scale);

    IFontScriptEnvironment* m_Environment;
    FontMap m_Fonts;
    CCharacterSet m_DefaultCharacters;
    FontGenerationSets m_GenerationSets;
};
} // namespace Tovra
