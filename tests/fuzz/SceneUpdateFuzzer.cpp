// Flights, scenarios, animations and game objects updated over time: arbitrary bytes read as a hierarchy
// XML document (the seeds are the demo's maps and a scene of every kind of flight), every scenario,
// animation and flight started, then frames of every length a game gives (none, one sixtieth, a long
// pause, a tiny step) and a fast-forward. Nothing may crash, hang or recurse without end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Objects/CFlight.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// Each object of the tree that moves over time is set going.
void StartEverything(CHierarchyObject& root)
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (CHierarchyIterator it(root.GetSelfAs<CHierarchyObject>()); it.GetCurrent(); it.Advance())
        objects.push_back(it.GetCurrent());
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (auto scenario = DynamicCast<CScenario>(object))
            scenario->Play();
        else if (auto animation = DynamicCast<CAnimation>(object))
            animation->Play();
        else if (auto multi = DynamicCast<CMultiFlight>(object))
            multi->Start();
        else if (auto flight = DynamicCast<CFlight>(object))
            flight->StartAnimation(nullptr, std::string());
        else if (auto action = DynamicCast<CObjectFlightAction>(object))
            action->Start();
    }
}

void BuildFlightSample(CHierarchy& hierarchy)
{
    auto scene = hierarchy.CreateObject("Scene", "CBaseScene2D", nullptr);
    auto coin = hierarchy.CreateObject("Coin", "CHierarchyObject2D", scene);
    auto purse = hierarchy.CreateObject("Purse", "CHierarchyObject2D", scene);
    Fuzz::SetFuzzField(*purse, "Transformation.Position", "300:120");
    auto action = hierarchy.CreateObject("Fly", "CObjectFlightAction", scene);
    Fuzz::SetFuzzField(*action, "Target Object", GuidToString(coin->GetGuid()).c_str());
    Fuzz::SetFuzzField(*action, "Destination Object", GuidToString(purse->GetGuid()).c_str());
    Fuzz::SetFuzzField(*action, "Flight Speed", "250");
    Fuzz::SetFuzzField(*action, "Delay", "0.25");
    auto flight = hierarchy.CreateObject("Flight", "CFlight", scene);
    Fuzz::SetFuzzField(*flight, "Target", GuidToString(coin->GetGuid()).c_str());
    auto multi = hierarchy.CreateObject("Multi", "CCurveScenarioMultiFlight", scene);
    Fuzz::SetFuzzField(*multi, "Start Time", "0.5");
    Fuzz::SetFuzzField(*multi, "Reference Point Wait Duration", "0.25");
    hierarchy.CreateObject("Circles", "CCurveCircleMultiFlight", scene);
    auto scenario = hierarchy.CreateObject("Intro", "CScenario", scene);
    Fuzz::SetFuzzField(*scenario, "Auto loop", "1");
    hierarchy.CreateObject("Idle", "CAnimation", scene);
}

std::string SavedXml(void (*build)(CHierarchy&))
{
    Fuzz::SHierarchy source("scene");
    build(*source.m_Hierarchy);
    std::shared_ptr<IStream> memory = MemoryStream::Create("scene");
    source->SaveXmlToStream(StreamWriter::Create(memory, false));
    return Fuzz::BytesOf(*memory);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    std::vector<std::string> seeds;
    for (const std::string& name : DemoFiles("Game", ".xml"))
        seeds.push_back(DemoFile(name));
    seeds.push_back(SavedXml(&BuildFlightSample));
    seeds.push_back(SavedXml(&BuildGameObjectSample));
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
    Fuzz::SHierarchy target("scene");
    target->LoadHierarchyFromNode(node, true, nullptr);
    CHierarchyObject* top = target->GetRootPtr();
    if (top == nullptr)
        return 0;
    StartEverything(*top);
    // What a game's frames give: none, one sixtieth, a frame after a long pause (the clamp's tenth), a tiny
    // step, and a frame of a slow machine; then everything played to its end.
    const float steps[] = {0.0f, 1.0f / 60.0f, 0.1f, 1e-4f, 1.0f / 60.0f, 0.05f, 0.1f, 1.0f / 60.0f};
    for (const float step : steps)
        target->Update(step);
    target->FastForward(reinterpret_cast<void*>(intptr_t{3}));
    target->Update(1.0f / 60.0f);
    Fuzz::CheckLoaded(target);
    return 0;
}
