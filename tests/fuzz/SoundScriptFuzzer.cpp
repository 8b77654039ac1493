// The sound-script reader: any bytes parse as XML and load as a sound tree without a fault, nesting stays
// within the script depth, every number that reaches a node is finite, and the loaded tree plays, fades,
// clones, fades and ends without a fault (no sound device: the sample files have no sound).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Audio/CSample.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
void CheckTree(const ISoundInstance& node, int32_t depth)
{
    TV_FUZZ_CHECK(depth <= kMaxSoundScriptDepth + 1, "a script deeper than the limit was loaded");
    if (const auto* content = dynamic_cast<const CContainerContent*>(&node))
    {
        TV_FUZZ_CHECK(std::isfinite(content->GetOwnVolume()) && std::isfinite(content->GetOwnPan()) &&
                          std::isfinite(content->GetFadeInTime()) && std::isfinite(content->GetForcedEndTime()),
                      "a number that is not finite reached a node");
        TV_FUZZ_CHECK(content->GetOwnPan() >= -1.0f && content->GetOwnPan() <= 1.0f, "a pan out of range");
    }
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        std::shared_ptr<ISoundInstance> child = node.GetChild(i);
        TV_FUZZ_CHECK(child != nullptr, "a child index within the count gave no child");
        CheckTree(*child, depth + 1);
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        R"(<Sound Looped="1" Ambient="1" Volume="0.5"><CSample><CSampleFile FileName="a.wav" Looped="1"/></CSample></Sound>)",
        R"(<Sound><CSequenceContainer WaitAfter="0.1"><CSample><CSampleFile FileName="a.wav"/></CSample>)"
        R"(<CRandomContainer Delay="0.05" DelayMax="0.2"><CSample Weight="2"><CSampleFile FileName="b.wav" FadeInTime="0.1"/></CSample>)"
        R"(<CSample Weight="0"/></CRandomContainer></CSequenceContainer></Sound>)",
        R"(<Sound ForcedEndTime="-1" FadeOutTime="1e40"><CSoundContainer Pan="nan" Pitch="inf"><Sample/></CSoundContainer></Sound>)",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Tovra::Fuzz::kMaxInputSize)
        return 0;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->LoadFromBytes(data, static_cast<uint32_t>(size), "fuzz.snd");
    auto instance = std::make_shared<CSoundInstance>();
    if (!instance->Load(root.get()))
        return 0;
    CheckTree(*instance, 0);
    std::shared_ptr<ISoundInstance> copy = instance->Clone(false);
    TV_FUZZ_CHECK(instance->GetInstanceCount() == 2, "a copy does not count against its sound");
    copy->Play();
    copy->FadeTo(0.5f, 0.1f);
    copy->MovePan(-1.0f, 0.0f);
    for (int i = 0; i < 50; ++i)
        copy->Update(0.05f);
    copy->ForceEnd();
    copy->StopLooping();
    // Without sounds and with every wait drawn at most its maximum, a tree ends once its queue is done.
    for (int i = 0; i < 20000 && copy->IsPlaying(); ++i)
        copy->Update(1.0f);
    std::shared_ptr<CXMLNodeEx> written = CXMLNodeEx::Create();
    instance->Save(written.get());
    return 0;
}
