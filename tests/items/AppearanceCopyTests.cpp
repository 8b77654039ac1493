// The copy an item widget takes of its appearance goes without a document between the save and the load:
// it must be, object for object and field for field, the copy the document makes. Both are made of the same
// template, each in a scene of its own built alike, and compared with the identifiers of the copy told
// apart from everything else (a reference to an object of the copy by its place in the copy, one to an
// object outside by that object's name).
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/GameObjects/Items/CItemV2Def.h"
#include "core/Source/GameObjects/Items/CItemV2Slots.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CopyDescription.h"

namespace Tovra::Test
{
// A part of an appearance that writes its own schema, and counts how often.
class CSelfSavedPart final : public CWidget
{
    TV_RTTI_CLASS(CSelfSavedPart, CWidget)

public:
    void SaveSchema(IXMLNode& node) override
    {
        ++s_Saves;
        CWidget::SaveSchema(node);
    }
    static inline int s_Saves = 0;
};

TV_RTTI_IMPLEMENT(CSelfSavedPart, 0)

bool CSelfSavedPart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// The field's stored bytes: what its text form would round off shows here.
std::string BinaryOf(const CClassField& field, const CRttiClass& object)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("field");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory, false);
    field.SaveBinary(&object, *writer);
    std::ostringstream hex;
    const auto* bytes = static_cast<const uint8_t*>(memory->GetData());
    for (uint32_t i = 0; bytes != nullptr && i < memory->GetSize(); ++i)
        hex << std::hex << static_cast<int>(bytes[i]) << ' ';
    return hex.str();
}

// A line for each object of the copy and one for each of its fields.
std::vector<std::string> Describe(CHierarchyObject& copy)
{
    std::vector<CHierarchyObject*> objects;
    CollectSubtree(copy, objects);
    CHierarchy& h = *copy.GetHierarchyPtr();
    std::vector<std::string> lines;
    for (CHierarchyObject* object : objects)
    {
        lines.push_back(object->GetName() + " " + std::string(object->GetClassName()) +
                        " hidden=" + std::to_string(object->IsEditorHidden()) +
                        " fromXml=" + std::to_string((object->GetFlags() & kObjectLoadedFromXml) != 0) +
                        " bits=" + std::to_string(object->GetBoolFields()) +
                        " children=" + std::to_string(object->GetChildCount()));
        for (const std::shared_ptr<CClassField>& field : object->GetTypeInfo()->GetFields())
        {
            std::string text;
            const bool written = field->ToString(object, text);
            std::string line = "  " + std::string(field->GetFullName()) + "=" +
                               (written ? WithoutIdentifiers(text, objects, h) : "<none>");
            if (field->GetEditorKind() != kEditorKindObject && WithoutIdentifiers(text, objects, h) == text)
                line += " bytes=" + BinaryOf(*field, *object);
            lines.push_back(line);
        }
    }
    return lines;
}

void ExpectFreshIdentifiers(CHierarchyObject& copy, CHierarchyObject& source)
{
    std::vector<CHierarchyObject*> copied;
    std::vector<CHierarchyObject*> sources;
    CollectSubtree(copy, copied);
    CollectSubtree(source, sources);
    for (CHierarchyObject* one : copied)
        for (CHierarchyObject* from : sources)
            EXPECT_NE(one->GetGuid(), from->GetGuid())
                << one->GetName() << " keeps an identifier of the source";
}

std::shared_ptr<CItemV2Def> Lamp(SItemsScene& s)
{
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    EditFieldText(*lamp, "Default Hitmap Name", "lamp_hit.png");
    // Offsets the text form rounds: the document's copy holds them rounded.
    EditFieldText(*lamp, "Default Hint Offset", "1.2345678:-0.00012345678");
    EditFieldText(*lamp, "Default Hotspot Offset", "3:4");
    return lamp;
}

// An appearance of its own with a frame, an editor-hidden corner inside it and a hint target, placed at
// values the text form rounds, whose hint target is first an object outside it.
std::shared_ptr<CItemV2Appearance> Drawn(SItemsScene& s)
{
    auto owner = s.Owner("Outside");
    auto drawn = s.h.Make<CItemV2Appearance>("Drawn", owner);
    auto frame = s.h.Make<CWidget>("Frame", drawn);
    auto corner = s.h.Make<CHierarchyObject2D>("Corner", frame);
    corner->SetEditorHidden(true);
    frame->SetPosition(vec2{10.123456789f, -3.0f / 7.0f});
    frame->SetRotation(0.1f);
    corner->SetScale(vec2{1.0f / 3.0f, 2.0f});
    drawn->SetHintOffset(vec2{2.5f, 1.0f / 9.0f});
    EditFieldText(*drawn, "Override Owner Size.Enable", "1");
    EditFieldText(*drawn, "Override Owner Size.Width", "33");
    return drawn;
}

// The same with a picture and a slot layout inside, neither of which the document saves or reads in a way of
// its own; the layout names the scene's inventory and its slots.
std::shared_ptr<CItemV2Appearance> Framed(SItemsScene& s)
{
    auto drawn = Drawn(s);
    auto glint = s.h.Make<CPanel>("Glint", drawn);
    EditFieldText(*glint, "Texture Name", "glint & gleam.png");
    EditFieldText(*glint, "Alpha Blend Mode", "2");
    EditFieldText(*glint, "Graphics.Looped", "1");
    glint->SetPosition(vec2{1.0f / 3.0f, -2.5f});
    auto rack = s.h.Make<CItemInvSlotsLayout>("Rack", drawn);
    EditFieldText(*rack, "Inventory", GuidOf(*s.inventory));
    rack->AddSlot(s.slots[1]);
    rack->AddSlot(s.slots[0]);
    s.h.Make<CHierarchyObject2D>("Peg", rack);
    return drawn;
}

// An appearance holding item objects of many kinds: an owner with a slot inside it, a pick-up naming a
// definition outside, and a definition of its own. (An item held inside would be named after its identifier,
// which differs from scene to scene.)
std::shared_ptr<CItemV2Appearance> Crowded(SItemsScene& s)
{
    auto drawn = Drawn(s);
    auto lamp = Lamp(s);
    auto shelf = s.h.Make<CItemV2Owner>("Shelf", drawn);
    shelf->SetWidth(40.0f);
    auto purse = s.h.Make<CItemV2Pickup>("Purse", drawn);
    EditFieldText(*purse, "Definition", GuidOf(*lamp));
    EditFieldText(*purse, "Pickups Count", "3");
    s.h.Make<CItemV2Slot>("Place", shelf);
    auto coin = s.h.Make<CItemV2Def>("Coin", drawn);
    EditFieldText(*coin, "Item Name", "Coin & co");
    return drawn;
}

// An appearance holding an achievement whose start times have gone round its window: the window is kept as
// a ring, which every save, the copy's among them, has to put back in the saved order first.
std::shared_ptr<CItemV2Appearance> Stamped(SItemsScene& s)
{
    auto drawn = Drawn(s);
    auto stamp = s.h.Make<CBasicAchievement>("Stamp", drawn);
    stamp->SetCount(3);
    for (const float time : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f})
        stamp->PushStartTime(time);
    return drawn;
}

struct SCopyCase
{
    const char* m_Name;
    // The template, built alike in each scene; the parent its copies go under (empty: a widget of their own).
    std::function<std::shared_ptr<CItemV2Appearance>(SItemsScene&)> m_Template;
    std::function<std::shared_ptr<CHierarchyObject>(SItemsScene&, CItemV2Appearance&)> m_Parent;
};

std::shared_ptr<CHierarchyObject> CopyOf(SItemsScene& s, const SCopyCase& c, bool document)
{
    std::shared_ptr<CItemV2Appearance> source = c.m_Template(s);
    EXPECT_NE(source, nullptr) << c.m_Name;
    if (!source)
        return nullptr;
    std::shared_ptr<CHierarchyObject> parent =
        c.m_Parent ? c.m_Parent(s, *source) : s.h.Make<CItemV2Widget>("Holder");
    // A copy saves its source as the document's save does, which leaves the hierarchy unmodified.
    s.h->SetModified(true);
    std::shared_ptr<CHierarchyObject> copy =
        document ? s.h->CloneObject(source, parent) : s.h->CloneObjectWithoutDocument(source, parent);
    EXPECT_NE(copy, nullptr) << c.m_Name;
    if (copy)
    {
        EXPECT_EQ(copy->GetParentPtr(), parent.get()) << c.m_Name;
        ExpectFreshIdentifiers(*copy, *source);
    }
    return copy;
}
} // namespace

TEST(ItemV2AppearanceCopy, TheCopyWithoutADocumentIsTheDocumentsCopy)
{
    const SCopyCase cases[] = {
        {"the definition's built default",
         [](SItemsScene& s) { return Lamp(s)->GetDefaultAppearance(); },
         {}},
        {"a preset's built appearance",
         [](SItemsScene& s)
         {
             auto lamp = Lamp(s);
             auto preset = s.h.Make<CItemAppearancePreset>("Appearances_InSlot", lamp);
             EditFieldText(*preset, "AppearanceState", "2");
             EditFieldText(*preset, "TextureName", "lamp_slot.png");
             EditFieldText(*preset, "Hint Offset", "0.1:0.2");
             return lamp->GetAppearance(CItemV2Def::kStateInSlot, false);
         },
         {}},
        {"an appearance with children and a reference out of it",
         [](SItemsScene& s) { return Drawn(s); },
         {}},
        {"the same with its own hint target",
         [](SItemsScene& s)
         {
             auto drawn = Drawn(s);
             drawn->EnsureHintTarget();
             return drawn;
         },
         {}},
        {"an appearance holding a picture and a slot layout", [](SItemsScene& s) { return Framed(s); }, {}},
        {"an appearance holding an owner, a pick-up, a slot and a definition",
         [](SItemsScene& s) { return Crowded(s); },
         {}},
        {"an appearance holding an achievement whose window went round",
         [](SItemsScene& s) { return Stamped(s); },
         {}},
        {"a lit template",
         [](SItemsScene& s)
         {
             auto look = Lamp(s)->GetDefaultAppearance();
             look->SetVisible(true);
             look->StartHighlight(true);
             s.h->Update(0.07f);
             return look;
         },
         {}},
        {"a template fading out",
         [](SItemsScene& s)
         {
             auto look = Lamp(s)->GetDefaultAppearance();
             look->SetVisible(true);
             look->FadeOut(0.5f);
             s.h->Update(0.13f);
             return look;
         },
         {}},
        {"a renamed template with marks the document escapes",
         [](SItemsScene& s)
         {
             auto look = DynamicCast<CItemV2SimpleAppearance>(Lamp(s)->GetDefaultAppearance());
             look->Rename("Lamp & <shade> \"lit\" 'on'");
             look->SetTextureName("a&amp;b <c>\n\t&#10; \"q\" 'x' \xC3\xA9.png");
             return std::static_pointer_cast<CItemV2Appearance>(look);
         },
         {}},
        // An attribute's text ends at its first zero byte; the copy keeps what comes before it.
        {"a template whose texts hold a zero byte",
         [](SItemsScene& s)
         {
             auto look = DynamicCast<CItemV2SimpleAppearance>(Lamp(s)->GetDefaultAppearance());
             look->Rename(std::string("Lamp shade of the attic\0hidden", 31));
             look->SetTextureName(std::string("lamp & shade.png\0 and what follows it", 38));
             return std::static_pointer_cast<CItemV2Appearance>(look);
         },
         {}},
        // A document's reader may fold line ends and trim the text round a value: the copy must do the same.
        {"a template whose texts begin and end with blanks and hold carriage returns",
         [](SItemsScene& s)
         {
             auto look = DynamicCast<CItemV2SimpleAppearance>(Lamp(s)->GetDefaultAppearance());
             look->Rename("  Lamp\r\nshade\r ");
             look->SetTextureName(" \r\n\tlamp\r.png \n");
             return std::static_pointer_cast<CItemV2Appearance>(look);
         },
         {}},
        {"a copy beside its template", [](SItemsScene& s) { return Lamp(s)->GetDefaultAppearance(); },
         [](SItemsScene&, CItemV2Appearance& source) { return source.GetParent(); }},
        {"a copy beside its template where the copy's name is taken",
         [](SItemsScene& s)
         {
             auto lamp = Lamp(s);
             auto look = lamp->GetDefaultAppearance();
             s.h.Make<CHierarchyObject2D>(look->GetName() + "_cloned", lamp);
             return look;
         },
         [](SItemsScene&, CItemV2Appearance& source) { return source.GetParent(); }},
        {"a template changed after a first copy",
         [](SItemsScene& s)
         {
             auto look = DynamicCast<CItemV2SimpleAppearance>(Lamp(s)->GetDefaultAppearance());
             auto first = s.h->CloneObjectWithoutDocument(look, s.h.Make<CItemV2Widget>("Earlier"));
             EXPECT_NE(first, nullptr);
             look->SetTextureName("lamp_broken.png");
             look->SetHintOffset(vec2{-7.25f, 1.0f / 3.0f});
             look->SetPosition(vec2{5.0f, 6.0f});
             s.h.Make<CWidget>("Crack", look);
             return std::static_pointer_cast<CItemV2Appearance>(look);
         },
         {}},
    };
    for (const SCopyCase& c : cases)
    {
        SItemsScene byDocument;
        SItemsScene direct;
        std::shared_ptr<CHierarchyObject> expected = CopyOf(byDocument, c, true);
        std::shared_ptr<CHierarchyObject> copy = CopyOf(direct, c, false);
        if (!expected || !copy)
            continue;
        EXPECT_EQ(Describe(*copy), Describe(*expected)) << c.m_Name;
        EXPECT_EQ(byDocument.h->GetObjectCount(), direct.h->GetObjectCount()) << c.m_Name;
        EXPECT_EQ(byDocument.h->IsModified(), direct.h->IsModified()) << c.m_Name;
    }
}

// Whichever way the widget copies a template (through the document for a connected trigger or a class that
// saves itself in a way of its own, without one otherwise), it shows the copy the document makes.
TEST(ItemV2AppearanceCopy, AWidgetShowsTheDocumentsCopyOfEveryAppearance)
{
    const std::function<std::shared_ptr<CItemV2Appearance>(SItemsScene&, CItemV2Def&)> templates[] = {
        [](SItemsScene&, CItemV2Def& lamp) { return lamp.GetDefaultAppearance(); },
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto drawn = Drawn(s);
            drawn->EnsureHintTarget();
            EditFieldText(lamp, "Default Appearance", GuidOf(*drawn));
            return drawn;
        },
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto framed = Framed(s);
            EditFieldText(lamp, "Default Appearance", GuidOf(*framed));
            return framed;
        },
        // A class derived from one the copy knows may save itself as it likes.
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto drawn = Drawn(s);
            s.h.Make<CToolSlotsLayout>("Tools", drawn);
            EditFieldText(lamp, "Default Appearance", GuidOf(*drawn));
            return drawn;
        },
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto crowded = Crowded(s);
            EditFieldText(lamp, "Default Appearance", GuidOf(*crowded));
            return crowded;
        },
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto drawn = Drawn(s);
            s.h.Make<CSelfSavedPart>("Own", drawn);
            EditFieldText(lamp, "Default Appearance", GuidOf(*drawn));
            return drawn;
        },
        [](SItemsScene& s, CItemV2Def& lamp)
        {
            auto drawn = Drawn(s);
            s.h.Make<CItemV2Pickup>("Odd", drawn);
            EditFieldText(lamp, "Default Appearance", GuidOf(*drawn));
            return drawn;
        },
    };
    int index = 0;
    for (const auto& make : templates)
    {
        SCOPED_TRACE(index++);
        SItemsScene byDocument;
        SItemsScene shown;
        auto expectedLamp = Lamp(byDocument);
        auto lamp = Lamp(shown);
        std::shared_ptr<CItemV2Appearance> source = make(byDocument, *expectedLamp);
        // The template edits the lamp's default, so it runs before the default is read back.
        std::shared_ptr<CItemV2Appearance> shownSource = make(shown, *lamp);
        ASSERT_EQ(shownSource, lamp->GetDefaultAppearance());
        std::shared_ptr<CHierarchyObject> expected =
            byDocument.h->CloneObject(source, byDocument.h.Make<CItemV2Widget>("Holder"));
        std::shared_ptr<CItemV2Widget> widget = lamp->CreateInstance()->GetWidget(true);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->GetAppearance(), nullptr);
        // The widget puts its copy at its origin and fits it: so is the document's copy here.
        auto expectedCopy = DynamicCast<CItemV2Appearance>(expected);
        expectedCopy->SetPosition(vec2{0.0f, 0.0f});
        expectedCopy->SetScale(widget->GetAppearance()->GetScale());
        expectedCopy->SetVisible(widget->GetAppearance()->IsVisible());
        EXPECT_EQ(Describe(*widget->GetAppearance()), Describe(*expected));
    }
}

// A widget copies an appearance without a document when no class in it saves itself in a way of its own:
// each copy of an appearance holding pictures, slot layouts, item objects or an achievement went through a
// document of its objects and properties, some tenth of a busy scene's time.
TEST(ItemV2AppearanceCopy, AWidgetCopiesAnAppearanceOfCommonClassesWithoutADocument)
{
    const struct
    {
        const char* m_Name;
        std::shared_ptr<CItemV2Appearance> (*m_Template)(SItemsScene&);
    } cases[] = {
        {"a picture and a slot layout", &Framed},
        {"an owner, a pick-up, a slot and a definition", &Crowded},
        {"an achievement whose window went round", &Stamped},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SItemsScene s;
        auto lamp = Lamp(s);
        auto look = c.m_Template(s);
        auto carried = s.h.Make<CItemAppearancePreset>("Appearances_Carried", lamp);
        EditFieldText(*carried, "AppearanceState", std::to_string(CItemV2Def::kStateCarried));
        carried->SetAppearance(look);
        std::shared_ptr<CItemV2Widget> widget = lamp->CreateInstance()->GetWidget(true);
        ASSERT_NE(widget, nullptr);
        // A first copy each way learns the classes; then each way's blocks for a copy of its own, the
        // document's and the direct one, and the widget's.
        ASSERT_NE(s.h->CloneObject(look, s.h.Make<CItemV2Widget>("First")), nullptr);
        ASSERT_NE(s.h->CloneObjectWithoutDocument(look, s.h.Make<CItemV2Widget>("Second")), nullptr);
        CAllocationCount byDocument;
        ASSERT_NE(s.h->CloneObject(look, s.h.Make<CItemV2Widget>("ByDocument")), nullptr);
        const long documentBlocks = byDocument.Made();
        CAllocationCount direct;
        ASSERT_NE(s.h->CloneObjectWithoutDocument(look, s.h.Make<CItemV2Widget>("Direct")), nullptr);
        const long directBlocks = direct.Made();
        const uint64_t documentsBefore = CHierarchy::GetDocumentCopySaveCount();
        CAllocationCount shown;
        ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateCarried, false));
        const long widgetBlocks = shown.Made();
        EXPECT_EQ(CHierarchy::GetDocumentCopySaveCount(), documentsBefore);
        ASSERT_NE(widget->GetAppearance(), nullptr);
        EXPECT_EQ(widget->GetAppearance()->GetChildCount(), look->GetChildCount());
        EXPECT_LT(widgetBlocks, (documentBlocks + directBlocks) / 2)
            << "document " << documentBlocks << ", direct " << directBlocks;
    }
}

// A form saved for many copies is read while the type registry changes: each copy after it finds its
// classes again by name, as the document's load does, and is still the document's copy.
TEST(ItemV2AppearanceCopy, ACopyOfAFormSavedBeforeTheTypeRegistryChangedIsTheDocumentsCopy)
{
    SItemsScene s;
    auto look = Framed(s);
    const CHierarchy::SSavedDirectForm form = s.h->SaveForDirectCopies(look, s.h.Make<CItemV2Widget>("A"));
    ASSERT_NE(form.m_Direct, nullptr);
    std::shared_ptr<CHierarchyObject> before = s.h->CloneFromDirectCopies(form, s.h.Make<CItemV2Widget>("B"));
    ChangeTypeRegistry();
    std::shared_ptr<CHierarchyObject> after = s.h->CloneFromDirectCopies(form, s.h.Make<CItemV2Widget>("C"));
    std::shared_ptr<CHierarchyObject> expected = s.h->CloneObject(look, s.h.Make<CItemV2Widget>("D"));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(Describe(*before), Describe(*expected));
    EXPECT_EQ(Describe(*after), Describe(*expected));
}

// The save of a copy without a document holds its names and texts in one text and takes its lists' room once:
// a string of each long name and text, and lists grown one object and value at a time, took blocks for every
// object of the appearance.
TEST(ItemV2AppearanceCopy, TheSaveWithoutADocumentTakesNoBlocksForEachObject)
{
    SItemsScene s;
    auto blocksOfSave = [&](size_t pictures)
    {
        auto look = Drawn(s);
        for (size_t i = 0; i < pictures; ++i)
        {
            auto picture = s.h.Make<CPanel>("A picture of the attic's lamp " + std::to_string(i), look);
            EditFieldText(*picture, "Texture Name", "pictures/attic/lamp_glow_" + std::to_string(i) + ".png");
            picture->SetPosition(vec2{1.0f / 3.0f + static_cast<float>(i), -2.5f});
        }
        auto parent = s.h.Make<CItemV2Widget>("Holder");
        // A first save learns the classes.
        EXPECT_NE(s.h->SaveForDirectCopies(look, parent).m_Direct, nullptr);
        CAllocationCount count;
        const CHierarchy::SSavedDirectForm form = s.h->SaveForDirectCopies(look, parent);
        const long blocks = count.Made();
        EXPECT_NE(form.m_Direct, nullptr);
        return blocks;
    };
    const long one = blocksOfSave(1);
    const long many = blocksOfSave(17);
    EXPECT_LT(many - one, 16) << "one picture " << one << ", seventeen " << many;
}

// A class in the appearance that saves itself in a way of its own sends the widget's copy through the
// document.
TEST(ItemV2AppearanceCopy, AWidgetCopiesThroughTheDocumentWhatSavesItselfThere)
{
    SItemsScene s;
    auto lamp = Lamp(s);
    auto crowded = Crowded(s);
    s.h.Make<CSelfSavedPart>("Part", crowded);
    EditFieldText(*lamp, "Default Appearance", GuidOf(*crowded));
    const int savesBefore = CSelfSavedPart::s_Saves;
    const uint64_t documentsBefore = CHierarchy::GetDocumentCopySaveCount();
    std::shared_ptr<CItemV2Widget> widget = lamp->CreateInstance()->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->GetAppearance(), nullptr);
    EXPECT_EQ(ChildrenCalled(*widget->GetAppearance(), "Part"), 1u);
    EXPECT_EQ(CSelfSavedPart::s_Saves - savesBefore, 1);
    EXPECT_EQ(CHierarchy::GetDocumentCopySaveCount() - documentsBefore, 1u);
}

// The demo's item definitions, read from its maps (the coat pocket's coin is the HUD's, since two rooms use it):
// each appearance they build or name is copied alike.
TEST(ItemV2AppearanceCopy, TheDemosItemsAreCopiedAsTheDocumentCopiesThem)
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    size_t compared = 0;
    for (const char* map : {"attic.xml", "hud.xml"})
    {
        std::ifstream in(std::string(source != nullptr ? source : ".") + "/content/demo/Game/" + map);
        ASSERT_TRUE(in) << map;
        std::stringstream text;
        text << in.rdbuf();
        SItemsScene byDocument;
        SItemsScene direct;
        for (SItemsScene* scene : {&byDocument, &direct})
            scene->h->LoadHierarchyFromNode(ParseXmlText(text.str()), true, nullptr);
        std::vector<std::shared_ptr<CHierarchyObject>> expected;
        std::vector<std::shared_ptr<CHierarchyObject>> copies;
        for (SItemsScene* scene : {&byDocument, &direct})
        {
            std::vector<std::shared_ptr<CHierarchyObject>> objects;
            scene->h->GetAllObjects(objects);
            std::map<std::string, std::shared_ptr<CItemV2Def>> definitions;
            for (const std::shared_ptr<CHierarchyObject>& object : objects)
            {
                if (auto definition = DynamicCast<CItemV2Def>(object))
                    definitions[definition->GetName()] = definition;
            }
            for (const auto& [path, definition] : definitions)
            {
                for (int32_t state :
                     {0, CItemV2Def::kStateInOwner, CItemV2Def::kStateInSlot, CItemV2Def::kStateCarried})
                {
                    std::shared_ptr<CItemV2Appearance> look = definition->GetAppearance(state, true);
                    ASSERT_NE(look, nullptr) << definition->GetName();
                    auto holder = scene->h.Make<CItemV2Widget>("Holder");
                    (scene == &byDocument ? expected : copies)
                        .push_back(scene == &byDocument ? scene->h->CloneObject(look, holder)
                                                        : scene->h->CloneObjectWithoutDocument(look, holder));
                }
            }
        }
        ASSERT_EQ(copies.size(), expected.size()) << map;
        for (size_t i = 0; i < copies.size(); ++i)
        {
            ASSERT_NE(copies[i], nullptr);
            ASSERT_NE(expected[i], nullptr);
            EXPECT_EQ(Describe(*copies[i]), Describe(*expected[i])) << map << " " << i;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 24u) << "six definitions (the attic's three search finds, the HUD's coin, its ferry ticket and "
                                "its tool), four states each";
}
} // namespace Tovra::Test
