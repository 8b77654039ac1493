// The media settings of a resources set: their stored fields, the defaults a new set takes by platform and
// device, the editor's edits (downscale locks, item slot scale, audio presets, the full-screen copy) and what
// the game reads of them from the load information.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
using Textures = CBuildSettings_Textures;
using Sounds = CBuildSettings_Sounds;
using Videos = CBuildSettings_Videos;

// Devices by name, as the porting rules would list them; the set's first device is looked up.
class CDeviceEnvironment : public CQuietSceneEnvironment
{
public:
    // Devices are compared in the order they were added and the first match wins. An unlisted name
    // gives null, which the texture test relies on for its device "nowhere".
    std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const std::string& name) override
    {
        for (const auto& device : m_Devices)
            if (name == device->GetName())
                return device;
        return nullptr;
    }
    // The number handed to a device is the count before it is added, so the first is 0 and the
    // second 1. The settings come as one text of "key = value" pairs separated by semicolons; an
    // empty text makes a device that is known but has no configuration.
    std::shared_ptr<CDeviceTypeInfo> Add(const std::string& name, const std::string& settings)
    {
        auto device = CDeviceTypeInfo::Create(static_cast<int32_t>(m_Devices.size()), name, name, {}, 0);
        device->SetValuesFromText(settings);
        m_Devices.push_back(device);
        return device;
    }

    std::vector<std::shared_ptr<CDeviceTypeInfo>> m_Devices;
};

// A build-settings document with one group of the platform holding one set.
class CMediaDocument
{
public:
    CMediaDocument() : m_Hierarchy(CHierarchy::Create(false, false)) { m_Hierarchy->SetName("media"); }
    ~CMediaDocument()
    {
        // The body runs before the members are destroyed, so the hierarchy still exists here. It
        // is finalized only if it is initialized at this point, which lets a test drop a document
        // it merely filled.
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }

    // The platform is written to the group, not to the set, and the set is created as the group's
    // child. InitDefaults must therefore be called on a set that already has its group, or it has
    // no platform to go by. T lets a test ask for the load information's kind of set instead of
    // the plain one.
    template <class T = CBuildSettings_ResourcesSet>
    std::shared_ptr<T> Set(int32_t platform, const std::vector<std::string>& devices = {})
    {
        auto group = m_Hierarchy->CreateObject<CBuildSettings_ResSetGroup>("Group" + std::to_string(m_Count), nullptr);
        group->m_TargetPlatform = platform;
        // The counter moves on here and not at the group, so a pair shares its number ("Group0"
        // with "Set0", then "Group1" with "Set1") and names stay unique when a test makes several
        // sets.
        auto set = m_Hierarchy->CreateObject<T>("Set" + std::to_string(m_Count++), group);
        set->m_SupportedDevices = devices;
        return set;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    int m_Count = 0;
};

// The name compared is the full path, category and field together, because short names such as
// "Codec" or "Max Size" occur in several categories. The pointer returned does not own the field;
// null means that no field has this path.
const CClassField* FindField(const CRttiClass& object, const std::string& fullName)
{
    for (const std::shared_ptr<CClassField>& field : object.GetTypeInfo()->GetFields())
        if (field->GetFullName() == fullName)
            return field.get();
    return nullptr;
}

// An edit as the editor makes it: the member is already written, the object is told which field changed;
// a command field, which holds no value, is raised on the object directly.
void Edited(CHierarchyObject& object, const std::string& fullName)
{
    const CClassField* field = FindField(object, fullName);
    // A failed ASSERT returns from this helper and not from the test that called it. The test is
    // marked as failed but runs on with the object not notified.
    ASSERT_NE(field, nullptr) << fullName;
    if ((field->GetFlags() & kFieldEditorAction) != 0)
        object.OnPropertyChange(field);
    else
        object.NotifyFieldChanged(field);
}

// The string is built from pointer and size because the saved form may hold zero bytes. It is a
// copy, so it can be used after the stream and the hierarchy are gone.
std::string SavedBytes(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("loadinfo");
    hierarchy->SaveToStream(StreamWriter::Create(memory, false));
    return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
}

// Both tests that load from bytes keep their string until they end, so the data outlives the
// reader made here.
std::shared_ptr<IStreamReader> ReaderOfBytes(const std::string& bytes)
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true);
}

// Holds just the four values that differ between the expected defaults. The braces are filled in
// the order container, format, largest size, frame size: {2, 5, 1024, 4} is container 2, format 5,
// 1024 and 4.
struct SAtlasExpectation
{
    int32_t container;
    int32_t format;
    int32_t maxSize;
    int32_t frameSize;
};

// Besides the four given values this demands no dithering, no square restriction and downscales of
// 1 and 2. An atlas whose flags or downscales a test has changed must be checked member by member
// instead, as the keyed device's categories are.
void ExpectAtlas(const Textures::SAtlasFormatSettings& atlas, const SAtlasExpectation& expected,
                 const std::string& what)
{
    EXPECT_EQ(atlas.m_Container, expected.container) << what;
    EXPECT_EQ(atlas.m_TextureFormat, expected.format) << what;
    EXPECT_EQ(atlas.m_MaxSize, expected.maxSize) << what;
    EXPECT_EQ(atlas.m_FrameSize, expected.frameSize) << what;
    EXPECT_FALSE(atlas.m_Dithering) << what;
    EXPECT_FALSE(atlas.m_SquareOnly) << what;
    // InitDefaults leaves the downscales as they are, so 1 and 2 are the values a set has from its
    // construction.
    EXPECT_EQ(atlas.m_ColorDownscale, 1) << what;
    EXPECT_EQ(atlas.m_AlphaDownscale, 2) << what;
}
} // namespace

TEST(MediaSettings, FieldsAreStoredUnderTheirPathsAndSurviveTheLoadInformation)
{
    // A set that belongs to no hierarchy is enough here, since the first half asks only for the
    // type's list of fields and not for values.
    CBuildSettings_ResSetLoadInfo probe;
    struct SCase
    {
        const char* fullName;
        bool present;
    };
    // The two false rows matter most. Each atlas entry has downscale members, yet "Compressed" and
    // "Best Quality" offer no fields for them, while the alpha category does.
    const SCase cases[] = {
        {"Compressed.Container Format", true},
        {"Optimize For Size (alpha).Alpha Downscale", true},
        {"Optimize For Size (alpha).Color Downscale", true},
        {"Compressed.Alpha Downscale", false},
        {"Best Quality.Color Downscale", false},
        {"Items.Textures DPI factor", true},
        {"Items.Item Slot Scale", true},
        {"Music.Preset", true},
        {"Fullscreen Video Target format.Scale from original", true},
        {"Fullscreen Video Target format.Copy settings from Target format", true},
        {"Clear redundant gensizes", true},
        {"Font Atlas Format.Use Tovra Texture Format", true},
        {"Use Tovra Texture Format", true},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(FindField(probe, each.fullName) != nullptr, each.present) << each.fullName;
    const CClassField* container = FindField(probe, "Compressed.Container Format");
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->GetFlags() & kFieldReported, 0u) << "every texture field is reported";
    EXPECT_EQ(container->GetGroup(), "Atlas Format");

    // Values in every table, at every position, come back from a stored file: the fields reach the right
    // members.
    std::string bytes;
    {
        // The block destroys the document before anything is loaded, so the values checked later
        // can come from the bytes alone.
        CMediaDocument document;
        auto build = document.m_Hierarchy->CreateObject<CBuildSettings_LoadInfo>("Build", nullptr);
        auto set = document.Set<CBuildSettings_ResSetLoadInfo>(0, {"windows"});
        // The build object has to point at the group for the set to be reached from it. The set
        // lists the device "windows", the name LoadForDevice is given below.
        build->SetResourcesSetsGroup(DynamicCast<CBuildSettings_ResSetGroup>(set->GetParent()));
        // The values go to different positions of each table, and neighbours are left as
        // constructed. A field tied to the wrong entry would then show up twice: as a missing
        // value and as a changed neighbour.
        set->m_Atlas[3].m_MaxSize = 2048;
        set->m_Atlas[4].m_AlphaDownscale = 4;
        set->m_Atlas[2].m_SquareOnly = true;
        set->m_SceneZoom[0].m_MaxZoomFactor = 1.5f;
        set->m_SceneZoom[9].m_TexturesDpiFactor = 0.25f;
        set->m_ItemSlotScale = 0.6f;
        // With the flag still set, loading would replace the 0.6 by the items' textures factor, as
        // the next test shows.
        set->m_ItemSlotScaleDefault = false;
        set->m_Preset[2] = -1;
        set->m_Audio[1].m_BitRate = 7;
        set->m_Audio[2].m_Mono = true;
        set->m_TargetFormat.m_Container = 2;
        set->m_FullscreenTargetFormat.m_Scale = 0.25f;
        set->m_FullscreenTargetFormat.m_OutsidePackages = true;
        set->m_TextFiles = {"a.xml", "b.xml"};
        set->m_DefaultGenSizeFactor = 0.75f;
        bytes = SavedBytes(document.m_Hierarchy);
    }
    CLoadInfo loadInfo;
    ASSERT_TRUE(loadInfo.LoadForDevice(ReaderOfBytes(bytes), "windows"));
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> set = loadInfo.GetResSetLoadInfo();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->m_Atlas[3].m_MaxSize, 2048);
    EXPECT_EQ(set->m_Atlas[4].m_AlphaDownscale, 4);
    EXPECT_TRUE(set->m_Atlas[2].m_SquareOnly);
    // This and the checks of preset 1, audio type 0 and the full-screen container look at entries
    // that were not written. They fail if two fields share one member.
    EXPECT_FALSE(set->m_Atlas[1].m_SquareOnly);
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(0), 1.5f);
    EXPECT_FLOAT_EQ(set->m_SceneZoom[9].m_TexturesDpiFactor, 0.25f);
    EXPECT_FLOAT_EQ(set->GetItemSlotScale(), 0.6f) << "a stored cleared flag keeps the stored scale";
    EXPECT_EQ(set->m_Preset[2], -1);
    EXPECT_EQ(set->m_Preset[1], 0);
    EXPECT_EQ(set->m_Audio[1].m_BitRate, 7);
    EXPECT_TRUE(set->m_Audio[2].m_Mono);
    EXPECT_FALSE(set->m_Audio[0].m_Mono);
    EXPECT_EQ(set->m_TargetFormat.m_Container, 2);
    EXPECT_EQ(set->m_FullscreenTargetFormat.m_Container, 0);
    EXPECT_FLOAT_EQ(set->m_FullscreenTargetFormat.m_Scale, 0.25f);
    EXPECT_TRUE(set->m_FullscreenTargetFormat.m_OutsidePackages);
    EXPECT_EQ(set->GetTextFiles(), (std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_FLOAT_EQ(set->GetDefaultGensizeFactor(), 0.75f);
    // What the start-up asks of the load information comes from these fields.
    EXPECT_EQ(loadInfo.GetMovieFormat(), 2);
    // The font scale is the set's default gensize factor, 0.75. The movie format just above is the
    // container of the normal target format, 2, and not that of the full-screen format, which
    // stayed 0.
    EXPECT_FLOAT_EQ(loadInfo.GetFontScale(), 0.75f);
    EXPECT_EQ(loadInfo.GetTextFiles(), (std::vector<std::string>{"a.xml", "b.xml"}));
    // Starts at 0 so that the 1.5 below must have been written by the call, whose return value
    // only tells whether there was a factor.
    float zoom = 0.0f;
    EXPECT_TRUE(loadInfo.GetMaxZoomFactor(0, zoom));
    EXPECT_FLOAT_EQ(zoom, 1.5f);
}

TEST(MediaSettings, ItemSlotScaleTakesTheItemsFactorOnceWhenLoadedWithTheDefaultFlag)
{
    std::string bytes;
    {
        CMediaDocument document;
        auto build = document.m_Hierarchy->CreateObject<CBuildSettings_LoadInfo>("Build", nullptr);
        auto set = document.Set<CBuildSettings_ResSetLoadInfo>(0, {"windows"});
        build->SetResourcesSetsGroup(DynamicCast<CBuildSettings_ResSetGroup>(set->GetParent()));
        // Only the items' factor is written and the slot scale stays as constructed. Finding 0.8
        // in the slot scale after loading shows that it was taken over from here.
        set->m_SceneZoom[Textures::kItemsSceneType].m_TexturesDpiFactor = 0.8f;
        ASSERT_TRUE(set->m_ItemSlotScaleDefault) << "construction sets the flag";
        bytes = SavedBytes(document.m_Hierarchy);
    }
    CLoadInfo loadInfo;
    ASSERT_TRUE(loadInfo.LoadForDevice(ReaderOfBytes(bytes), "windows"));
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> set = loadInfo.GetResSetLoadInfo();
    ASSERT_TRUE(set);
    EXPECT_FLOAT_EQ(set->GetItemSlotScale(), 0.8f);
    // The takeover happens once. With the flag cleared, a further save and load would keep the
    // slot scale even if the items' factor had changed, as the 0.6 was kept in the test above.
    EXPECT_FALSE(set->m_ItemSlotScaleDefault);

    // The user's own value wins from then on; other texture edits leave the flag.
    CBuildSettings_ResourcesSet edited;
    // No member is written for these two edits. Whether the flag falls depends only on which field
    // is named in the notification.
    Edited(edited, "Compressed.Max Size");
    EXPECT_TRUE(edited.m_ItemSlotScaleDefault);
    Edited(edited, "Items.Item Slot Scale");
    EXPECT_FALSE(edited.m_ItemSlotScaleDefault);
}

TEST(MediaSettings, MaxZoomFactorOfAnUnknownSceneTypeIsOne)
{
    CBuildSettings_ResourcesSet set;
    // 10 is the last valid scene type. Its factor is set to 3 so that it cannot be mistaken for
    // the 1 that a type outside the table gets.
    set.m_SceneZoom[10].m_MaxZoomFactor = 3.0f;
    EXPECT_FLOAT_EQ(set.GetMaxZoomFactor(10), 3.0f);
    EXPECT_FLOAT_EQ(set.GetMaxZoomFactor(11), 1.0f);
    // -1 becomes 4294967295, the largest unsigned value. A bound check written as index + 1 would
    // wrap to 0 here and read outside the table.
    EXPECT_FLOAT_EQ(set.GetMaxZoomFactor(static_cast<uint32_t>(-1)), 1.0f);
}

TEST(MediaSettings, TextureDefaultsFollowThePlatformAndTheFirstDevice)
{
    // Declared before the scope and the document, so it is destroyed after both and stays valid
    // for as long as they can refer to it.
    CDeviceEnvironment environment;
    environment.Add("bare", "");
    // The keys count categories from 1, so "Category.1" fills m_Atlas[0] and "Category.2" fills
    // m_Atlas[1]. The second mixes unreadable texts with usable ones, which shows that each
    // setting falls back on its own. Both "TRUE" and "1" count as true.
    environment.Add("keyed", "Atlas.Category.1.Configuration.Type = PVR; Atlas.Category.1.Configuration.Format = "
                             "OGL4444; Atlas.Category.1.Configuration.MaxSize = 2048; "
                             "Atlas.Category.1.Configuration.Dithering = TRUE; "
                             "Atlas.Category.2.Configuration.Type = XYZ; Atlas.Category.2.Configuration.Format = XYZ; "
                             "Atlas.Category.2.Configuration.MaxSize = big; "
                             "Atlas.Category.2.Configuration.FrameSize = 3; "
                             "Atlas.Category.2.Configuration.SquareOnly = 1");
    CSceneEnvironmentScope scope(&environment);
    CMediaDocument document;

    auto android = document.Set(3);
    android->InitDefaults();
    // Category 3, best quality, is left out because it has its own container, format and frame
    // size on this platform. These sets name no device, so the values follow from platform 3
    // alone.
    for (uint32_t i : {0u, 1u, 2u, 4u})
        ExpectAtlas(android->m_Atlas[i], {2, 5, 1024, 4}, "android category " + std::to_string(i));
    ExpectAtlas(android->m_Atlas[3], {1, 4, 1024, 1}, "android best quality");
    EXPECT_FALSE(android->AreDownscalesLocked()) << "a PKM/ETC1 alpha atlas uses its downscales";

    // Two devices are listed, but the result is that of "bare": neither the 2048 nor the dithering
    // of "keyed" may appear in any category.
    auto bare = document.Set(0, {"bare", "keyed"});
    // A value that is no default, to show that InitDefaults overwrites what the set held: it must
    // read 1024 afterwards.
    bare->m_Atlas[2].m_MaxSize = 77;
    bare->InitDefaults();
    for (uint32_t i = 0; i < Textures::kAtlasCategoryCount; ++i)
        ExpectAtlas(bare->m_Atlas[i], {0, 0, 1024, 1}, "bare category " + std::to_string(i));
    EXPECT_TRUE(bare->AreDownscalesLocked());

    auto keyed = document.Set(0, {"keyed"});
    keyed->InitDefaults();
    // The texts become numbers: "PVR" gives container 1 and "OGL4444" gives format 3.
    EXPECT_EQ(keyed->m_Atlas[0].m_Container, 1);
    EXPECT_EQ(keyed->m_Atlas[0].m_TextureFormat, 3);
    EXPECT_EQ(keyed->m_Atlas[0].m_MaxSize, 2048);
    EXPECT_TRUE(keyed->m_Atlas[0].m_Dithering);
    // An unknown text is not treated like a missing one. "XYZ" gives container 4 and format 7,
    // whereas the bare device, which has no text at all, gets 0 and 0. For the size both cases end
    // at 1024.
    EXPECT_EQ(keyed->m_Atlas[1].m_Container, 4) << "an unknown container text";
    EXPECT_EQ(keyed->m_Atlas[1].m_TextureFormat, 7) << "an unknown format text";
    EXPECT_EQ(keyed->m_Atlas[1].m_MaxSize, 1024) << "a size that is no number";
    EXPECT_EQ(keyed->m_Atlas[1].m_FrameSize, 3);
    EXPECT_TRUE(keyed->m_Atlas[1].m_SquareOnly);
    // The device text has no keys for this category, so the 2048 and the dithering of category 0
    // turn up here too.
    EXPECT_EQ(keyed->m_Atlas[4], keyed->m_Atlas[0]) << "the alpha category copies category 0";

    // Without any configuration of the device the categories take the fixed defaults.
    auto unknown = document.Set(0, {"nowhere"});
    // 3 differs from the constructed 2, so a default written over it would be noticed. This is
    // also why only category 0 goes through ExpectAtlas here.
    unknown->m_Atlas[4].m_AlphaDownscale = 3;
    unknown->InitDefaults();
    ExpectAtlas(unknown->m_Atlas[0], {0, 0, 1024, 1}, "unknown device");
    EXPECT_EQ(unknown->m_Atlas[4].m_AlphaDownscale, 3) << "downscales keep their values";

    auto ios = document.Set(2);
    ios->InitDefaults();
    // On platform 2 scene type 1 starts with a factor of 2 while type 0 keeps 1. Platform 3,
    // checked below, leaves type 1 at 1 as well.
    EXPECT_FLOAT_EQ(ios->GetMaxZoomFactor(1), 2.0f);
    EXPECT_FLOAT_EQ(ios->GetMaxZoomFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(android->GetMaxZoomFactor(1), 1.0f);
    // InitDefaults clears the flag that construction sets, so loading such a set later keeps its
    // slot scale instead of taking the items' factor.
    EXPECT_FALSE(ios->m_ItemSlotScaleDefault);
    EXPECT_EQ(ios->GetFontsDefinitionsFile(), "fonts.nilofont");

    // Editing the alpha category's format refreshes the locks.
    android->m_Atlas[4].m_TextureFormat = 0;
    // The container is still 2 and just the format went from 5 to 0, so the format alone is enough
    // to lock the downscales.
    Edited(*android, "Optimize For Size (alpha).Texture Format");
    EXPECT_TRUE(android->AreDownscalesLocked());
}

TEST(MediaSettings, AudioPresetsFillATypeAndOwnEditsTurnItToMinusOne)
{
    CBuildSettings_ResourcesSet set;
    // The three audio types share one order in m_Preset and m_Audio: 0 is sound, 1 is voice and 2
    // is music.
    set.m_Preset[2] = 8;
    Edited(set, "Music.Preset");
    const Sounds::SAudioSettings music = set.m_Audio[2];
    // The members hold positions in the editor's lists and not units: 5 stands for 44100 and 3 for
    // 96k.
    EXPECT_EQ(music, (Sounds::SAudioSettings{1, 1, 5, true, 3})) << "OGG, Vorbis, 44100, mono, 96k";
    EXPECT_EQ(set.m_Preset[2], 8) << "the selection stays";

    set.m_Audio[2].m_Codec = 2;
    // An edit of one music field means that the values no longer match preset 8, so the music
    // selection becomes -1. The other two types keep their 0.
    Edited(set, "Music.Codec");
    EXPECT_EQ(set.m_Preset[2], -1);
    EXPECT_EQ(set.m_Preset[0], 0);
    EXPECT_EQ(set.m_Preset[1], 0);

    // GetAudioPresetSettings(-1) returns neutral settings, so applying the preset without checking
    // for -1 would reset the codec from 2 to 0. The copy taken here would catch that.
    const Sounds::SAudioSettings before = set.m_Audio[2];
    Edited(set, "Music.Preset");
    EXPECT_EQ(set.m_Audio[2], before) << "-1 changes nothing";

    // A video edit is no audio edit.
    Edited(set, "Target format.Codec");
    // "Target format.Codec" ends in the same short name as "Music.Codec". The set has to go by the
    // category, or a video edit would turn the audio presets to -1.
    EXPECT_EQ(set.m_Preset[0], 0);

    const Sounds::SAudioSettings neutral{0, 0, 5, false, 0};
    // 9 is one past the highest preset used here, 8. Numbers outside the table give the neutral
    // settings and do not fail.
    EXPECT_EQ(Sounds::GetAudioPresetSettings(9), neutral);
    EXPECT_EQ(Sounds::GetAudioPresetSettings(-1), neutral);
    // Names are matched with their exact case, and -1 means not found.
    EXPECT_EQ(Sounds::FindAudioPreset("pc sound - high quality"), -1);
    EXPECT_EQ(Sounds::FindAudioPreset("PC Sound - High Quality"), 0);
}

TEST(MediaSettings, NewSetsTakeTheAudioVideoAndTextDefaultsOfTheirPlatform)
{
    CSceneEnvironmentScope scope(nullptr);
    CMediaDocument document;
    struct SCase
    {
        int32_t platform;
        int32_t sound, voice, music;
        float scale;
        std::vector<std::string> texts;
    };
    // Each row gives the platform, then the preset numbers for sound, voice and music, the video
    // scale and the text files. Sound and voice share a preset on every platform here. Platform 2,
    // for example, takes 2, 2 and 3, scales video by 0.375 and is the one with a second text file.
    const SCase cases[] = {
        {0, 0, 0, 1, 0.67f, {"text.xml"}},
        {1, 0, 0, 1, 0.67f, {"text.xml"}},
        {2, 2, 2, 3, 0.375f, {"text.xml", "text_ios.xml"}},
        {3, 7, 7, 8, 0.375f, {"text.xml"}},
        {4, 4, 4, 6, 0.375f, {"text.xml"}},
        {5, 0, 0, 1, 0.5f, {"text.xml"}},
    };
    for (const SCase& each : cases)
    {
        const std::string what = "platform " + std::to_string(each.platform);
        auto set = document.Set(each.platform);
        // Shows that the defaults replace the list: "old.xml" must be gone and not merely be
        // followed by the new names.
        set->m_TextFiles = {"old.xml"};
        set->InitDefaults();
        EXPECT_EQ(set->m_Preset[0], each.sound) << what;
        EXPECT_EQ(set->m_Preset[1], each.voice) << what;
        EXPECT_EQ(set->m_Preset[2], each.music) << what;
        // Choosing a preset number is not enough; its settings must be filled in as well.
        // Otherwise the editor would show a preset that the stored values do not match.
        EXPECT_EQ(set->m_Audio[2], Sounds::GetAudioPresetSettings(each.music)) << what;
        EXPECT_EQ(set->m_Audio[0], Sounds::GetAudioPresetSettings(each.sound)) << what;
        EXPECT_FLOAT_EQ(set->m_TargetFormat.m_Scale, each.scale) << what;
        EXPECT_EQ(set->m_TargetFormat.m_Container, 1) << what;
        EXPECT_EQ(set->m_TargetFormat.m_Codec, 1) << what;
        EXPECT_EQ(set->m_TargetFormat.m_CodecProfile, 2) << what;
        EXPECT_EQ(set->m_TargetFormat.m_CodecLevel, 30) << what;
        EXPECT_EQ(set->m_TargetFormat.m_MaxBitrate, 10000) << what;
        EXPECT_EQ(set->m_FullscreenTargetFormat, set->m_TargetFormat) << what;
        EXPECT_EQ(set->GetTextFiles(), each.texts) << what;
    }
}

TEST(MediaSettings, CopyingTheTargetFormatMakesTheFullScreenFormatEqual)
{
    CBuildSettings_ResourcesSet set;
    // Most of these values differ from the platform defaults tested above. The full-screen format
    // is not touched, so equality after the command means that the whole struct was copied.
    set.m_TargetFormat = Videos::SVideoTargetFormat{true, 2, 2, 0, 41, 3, 5000, 900, 9000, 8000, 0.5f, true};
    set.m_Preset[0] = 1;
    set.m_Preset[2] = 8;
    Edited(set, "Fullscreen Video Target format.Copy settings from Target format");
    EXPECT_EQ(set.m_FullscreenTargetFormat, set.m_TargetFormat);
    // The presets were written without a notification, so the audio settings had not been filled
    // from them yet. The command applies each preset first and only then sets it to -1: music ends
    // with the settings of preset 8 and the selection -1.
    for (int32_t preset : set.m_Preset)
        EXPECT_EQ(preset, -1);
    EXPECT_EQ(set.m_Audio[2], Sounds::GetAudioPresetSettings(8)) << "each preset was applied before it let go";
    // A prepared build's movie descriptor stands for the file of the set's container.
    EXPECT_EQ(MovieFormatToExtension(0), "ogv");
    EXPECT_EQ(MovieFormatToExtension(2), "mp4");
    // A number without a container gives the text "Unknown" and not an empty string, so callers
    // cannot detect it by testing for empty.
    EXPECT_EQ(MovieFormatToExtension(7), "Unknown");
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// The hook is a free function with no object to write to, so the messages collect in a global:
// text first, caption second. Whoever counts them must clear the list beforehand.
std::vector<std::pair<std::string, std::string>> g_FontMessages;

void RecordFontMessage(const std::string& text, const std::string& caption)
{
    g_FontMessages.emplace_back(text, caption);
}

// The font script "clear.nilofont" of the content folder, rewritten for each case, and a set that reads it.
class CFontScriptFixture
{
public:
    // Messages left by an earlier test are dropped before the hook goes in. With the hook set, the
    // command's boxes are recorded here for the tests to count.
    CFontScriptFixture()
    {
        g_FontMessages.clear();
        CBuildSettings_Fonts::SetMessageHook(&RecordFontMessage);
        // The path comes from the same file system the command uses, so Write and Read work on the
        // very file that is cleaned.
        m_Path = SceneServices().m_FileSystem->GetFullPath("clear.nilofont");
        m_Set = m_Document.Set(0);
        m_Set->m_FontsDefinitionsFile = "clear.nilofont";
    }
    // Runs even when an ASSERT leaves the test early, so later tests never report into this list
    // by accident.
    ~CFontScriptFixture() { CBuildSettings_Fonts::SetMessageHook(nullptr); }

    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the command opens it. Binary mode keeps the bytes as given, which the exact
    // comparisons need.
    void Write(const std::string& text) const { std::ofstream(m_Path, std::ios::binary | std::ios::trunc) << text; }
    std::string Read() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs the command as the editor raises it.
    void Clear() const { Edited(*m_Set, "Clear redundant gensizes"); }

    // Declared before the set and therefore destroyed after it: the fixture lets go of the set
    // before the document ends its hierarchy.
    CMediaDocument m_Document;
    std::shared_ptr<CBuildSettings_ResourcesSet> m_Set;
    std::string m_Path;
};

// The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(FontScriptCleanUp, RemovesOnlyTheGensizesTheFactorWouldGive)
{
    CFontScriptFixture fixture;
    ASSERT_FALSE(fixture.m_Path.empty());
    struct SCase
    {
        float factor;
        const char* size;
        const char* gensize;
        bool removed;
    };
    // A gensize is redundant when it equals size times factor, rounded to the nearest whole
    // number. 14 at 0.75 gives 10.5, which rounds up, so 11 goes and 10 stays; 15 gives 11.25, so
    // 11 goes. A font without a size counts as size 12. Gensizes of "0" and "abc" are kept, as
    // they are no positive number.
    const SCase cases[] = {
        {1.0f, "20", "20", true},  {1.0f, "20", "21", false}, {1.0f, nullptr, "12", true},
        {0.75f, "14", "11", true}, {0.75f, "14", "10", false}, {0.75f, "15", "11", true},
        {1.0f, "20", "0", false},  {1.0f, "20", "abc", false},
    };
    for (const SCase& each : cases)
    {
        const std::string what = std::string("size ") + (each.size ? each.size : "none") + ", gensize " +
                                 each.gensize + ", factor " + std::to_string(each.factor);
        std::string font = "<font name=\"f\" source=\"a.ttf\"";
        if (each.size != nullptr)
            font += std::string(" size=\"") + each.size + "\"";
        font += std::string(" gensize=\"") + each.gensize + "\"/>";
        fixture.Write("<fontscript>" + font + "</fontscript>");
        // The factor is written without a notification; the command reads it when it runs.
        fixture.m_Set->m_DefaultGenSizeFactor = each.factor;
        g_FontMessages.clear();
        fixture.Clear();
        const std::string after = fixture.Read();
        EXPECT_EQ(after.find("gensize") == std::string::npos, each.removed) << what << "\n" << after;
        // The rest of the font has to survive, since the script is written anew from what was
        // read.
        EXPECT_NE(after.find("a.ttf"), std::string::npos) << what;
        ASSERT_EQ(g_FontMessages.size(), 1u) << what;
        // Finding nothing to remove is a success too: the box still appears and says 0.
        EXPECT_EQ(g_FontMessages[0].first, each.removed ? "Removed 1 redundant gensizes!" : "Removed 0 redundant gensizes!");
        EXPECT_EQ(g_FontMessages[0].second, "Success!");
    }
}

TEST(FontScriptCleanUp, ClearsLanguageFontsIgnoringCaseAndWritesAttributesInByteOrder)
{
    CFontScriptFixture fixture;
    // Four elements are traced here. "a" (20 and 20) goes although its tag is in capitals, and "b"
    // (10 and 10) goes inside a language. "c" (30 and 31) stays. The element "other" stays too,
    // although its 12 without a size would be redundant on a font.
    fixture.Write("<fontscript><FONT source=\"s\" size=\"20\" name=\"a\" gensize=\"20\"/>"
                  "<Language id=\"de\"><font size=\"10\" gensize=\"10\" name=\"b\"/><other gensize=\"12\"/></Language>"
                  "<font size=\"30\" name=\"c\" gensize=\"31\"/></fontscript>");
    CCapturedLog log;
    fixture.Clear();
    const std::string after = fixture.Read();
    EXPECT_EQ(Occurrences(after, "gensize"), 2) << "the kept 31 and the element that is no font\n" << after;
    EXPECT_NE(after.find("gensize=\"31\""), std::string::npos);
    // The script lists size, name, gensize for this font. Written back they must come as gensize,
    // name, size, which the three positions compare.
    const size_t name = after.find("name=\"c\"");
    const size_t size = after.find("size=\"30\"");
    const size_t gensize = after.find("gensize=\"31\"");
    EXPECT_LT(gensize, name);
    EXPECT_LT(name, size);
    const size_t first = after.find("name=\"a\"");
    EXPECT_LT(first, after.find("source=\"s\"")) << "attributes are listed by name, not as they were written";
    ASSERT_EQ(g_FontMessages.size(), 1u);
    EXPECT_EQ(g_FontMessages[0].first, "Removed 2 redundant gensizes!");
    const int start = log.FindLine("Clearing Redundant gensizes!");
    EXPECT_GE(start, 0);
    // Being present is not enough: the closing line has to come after the opening one.
    EXPECT_GT(log.FindLine("Clearing Redundant gensizes: DONE!", start), start);
    EXPECT_FALSE(std::filesystem::exists(fixture.m_Path + ".tmp")) << "the temporary file was renamed";
}

TEST(FontScriptCleanUp, AScriptThatIsNoFontScriptIsLeftAloneAndTheCommandStaysUsable)
{
    CFontScriptFixture fixture;
    // The font inside would be redundant at factor 1. That it survives shows the script was
    // refused because of its root, and not that there was nothing to do.
    const std::string wrongRoot = "<fonts><font size=\"20\" gensize=\"20\"/></fonts>";
    fixture.Write(wrongRoot);
    {
        // This log ends with the block, so the lines of the next, successful run are not mixed
        // into its checks.
        CCapturedLog log;
        fixture.Clear();
        EXPECT_TRUE(log.HasLine("Error occured while loading file: clear.nilofont!"));
        EXPECT_FALSE(log.HasLine("Clearing Redundant gensizes: DONE!"));
    }
    EXPECT_EQ(fixture.Read(), wrongRoot) << "nothing is written";
    EXPECT_TRUE(g_FontMessages.empty()) << "no success box";

    fixture.Write("<fontscript><font size=\"20\" gensize=\"20\"/></fontscript>");
    // The failed run must leave nothing behind in the set that blocks this one. The single message
    // counted below belongs to this run.
    fixture.Clear();
    EXPECT_EQ(fixture.Read().find("gensize"), std::string::npos) << "a second call works";
    ASSERT_EQ(g_FontMessages.size(), 1u);

    // A script the file system does not know: loading fails, the set names it in the error.
    fixture.m_Set->m_FontsDefinitionsFile = "missing.nilofont";
    CCapturedLog log;
    // Called directly to see the return value, which the editor command does not pass on: -1 means
    // that the script could not be loaded, while 0 or more is a number of removals.
    EXPECT_EQ(fixture.m_Set->ClearRedundantGensizes(), -1);
    EXPECT_TRUE(log.HasLine("Error occured while loading file: missing.nilofont!"));
    EXPECT_EQ(g_FontMessages.size(), 1u);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// A file system over one folder that holds the script, answering as one that has lost the script's name
// since it was read, or as one that holds it in a package (no loose file to rewrite).
class CScriptFolderEnvironment final : public IFileSystemEnvironment
{
public:
    explicit CScriptFolderEnvironment(const std::string& folder) : m_Config("/nonexistent/scripts")
    {
        m_Config.SetString("FileSystem.RootPaths", folder);
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    // Returns a pointer into this object, so the environment must outlive the file system built on
    // it. The test declares it first for that reason.
    IConfig* GetConfig() override { return &m_Config; }

private:
    CConfig m_Config;
};

// One flag picks which of the two lookups fails. With m_LostName the full path is empty but the
// folder is still found; without it the full path is found but the folder is empty. Everything
// else is the real file system's answer.
class CForgetfulFileSystem final : public CFileSystem
{
public:
    CForgetfulFileSystem(IFileSystemEnvironment* environment, bool lostName)
        : CFileSystem(environment), m_LostName(lostName)
    {
    }
    std::string GetFullPath(const std::string& name) override
    {
        return m_LostName ? std::string() : CFileSystem::GetFullPath(name);
    }
    std::string GetSearchDirOf(const std::string& name) override
    {
        return m_LostName ? CFileSystem::GetSearchDirOf(name) : std::string();
    }
    std::shared_ptr<IStreamWriter> WriteStream(const std::string& name, const std::string& folder,
                                               uint32_t flags) override
    {
        // The call is counted and then really carried out, so an unwanted write would show both in
        // the counter and in the folder.
        ++m_Writes;
        return CFileSystem::WriteStream(name, folder, flags);
    }

    bool m_LostName;
    int m_Writes = 0;
};
} // namespace

TEST(FontScriptCleanUp, AScriptThatCannotBeWrittenBackIsLeftAsItWasAndNoSuccessIsShown)
{
    const std::filesystem::path folder = std::filesystem::absolute("unwritable-scripts");
    // Files left by an earlier run would spoil the count of directory entries at the end.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string script = "<fontscript><font size=\"20\" gensize=\"20\"/></fontscript>";
    struct
    {
        const char* m_What;
        bool m_LostName;
        // The two failures are told apart in the log: a name without a path is reported as not
        // found, a script without a loose folder as an error while saving.
        const char* m_Error;
    } cases[] = {
        {"the name is lost", true, "File not found: clear.nilofont!"},
        {"the script lies in a package", false, "Error occured while saving to clear.nilofont!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        std::ofstream(folder / "clear.nilofont", std::ios::binary | std::ios::trunc) << script;
        CScriptFolderEnvironment environment(folder.string());
        auto files = std::make_shared<CForgetfulFileSystem>(&environment, c.m_LostName);
        files->Initialize(false, false);
        // The file system is shared by the whole program, so it is put back before the results are
        // checked. No ASSERT may stand between the swap and the restoring, since it would leave
        // the replacement in place for later tests.
        const std::shared_ptr<IFileSystem> previous = SceneServices().m_FileSystem;
        SceneServices().m_FileSystem = files;
        g_FontMessages.clear();
        CBuildSettings_Fonts::SetMessageHook(&RecordFontMessage);
        CMediaDocument document;
        auto set = document.Set(0);
        set->m_FontsDefinitionsFile = "clear.nilofont";
        CCapturedLog log;
        // The return value counts what was cleared in memory, here the one font with 20 and 20. A
        // failed save does not turn it into -1, so the number alone does not tell that the file
        // was updated.
        EXPECT_EQ(set->ClearRedundantGensizes(), 1) << "the clearing still counts what it removed";
        SceneServices().m_FileSystem = previous;
        CBuildSettings_Fonts::SetMessageHook(nullptr);
        EXPECT_TRUE(log.HasLine(c.m_Error));
        EXPECT_FALSE(log.HasLine("Clearing Redundant gensizes: DONE!"));
        EXPECT_TRUE(g_FontMessages.empty()) << "no success box";
        EXPECT_EQ(files->m_Writes, 0) << "nothing was opened for writing";
        std::ifstream in(folder / "clear.nilofont", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), script);
        // Counts the folder's entries. The 1 is the script itself, so a forgotten temporary file
        // would make it 2.
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1)
            << "no file beside the script";
    }
}
} // namespace Tovra::Test
