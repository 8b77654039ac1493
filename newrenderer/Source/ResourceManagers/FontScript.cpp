/*
 * Reads XML font scripts into a map of font definitions and collects, per source file and
 * generation size, the characters to generate. LoadFonts empties the map and chooses which scripts
 * to read. Each script goes through LoadFontScriptFile, which hands its elements to ParseFontNode,
 * and that has ReadFontNode turn the attributes into a definition. Scripts are read one after
 * another into the same map, so the built-in script comes first and a later definition of the same
 * name replaces the earlier one. The static functions work the other way, writing definitions or
 * completed scripts out.
 */
#include "newrenderer/Source/ResourceManagers/FontScript.h"

#include <algorithm>
#include <cmath>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kBuiltInFontScript = "nilo.nilofont";
constexpr const char* kAtlasFontTexturePattern = "font_.*\\.stex";
// Matches names such as "ARIAL_TTF_24.desc": GetFontResourceName builds the same shape of font
// file, type and generation size.
constexpr const char* kAtlasFontDescriptionPattern = ".+_[TO]T[FC]_[0123456789]+\\.desc";
constexpr int32_t kDefaultFontSize = 12;
// The characters every font generates whatever the dictionaries hold: Latin, its extensions and IPA.
constexpr uint32_t kFirstDefaultCharacter = 32;
constexpr uint32_t kLastDefaultCharacter = 687;
// Flags of the font script's write-back: a folder outside the search directories, even over a content file.
constexpr uint32_t kWriteOutsideRootsFlags = OutsideRootdirs | AllowDuplicateInRoots;

// Null means only that the file could not be opened. The result of parsing is not checked here, so
// callers must test the root element's name before using the tree.
std::shared_ptr<CXMLNodeEx> LoadXmlFile(IFileSystem& fileSystem, const std::string& file)
{
    std::shared_ptr<IStreamReader> reader = fileSystem.OpenStream(file);
    if (!reader)
        return nullptr;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(reader, 0);
    return root;
}

// Accepts a null node, so callers can pass a child without checking it first. Element names match
// in any letter case.
bool IsElement(IXMLNode* node, const char* name)
{
    return node && StrEqualsNoCase(node->GetName(), name);
}

// A size from a script, or the default when the attribute is absent, zero or out of range.
int32_t ReadFontSize(IXMLNode* node, const char* fontName)
{
    const int32_t size = StrToInt(node->GetAttribute("size"));
    if (size == 0)
        return kDefaultFontSize;
    // The limit itself is allowed: 4096 is kept, while 4097 or -3 gives a warning and becomes 12.
    if (size < 0 || size > CFontScript::kMaxFontSize)
    {
        TV_LOG_WARNING(1, "Font %s size %d is out of range! Using %d.", fontName, size, kDefaultFontSize);
        return kDefaultFontSize;
    }
    return size;
}
} // namespace

CFontScript::CFontScript(IFontScriptEnvironment* environment) : m_Environment(environment)
{
}

// Scales the size and rounds to the nearest whole number by adding a half before the cast cuts the
// fraction off. Size 12 at scale 0.46875 gives 5.625 + 0.5 = 6.125, so 6; size 12 at 0.9375 gives
// 11.75, so 11.
int32_t CFontScript::ComputeGenSize(int32_t size, float scale)
{
    // A NaN, infinite, zero or negative scale counts as no scaling. A NaN would otherwise pass
    // through the clamp below and reach the integer cast.
    if (!std::isfinite(scale) || scale <= 0.0f)
        scale = 1.0f;
    const float scaled = static_cast<float>(std::clamp(size, 1, kMaxFontSize)) * scale + 0.5f;
    // Clamped as a float first: converting a float beyond the integer range is undefined.
    return static_cast<int32_t>(std::clamp(scaled, 1.0f, static_cast<float>(kMaxFontSize)));
}

// Sets the optional fields only for attributes that are present, so the caller should pass a
// freshly constructed definition: otherwise values of an earlier font would remain in it.
bool CFontScript::ReadFontNode(IXMLNode* node, float scale, SFontDefinition& definition)
{
    if (!node)
        return false;
    const char* name = node->GetAttribute("name");
    definition.m_Source = node->GetAttribute("source");
    definition.m_Size = ReadFontSize(node, name);
    const int32_t genSize = StrToInt(node->GetAttribute("gensize"));
    if (genSize < 0 || genSize > kMaxFontSize)
        TV_LOG_WARNING(1, "Font %s gensize %d is out of range! Computing it from size.", name, genSize);
    // A missing, zero or out-of-range gensize is derived from the size already read above, so the
    // size must come first. The flag records which case it was, and SaveFontNode uses it to decide
    // whether to write the attribute. With size 24 and scale 0.5, no gensize gives 12, while
    // gensize 30 is taken unscaled.
    if (genSize <= 0 || genSize > kMaxFontSize)
    {
        definition.m_GenSize = ComputeGenSize(definition.m_Size, scale);
        definition.m_GenSizeGiven = false;
    }
    else
    {
        definition.m_GenSize = genSize;
        definition.m_GenSizeGiven = true;
    }

    // The flag keeps an explicit 0 apart from an absent attribute, which the value alone could not
    // show. The ascender and descender work the same way.
    definition.m_HasLineHeight = node->HasAttribute("lineheight");
    if (definition.m_HasLineHeight)
        definition.m_LineHeight = StrToInt(node->GetAttribute("lineheight"));
    definition.m_HasAscender = node->HasAttribute("ascender");
    if (definition.m_HasAscender)
        definition.m_Ascender = StrToInt(node->GetAttribute("ascender"));
    definition.m_HasDescender = node->HasAttribute("descender");
    if (definition.m_HasDescender)
        definition.m_Descender = StrToInt(node->GetAttribute("descender"));
    if (node->HasAttribute("baselineyoffset"))
        definition.m_BaselineYOffset = StrToInt(node->GetAttribute("baselineyoffset"));
    if (node->HasAttribute("characterwidthoffset"))
        definition.m_CharacterWidthOffset = StrToInt(node->GetAttribute("characterwidthoffset"));
    if (node->HasAttribute("shadowoffset"))
    {
        definition.m_ShadowOffset = ParseVec2(node->GetAttribute("shadowoffset"));
        // An offset of zero in both directions means no shadow, even if a shadow colour follows.
        definition.m_HasShadow = definition.m_ShadowOffset != vec2{};
    }
    if (node->HasAttribute("shadowcolor"))
        definition.m_ShadowColor = StringToColor(node->GetAttribute("shadowcolor"));
    if (node->HasAttribute("dynamic"))
        definition.m_Dynamic = CharToBool(node->GetAttribute("dynamic"));
    return true;
}

// Runs while the default set is still empty. The fixed range makes it non-empty even without an
// environment or localised texts, so the localised characters are not collected again for each
// font.
void CFontScript::BuildDefaultCharacters()
{
    if (m_Environment)
        m_Environment->GetLocalizedCharacters(m_DefaultCharacters);
    m_DefaultCharacters.InsertRange(kFirstDefaultCharacter, kLastDefaultCharacter);
}

// The map key is the lower-cased name plus the suffix, which is added as it stands: "Title" with
// "_de" is stored as "title_de".
bool CFontScript::ParseFontNode(IXMLNode* node, float scale, const std::string& nameSuffix,
                                const std::string& fileSuffix)
{
    if (!IsElement(node, "font"))
        return false;
    std::string name = node->GetAttribute("name");
    ToLowerAscii(name);
    name += nameSuffix;
    if (name.empty())
        return false;

    // Callers that remember a font name as missing compare this generation before asking again.
    // Without the raise, a text whose font has just been defined would go on without it.
    CGfxFontManager::RaiseRegistryGeneration();
    // Erasing, rather than overwriting, makes the look-up below create a definition with default
    // values, so no shadow, metric or dynamic flag of the replaced font survives.
    if (m_Fonts.erase(name) > 0)
        TV_LOG_WARNING(1, "Font %s already exist! Changing to new one!", name.c_str());
    SFontDefinition& definition = m_Fonts[name];
    ReadFontNode(node, scale, definition);
    if (!fileSuffix.empty())
        definition.m_Source = InsertFileNameSuffix(definition.m_Source, fileSuffix);
    if (m_DefaultCharacters.empty())
        BuildDefaultCharacters();
    // Each definition gets its own copy, so characters added to the defaults later do not reach
    // fonts already parsed.
    definition.m_Characters = m_DefaultCharacters;
    return true;
}

// Fonts directly under the root apply to every language, those inside a "language" element only
// when its name matches. Elements are handled in document order, so a language block placed after
// the common fonts overrides those of the same name. A file that cannot be opened or has another
// root leaves the map as it was.
bool CFontScript::LoadFontScriptFile(const std::string& file, const std::string& language, float scale,
                                     bool addNameSuffix, bool addFileSuffix)
{
    IFileSystem* fileSystem = m_Environment ? m_Environment->GetFileSystem() : nullptr;
    if (!fileSystem)
        return false;
    const std::shared_ptr<CXMLNodeEx> root = LoadXmlFile(*fileSystem, file);
    if (!IsElement(root.get(), "fontscript"))
        return false;

    const std::string nameSuffix = addNameSuffix ? "_" + language : std::string();
    const std::string fileSuffix = addFileSuffix ? "_" + language : std::string();
    const uint32_t count = root->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (ParseFontNode(child.get(), scale, nameSuffix, fileSuffix))
            continue;
        if (!IsElement(child.get(), "language") ||
            !StrEqualsNoCase(child->GetAttribute("name"), language.c_str()))
            continue;
        const uint32_t fontCount = child->GetChildCount();
        for (uint32_t j = 0; j < fontCount; ++j)
            ParseFontNode(child->GetChild(j).get(), scale, nameSuffix, fileSuffix);
    }

    // Goes over the whole map, not just the fonts of this file; adding characters already in a set
    // changes nothing. Fonts with the same source and generation size share one entry, so a title
    // and a button font both using arial.ttf at 24 need its glyphs generated once.
    for (const auto& [fontName, definition] : m_Fonts)
    {
        CCharacterSet& characters =
            m_GenerationSets[{definition.m_Source, definition.m_GenSize}];
        characters.insert(definition.m_Characters);
    }
    return true;
}

// With an empty fontFile the language and scale arguments are ignored: the file system's language
// and a scale chosen by device name are used instead. The map is cleared before the file system is
// checked, so without one it ends up empty.
void CFontScript::LoadFonts(const std::string& fontFile, const std::string& language, float scale)
{
    m_Fonts.clear();
    CGfxFontManager::RaiseRegistryGeneration();
    IFileSystem* fileSystem = m_Environment ? m_Environment->GetFileSystem() : nullptr;
    if (!fileSystem)
        return;

    if (fontFile.empty())
    {
        // The small iPhone screens generate their glyphs at the scale of their display.
        const std::string deviceName = m_Environment->GetDeviceName();
        const float deviceScale = deviceName == "iphone"    ? 0.46875f
                                  : deviceName == "iphone4" ? 0.9375f
                                                            : 1.0f;
        const std::string currentLanguage = fileSystem->GetLanguage();
        LoadFontScriptFile(kBuiltInFontScript, currentLanguage, deviceScale, false, false);
        const std::string setting = m_Environment->GetFontFileSetting();
        if (!setting.empty())
        {
            // A script made for the device wins over the general one: on "iphone4" the setting
            // "fonts.nilofont" first looks for "iphone4_fonts.nilofont".
            const std::string candidate = deviceName + "_" + setting;
            LoadFontScriptFile(fileSystem->FileExists(candidate) ? candidate : setting, currentLanguage,
                               deviceScale, false, false);
        }
        return;
    }

    if (!m_Environment->IsLocalizeTest())
    {
        LoadFontScriptFile(kBuiltInFontScript, language, scale, false, false);
        LoadFontScriptFile(fontFile, language, scale, false, false);
        return;
    }
    LoadLocalizeTestFonts(*fileSystem, fontFile, scale);
}

// Loads the fonts of all test languages side by side. The built-in fonts of the current language
// keep their plain names, and each test language adds its own under a suffix, such as "title_de"
// next to "title". With an atlas the source names get the suffix too, and the atlas files are
// gathered in the test folder.
void CFontScript::LoadLocalizeTestFonts(IFileSystem& fileSystem, const std::string& fontFile, float scale)
{
    const std::string folder = m_Environment->GetLocalizeTestFolder();
    // The folder is emptied without following symbolic links, so a link placed inside it never leads the
    // deletion into other folders.
    fileSystem.DeleteDirectory(folder);
    fileSystem.CreateDirectory(folder);

    const bool useAtlas = m_Environment->IsUseAtlas();
    // The loop below switches the file system's language for each test language, so the current
    // one is kept here and put back afterwards.
    const std::string savedLanguage = fileSystem.GetLanguage();
    LoadFontScriptFile(kBuiltInFontScript, savedLanguage, scale, false, false);
    for (const std::string& language : m_Environment->GetLocalizeTestLanguages())
    {
        fileSystem.SetLanguage(language);
        LoadFontScriptFile(kBuiltInFontScript, language, scale, true, useAtlas);
        LoadFontScriptFile(fontFile, language, scale, true, useAtlas);
        if (!useAtlas)
            continue;

        FileSizeList files;
        fileSystem.FindFilesByPattern(kAtlasFontTexturePattern, files, true);
        for (const auto& [path, size] : files)
        {
            const std::string name = ExtractFileName(path);
            fileSystem.CopyFile(name, folder + "/" + name);
        }
        fileSystem.FindFilesByPattern(kAtlasFontDescriptionPattern, files, true);
        for (const auto& [path, size] : files)
        {
            const std::string name = ExtractFileName(path);
            std::string target = name;
            // Puts the language before the font type, so that descriptions of different languages
            // do not overwrite each other in the shared folder: for "de", "ARIAL_TTF_24.desc" is
            // copied as "ARIAL_de_TTF_24.desc".
            for (const char* marker : {"_TTF_", "_OTF_", "_TTC_"})
                StringReplaceAll(target, marker, "_" + language + marker);
            fileSystem.CopyFile(name, folder + "/" + target);
        }
    }
    fileSystem.SetLanguage(savedLanguage);
    if (useAtlas)
        fileSystem.AddRootDirInGame(folder + "/", true, true);
}

// Writes the attributes that ReadFontNode reads and leaves out those at their defaults, so a plain
// font has only a name, source and size.
bool CFontScript::SaveFontNode(IXMLNode* parent, const std::string& fontName,
                               const SFontDefinition& definition)
{
    if (!parent)
        return false;
    const std::shared_ptr<IXMLNode> node = parent->AddChild();
    if (!node)
        return false;
    node->SetName("font");
    node->SetAttribute("name", fontName);
    node->SetAttribute("source", definition.m_Source);
    node->SetAttribute("size", IntToDecimalString(definition.m_Size));
    // A computed size equal to the font size is left out and computed again on the next read. Size
    // 12 generated at 11 is written, and then counts as given when read back, so no scale is
    // applied to it again.
    if (definition.m_GenSize != definition.m_Size || definition.m_GenSizeGiven)
        node->SetAttribute("gensize", IntToDecimalString(definition.m_GenSize));
    if (definition.m_HasLineHeight || definition.m_LineHeight != 0)
        node->SetAttribute("lineheight", IntToDecimalString(definition.m_LineHeight));
    if (definition.m_HasAscender)
        node->SetAttribute("ascender", IntToDecimalString(definition.m_Ascender));
    if (definition.m_HasDescender)
        node->SetAttribute("descender", IntToDecimalString(definition.m_Descender));
    if (definition.m_BaselineYOffset != 0)
        node->SetAttribute("baselineyoffset", IntToDecimalString(definition.m_BaselineYOffset));
    if (definition.m_CharacterWidthOffset != 0)
        node->SetAttribute("characterwidthoffset", IntToDecimalString(definition.m_CharacterWidthOffset));
    if (definition.m_HasShadow)
    {
        const vec2& offset = definition.m_ShadowOffset;
        const color& shadow = definition.m_ShadowColor;
        // The %g format keeps six significant digits, so a long fraction is shortened when saved.
        node->SetAttribute("shadowoffset", Format("%g:%g", offset.x, offset.y));
        node->SetAttribute("shadowcolor", Format("%g:%g:%g:%g", shadow.r, shadow.g, shadow.b, shadow.a));
    }
    if (definition.m_Dynamic)
        node->SetAttribute("dynamic", "true");
    return true;
}

// Works on the XML tree alone and touches no font map, so elements and attributes it does not know
// stay in the tree that is saved.
bool CFontScript::LoadFontScript(IFileSystem& fileSystem, const std::string& file, const std::string& folder,
                                 float scale)
{
    const std::shared_ptr<CXMLNodeEx> root = LoadXmlFile(fileSystem, file);
    if (!IsElement(root.get(), "fontscript"))
        return false;

    // An existing gensize is kept whatever its value. Size 24 at scale 0.5 is filled in as 12,
    // which a later load takes as given, independent of the scale it is called with.
    const auto fillGenSize = [scale](IXMLNode* font)
    {
        if (!IsElement(font, "font") || font->HasAttribute("gensize"))
            return;
        const int32_t size = ReadFontSize(font, font->GetAttribute("name"));
        font->SetAttribute("gensize", IntToDecimalString(ComputeGenSize(size, scale)));
    };
    const uint32_t count = root->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<IXMLNode> child = root->GetChild(i);
        fillGenSize(child.get());
        // Unlike loading, this handles the fonts of every language block, since the written script
        // is not tied to one language.
        if (!IsElement(child.get(), "language"))
            continue;
        const uint32_t fontCount = child->GetChildCount();
        for (uint32_t j = 0; j < fontCount; ++j)
            fillGenSize(child->GetChild(j).get());
    }

    const std::shared_ptr<IStreamWriter> writer =
        fileSystem.WriteStream(file, folder, kWriteOutsideRootsFlags);
    if (!writer)
        return false;
    root->SaveToStream(writer);
    writer->Close();
    return true;
}

// Every dot is replaced, not just the one before the extension: "Data/My.Font.otf" at 18 gives
// "DATA/MY_FONT_OTF_18". Folder separators stay.
std::string CFontScript::GetFontResourceName(const SFontDefinition& definition)
{
    std::string name = definition.m_Source;
    ToUpperAscii(name);
    std::replace(name.begin(), name.end(), '.', '_');
    return name + "_" + IntToDecimalString(definition.m_GenSize);
}
} // namespace Tovra
