/*
 * Saves sample objects, damages the bytes in thousands of repeatable ways and loads the copies
 * into fresh objects. SSample supplies the objects and the target their events call, and CMutator
 * makes one damaged copy per call. A refused load is acceptable; the tests look for crashes,
 * truncated object streams that load, and differences between reading from memory and through a
 * stream. The last test damages the older record form and a lone trigger record.
 */
#include <gtest/gtest.h>

#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/rtti/EventTestClasses.h"
#include "tests/rtti/RttiTestSupport.h"
#include "tests/support/HiddenDataStream.h"

namespace Tovra::RttiTest
{
namespace
{
// A fixed generator, so a failing copy can be reproduced from the iteration number.
class CMutator
{
public:
    uint32_t Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly (bit 0 merely alternates), so they
        // are dropped before callers take small remainders. From the seed 12345 the first result
        // is 342300, and 342300 % 4 is 0, so the first copy is a truncation.
        return m_State >> 8;
    }
    std::string Mutate(const std::string& bytes)
    {
        std::string copy = bytes;
        switch (Next() % 4)
        {
        case 0:
            // Any length from 0 to the full size can come out, so a copy may be empty or
            // unchanged; the + 1 also avoids a zero divisor for empty input.
            copy.resize(Next() % (copy.size() + 1));
            break;
        case 1:
            for (uint32_t flips = 1 + Next() % 4; flips > 0 && !copy.empty(); --flips)
            {
                copy[Next() % copy.size()] ^= static_cast<char>(1u << (Next() % 8));
            }
            break;
        case 2:
            if (!copy.empty())
            {
                copy[Next() % copy.size()] = static_cast<char>(Next());
            }
            break;
        default:
            if (!copy.empty())
            {
                const size_t at = Next() % copy.size();
                // The bytes from the insertion point on shift by one to eight, so sizes and
                // positions stored in the stream stop matching its contents.
                copy.insert(at, std::string(1 + Next() % 8, static_cast<char>(Next())));
            }
        }
        return copy;
    }

private:
    // Carries over between calls, so repeating iteration N means replaying every iteration before
    // it.
    uint32_t m_State = 12345;
};

struct SSample
{
    std::shared_ptr<CBigSwitch> m_First = MakeObject<CBigSwitch>("first");
    std::shared_ptr<CSwitch> m_Second = MakeObject<CSwitch>("second");
    // Not saved itself: connections identify it by its GUID, so the sample has to stay alive while
    // loaded triggers are fired.
    std::shared_ptr<CSwitch> m_Target = MakeObject<CSwitch>("target");

    SSample()
    {
        m_First->m_Level = 77;
        m_First->m_Title = "a title long enough to matter";
        m_First->m_Values = {1, 2, 3, 4};
        m_First->m_Tags = {"one", "two"};
        m_First->m_Custom = "custom";
        m_First->SetBoolFields(3);
        m_First->ConnectTriggerTo("OnShow", m_Target.get(), "Show");
        m_First->ConnectTriggerTo("OnExtra", m_Target.get(), "OnEvent");
        // A trigger without connections is left out of the record; one empty connection is enough
        // to include it.
        m_First->GetTrigger("OnHide")->AddEmpty();
        m_Second->m_Speed = 9.5f;
        m_Second->ConnectTriggerTo("OnClick", m_Target.get(), "Jump");
    }
};
} // namespace

TEST(ObjectStreamFuzz, DamagedCopiesOfSavedStreamsNeverCrashTheLoader)
{
    SSample sample;
    bool finished = false;
    const std::string original = SaveObjects({sample.m_First.get(), sample.m_Second.get()}, &finished);
    ASSERT_TRUE(finished);
    CMutator mutator;
    CCapturedLog quiet;
    int refused = 0;
    for (int iteration = 0; iteration < 4000; ++iteration)
    {
        const std::string copy = mutator.Mutate(original);
        auto first = MakeObject<CBigSwitch>("first");
        auto second = MakeObject<CSwitch>("second");
        CGameLoader loader;
        bool ok = loader.InitLoader(ReaderOn(copy));
        // Both objects read from one loader in the order they were saved, so the second is tried
        // only after the first loaded.
        ok = ok && first->Load(loader, nullptr);
        ok = ok && second->Load(loader, nullptr);
        if (!ok)
        {
            ++refused;
        }
        // Whatever loaded stays usable.
        first->FireTrigger("OnShow");
        first->FireTrigger("OnExtra");
        second->FireTrigger("OnClick");
        // Only the truncating mutation shortens a copy. The dictionary tables end the stream, so
        // any cut loses part of them and the load must be refused.
        if (copy.size() < original.size() && copy == original.substr(0, copy.size()))
        {
            EXPECT_FALSE(ok) << "a truncated copy loaded at iteration " << iteration;
        }
    }
    // Not every copy has to be refused: a changed character inside a string value still loads.
    EXPECT_GT(refused, 0);
}

TEST(ObjectStreamFuzz, DamagedCopiesLoadAlikeFromMemoryAndFromAStreamWithoutItsBytes)
{
    // Bytes in memory are read directly and a file's through its stream calls: every damaged copy must
    // give the same verdict and the same objects either way.
    SSample sample;
    const std::string original = SaveObjects({sample.m_First.get(), sample.m_Second.get()});
    CMutator mutator;
    CCapturedLog quiet;
    for (int iteration = 0; iteration < 1500; ++iteration)
    {
        const std::string copy = mutator.Mutate(original);
        bool verdict[2] = {};
        std::string reloaded[2];
        for (int hidden = 0; hidden < 2; ++hidden)
        {
            auto first = MakeObject<CBigSwitch>("first");
            auto second = MakeObject<CSwitch>("second");
            std::shared_ptr<IStreamReader> reader = ReaderOn(copy);
            if (hidden == 1)
            {
                auto stream = std::make_shared<Tovra::Test::CHiddenDataStream>();
                stream->Inner().Write(copy.data(), static_cast<uint32_t>(copy.size()));
                // Writing left the position at the end; the reader has to start at the header.
                stream->Inner().Seek(0, SEEK_ORIGIN_BEGIN);
                reader = StreamReader::Create(stream, true);
            }
            CGameLoader loader;
            bool ok = loader.InitLoader(reader);
            ok = ok && first->Load(loader, nullptr);
            ok = ok && second->Load(loader, nullptr);
            verdict[hidden] = ok;
            // Saved even after a refusal, so whatever a failed load left in the objects must match
            // too.
            reloaded[hidden] = SaveObjects({first.get(), second.get()});
        }
        ASSERT_EQ(verdict[0], verdict[1]) << "iteration " << iteration;
        ASSERT_TRUE(reloaded[0] == reloaded[1]) << "iteration " << iteration;
    }
}

TEST(ObjectStreamFuzz, DamagedOlderRecordsAndTriggerRecordsNeverCrash)
{
    SSample sample;
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    uint32_t count = 0;
    ASSERT_TRUE(sample.m_First->SaveLegacy(*writer, count));
    const std::string legacy(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());

    std::shared_ptr<IStream> triggerStream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> triggerWriter = StreamWriter::Create(triggerStream, false);
    count = 0;
    ASSERT_TRUE(sample.m_First->FindTrigger("OnShow")->SaveToStream(*triggerWriter, count));
    const std::string trigger(reinterpret_cast<const char*>(triggerStream->GetData()),
                              triggerStream->GetSize());

    CMutator mutator;
    CCapturedLog quiet;
    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        auto object = MakeObject<CBigSwitch>("object");
        uint32_t read = 0;
        // The result is ignored because either verdict will do; the object only has to survive the
        // firing that follows.
        object->Load(*ReaderOn(mutator.Mutate(legacy)), nullptr, read);
        object->FireTrigger("OnShow");

        read = 0;
        // GetTrigger creates the trigger if the damaged record brought none, where FindTrigger
        // would return null.
        std::shared_ptr<CTrigger> instance = object->GetTrigger("OnHide");
        instance->Load(*ReaderOn(mutator.Mutate(trigger)), 0, read);
        object->FireTrigger("OnHide");
    }
}
} // namespace Tovra::RttiTest
