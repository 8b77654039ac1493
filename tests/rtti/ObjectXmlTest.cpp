/*
 * Checks how objects are written to XML nodes and read back: property values, trigger connections,
 * text escaping and the choice among values for different groups. Most cases build a node tree in
 * memory, by saving an object or by hand through Property, then load a fresh object from it and
 * compare its fields. The fixture installs a chooser that reads s_ActiveGroups, so a case must
 * fill that list before it calls Load. The last two cases run without the fixture and call the
 * unescaping function and CTrigger directly.
 */
#include <gtest/gtest.h>

#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/XmlText.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::RttiTest
{
namespace
{
// Appends a PROPERTY child and returns it, so that a caller can add attributes or child values.
// The text goes to SetText as given: a case that wants an escaped character writes the entity
// itself.
std::shared_ptr<IXMLNode> Property(IXMLNode& parent, const std::string& name, const std::string& text)
{
    std::shared_ptr<IXMLNode> child = parent.AddChild();
    child->SetName("PROPERTY");
    child->SetAttribute("NAME", name);
    child->SetText(text);
    return child;
}

// Groups in order of preference. The chooser is a free function that gets only the candidates, so
// a case passes its active groups through this variable.
std::vector<std::string> s_ActiveGroups;

// The active groups form the outer loop, so their order decides and not the candidates': with sd,
// hd active and candidates hd, sd the result is 1. It is an index into candidates, or -1 if no
// active group is among them.
int32_t ChooseFromActive(const std::vector<std::string>& candidates)
{
    for (const std::string& active : s_ActiveGroups)
    {
        for (size_t i = 0; i < candidates.size(); ++i)
        {
            if (candidates[i] == active)
            {
                return static_cast<int32_t>(i);
            }
        }
    }
    return -1;
}

class ObjectXml : public ::testing::Test
{
protected:
    void SetUp() override { SetResourceGroupChooser(&ChooseFromActive); }
    // The chooser is set outside any object and would outlive the case; without this reset a later
    // case would still choose by this function and these groups.
    void TearDown() override
    {
        SetResourceGroupChooser(nullptr);
        s_ActiveGroups.clear();
    }
};
} // namespace

TEST_F(ObjectXml, PropertiesAndTriggersRoundTrip)
{
    auto source = MakeObject<CBigSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    source->m_Level = 7;
    source->m_Speed = 0.5f;
    source->m_Title = "a <b> & \"c\" 'd'";
    source->m_Values = {3, 4};
    ASSERT_TRUE(source->ConnectTriggerTo("OnShow", target.get(), "Show"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnHide", target.get(), "OnEvent"));
    source->FindTrigger("OnHide")->AddEmpty();
    // OnExtra gets no connection, so the check for two saved triggers below also shows that a
    // trigger without entries is not written. The empty entry added to OnHide, by contrast, is
    // written and counted.
    source->GetTrigger("OnExtra");

    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("SCHEMA");
    source->SaveSchema(*node);

    std::vector<std::string> names;
    std::shared_ptr<IXMLNode> triggers;
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        std::shared_ptr<IXMLNode> child = node->GetChild(i);
        if (child->IsName("PROPERTY"))
        {
            names.emplace_back(child->GetAttribute("NAME"));
        }
        else if (child->IsName("TRIGGERS"))
        {
            triggers = child;
        }
    }
    // Defaults are left out except the always-saved field.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "General.Title", "General.Motion.Speed", "Values",
                                               "Always"}));
    // Child 1 is General.Title, second in the order checked above. The node holds the escaped form
    // of all five special characters; the load below has to turn it back.
    EXPECT_STREQ(node->GetChild(1)->GetText(), "a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;");
    ASSERT_TRUE(triggers);
    // Written from the last connected instance to the first: OnShow was connected first.
    ASSERT_EQ(triggers->GetChildCount(), 2u);
    std::shared_ptr<IXMLNode> show = triggers->GetChild(0);
    EXPECT_STREQ(show->GetName(), "TRIGGER");
    EXPECT_STREQ(show->GetAttribute("name"), "OnShow");
    EXPECT_STREQ(show->GetAttribute("connections"), "1");
    EXPECT_STREQ(show->GetChild(0u)->GetAttribute("empty"), "0");
    EXPECT_STREQ(show->GetChild(0u)->GetAttribute("FunID"), "void CSwitch::Show()");
    EXPECT_EQ(show->GetChild(0u)->GetAttribute("GUID"), GuidToString(target->GetGuid()));
    std::shared_ptr<IXMLNode> hide = triggers->GetChild(1);
    EXPECT_STREQ(hide->GetAttribute("connections"), "2");
    EXPECT_STREQ(hide->GetChild(1)->GetAttribute("empty"), "1");
    EXPECT_FALSE(hide->GetChild(1)->HasAttribute("FunID"));

    auto loaded = MakeObject<CBigSwitch>("loaded");
    // The node names the trigger's target by GUID only, so target must still be alive for the
    // loaded connections to reach it.
    ASSERT_TRUE(loaded->Load(node.get(), nullptr));
    EXPECT_EQ(loaded->m_Level, 7);
    EXPECT_EQ(loaded->m_Speed, 0.5f);
    EXPECT_EQ(loaded->m_Title, source->m_Title);
    EXPECT_EQ(loaded->m_Values, (std::vector<int32_t>{3, 4}));
    EXPECT_NE(loaded->GetFlags() & kObjectLoadedFromXml, 0u);
    EXPECT_EQ(loaded->FindTrigger("OnHide")->GetCount(), 2u);
    EXPECT_EQ(loaded->FireTrigger("OnShow"), 1);
    EXPECT_EQ(loaded->FireTrigger("OnHide"), 1);
    EXPECT_EQ(target->m_Shows, 1);
    // OnHide was loaded with two entries, but the empty one calls nothing, so the target sees a
    // single event.
    EXPECT_EQ(target->m_Events, 1);
}

// Every saved field's text, escaped text and full name pass through strings kept for the whole save: a
// long text took two blocks of its own, for every field of every object saved.
TEST_F(ObjectXml, SavedFieldsTakeNoBlocksOfTheirOwnForLongTexts)
{
    auto source = MakeObject<CBigSwitch>("source");
    source->m_Speed = 0.5f;
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("SCHEMA");
    // The first save sets up the document's blocks; the others' counts are the saves' own.
    source->SaveSchema(*node);
    // Gives three string fields the same text, saves into a new child of the document and returns
    // the number of blocks that save took. The saved texts are checked too, so a low count cannot
    // come from fields left out.
    auto blocksOfSave = [&](const std::string& text)
    {
        source->m_Title = text;
        source->m_Note = text;
        source->m_Secret = text;
        std::shared_ptr<IXMLNode> saved = node->AddChild();
        long blocks = 0;
        {
            // The inner scope holds the save alone: the new child above and the vector of names
            // below would otherwise be counted as well.
            const ::Tovra::Test::CAllocationCount count;
            source->SaveSchema(*saved);
            blocks = count.Made();
        }
        std::vector<std::string> names;
        for (uint32_t i = 0; i < saved->GetChildCount(); ++i)
        {
            IXMLNode* property = saved->GetChildPointer(i);
            names.emplace_back(property->GetAttribute("NAME"));
            // These two fields do not hold the text under test; the remaining three do.
            if (names.back() != "General.Motion.Speed" && names.back() != "Always")
            {
                EXPECT_EQ(property->GetText(), text) << names.back();
            }
        }
        EXPECT_EQ(names, (std::vector<std::string>{"General.Title", "General.Motion.Speed", "Note", "Secret",
                                                   "Always"}));
        return blocks;
    };
    // Three characters fit inside the string object in the common standard libraries, while forty
    // need a block. Both saves write the same five properties, so the subtraction cancels the cost
    // of nodes and attributes and leaves what the longer text adds.
    const long shortTexts = blocksOfSave("abc");
    const long longTexts = blocksOfSave(std::string(40, 'x'));
    // The text and the escaped text grow once, the field's copy of its text and the document's string room
    // take a block or two; a text and an escaped text for each long field made it seven.
    EXPECT_LE(longTexts - shortTexts, 4) << shortTexts << " blocks for short texts, " << longTexts << " for long";
}

TEST_F(ObjectXml, ObjectAtDefaultsWritesNothing)
{
    auto lamp = MakeObject<CSwitch>("lamp");
    lamp->GetTrigger("OnShow");
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    lamp->SaveSchema(*node);
    EXPECT_EQ(node->GetChildCount(), 0u);

    auto loaded = MakeObject<CSwitch>("loaded");
    // A node without children is a valid input: the load succeeds, sets the flag and leaves the
    // defaults. Only the null node below is refused, with a log line.
    EXPECT_TRUE(loaded->Load(node.get(), nullptr));
    EXPECT_NE(loaded->GetFlags() & kObjectLoadedFromXml, 0u);
    CCapturedLog log;
    EXPECT_FALSE(loaded->Load(static_cast<IXMLNode*>(nullptr), nullptr));
    EXPECT_TRUE(log.HasLine("Empty node in loading!"));
}

// The part after the last dot is the field's name and all before it is the group:
// General.Motion.Speed is Speed in group General.Motion. A name ending in a dot leaves no field
// name, so that property is logged and skipped while the load as a whole still succeeds.
TEST_F(ObjectXml, PropertyNamesSplitAtTheLastDot)
{
    auto lamp = MakeObject<CBigSwitch>("lamp");
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    Property(*node, "General.Motion.Speed", "4.5");
    Property(*node, "Level", "8");
    Property(*node, "General.", "lost");
    Property(*node, "Secret", "changed");
    Property(*node, "Odd.Thing", "kept aside");
    Property(*node, "OldValue", "first");
    Property(*node, "OldValue", "second");
    Property(*node, "OldNote", "whole");
    CCapturedLog log;
    ASSERT_TRUE(lamp->Load(node.get(), nullptr));
    EXPECT_EQ(lamp->m_Speed, 4.5f);
    EXPECT_EQ(lamp->m_Level, 8);
    EXPECT_TRUE(log.HasLine("Read of property without name, object "));
    // Secret is written by a save, as the allocation case shows, yet a value in the XML does not
    // replace the one the object holds.
    EXPECT_EQ(lamp->m_Secret, "kept");
    EXPECT_EQ(lamp->m_Missing, (std::vector<std::string>{"Odd|Thing|kept aside"}));
    // A property name may occur more than once; the object receives each occurrence, in document
    // order.
    EXPECT_EQ(lamp->m_Tags, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lamp->m_Note, "whole");
}

TEST_F(ObjectXml, APropertyFindsItsFieldByGroupAndNameAndGetsItsTextUnescaped)
{
    // One property on a fresh object each: where the name sends it and what text arrives there.
    struct SCase
    {
        const char* m_Name;
        const char* m_Text;
        const char* m_Note;
        int32_t m_Level;
        const char* m_Title;
        // Properties that match no field, each as group|name|text. The text is already unescaped
        // here, so a&amp;b arrives as a&b.
        std::vector<std::string> m_Missing;
    };
    // The object's defaults: level 1, title "switch", no note.
    const SCase cases[] = {
        {"Level", "7", "", 7, "switch", {}},
        {".Level", "9", "", 9, "switch", {}},
        {"General.Title", "a&amp;b &lt;c&gt; &quot;d&apos;", "", 1, "a&b <c> \"d'", {}},
        {"General.Title", "&bogus; & &amp", "", 1, "&bogus; & &", {}},
        {"General..Title", "x", "", 1, "switch", {"General.|Title|x"}},
        {"..Level", "x", "", 1, "switch", {".|Level|x"}},
        {"Odd.Thing", "a&amp;b", "", 1, "switch", {"Odd|Thing|a&b"}},
        {"Thing", "plain", "", 1, "switch", {"|Thing|plain"}},
        {"OldNote", "&lt;whole&gt;", "<whole>", 1, "switch", {}},
        {"Note", "n&amp;", "n&", 1, "switch", {}},
    };
    // A leading dot gives an empty group, so .Level finds the same field as Level. Two dots leave
    // one in the group: General..Title is Title in group "General.", which matches no field and
    // ends up in m_Missing.
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.m_Name) + " = " + row.m_Text);
        auto lamp = MakeObject<CBigSwitch>("lamp");
        std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
        Property(*node, row.m_Name, row.m_Text);
        ASSERT_TRUE(lamp->Load(node.get(), nullptr));
        // All four fields are compared for every row, so a value that lands in the wrong place
        // fails as well as one that is lost.
        EXPECT_EQ(lamp->m_Note, row.m_Note);
        EXPECT_EQ(lamp->m_Level, row.m_Level);
        EXPECT_EQ(lamp->m_Title, row.m_Title);
        EXPECT_EQ(lamp->m_Missing, row.m_Missing);
    }
}

TEST_F(ObjectXml, MultiValuedPropertyChoosesByActiveGroup)
{
    struct SCase
    {
        std::vector<std::string> m_Active;
        // Whether the property also has a VALUE without a group, the one used when no active group
        // matches. With neither, the title becomes empty.
        bool m_WithDefault;
        const char* m_Expected;
    };
    const SCase cases[] = {
        {{"sd", "hd"}, true, "small"},
        {{"hd"}, true, "large"},
        {{"tv"}, true, "plain"},
        {{"tv"}, false, ""},
    };
    for (const SCase& row : cases)
    {
        s_ActiveGroups = row.m_Active;
        std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
        std::shared_ptr<IXMLNode> property = Property(*node, "General.Title", "ignored");
        // With this attribute the value comes from the VALUE children; the property's own text
        // "ignored" must not show up in any row.
        property->SetAttribute("MULTIVALUED", "1");
        const std::pair<const char*, const char*> values[] = {
            {"hd", "large"}, {"sd", "small"}, {"", "plain"}};
        for (const auto& [group, text] : values)
        {
            // An empty group stands for the default value, which is written without a GROUP
            // attribute, or left out if the row has none.
            if (*group == '\0' && !row.m_WithDefault)
            {
                continue;
            }
            std::shared_ptr<IXMLNode> value = property->AddChild();
            value->SetName("VALUE");
            if (*group != '\0')
            {
                value->SetAttribute("GROUP", group);
            }
            value->SetText(text);
        }
        auto lamp = MakeObject<CSwitch>("lamp");
        ASSERT_TRUE(lamp->Load(node.get(), nullptr));
        EXPECT_EQ(lamp->m_Title, row.m_Expected);
    }
}

// The entity's name alone decides, and one character after it is consumed if there is one: &ampx
// gives & and the x is gone, while &amp at the end of the text stops there. Unknown entities and a
// lone & stay as they are.
TEST(XmlText, UnescapingNeverReadsPastTheEnd)
{
    const struct
    {
        const char* m_Text;
        const char* m_Expected;
    } cases[] = {
        {"&lt;a&gt; &amp; &quot;b&quot; &apos;", "<a> & \"b\" '"},
        {"&ampx", "&"},
        {"&amp", "&"},
        {"x&lt", "x<"},
        {"&copy;", "&copy;"},
        {"&", "&"},
        {"", ""},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(UnescapeXmlText(row.m_Text), row.m_Expected) << row.m_Text;
    }
    const std::string text = "<one> & 'two' \"three\"";
    EXPECT_EQ(UnescapeXmlText(EscapeXmlText(text)), text);
}

// Entry 0 names the class inside FunID, entry 1 carries it in Scope beside ID, and entry 2 names
// no class at all but has a live target. Entry 3 is empty.
TEST(TriggerXml, ReadsTheOlderAndNewerFunctionForms)
{
    auto source = MakeObject<CSwitch>("source");
    auto target = MakeObject<CSwitch>("target");
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("TRIGGER");
    node->SetAttribute("name", "OnShow");
    node->SetAttribute("connections", "5");
    const std::vector<std::vector<std::pair<std::string, std::string>>> functions = {
        {{"empty", "0"}, {"FunID", "void CSwitch::Show()"}, {"GUID", GuidToString(target->GetGuid())}},
        {{"empty", "0"},
         {"ID", "0.void OnEvent()"},
         {"Scope", "CSwitch"},
         {"GUID", GuidToString(NewNiloGuid())}},
        {{"empty", "0"}, {"FunID", "0.void Show()"}, {"GUID", GuidToString(target->GetGuid())}},
        {{"empty", "1"}},
    };
    for (const auto& attributes : functions)
    {
        std::shared_ptr<IXMLNode> child = node->AddChild();
        child->SetName("FUNCTION");
        for (const auto& [name, value] : attributes)
        {
            child->SetAttribute(name, value);
        }
    }
    std::shared_ptr<CTrigger> trigger = source->GetTrigger("OnShow");
    std::string name;
    ASSERT_TRUE(CTrigger::ReadNameFromXml(*node, name));
    EXPECT_EQ(name, "OnShow");
    ASSERT_TRUE(trigger->LoadFromXml(*node, 0));
    // Five announced, four present.
    ASSERT_EQ(trigger->GetCount(), 4u);
    EXPECT_EQ(trigger->GetAt(0)->GetFunctionName(), "Show");
    // Bound by class name although its target does not exist yet.
    EXPECT_EQ(trigger->GetAt(1)->GetFunctionName(), "OnEvent");
    EXPECT_FALSE(trigger->GetAt(1)->IsValid());
    EXPECT_EQ(trigger->GetAt(2)->GetFunctionName(), "Show");
    EXPECT_EQ(trigger->GetAt(3)->GetFunctionDef(), nullptr);
    // The result is not the number of calls: it is 1 although Show ran twice, for entries 0 and 2.
    // The entry without a target and the empty one call nothing.
    EXPECT_EQ(source->FireTrigger("OnShow"), 1);
    EXPECT_EQ(target->m_Shows, 2);

    // The trigger was fetched as OnShow. A node with another name still loads with success, but
    // the four entries read before are dropped and none take their place. A wrong element name,
    // below, makes the load fail.
    node->SetAttribute("name", "OnHide");
    EXPECT_TRUE(trigger->LoadFromXml(*node, 0));
    EXPECT_EQ(trigger->GetCount(), 0u);
    node->SetName("OTHER");
    EXPECT_FALSE(trigger->LoadFromXml(*node, 0));
}
} // namespace Tovra::RttiTest
