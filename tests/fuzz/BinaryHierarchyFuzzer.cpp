// The binary hierarchy form (the object-stream chunk, alone or inside the compressed container), loaded
// into an empty hierarchy and under an existing parent. What loads must be a consistent tree that can be
// written again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    SHierarchy source("bin");
    BuildSample(*source.m_Hierarchy);
    std::shared_ptr<IStream> memory = MemoryStream::Create("bin");
    source->SaveToStream(StreamWriter::Create(memory, false));
    std::vector<std::string> seeds = {BytesOf(*memory)};
    memory->Seek(0, SEEK_ORIGIN_BEGIN);
    // The container passes plain data through, so the bare object stream is a seed of its own: mutations of
    // it reach the records instead of the compressed blocks.
    if (std::shared_ptr<IStream> plain = DecompressStream(memory.get()))
        seeds.push_back(BytesOf(*plain));
    // A scenario whose tracks are saved as key data blocks.
    SHierarchy timeline("bin");
    BuildSample(*timeline.m_Hierarchy);
    auto target = timeline->FindObjectByPath("bin.A");
    auto scenario = timeline->CreateObject<CScenario>("S", nullptr);
    const char* properties[] = {"Transformation.Position", "Transformation.Rotation", "Graphics.Color"};
    const char* keyClasses[] = {"CKeyVec2", "CKeyFloat", "CKeyColor"};
    for (int t = 0; t < 3; ++t)
    {
        auto track = timeline->CreateObject<CTrack>(std::string("T") + std::to_string(t), scenario);
        track->SetTarget(target->GetGuid());
        track->SetProperty(properties[t], "");
        for (int k = 0; k < 3; ++k)
            timeline->CreateObject("K" + std::to_string(k), keyClasses[t], track);
    }
    std::shared_ptr<IStream> withTracks = MemoryStream::Create("bin");
    timeline->SaveToStream(StreamWriter::Create(withTracks, false));
    withTracks->Seek(0, SEEK_ORIGIN_BEGIN);
    if (std::shared_ptr<IStream> plain = DecompressStream(withTracks.get()))
        seeds.push_back(BytesOf(*plain));
    SHierarchy conditions("bin");
    BuildConditionSample(*conditions.m_Hierarchy);
    std::shared_ptr<IStream> gates = MemoryStream::Create("conditions");
    conditions->SaveToStream(StreamWriter::Create(gates, false));
    seeds.push_back(BytesOf(*gates));
    SHierarchy games("bin");
    BuildGameObjectSample(*games.m_Hierarchy);
    std::shared_ptr<IStream> gameObjects = MemoryStream::Create("game objects");
    games->SaveToStream(StreamWriter::Create(gameObjects, false));
    gameObjects->Seek(0, SEEK_ORIGIN_BEGIN);
    if (std::shared_ptr<IStream> plain = DecompressStream(gameObjects.get()))
        seeds.push_back(BytesOf(*plain));
    // Actions with a delay counting and lists of targets and values.
    SHierarchy actions("bin");
    BuildActionSample(*actions.m_Hierarchy);
    std::shared_ptr<IStream> actionStream = MemoryStream::Create("actions");
    actions->SaveToStream(StreamWriter::Create(actionStream, false));
    actionStream->Seek(0, SEEK_ORIGIN_BEGIN);
    if (std::shared_ptr<IStream> plain = DecompressStream(actionStream.get()))
        seeds.push_back(BytesOf(*plain));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    {
        Fuzz::SHierarchy target("bin");
        target->LoadBinary(Fuzz::ReaderOn(data, size), true, nullptr);
        Fuzz::CheckLoaded(target);
        std::shared_ptr<IStream> again = MemoryStream::Create("again");
        target->SaveToStream(StreamWriter::Create(again, false));
    }
    {
        Fuzz::SHierarchy under("under");
        under->CreateObject("P", CHierarchyObject::GetStaticTypeInfo(), nullptr);
        SHierarchyLoadParams params;
        under->LoadBinary(Fuzz::ReaderOn(data, size), false, &params);
        Fuzz::CheckLoaded(under);
    }
    return 0;
}
