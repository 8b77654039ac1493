/*
 * Builds the hierarchy and zoom rig that tests step through by hand, and keeps a process-wide
 * journal of the triggers that fired. The rig's constructor creates the objects, links them by
 * identifier, loads the scene and only then connects a recorder to each trigger name. Each
 * recorder writes its own name to the journal, which tests read whole or filtered. Open and Close
 * call the scene's end functions directly, so no scenario has to play. A rig clears the journal
 * when built and when destroyed, so two rigs alive at once would wipe each other's entries.
 */
#include "tests/zooms/ZoomsTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_ZoomsEnvironment = AddGameEnvironment();
} // namespace

// Appends its own name to the journal when the trigger it is connected to fires.
class CZoomsTriggerRecorder : public CHierarchyObject
{
    TV_RTTI_CLASS(CZoomsTriggerRecorder, CHierarchyObject)

public:
    // Takes no argument that tells which trigger fired, so a recorder must bear the name of the
    // trigger it is connected to.
    void Record() { TriggerJournal().push_back(GetName()); }
};
TV_RTTI_IMPLEMENT(CZoomsTriggerRecorder, 0)
bool CZoomsTriggerRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The text must stay equal to the function name passed to ConnectTriggerTo in
    // SZoomsHierarchy::Record, which finds the method by it.
    type->AddFunction(CreateFunction("Record", &CZoomsTriggerRecorder::Record));
    return true;
}

std::vector<std::string>& TriggerJournal()
{
    // Created on the first call and returned by reference, so a clear() through it empties the
    // journal for every user.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

std::vector<std::string> JournalOf(const std::vector<std::string>& names)
{
    // Journal order and repeats are kept: OnShow, OnHide, OnShow filtered by OnShow gives two
    // entries. The order of the names passed in has no effect.
    std::vector<std::string> picked;
    for (const std::string& entry : TriggerJournal())
    {
        if (std::find(names.begin(), names.end(), entry) != names.end())
            picked.push_back(entry);
    }
    return picked;
}

SZoomsHierarchy::SZoomsHierarchy(bool editor) : SHierarchyHolder(editor)
{
    // The base constructor runs before m_Project is initialised, so the project can be handed over
    // only here.
    m_Hierarchy->SetProject(m_Project);
}

void SZoomsHierarchy::Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers)
{
    for (const std::string& trigger : triggers)
    {
        auto recorder = Make<CZoomsTriggerRecorder>(trigger);
        // A connection that fails is reported with its trigger's name, and the remaining triggers
        // are still connected.
        EXPECT_TRUE(object->ConnectTriggerTo(trigger, recorder.get(), "Record")) << trigger;
    }
}

void SetReference(CRttiClass& owner, const std::string& field, const CRttiClass& target)
{
    EditFieldText(owner, field, GuidToString(target.GetGuid()));
}

const std::vector<std::string>& ZoomSceneTriggers()
{
    static const std::vector<std::string> s_Triggers{
        "OnShowNext", "OnShowPrev", "OnShowFirst", "OnHideLast", "OnShowPopUp", "OnHidePopUp", "OnShowNextPopUp",
        "OnHideNextPopUp", "OnShowPopUpOverMiniZoom", "OnHidePopUpOverMiniZoom", "OnShowPopUpOnlyOverMiniZoom",
        "OnHidePopUpOnlyOverMiniZoom", "OnShowMiniZoom", "OnHideMiniZoom", "OnShowMiniZoomOver",
        "OnHideMiniZoomOver", "OnShow", "OnHide"};
    return s_Triggers;
}

SZoomRig::SZoomRig()
{
    TriggerJournal().clear();
    // A bounded scene that may zoom in twice, so that the first zoom's location zoom shows.
    auto bounded = h.Make<CNonWideScene2D>("Location");
    bounded->SetVisibleRect(rect{0.0f, 0.0f, 1024.0f, 768.0f});
    bounded->SetMaxZoom(1, 2.0f);
    bounded->ZoomToAnchor(0.0f);
    location = bounded;
    scene = h.Make<CZoomScene>("Zooms");
    // Makes a hidden layer under the scene and a node inside it, filling both members by
    // reference. It needs the scene to exist already. Only the layer is hidden here; the node's
    // own flag is left alone.
    const auto layer = [this](const char* layerName, const char* nodeName, std::shared_ptr<CWidget>& layerOut,
                              std::shared_ptr<CWidget>& nodeOut)
    {
        layerOut = h.Make<CWidget>(layerName, scene);
        layerOut->SetVisible(false);
        nodeOut = h.Make<CWidget>(nodeName, layerOut);
    };
    animGroup = h.Make<CWidget>("AnimGroup", scene);
    layer("ZoomLayer", "Content", zoomLayer, contentNode);
    layer("PrevLayer", "Prev", prevLayer, prevNode);
    layer("NextLayer", "Next", nextLayer, nextNode);
    layer("PopUpLayer", "PopUps", popUpLayer, popUpNode);
    layer("MiniLayer", "Minis", miniLayer, miniNode);
    particles = h.Make<CWidget>("Particles", scene);
    const auto key = [this](const char* name) { return h.Make<CKeyVec2>(name, scene); };
    zoomFirst = key("ZoomFirst");
    zoomLast = key("ZoomLast");
    popUpFirst = key("PopUpFirst");
    popUpLast = key("PopUpLast");
    scaleFirst = key("ScaleFirst");
    scaleLast = key("ScaleLast");
    miniFirst = key("MiniFirst");
    miniLast = key("MiniLast");
    miniLastShow = key("MiniLastShow");
    miniFirstHide = key("MiniFirstHide");
    rotationFirst = h.Make<CKeyFloat>("RotationFirst", scene);
    rotationLast = h.Make<CKeyFloat>("RotationLast", scene);

    // Each link is written from its target's identifier, so these calls must follow the creation
    // of all the nodes and keys.
    SetReference(*scene, "Zoom.Content Node", *contentNode);
    SetReference(*scene, "Zoom.Prev Content Node", *prevNode);
    SetReference(*scene, "Zoom.Show Next Node", *nextNode);
    SetReference(*scene, "Zoom.PopUp Node", *popUpNode);
    SetReference(*scene, "Zoom.MiniZoom Node", *miniNode);
    SetReference(*scene, "Zoom.PopUp Particle Node", *particles);
    SetReference(*scene, "Zoom.Anim Group", *animGroup);
    SetReference(*scene, "Zoom|Zoom.Position First Key", *zoomFirst);
    SetReference(*scene, "Zoom|Zoom.Position Last Key", *zoomLast);
    SetReference(*scene, "Zoom|PopUp.Position First Key", *popUpFirst);
    SetReference(*scene, "Zoom|PopUp.Position Last Key", *popUpLast);
    SetReference(*scene, "Zoom|PopUp.Scale First Key", *scaleFirst);
    SetReference(*scene, "Zoom|PopUp.Scale Last Key", *scaleLast);
    SetReference(*scene, "Zoom|PopUp.Rotation First Key", *rotationFirst);
    SetReference(*scene, "Zoom|PopUp.Rotation Last Key", *rotationLast);
    SetReference(*scene, "Zoom|MiniZooms.Position First Key", *miniFirst);
    SetReference(*scene, "Zoom|MiniZooms.Position Last Key", *miniLast);
    SetReference(*scene, "Zoom|MiniZooms.Position Last Key Show", *miniLastShow);
    SetReference(*scene, "Zoom|MiniZooms.Position First Key Hide", *miniFirstHide);
    scene->SetVisible(false);
    // The scene joins the process-wide list when it loads.
    scene->OnLoad();
    // Connected last, so whatever hiding and loading the scene may raise stays out of the journal.
    h.Record(scene, ZoomSceneTriggers());
}

SZoomRig::~SZoomRig()
{
    // Also protects a later test that uses SZoomsHierarchy without a rig, and so has no
    // constructor clearing the journal for it.
    TriggerJournal().clear();
}

std::shared_ptr<CZoomSwitcher> SZoomRig::AddSwitcher(const std::string& name, const std::shared_ptr<CZoomContent>& target,
                                                     const vec2& position)
{
    auto switcher = h.Make<CZoomSwitcher>(name, location);
    switcher->SetPosition(position);
    // Half the 400 by 300 that AddContent gives a content, so the ratio between the two is 0.5 on
    // both axes.
    switcher->SetWidth(200.0f);
    switcher->SetHeight(150.0f);
    switcher->SetTarget(target);
    return switcher;
}

void SZoomRig::Open(const std::shared_ptr<CZoomContent>& content, const std::shared_ptr<CHierarchyObject>& source)
{
    content->ShowFrom(source);
    // Checked after ShowFrom, to see what that call put under the node. A single child there means
    // the step to the next content is ended first, then the opening itself.
    if (scene->GetShowNextNode() && scene->GetShowNextNode()->GetChildCount() == 1)
        scene->AfterShowNext();
    scene->AfterShow();
}

void SZoomRig::Close()
{
    scene->Hide();
    // Read after Hide for the same reason as in Open, but here one child or more is enough to end
    // the step back before the closing.
    if (std::shared_ptr<CHierarchyObject> next = scene->GetShowNextNode(); next && next->GetChildCount() > 0)
        scene->AfterShowPrev();
    scene->AfterHide();
}

void SZoomRig::FinishViewAnimation()
{
    // One step of 100 replaces many frame-sized ones, so it suits animations shorter than that.
    location->Update(100.0f);
}
} // namespace Tovra::Test
