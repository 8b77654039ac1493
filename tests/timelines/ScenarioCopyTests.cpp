// Copies of one scenario made from a single saved form (a hint's effect on every object): from the second
// copy on they are made from what one read of the form found, and must be, object for object and field for
// field, the copies a load of the saved stream makes each time. Both kinds are made from the same source in
// one scene and compared with the copies' own identifiers told apart from everything else (an object of the
// copy by its place in the copy, one outside by its name).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/CopyDescription.h"

namespace Tovra::Test
{
namespace
{
// A line for each object of the copy, one for each of its fields and one for each connection of its
// triggers, by the place or name of the object it calls.
std::vector<std::string> Describe(CHierarchyObject& copy, const std::vector<CHierarchyObject*>& called)
{
    std::vector<CHierarchyObject*> objects;
    CollectSubtree(copy, objects);
    CHierarchy& h = *copy.GetHierarchyPtr();
    std::vector<std::string> lines;
    for (CHierarchyObject* object : objects)
    {
        lines.push_back(object->GetName() + " " + std::string(object->GetClassName()) +
                        " hidden=" + std::to_string(object->IsEditorHidden()) +
                        " bits=" + std::to_string(object->GetBoolFields()) +
                        " children=" + std::to_string(object->GetChildCount()));
        for (const std::shared_ptr<CClassField>& field : object->GetTypeInfo()->GetFields())
        {
            std::string text;
            const bool written = field->ToString(object, text);
            lines.push_back("  " + std::string(field->GetFullName()) + "=" +
                            (written ? WithoutIdentifiers(text, objects, h) : "<none>"));
        }
        for (std::shared_ptr<CTrigger> trigger = object->GetTriggerAt(0); trigger; trigger = trigger->GetNext())
        {
            if (trigger->GetCount() == 0)
                continue;
            std::string line = "  " + trigger->GetName() + " calls " + std::to_string(trigger->GetCount()) + ":";
            for (CHierarchyObject* target : objects)
            {
                for (const char* function : {"Ended", "Looped"})
                {
                    if (trigger->IsConnected(target, function))
                        line += " " + target->GetName() + "." + function;
                }
            }
            for (CHierarchyObject* target : called)
            {
                for (const char* function : {"Ended", "Looped"})
                {
                    if (trigger->IsConnected(target, function))
                        line += " outside " + target->GetName() + "." + function;
                }
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// A hint effect as content builds it: a hidden sparkle of its own values that it moves over two keys, a track
// that reaches an object outside, an action run at its end and its end connected to the sparkle and to the
// object outside.
std::shared_ptr<CScenario> BuildEffect(STimelineHierarchy& h, const std::shared_ptr<CTimelineTarget>& outside)
{
    auto templates = h.Make<CHierarchyObject>("Templates");
    auto scenario = h.Make<CScenario>("Glow", templates);
    auto sparkle = h.Make<CTimelineTarget>("Sparkle", scenario);
    sparkle->SetEditorHidden(true);
    SetField(sparkle, "Label", "glint & gleam");
    SetField(sparkle, "Lit", "1");
    SetField(scenario, "Forced scenario time", "2.5");
    auto move = h.MakeTrack(scenario, sparkle, "Width", "Move");
    h.AddFloatKey(move, 0.0f, 2.0f);
    h.AddFloatKey(move, 1.0f, 8.0f);
    auto reach = h.MakeTrack(scenario, outside, "Width", "Reach");
    h.AddFloatKey(reach, 0.5f, 4.0f);
    h.AddAction(scenario, "OnEnd", "E");
    EXPECT_TRUE(scenario->ConnectTriggerTo("OnEnd", sparkle.get(), "Ended"));
    EXPECT_TRUE(scenario->ConnectTriggerTo("OnEnd", outside.get(), "Looped"));
    return scenario;
}

std::string SavedBytes(IStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
} // namespace

TEST(ScenarioCopies, CopiesFromOneSavedFormAreTheCopiesEachLoadOfTheStreamMakes)
{
    constexpr int kCopies = 4;
    STimelineHierarchy h;
    auto outside = h.Make<CTimelineTarget>("Outside");
    std::shared_ptr<CScenario> effect = BuildEffect(h, outside);
    auto fromForm = h.Make<CHierarchyObject>("FromForm");
    auto fromStream = h.Make<CHierarchyObject>("FromStream");
    std::shared_ptr<SSavedStreamForm> form = effect->SaveForCloning(fromForm);
    std::shared_ptr<IStream> stream = h->SaveForBinaryCloning(effect, fromStream);
    ASSERT_TRUE(form && stream);
    ASSERT_EQ(SavedBytes(*form->m_Stream), SavedBytes(*stream)) << "both are the same saved form";
    std::vector<std::shared_ptr<CScenario>> formCopies;
    std::vector<std::shared_ptr<CScenario>> streamCopies;
    for (int i = 0; i < kCopies; ++i)
    {
        formCopies.push_back(effect->CloneFromSaved(form, fromForm, nullptr));
        streamCopies.push_back(DynamicCast<CScenario>(h->CloneFromSavedBinary(stream, fromStream)));
    }
    EXPECT_TRUE(form->m_Read && form->m_Whole) << "the form was read through, whole";
    EXPECT_EQ(form->m_Records.size(), 8u);

    std::vector<NILO_GUID> ids;
    std::vector<CHierarchyObject*> source;
    CollectSubtree(*effect, source);
    for (CHierarchyObject* object : source)
        ids.push_back(object->GetGuid());
    const std::vector<CHierarchyObject*> called{outside.get(), effect->FindChild("Sparkle").get()};
    for (int i = 0; i < kCopies; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(formCopies[i] && streamCopies[i]);
        EXPECT_EQ(formCopies[i]->GetParentPtr(), fromForm.get());
        EXPECT_EQ(formCopies[i]->GetName(), streamCopies[i]->GetName());
        EXPECT_EQ(Describe(*formCopies[i], called), Describe(*streamCopies[i], called));
        std::vector<CHierarchyObject*> copied;
        CollectSubtree(*formCopies[i], copied);
        for (CHierarchyObject* object : copied)
        {
            EXPECT_EQ(std::find(ids.begin(), ids.end(), object->GetGuid()), ids.end())
                << object->GetName() << " has an identifier taken";
            ids.push_back(object->GetGuid());
            EXPECT_EQ(h->FindObjectByGuid(object->GetGuid()).get(), object) << object->GetName();
        }
        // What the copy does: it moves its own sparkle and the object outside.
        auto sparkle = DynamicCast<CTimelineTarget>(formCopies[i]->FindChild("Sparkle"));
        ASSERT_TRUE(sparkle);
        EXPECT_EQ(formCopies[i]->GetTrack(0)->GetTarget().get(), sparkle.get());
        EXPECT_EQ(formCopies[i]->GetTrack(1)->GetTarget(), outside);
        formCopies[i]->ApplyTimeToTracks(0.5f);
        EXPECT_EQ(sparkle->m_Width, 5.0f);
    }
    EXPECT_EQ(formCopies[1]->GetName(), "Glow_1");
}

// A packed game's scenario holds its keys only in its tracks' key stores, which its saved form carries as
// their own data: a copy from the read form keeps them as a copy from the stream does.
TEST(ScenarioCopies, CopiesFromTheReadFormKeepTheStoredKeys)
{
    std::shared_ptr<IStream> packed;
    {
        STimelineHierarchy h;
        auto outside = h.Make<CTimelineTarget>("Outside");
        BuildEffect(h, outside);
        std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
        h->SaveToStream(StreamWriter::Create(memory, false));
        ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
        packed = DecompressStream(memory.get());
    }
    ASSERT_TRUE(packed && packed->Seek(0, SEEK_ORIGIN_BEGIN));
    STimelineHierarchy loaded;
    loaded->LoadBinary(StreamReader::Create(packed, false), true, nullptr);
    auto effect = DynamicCast<CScenario>(loaded->FindObjectByPath("h.Templates.Glow"));
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->GetTrack(0)->GetChildCount(), 0u) << "the keys are in the store alone";
    auto holder = loaded.Make<CHierarchyObject>("Holder");
    std::shared_ptr<SSavedStreamForm> form = effect->SaveForCloning(holder);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        std::shared_ptr<CScenario> copy = effect->CloneFromSaved(form, holder, nullptr);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetTrack(0)->GetKeyCount(), 2u);
        EXPECT_EQ(copy->UpdateDuration(), 1.0f);
    }
    EXPECT_TRUE(form->m_Whole);
}

// A form whose load would find it damaged is loaded as a stream for every copy: each copy is what that load
// makes of it, and each reports the damage.
TEST(ScenarioCopies, ADamagedFormIsLoadedAsAStreamForEveryCopy)
{
    STimelineHierarchy h;
    auto outside = h.Make<CTimelineTarget>("Outside");
    std::shared_ptr<CScenario> effect = BuildEffect(h, outside);
    auto holder = h.Make<CHierarchyObject>("Holder");
    std::shared_ptr<IStream> saved = h->SaveForBinaryCloning(effect, holder);
    ASSERT_TRUE(saved);
    std::string bytes = SavedBytes(*saved);
    // The last key's record claims more than its track holds.
    const size_t key = bytes.rfind("Key0");
    ASSERT_NE(key, std::string::npos);
    const size_t head = key - 4 - 6;
    ASSERT_EQ(static_cast<uint8_t>(bytes[head]), kHierarchyObjectChunkId);
    bytes[head + 5] = '\x7f';
    const auto damaged = [&bytes]
    {
        std::shared_ptr<IStream> stream = MemoryStream::Create("clone");
        stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return stream;
    };
    auto form = std::make_shared<SSavedStreamForm>();
    form->m_Stream = damaged();
    const std::shared_ptr<IStream> stream = damaged();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<std::string> seen[2];
        int reports[2] = {0, 0};
        for (int way = 0; way < 2; ++way)
        {
            CCapturedLog log;
            std::shared_ptr<CHierarchyObject> copy = way == 0 ? h->CloneFromStreamCopies(*form, holder)
                                                              : h->CloneFromSavedBinary(stream, holder);
            ASSERT_TRUE(copy);
            std::vector<CHierarchyObject*> objects;
            CollectSubtree(*copy, objects);
            for (CHierarchyObject* object : objects)
                seen[way].push_back(object->GetName());
            reports[way] = log.Count("Damaged hierarchy record");
        }
        EXPECT_EQ(seen[0].size(), seen[1].size());
        EXPECT_LT(seen[0].size(), 8u) << "the damage cut the copy short";
        EXPECT_EQ(reports[0], 1);
        EXPECT_EQ(reports[1], 1);
    }
    EXPECT_TRUE(form->m_Read);
    EXPECT_FALSE(form->m_Whole);
}
} // namespace Tovra::Test
