// Widget components: the owner a component works for and the hitmap generated from a base image.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "WidgetsTestSupport.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/Components/CWidgetHitmapComponent.h"
#include "platform/Source/IO/IStreamReader.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Each fixture starts a new hierarchy, but the file system comes from the shared scene services
// and outlives it. The fixture deletes nothing that a press writes, so a test that expects a
// hitmap to be absent needs a base whose hitmap no other test generates.
struct SComponentFixture
{
    // The parent may be null; the component then has no owner, which the owner and orphan tests
    // rely on.
    std::shared_ptr<CWidgetHitmapComponent> MakeComponent(const std::shared_ptr<CHierarchyObject>& parent)
    {
        return Make<CWidgetHitmapComponent>(*holder.m_Hierarchy, "Hitmap", parent);
    }
    // What the editor's button does.
    static void Press(CWidgetHitmapComponent& component)
    {
        // The press goes through the property callback and names the button by its field record,
        // so it covers the log lines and the change to the widget too. Generate is called directly
        // just where a test needs its result code.
        component.OnPropertyChange(
            CWidgetHitmapComponent::GetStaticTypeInfo()->FindField("Generate hitmap").get());
    }
    static IFileSystem& Files() { return *SceneServices().m_FileSystem; }
    SHierarchyHolder holder;
};

// Full paths may come with either kind of separator, while the tests cut them at the last '/' and
// compare endings. The argument is a copy, so the caller's string keeps its form.
std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
} // namespace

TEST(WidgetComponents, OwnerIsTheParentOrTheListContainersParentWhenAWidget)
{
    SComponentFixture fixture;
    auto widget = Make<CWidgetProbe>(*fixture.holder.m_Hierarchy, "W", nullptr);
    auto direct = fixture.MakeComponent(widget);
    // The list container is a plain object, not a widget. A component inside it has to look one
    // level further up, to the container's parent, to find its owner.
    auto container = Make<CHierarchyObject>(*fixture.holder.m_Hierarchy, "WidgetComponents", widget);
    auto listed = fixture.MakeComponent(container);
    auto plain = Make<CHierarchyObject>(*fixture.holder.m_Hierarchy, "Plain", nullptr);
    // Two plain objects in a row: neither the parent nor the parent's parent of the stray
    // component is a widget, so both steps of the lookup come up empty.
    auto inner = Make<CHierarchyObject>(*fixture.holder.m_Hierarchy, "Inner", plain);
    auto stray = fixture.MakeComponent(inner);
    auto root = fixture.MakeComponent(nullptr);

    EXPECT_EQ(direct->GetOwnerWidget(), widget);
    EXPECT_EQ(listed->GetOwnerWidget(), widget);
    EXPECT_EQ(stray->GetOwnerWidget(), nullptr);
    EXPECT_EQ(root->GetOwnerWidget(), nullptr);
}

TEST(WidgetComponents, ClassesAreCreatedByNameWithTheirFieldsInOrder)
{
    SComponentFixture fixture;
    auto base = fixture.holder->CreateObject("C", "CWidgetComponent", nullptr);
    auto hitmap = fixture.holder->CreateObject("H", "CWidgetHitmapComponent", nullptr);
    ASSERT_TRUE(base && hitmap);
    // Type records are compared by pointer, so this asks for the very record the class hands out,
    // not for one with an equal name.
    EXPECT_EQ(base->GetTypeInfo(), CWidgetComponent::GetStaticTypeInfo());
    EXPECT_EQ(hitmap->GetTypeInfo()->GetBaseType(), CWidgetComponent::GetStaticTypeInfo());

    const auto& type = CWidgetHitmapComponent::GetStaticTypeInfo();
    // The rows are compared with the class's own fields index by index, so they must stand in the
    // order of registration. A new field needs a row at its own place here.
    const struct
    {
        const char* name;
        uint32_t flag;
    } fields[] = {{"Generate hitmap", kFieldEditorAction},
                  {"Generation mode", kFieldPickedFromList},
                  {"Generation quality", kFieldPickedFromList},
                  {"Hitmap generation base", kFieldFileName}};
    const auto& own = type->GetOwnFields();
    // The sizes must agree before the loop, because the loop runs over the class's fields and uses
    // the same index in the table.
    ASSERT_EQ(own.size(), std::size(fields));
    for (size_t i = 0; i < own.size(); ++i)
    {
        EXPECT_EQ(own[i]->GetName(), fields[i].name);
        // One bit is tested, so a field may carry further flags without failing here.
        EXPECT_NE(own[i]->GetFlags() & fields[i].flag, 0u) << fields[i].name;
    }
}

TEST(WidgetHitmapComponent, BaseWithAFolderWritesBesideItAndPointsTheWidgetAtIt)
{
    SComponentFixture fixture;
    auto widget = Make<CWidgetProbe>(*fixture.holder.m_Hierarchy, "W", nullptr);
    auto component = fixture.MakeComponent(widget);
    // The base is given with its folder, while the file system is asked below for the bare name
    // button.png. The generated name keeps the folder: hud/button.png becomes
    // hud/button_hitmap.bmp.
    component->SetGenerationBase("hud/button.png");
    component->SetGenerationMode(CWidgetHitmapComponent::kModePrecise);
    component->SetGenerationQuality(CWidgetHitmapComponent::kQualityFull);
    // Capturing starts after the setters, so the count of warnings and errors below belongs to the
    // press alone.
    CCapturedLog log;

    SComponentFixture::Press(*component);

    EXPECT_EQ(widget->GetHitmapFile(), "hud/button_hitmap.bmp");
    EXPECT_EQ(widget->m_Changes, 1);
    EXPECT_EQ(log.CountLetter('w') + log.CountLetter('e'), 0);
    // The new file is looked up by its bare name, so this also requires the file system to know a
    // file that was written while it was running.
    const std::string written = Slashed(SComponentFixture::Files().GetFullPath("button_hitmap.bmp"));
    const std::string base = Slashed(SComponentFixture::Files().GetFullPath("button.png"));
    ASSERT_FALSE(written.empty());
    // Both paths are cut at their last slash, leaving the folders. A hitmap written to some other
    // folder would differ here even if its name were right.
    EXPECT_EQ(written.substr(0, written.rfind('/')), base.substr(0, base.rfind('/')));
    EXPECT_TRUE(written.ends_with("/hud/button_hitmap.bmp")) << written;
    // Nothing is left of the temporary file the writer replaced the target with.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(written).parent_path()))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();

    // The file reads back as the mask of the image's opaque column.
    std::shared_ptr<IStreamReader> reader = SComponentFixture::Files().OpenStream("button_hitmap.bmp");
    // The reader is dereferenced on the next line, so a failed open has to stop the test here.
    ASSERT_TRUE(reader);
    CHitmapImage hitmap(*reader);
    ASSERT_TRUE(hitmap.IsValid());
    EXPECT_EQ(hitmap.GetWidth(), 4);
    EXPECT_EQ(hitmap.GetHeight(), 2);
    // The expected mask has 4 by 2 pixels with just the left column set: x = 0 gives true in both
    // rows, x = 1 to 3 gives false.
    for (int32_t y = 0; y < 2; ++y)
    {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(hitmap.GetPixel(x, y), x == 0) << x << "," << y;
    }
}

TEST(WidgetHitmapComponent, PanelWithoutABaseUsesItsTexture)
{
    SComponentFixture fixture;
    auto panel = Make<CPanel>(*fixture.holder.m_Hierarchy, "Door", nullptr);
    // The component gets no generation base in this test, so the texture name set here is the one
    // source for the hitmap's name.
    panel->FindProperty("Texture Name", "")->SetValueFromText("door.dds");
    auto container = Make<CHierarchyObject>(*fixture.holder.m_Hierarchy, "WidgetComponents", panel);
    auto component = fixture.MakeComponent(container);

    SComponentFixture::Press(*component);

    // The texture name has no folder, so neither has the widget's hitmap name. The folder checks
    // below show that the file itself still lands beside the texture.
    EXPECT_EQ(panel->GetHitmapFile(), "door_hitmap.bmp");
    const std::string written = Slashed(SComponentFixture::Files().GetFullPath("door_hitmap.bmp"));
    const std::string base = Slashed(SComponentFixture::Files().GetFullPath("door.dds"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.substr(0, written.rfind('/')), base.substr(0, base.rfind('/')));
    std::shared_ptr<IStreamReader> reader = SComponentFixture::Files().OpenStream("door_hitmap.bmp");
    ASSERT_TRUE(reader);
    EXPECT_TRUE(CHitmapImage(*reader).IsValid());
}

TEST(WidgetHitmapComponent, RefusedBasesWarnOnceAndWriteNothing)
{
    // The warnings quote the base in upper case whatever case it was given in, as the row for
    // hud/photo.jpg shows. Slashes, dots and drive letters pass through unchanged.
    const struct
    {
        const char* base;
        const char* warning;
    } cases[] = {
        {"HUD/BUTTON.JPG", "Hitmap base file not supported: HUD/BUTTON.JPG"},
        {"hud/photo.jpg", "Hitmap base file not supported: HUD/PHOTO.JPG"},
        {"missing.png", "Hitmap base file not supported: MISSING.PNG"},
        {"../hud/plain.png", "Hitmap base file not supported: ../HUD/PLAIN.PNG"},
        {"/tmp/plain.png", "Hitmap base file not supported: /TMP/PLAIN.PNG"},
        {"c:/hud/plain.png", "Hitmap base file not supported: C:/HUD/PLAIN.PNG"},
        // The extension must end the name: a folder named like an image is no image.
        {"plain.png/x.jpg", "Hitmap base file not supported: PLAIN.PNG/X.JPG"},
        {"hud/.png", "Hitmap base file not supported: HUD/.PNG"},
        // A base given with the wrong folder is not the file the file system knows by that name.
        {"other/plain.png", "Hitmap base file not supported: OTHER/PLAIN.PNG"},
    };
    for (const auto& row : cases)
    {
        SComponentFixture fixture;
        auto widget = Make<CWidgetProbe>(*fixture.holder.m_Hierarchy, "W", nullptr);
        // A hitmap name set beforehand makes a refusal visible: an emptied or replaced name would
        // no longer read before.bmp.
        widget->SetHitmapFile("before.bmp");
        auto component = fixture.MakeComponent(widget);
        component->SetGenerationBase(row.base);
        // The count is taken right before the press, so a file registered by a refused base would
        // show up as a difference.
        const uint32_t files = SComponentFixture::Files().GetFileCount();
        CCapturedLog log;

        SComponentFixture::Press(*component);

        EXPECT_EQ(log.CountLetter('w'), 1) << row.base;
        EXPECT_TRUE(log.HasLine(row.warning)) << row.base;
        EXPECT_EQ(widget->GetHitmapFile(), "before.bmp") << row.base;
        EXPECT_EQ(SComponentFixture::Files().GetFileCount(), files) << row.base;
    }
}

TEST(WidgetHitmapComponent, HitmapOfTheSameNameElsewhereIsNeitherOverwrittenNorDeleted)
{
    SComponentFixture fixture;
    auto widget = Make<CWidgetProbe>(*fixture.holder.m_Hierarchy, "W", nullptr);
    auto component = fixture.MakeComponent(widget);
    component->SetGenerationBase("hud/knob.png");
    // The file system already knows a knob_hitmap.bmp before the press. Its full path and size are
    // kept, to show afterwards that the name still leads to the same file and that its length is
    // unchanged.
    const std::string existing = SComponentFixture::Files().GetFullPath("knob_hitmap.bmp");
    ASSERT_FALSE(existing.empty());
    const auto size = std::filesystem::file_size(existing);
    CCapturedLog log;

    SComponentFixture::Press(*component);

    // The message goes on with a path that depends on the machine, so it is matched up to that
    // point.
    EXPECT_TRUE(log.Has("Hitmap file knob_hitmap.bmp already exists at "));
    EXPECT_EQ(widget->GetHitmapFile(), "");
    EXPECT_EQ(SComponentFixture::Files().GetFullPath("knob_hitmap.bmp"), existing);
    EXPECT_EQ(std::filesystem::file_size(existing), size);
}

TEST(WidgetHitmapComponent, OnlyTheButtonGeneratesAndOtherModesWriteNothing)
{
    SComponentFixture fixture;
    auto widget = Make<CWidgetProbe>(*fixture.holder.m_Hierarchy, "W", nullptr);
    auto component = fixture.MakeComponent(widget);
    CCapturedLog log;

    // Editing the other fields generates nothing.
    component->FindProperty("Hitmap generation base", "")->SetValueFromText("hud/plain.png");
    // The mode is written through its property, the way an edit arrives, and not through the
    // setter. The base set just before stays in place for the press further down.
    component->FindProperty("Generation mode", "")->SetValue(int32_t{1});
    EXPECT_FALSE(SComponentFixture::Files().FileExists("plain_hitmap.bmp"));

    // A mode that converts nothing stops silently; without an owner nothing is generated.
    component->SetGenerationMode(2);
    SComponentFixture::Press(*component);
    EXPECT_FALSE(SComponentFixture::Files().FileExists("plain_hitmap.bmp"));
    EXPECT_EQ(widget->GetHitmapFile(), "");
    EXPECT_EQ(log.CountLetter('w') + log.CountLetter('e'), 0);

    auto orphan = fixture.MakeComponent(nullptr);
    orphan->SetGenerationBase("hud/plain.png");
    std::string upperBase;
    // Generate is called directly because its result tells a missing owner from other reasons to
    // stop. The string is passed in for it to fill and is not examined here.
    EXPECT_EQ(orphan->Generate(upperBase), CWidgetHitmapComponent::kNoOwner);
    EXPECT_FALSE(SComponentFixture::Files().FileExists("plain_hitmap.bmp"));
}

TEST(WidgetHitmapComponent, HitmapNamesReplaceOnlyTheFinalExtension)
{
    // Names go in upper case and come out in lower case. A.PNG.PNG loses one extension and becomes
    // a.png_hitmap.bmp; DOOR.PNGX does not end in a supported one and yields the empty string, as
    // does a name with nothing before the extension.
    const struct
    {
        const char* upperBase;
        const char* expected;
    } cases[] = {
        {"ROOMS/DOOR.PNG", "rooms/door_hitmap.bmp"},
        {"DOOR.DDS", "door_hitmap.bmp"},
        {"A.PNG.PNG", "a.png_hitmap.bmp"},
        {"DOOR.PNGX", ""},
        {".PNG", ""},
        {"HUD/.PNG", ""},
        {"DOOR.JPG", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CWidgetHitmapComponent::HitmapNameFor(row.upperBase), row.expected) << row.upperBase;
}
} // namespace Tovra::Test
