// The XML hierarchy form: arbitrary bytes read as an XML document and built into a hierarchy, fresh or
// into one that already holds objects. What loads must be a consistent tree that can be written again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/AchievementsFuzzSupport.h"
#include "tests/fuzz/DialogFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"
#include "tests/fuzz/HOFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/HintFuzzSupport.h"
#include "tests/fuzz/HudFuzzSupport.h"
#include "tests/fuzz/InventoryFuzzSupport.h"
#include "tests/fuzz/PhysicsFuzzSupport.h"
#include "tests/fuzz/TutorialFuzzSupport.h"
#include "tests/fuzz/ItemsFuzzSupport.h"
#include "tests/fuzz/TravelMapFuzzSupport.h"
#include "tests/fuzz/ZoomFuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    SHierarchy source("xml");
    BuildSample(*source.m_Hierarchy);
    std::shared_ptr<IStream> memory = MemoryStream::Create("xml");
    source->SaveXmlToStream(StreamWriter::Create(memory, false));
    SHierarchy conditions("xml");
    BuildConditionSample(*conditions.m_Hierarchy);
    std::shared_ptr<IStream> gates = MemoryStream::Create("conditions");
    conditions->SaveXmlToStream(StreamWriter::Create(gates, false));
    SHierarchy games("xml");
    BuildGameObjectSample(*games.m_Hierarchy);
    std::shared_ptr<IStream> gameObjects = MemoryStream::Create("game objects");
    games->SaveXmlToStream(StreamWriter::Create(gameObjects, false));
    SHierarchy zooms("xml");
    BuildZoomSample(*zooms.m_Hierarchy);
    std::shared_ptr<IStream> zoomObjects = MemoryStream::Create("zooms");
    zooms->SaveXmlToStream(StreamWriter::Create(zoomObjects, false));
    SHierarchy hud("xml");
    BuildHudSample(*hud.m_Hierarchy);
    std::shared_ptr<IStream> hudObjects = MemoryStream::Create("hud");
    hud->SaveXmlToStream(StreamWriter::Create(hudObjects, false));
    std::vector<std::string> seeds = {BytesOf(*memory),      BytesOf(*gates), BytesOf(*gameObjects), GameObjectXmlSeed(),
                                      BytesOf(*zoomObjects), ZoomXmlSeed()};
    for (int part = 0; part < kDialogSampleParts; ++part)
    {
        SHierarchy dialogs("xml");
        BuildDialogSample(*dialogs.m_Hierarchy, part);
        std::shared_ptr<IStream> dialogObjects = MemoryStream::Create("dialogs");
        dialogs->SaveXmlToStream(StreamWriter::Create(dialogObjects, false));
        seeds.push_back(BytesOf(*dialogObjects));
    }
    // One line a subsystem's seed, so that seeds added side by side merge.
    seeds.push_back(InventoryXmlSeed());
    seeds.push_back(BytesOf(*hudObjects));
    seeds.push_back(HudXmlSeed());
    seeds.push_back(PhysicsXmlSeed());
    seeds.push_back(HOXmlSeed());
    seeds.push_back(AchievementsXmlSeed());
    seeds.push_back(ItemsXmlSeed());
    seeds.push_back(HintXmlSeed());
    seeds.push_back(TutorialXmlSeed());
    seeds.push_back(TravelMapXmlSeed());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(Fuzz::ReaderOn(data, size), 0);
    // An input of even length is read fresh and written again, one of odd length into a hierarchy that
    // already holds an object: one load an input, so that the mutations (which change the length often)
    // reach both readers at twice the rate two loads of every input would.
    Fuzz::SHierarchy target("xml");
    if (size % 2 == 0)
    {
        target->LoadHierarchyFromNode(node, true, nullptr);
        Fuzz::CheckLoaded(target);
        std::shared_ptr<IStream> again = MemoryStream::Create("again");
        target->SaveXmlToStream(StreamWriter::Create(again, false));
    }
    else
    {
        target->CreateObject("Existing", CHierarchyObject::GetStaticTypeInfo(), nullptr);
        target->LoadHierarchyFromNode(node, false, nullptr);
        Fuzz::CheckLoaded(target);
    }
    return 0;
}
