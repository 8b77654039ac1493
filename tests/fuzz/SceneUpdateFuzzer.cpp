// Flights, scenarios, animations and game objects updated over time: arbitrary bytes read as a hierarchy
// XML document (the seeds are the demo's maps, cut into pieces of a few objects, and a scene of every kind
// of flight), every scenario, animation and flight started, then frames of every length a game gives (none,
// one sixtieth, a long pause, a tiny step) and a fast-forward. Nothing may crash, hang or recurse without
// end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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
#include "platform/Source/Threads/DispatchQueue.h"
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

// Objects a seed holds at most, beside the objects around them. An input costs about a third of a
// millisecond for each object it loads and runs, so a whole map made every input made from it cost tens of
// milliseconds, while each kind of object reaches what it reaches among a few neighbours.
constexpr uint32_t kSeedObjects = 8;
// Objects that name one another (an arrow and the widget it points at, a track and what it moves) stay in
// one piece up to this many: apart, each reaches only its code for a reference that names nothing.
constexpr uint32_t kLinkedObjects = 24;

bool IsObjectNode(IXMLNode& node)
{
    return node.IsName("OBJECT");
}

// What a child of a document node holds: its objects, their identifiers and the text of their fields.
struct SSeedChild
{
    uint32_t m_Index = 0;
    uint32_t m_Objects = 0;
    std::vector<std::string> m_Guids;
    std::string m_Values;
};

void Gather(IXMLNode& node, SSeedChild& child)
{
    if (IsObjectNode(node))
    {
        ++child.m_Objects;
        child.m_Guids.emplace_back(node.GetAttribute("GUID"));
    }
    else if (node.IsName("PROPERTY"))
    {
        child.m_Values += node.GetText();
        child.m_Values += '\n';
    }
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        if (IXMLNode* below = node.GetChildPointer(i))
            Gather(*below, child);
    }
}

bool Names(const SSeedChild& from, const SSeedChild& to)
{
    for (const std::string& guid : to.m_Guids)
    {
        if (!guid.empty() && from.m_Values.find(guid) != std::string::npos)
            return true;
    }
    return false;
}

// A piece of a document: the objects on the path from the top (child indices), each with its own fields,
// and the object children m_Keep of the last one with all below them.
struct SSeedPiece
{
    std::vector<uint32_t> m_Path;
    std::vector<uint32_t> m_Keep;
};

// Neighbouring children go into one piece while they hold at most kSeedObjects objects together, children
// that name one another together; a child holding more is cut in turn.
void PlanPieces(IXMLNode& node, std::vector<uint32_t>& path, std::vector<SSeedPiece>& pieces)
{
    std::vector<SSeedChild> children;
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child == nullptr || !IsObjectNode(*child))
            continue;
        children.emplace_back();
        children.back().m_Index = i;
        Gather(*child, children.back());
    }
    // Children that name one another, as groups: each child's group is its first member.
    std::vector<size_t> group(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        group[i] = i;
    const auto top = [&group](size_t i)
    {
        while (group[i] != i)
            i = group[i];
        return i;
    };
    for (size_t a = 0; a < children.size(); ++a)
    {
        for (size_t b = a + 1; b < children.size(); ++b)
        {
            if (top(a) != top(b) && (Names(children[a], children[b]) || Names(children[b], children[a])))
                group[std::max(top(a), top(b))] = std::min(top(a), top(b));
        }
    }
    std::vector<uint32_t> groupObjects(children.size(), 0);
    for (size_t i = 0; i < children.size(); ++i)
        groupObjects[top(i)] += children[i].m_Objects;

    SSeedPiece piece;
    uint32_t held = 0;
    const auto close = [&]
    {
        if (!piece.m_Keep.empty())
            pieces.push_back(piece);
        piece.m_Keep.clear();
        held = 0;
    };
    const auto add = [&](uint32_t index, uint32_t objects)
    {
        if (held > 0 && held + objects > kSeedObjects)
            close();
        piece.m_Path = path;
        piece.m_Keep.push_back(index);
        held += objects;
    };
    for (size_t i = 0; i < children.size(); ++i)
    {
        const size_t first = top(i);
        const bool linked = groupObjects[first] <= kLinkedObjects && groupObjects[first] > children[i].m_Objects;
        if (linked)
        {
            // The whole group goes where its first member is.
            if (first != i)
                continue;
            if (held > 0 && held + groupObjects[first] > kSeedObjects)
                close();
            piece.m_Path = path;
            for (size_t j = i; j < children.size(); ++j)
            {
                if (top(j) == first)
                    piece.m_Keep.push_back(children[j].m_Index);
            }
            held += groupObjects[first];
            continue;
        }
        if (children[i].m_Objects > kSeedObjects)
        {
            close();
            path.push_back(children[i].m_Index);
            PlanPieces(*node.GetChildPointer(children[i].m_Index), path, pieces);
            path.pop_back();
            continue;
        }
        add(children[i].m_Index, children[i].m_Objects);
    }
    close();
}

// Takes away the object children of the node but those kept.
void KeepObjectChildren(IXMLNode& node, const std::vector<uint32_t>& keep)
{
    for (uint32_t i = node.GetChildCount(); i-- > 0;)
    {
        IXMLNode* child = node.GetChildPointer(i);
        if (child != nullptr && IsObjectNode(*child) && std::find(keep.begin(), keep.end(), i) == keep.end())
            node.RemoveChild(i);
    }
}

// The document cut into pieces, each a document of its own; a document without objects stays whole.
std::vector<std::string> CutIntoPieces(const std::string& text)
{
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "seed");
    std::vector<SSeedPiece> pieces;
    std::vector<uint32_t> path;
    PlanPieces(*document, path, pieces);
    if (pieces.empty())
        return {text};
    std::vector<std::string> cut;
    for (const SSeedPiece& piece : pieces)
    {
        std::shared_ptr<CXMLNodeEx> copy = CXMLNodeEx::Create();
        copy->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "seed");
        IXMLNode* node = copy.get();
        for (const uint32_t index : piece.m_Path)
        {
            KeepObjectChildren(*node, {index});
            // The children before it that were taken away moved it forward.
            uint32_t at = 0;
            for (uint32_t i = 0; i < node->GetChildCount(); ++i)
            {
                IXMLNode* child = node->GetChildPointer(i);
                if (child != nullptr && IsObjectNode(*child))
                    at = i;
            }
            node = node->GetChildPointer(at);
        }
        KeepObjectChildren(*node, piece.m_Keep);
        cut.push_back(copy->SaveToString());
    }
    return cut;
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
    std::vector<std::string> documents;
    for (const std::string& name : DemoFiles("Game", ".xml"))
        documents.push_back(DemoFile(name));
    documents.push_back(SavedXml(&BuildFlightSample));
    documents.push_back(SavedXml(&BuildGameObjectSample));
    std::vector<std::string> seeds;
    for (const std::string& document : documents)
    {
        for (std::string& piece : CutIntoPieces(document))
            seeds.push_back(std::move(piece));
    }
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
    // Work objects queued for the next frame (a profile dialog's first refresh) holds them until it runs.
    DispatchDueEvents();
    return 0;
}
