// The object-stream loader, the older object record and the standalone trigger record read arbitrary bytes;
// whatever loaded must stay usable (its triggers fire).
// fuzz-sources: tests/rtti/EventTestClasses.cpp

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/rtti/EventTestClasses.h"

using namespace Tovra;
using namespace Tovra::RttiTest;

namespace
{
// The saved seeds take m_First and m_Second. m_Target is never handed to SaveObjects, so in their
// records it appears only as the far end of trigger connections made through raw pointers, and it
// must stay alive as a member while the seeds are written.
struct SSample
{
    std::shared_ptr<CBigSwitch> m_First = MakeObject<CBigSwitch>("first");
    std::shared_ptr<CSwitch> m_Second = MakeObject<CSwitch>("second");
    std::shared_ptr<CSwitch> m_Target = MakeObject<CSwitch>("target");

    SSample()
    {
        m_First->m_Level = 77;
        m_First->m_Title = "a title long enough to matter";
        m_First->m_Note = "note";
        m_First->m_Values = {1, 2, 3, 4};
        m_First->m_Tags = {"one", "two"};
        m_First->m_Custom = "custom";
        m_First->SetBoolFields(3);
        m_First->ConnectTriggerTo("OnShow", m_Target.get(), "Show");
        m_First->ConnectTriggerTo("OnExtra", m_Target.get(), "OnEvent");
        m_First->ConnectTriggerTo("OnClick", m_Target.get(), "Jump");
        m_First->GetTrigger("OnHide")->AddEmpty();
        m_Second->m_Speed = 9.5f;
        m_Second->ConnectTriggerTo("OnClick", m_Target.get(), "Jump");
    }
};

// A track under a scenario with a float key store, so its record carries a key data block.
std::string SavedTrack()
{
    // The keys vector owns the three keys, at time offsets 0, 1 and 2, while list only borrows
    // them for CTrackData::Build. Both therefore have to live until SetKeyData has run.
    auto scenario = MakeObject<CScenario>("scenario");
    auto track = MakeObject<CTrack>("track");
    std::vector<std::shared_ptr<CKeyFloat>> keys;
    std::vector<CKey*> list;
    for (int i = 0; i < 3; ++i)
    {
        keys.push_back(MakeObject<CKeyFloat>("key"));
        keys.back()->SetTimeOffset(static_cast<float>(i));
        list.push_back(keys.back().get());
    }
    track->SetKeyData(CTrackData::Build(3, list));
    track->SetParent(scenario.get());
    const std::string bytes = SaveObjects({track.get()});
    // The parent is needed only while the record is written. It is cleared before the locals are
    // destroyed, so neither object goes away while still linked to the other.
    track->SetParent(nullptr);
    return bytes;
}

// Whatever a track loaded answers its key queries within its keys.
void ExerciseTrack(CTrack& track)
{
    // The bound includes the count itself, so the last round asks for an index one past the end:
    // with three keys i runs from 0 to 3, and EvaluateAt gets 0, 0.5, 1 and 1.5. The cap of 64
    // keeps a huge loaded count from turning into an endless loop.
    for (uint32_t i = 0; i <= track.GetKeyCount() && i < 64; ++i)
    {
        float value = 0.0f;
        int32_t mode = 0;
        track.GetKeyTime(i, value);
        track.GetKeyMode(i, mode);
        track.GetKeyFloat(i, value);
        track.EvaluateAt(static_cast<float>(i) * 0.5f);
    }
    float time = 0.0f;
    TV_FUZZ_CHECK(!track.GetKeyTime(track.GetKeyCount(), time), "a key index past the count is refused");
}

// Runs the given callback on a writer over a fresh memory stream and returns the bytes it left
// there. It serves the records that are written straight to a stream and not through SaveObjects.
template <class TWrite>
std::string Written(TWrite&& write)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    write(*writer);
    return Fuzz::BytesOf(*stream);
}
} // namespace

// Every input is given to all the readers in turn, so each seed only has to be well formed for one
// of them: object streams first, then a track, the older record and two single triggers.
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    SSample sample;
    std::vector<std::string> seeds;
    seeds.push_back(SaveObjects({sample.m_First.get(), sample.m_Second.get()}));
    seeds.push_back(SaveObjects({sample.m_First.get()}));
    auto plain = MakeObject<CBigSwitch>("plain");
    seeds.push_back(SaveObjects({plain.get(), sample.m_Second.get()}));
    seeds.push_back(SavedTrack());
    seeds.push_back(Written(
        [&](IStreamWriter& writer)
        {
            uint32_t count = 0;
            sample.m_First->SaveLegacy(writer, count);
        }));
    seeds.push_back(Written(
        [&](IStreamWriter& writer)
        {
            uint32_t count = 0;
            sample.m_First->FindTrigger("OnShow")->SaveToStream(writer, count);
        }));
    seeds.push_back(Written(
        [&](IStreamWriter& writer)
        {
            uint32_t count = 0;
            sample.m_First->FindTrigger("OnClick")->SaveToStream(writer, count);
        }));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
    {
        return 0;
    }
    auto first = MakeObject<CBigSwitch>("first");
    auto second = MakeObject<CSwitch>("second");
    CGameLoader loader;
    // Both objects share one loader, so second continues where first stopped, in the order of the
    // first seed's two records. If first fails, second is not loaded but still has its trigger
    // fired below.
    if (loader.InitLoader(Fuzz::ReaderOn(data, size)) && first->Load(loader, nullptr))
    {
        second->Load(loader, nullptr);
    }
    // A new loader and reader start again at byte 0, so the track sees the whole input however far
    // the objects got. It is exercised even when its load fails, which also covers a track without
    // keys.
    auto track = MakeObject<CTrack>("track");
    CGameLoader trackLoader;
    if (trackLoader.InitLoader(Fuzz::ReaderOn(data, size)))
        track->Load(trackLoader, nullptr);
    ExerciseTrack(*track);
    first->FireTrigger("OnShow");
    first->FireTrigger("OnExtra");
    second->FireTrigger("OnClick");

    uint32_t read = 0;
    auto legacy = MakeObject<CBigSwitch>("legacy");
    legacy->Load(*Fuzz::ReaderOn(data, size), nullptr, read);
    legacy->FireTrigger("OnShow");

    read = 0;
    // The trigger is read into the object that has just loaded the same bytes, so OnHide may
    // already hold entries from that record.
    legacy->GetTrigger("OnHide")->Load(*Fuzz::ReaderOn(data, size), 0, read);
    legacy->FireTrigger("OnHide");
    return 0;
}
