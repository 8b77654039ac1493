#pragma once
// Shared pieces of the zoom and switcher tests: one started game environment for the program, a hierarchy
// with a project that records the mechanics sounds, a journal of the triggers an object raised, and a rig:
// a location scene with a switcher, and a zoom scene with its layers, nodes and animation keys, whose
// transitions a test ends by calling the scene's end functions as the content's scenarios would.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SoundsProject.h"

namespace Tovra::Test
{
struct SZoomsHierarchy : SHierarchyHolder
{
    explicit SZoomsHierarchy(bool editor = false);

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    // A recorder per trigger name: the journal gets the name each time the object raises it.
    void Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers);

    std::shared_ptr<CSoundsProject> m_Project = std::make_shared<CSoundsProject>();
};

// The triggers recorded since the last clear, in order.
std::vector<std::string>& TriggerJournal();
// The journal without the entries of other triggers.
std::vector<std::string> JournalOf(const std::vector<std::string>& names);

// Writes a reference field to the object's identifier through its property, as the editor does.
void SetReference(CRttiClass& owner, const std::string& field, const CRttiClass& target);

struct SZoomRig
{
    SZoomRig();
    ~SZoomRig();

    // A content of the class (its exact class decides its kind) at home under the location, hidden, with a
    // size, so that scales are defined.
    template <class T = CZoomContent>
    std::shared_ptr<T> AddContent(const std::string& name, const std::shared_ptr<CHierarchyObject>& home = nullptr)
    {
        auto content = h.Make<T>(name, home ? home : std::static_pointer_cast<CHierarchyObject>(location));
        content->SetVisible(false);
        content->SetWidth(400.0f);
        content->SetHeight(300.0f);
        return content;
    }
    // A zoom switcher on the location opening the content.
    std::shared_ptr<CZoomSwitcher> AddSwitcher(const std::string& name, const std::shared_ptr<CZoomContent>& target,
                                               const vec2& position = {100.0f, 100.0f});
    // Opens from the source and ends the opening as the scenario would.
    void Open(const std::shared_ptr<CZoomContent>& content, const std::shared_ptr<CHierarchyObject>& source = nullptr);
    // Closes the scene's current content and ends the closing.
    void Close();
    // Ends a running location-zoom animation of the location scene.
    void FinishViewAnimation();

    SZoomsHierarchy h;
    std::shared_ptr<CBaseScene2D> location;
    std::shared_ptr<CZoomScene> scene;
    std::shared_ptr<CWidget> zoomLayer, contentNode, prevLayer, prevNode, nextLayer, nextNode, popUpLayer, popUpNode,
        miniLayer, miniNode, particles, animGroup;
    std::shared_ptr<CKeyVec2> zoomFirst, zoomLast, popUpFirst, popUpLast, scaleFirst, scaleLast, miniFirst, miniLast,
        miniLastShow, miniFirstHide;
    std::shared_ptr<CKeyFloat> rotationFirst, rotationLast;
};

// The triggers of a zoom scene.
const std::vector<std::string>& ZoomSceneTriggers();
} // namespace Tovra::Test
