/*
 * Builds map XML for a few label objects, loads it into a real hierarchy and swaps in a test
 * renderer and dictionary while a test runs. The text helpers nest: Prop strings form an object's
 * schema, and Object strings become children of the scene that Load writes. SetUp registers the
 * fonts and installs the services before a test can call Load. TearDown finalizes the hierarchy
 * first and only then puts the saved services back.
 */
#pragma once
// Labels loaded from map XML as content writes them, over the recording renderer with a monospaced font:
// "Label" draws every letter, digit and sign 10 pixels wide on a 10-pixel advance (a space advances 10 and
// draws nothing), with ascent 15, descent -5 and line height 20. "Scaled" is the same font shown at 1.03
// times its generated size, so its measures fall between whole pixels. A small dictionary stands in for the
// game's.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// An unknown key comes back as its own text, and the two-argument overload reports success even
// then, so HasKey is the call that tells a missing entry from a present one.
class CTestDictionary : public ILocaleSystem
{
public:
    void Reload(const std::vector<std::string>&) override {}
    void LoadDictionaries(const std::string&) override {}
    bool GetText(const char* key, std::string& out) override
    {
        out = GetText(key);
        return true;
    }
    std::string GetText(const char* key) override
    {
        const auto entry = texts.find(key);
        return entry != texts.end() ? entry->second : std::string(key);
    }
    std::string ExpandText(const std::string& text) override { return text; }
    bool HasKey(const std::string& key) override { return texts.count(key) != 0; }
    void GetUsedCharacters(CCharacterSet&) override {}
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }
    void WriteTestReport() override {}

    std::map<std::string, std::string> texts;
};

// A static description of the monospaced font at a generation size.
inline std::vector<uint8_t> MakeMonospacedFont(int16_t size)
{
    std::vector<std::pair<uint32_t, SGlyph>> glyphs;
    // Codes 0x21 to 0x7E share one glyph, so a line's width is its character count times 10: "abc
    // de" measures 60.
    for (uint32_t code = 0x21; code < 0x7F; ++code)
        glyphs.emplace_back(code, MakeGlyph(10, 15, 15, 0, 10, 0));
    glyphs.emplace_back(' ', MakeGlyph(0, 0, 0, 0, 10, 0));
    // Two letters beyond ASCII, so multi-byte characters are measured like the others.
    glyphs.emplace_back(0xE9, MakeGlyph(10, 15, 15, 0, 10, 0));
    glyphs.emplace_back(0x4E2D, MakeGlyph(10, 15, 15, 0, 10, 0));
    std::vector<uint8_t> bytes = MakeFontDescription(glyphs);
    const int16_t ascender = 15;
    const int16_t descender = -5;
    const int16_t lineHeight = 20;
    // The metrics are written over the finished description at fixed byte offsets, so the vector
    // must already hold at least 270 bytes. The size changes only the stored number; glyphs keep
    // their 10-pixel advance for 12 and 100 alike.
    std::memcpy(bytes.data() + 260, &size, 2);
    std::memcpy(bytes.data() + 264, &ascender, 2);
    std::memcpy(bytes.data() + 266, &descender, 2);
    std::memcpy(bytes.data() + 268, &lineHeight, 2);
    return bytes;
}

inline std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// The number ends the GUID and should differ between the objects of one document. Load takes 1 and
// 99 for the root and the scene, so callers use others.
inline std::string Object(const std::string& name, const std::string& className, int number,
                          const std::string& properties, const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
           "\" GUID=\"5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number) + "\"><SCHEMA>" + properties +
           "</SCHEMA>" + children + "</OBJECT>";
}

inline std::string Size(float width, float height)
{
    return Prop("|General|Graphics.Width", std::to_string(width)) +
           Prop("|General|Graphics.Height", std::to_string(height));
}

class CLabelFixture : public CDrawablesFixture
{
protected:
    void SetUp() override
    {
        CDrawablesFixture::SetUp();
        SFontDefinition label;
        label.m_Source = "Label.ttf";
        renderer->fonts["label"] = label;
        SFontDefinition scaled = label;
        scaled.m_Size = 103;
        scaled.m_GenSize = 100;
        renderer->fonts["scaled"] = scaled;
        renderer->files->Add("LABEL_TTF_12.desc", MakeMonospacedFont(12));
        renderer->files->Add("LABEL_TTF_100.desc", MakeMonospacedFont(100));
        m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);
        // Kept before being replaced, since the services outlive a single test and TearDown has to
        // hand these back.
        m_SavedRenderer = SceneServices().m_Renderer;
        m_SavedLocale = SceneServices().m_LocaleSystem;
        SceneServices().m_Renderer = renderer;
        SceneServices().m_LocaleSystem = dictionary;
    }

    void TearDown() override
    {
        // The hierarchy goes while the test renderer and dictionary are still installed, so its
        // objects are finalized against the services they were loaded with.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy.reset();
        SceneServices().m_Renderer = m_SavedRenderer;
        SceneServices().m_LocaleSystem = m_SavedLocale;
        // Comes before the renderer scope ends, while the 2D renderer is still the one of this
        // test.
        CBaseScene2D::ReleaseSharedRenderTexture();
        m_RendererScope.reset();
        CDrawablesFixture::TearDown();
    }

    void Load(const std::string& objects, bool dataOnly = false)
    {
        // Tests that loop over cases load repeatedly, so the previous hierarchy is finalized
        // before it is replaced. Objects found earlier belong to the old one.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        const std::string text =
            "<HIERARCHY>" +
            Object("Root", "CHierarchyRoot", 1, "", Object("Scene", "CBaseScene2D", 99, "", objects)) +
            "</HIERARCHY>";
        hierarchy = CHierarchy::Create(dataOnly, false);
        hierarchy->LoadHierarchyFromNode(ParseXmlText(text), true, nullptr);
        hierarchy->LoadResources();
    }

    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }

    static void Edit(CRttiClass& object, const std::string& field, const std::string& value)
    {
        EditFieldText(object, field, value);
    }

    std::shared_ptr<CHierarchy> hierarchy;
    // Made with the fixture, before SetUp installs it, and kept across repeated loads: an entry
    // set for one case is still there in the next.
    std::shared_ptr<CTestDictionary> dictionary = std::make_shared<CTestDictionary>();

private:
    std::shared_ptr<IGfxRenderer> m_SavedRenderer;
    std::shared_ptr<ILocaleSystem> m_SavedLocale;
};
} // namespace Tovra::Test
