/*
 * Runs resource objects inside a live hierarchy and checks the rules that tie their fields
 * together: the message store, the default resource type, the video scales and the texture atlas
 * settings. The fixture builds one root per test and hangs new resources under it. Tests change a
 * field either through its setter or through the type info followed by a notification, then
 * compare what the getter returns with the expected value or with the text held in the field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/CProject_Resources.h"
#include "core/Source/RTTI/CClassField.h"

using namespace Tovra;

namespace
{
// A resource tree as the report tools build it; the engine root of the test program is running.
class ResourceTree : public ::testing::Test
{
protected:
    // A fatal assertion here makes gtest skip the test body but still run TearDown, so the
    // hierarchy is finalized either way.
    void SetUp() override
    {
        m_Hierarchy = CHierarchy::Create(true, false);
        m_Root = m_Hierarchy->CreateObject<CProject_ResourcesRoot>("resources", nullptr);
        ASSERT_TRUE(m_Root);
    }
    void TearDown() override { m_Hierarchy->Finalize(); }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name)
    {
        return m_Hierarchy->CreateObject<T>(name, m_Root);
    }
    // Sets a field the way the editor does: the value, then the change notification.
    static void Edit(CHierarchyObject& object, const char* name, const char* text)
    {
        // The assertion leaves just this helper; the calling test goes on and will fail at its own
        // checks.
        std::shared_ptr<CClassField> field = object.GetTypeInfo()->FindFieldInGroup("", name);
        ASSERT_TRUE(field) << name;
        field->SetFromString(&object, text, object.GetPropertyInstanceTag());
        // The notification has to follow the new value, since reactions such as resetting the
        // video scales depend on it.
        object.NotifyFieldChanged(field.get());
    }
    // Reads the field's own text and bypasses the getter, which may translate it: a texture can
    // hold 12 here while GetResourceType answers 0.
    static std::string Stored(const CHierarchyObject& object, const char* name)
    {
        std::string text;
        object.GetTypeInfo()->FindFieldInGroup("", name)->ToString(&object, text);
        return text;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject_ResourcesRoot> m_Root;
};
} // namespace

TEST_F(ResourceTree, MessagesAreKeptByTheJoinedIdentifier)
{
    std::shared_ptr<CProject_FontResource> font = Make<CProject_FontResource>("arial.ttf");
    ASSERT_TRUE(font);
    const ResourceMessageId missing{"tex", "missing", "hud"};
    const ResourceMessageId unused{"tex", "unused", "hud"};
    // An empty string means "no message", so setting one for an unknown identifier must not create
    // an entry.
    EXPECT_EQ(font->GetMessage(missing), "");
    font->SetMessage("", missing);
    EXPECT_TRUE(font->GetMessageKeys().empty());

    font->SetMessage("not found", missing);
    font->SetMessage("never used", unused);
    font->SetMessage("still not found", missing);
    EXPECT_EQ(font->GetMessage(missing), "still not found");
    EXPECT_EQ(font->GetMessageKeys(), (std::vector<std::string>{"tex-missing-hud", "tex-unused-hud"}));

    // Identifiers whose joined forms are equal share one message.
    EXPECT_TRUE(font->HasMessage({"tex-missing", "hud", ""}) == false);
    // The empty third part still counts in the joined form. If it were dropped, this would become
    // tex-missing-hud and find "still not found".
    EXPECT_EQ(font->GetMessage({"tex", "missing-hud", ""}), "");
    // Both {a-b, c, d} and {a, b-c, d} join to a-b-c-d.
    font->SetMessage("shared", {"a-b", "c", "d"});
    EXPECT_EQ(font->GetMessage({"a", "b-c", "d"}), "shared");

    // An empty message removes the entry; later ones move down with their keys.
    font->SetMessage("", missing);
    EXPECT_FALSE(font->HasMessage(missing));
    EXPECT_EQ(font->GetMessage(unused), "never used");
    // The order is that of insertion, not of the keys: sorted by key, a-b-c-d would put "shared"
    // first.
    EXPECT_EQ(font->GetErrorMessages(), (std::vector<std::string>{"never used", "shared"}));
    font->ClearMessages();
    EXPECT_TRUE(font->GetMessageKeys().empty());
    EXPECT_TRUE(font->GetErrorMessages().empty());
}

TEST_F(ResourceTree, ResourceTypeOfTexturesAndVideosDefaultsWithoutBeingStored)
{
    std::shared_ptr<CProject_TextureResource> texture = Make<CProject_TextureResource>("a.png");
    std::shared_ptr<CProject_VideoResource> video = Make<CProject_VideoResource>("intro.ogv");
    std::shared_ptr<CProject_SoundResource> sound = Make<CProject_SoundResource>("door.ogg");
    ASSERT_TRUE(texture && video && sound);
    EXPECT_EQ(texture->GetResourceType(), 0);
    EXPECT_EQ(video->GetResourceType(), 2);
    EXPECT_EQ(sound->GetResourceType(), 12);
    // Setting the value that is already the class's default leaves 12 in the field; a different
    // value, such as 1 for a texture, is stored as it is.
    texture->SetResourceType(0);
    video->SetResourceType(2);
    EXPECT_EQ(Stored(*texture, "Resource type"), "12");
    EXPECT_EQ(Stored(*video, "Resource type"), "12");
    texture->SetResourceType(1);
    EXPECT_EQ(texture->GetResourceType(), 1);
    EXPECT_EQ(Stored(*texture, "Resource type"), "1");
}

TEST_F(ResourceTree, ForcingTheSourceFormatResetsTheScalesAndAScaleClearsIt)
{
    std::shared_ptr<CProject_VideoResource> video = Make<CProject_VideoResource>("intro.ogv");
    ASSERT_TRUE(video);
    Edit(*video, "Size scale", "0.5");
    Edit(*video, "Bitrate scale", "0.5");
    Edit(*video, "Force source format", "1");
    EXPECT_TRUE(video->IsSourceFormatForced());
    EXPECT_EQ(video->GetSizeScale(), 1.0f);
    EXPECT_EQ(video->GetBitrateScale(), 1.0f);

    // A scale of 1 agrees with the forced source format, so this edit keeps the flag although it
    // sends a notification. The 0.75 below contradicts it and clears it.
    Edit(*video, "Size scale", "1");
    EXPECT_TRUE(video->IsSourceFormatForced());
    Edit(*video, "Bitrate scale", "0.75");
    EXPECT_FALSE(video->IsSourceFormatForced());
}

TEST_F(ResourceTree, ShrunkTexturesAreNeverSharpened)
{
    // Codes 1 to 3 shrink by 2, 4 and 8 and so lose sharpening; codes 4 to 6 give 0.5, 0.25 and
    // 0.125 and keep it. Codes outside 0 to 6, here 7 and -1, fall back to a factor of 1.
    const struct
    {
        const char* m_Code;
        float m_Factor;
        bool m_Sharpen;
    } cases[] = {{"0", 1.0f, true},   {"1", 2.0f, false}, {"2", 4.0f, false},
                 {"3", 8.0f, false},  {"4", 0.5f, true},  {"5", 0.25f, true},
                 {"6", 0.125f, true}, {"7", 1.0f, true},  {"-1", 1.0f, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Code);
        // As loaded from a file: the fields first, then OnLoad.
        std::shared_ptr<CProject_TextureResource> loaded = Make<CProject_TextureResource>("l.png");
        ASSERT_TRUE(loaded);
        loaded->GetTypeInfo()
            ->FindFieldInGroup("", "Atlas downscale factor")
            ->LoadFromString(loaded.get(), row.m_Code, 0, nullptr);
        // The test sends no change notification on this path, so OnLoad has to bring sharpening
        // into line with the loaded factor.
        loaded->OnLoad();
        EXPECT_EQ(loaded->IsSharpenIfScaled(), row.m_Sharpen);
        EXPECT_EQ(loaded->GetAtlasDownscaleFactor(), row.m_Factor);

        // As edited: turning sharpening back on for a shrunk texture does not hold.
        std::shared_ptr<CProject_TextureResource> edited = Make<CProject_TextureResource>("e.png");
        ASSERT_TRUE(edited);
        Edit(*edited, "Atlas downscale factor", row.m_Code);
        Edit(*edited, "Sharpen if scaled", "1");
        EXPECT_EQ(edited->IsSharpenIfScaled(), row.m_Sharpen);
        // Both are destroyed so that the next row starts without an l.png or e.png left under the
        // root.
        m_Hierarchy->DestroyObject(loaded);
        m_Hierarchy->DestroyObject(edited);
    }
    std::shared_ptr<CProject_TextureResource> texture = Make<CProject_TextureResource>("c.png");
    Edit(*texture, "Atlas category", "3");
    // The number is one above the stored category: 3 gives 4.
    EXPECT_EQ(texture->GetAtlasCategoryNumber(), 4);
}
