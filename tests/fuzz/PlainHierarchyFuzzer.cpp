// The plain-stream hierarchy form (classes by name, 32-bit block lengths): the block reader and the whole
// stream reader, under a parent and at the root. What loads must be a consistent tree.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    SHierarchy source("plain");
    BuildSample(*source.m_Hierarchy);
    std::vector<std::string> seeds;
    std::shared_ptr<IStream> whole = MemoryStream::Create("plain");
    source->SaveStream(StreamWriter::Create(whole, false), source->GetRoot());
    seeds.push_back(BytesOf(*whole));
    std::shared_ptr<IStream> branch = MemoryStream::Create("branch");
    source->SaveStream(StreamWriter::Create(branch, false), source->FindObjectByPath("plain.A"));
    seeds.push_back(BytesOf(*branch));
    SHierarchy conditions("plain");
    BuildConditionSample(*conditions.m_Hierarchy);
    std::shared_ptr<IStream> gates = MemoryStream::Create("conditions");
    conditions->SaveStream(StreamWriter::Create(gates, false), conditions->GetRoot());
    seeds.push_back(BytesOf(*gates));
    SHierarchy games("plain");
    BuildGameObjectSample(*games.m_Hierarchy);
    std::shared_ptr<IStream> gameObjects = MemoryStream::Create("game objects");
    games->SaveStream(StreamWriter::Create(gameObjects, false), games->GetRoot());
    seeds.push_back(BytesOf(*gameObjects));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    Fuzz::SHierarchy target("plain");
    auto parent = target->CreateObject("P", CHierarchyObject::GetStaticTypeInfo(), nullptr);
    // One of the three readers an input, by its length (which the mutations change often): each is reached
    // at three times the rate that running all three on every input would give.
    switch (size % 3)
    {
    case 0:
        target->LoadStreamObjects(Fuzz::ReaderOn(data, size), parent, nullptr);
        break;
    case 1:
        target->LoadStream(Fuzz::ReaderOn(data, size), parent, nullptr);
        break;
    default:
        target->LoadStream(Fuzz::ReaderOn(data, size), nullptr, nullptr);
        break;
    }
    Fuzz::CheckLoaded(target);
    return 0;
}
