// Entering and leaving a hierarchy as a location, loading and unloading its resources as a whole, the stack
// of dialogs open over it and the search for the widget under a point.

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyDialog.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
// ---- Locations -----------------------------------------------------------------------------------------

void CHierarchy::EnterLocation()
{
    if (m_InLocation)
    {
        TV_LOG_WARNING(3, "EnterLocation, second call without LeaveLocation");
        return;
    }
    m_InLocation = true;
    NiloReplayFixedSeedFor(m_Name);
    for (CHierarchyIterator walk(GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        object->EnterLocation();
    if (std::shared_ptr<IHierarchyProjectNode> node = GetProjectNode())
        node->OnLocationEntered();
    m_LocationTime = 0.0f;
}

void CHierarchy::LeaveLocation()
{
    if (!m_InLocation)
        return;
    // Leaving closes what is open; with nothing open there is nothing to report.
    if (!m_Dialogs.empty())
        HideDialog(nullptr, true, 0.0f);
    if (std::shared_ptr<CHierarchyObject> hovered = m_Hovered.lock())
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(hovered))
            widget->FireMouseLeave(nullptr, vec2{});
        m_Hovered.reset();
    }
    for (CHierarchyIterator walk(GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        object->LeaveLocation();
    m_InLocation = false;
}

// ---- Resources -----------------------------------------------------------------------------------------

namespace
{
// A picture batch of the renderer open for the scope, closed also when a load throws.
struct SPictureBatchScope
{
    explicit SPictureBatchScope(std::shared_ptr<IGfxRenderer> renderer) : m_Renderer(std::move(renderer))
    {
        if (m_Renderer)
            m_Renderer->OpenPictureBatch();
    }
    ~SPictureBatchScope()
    {
        if (m_Renderer)
            m_Renderer->ClosePictureBatch();
    }
    SPictureBatchScope(const SPictureBatchScope&) = delete;
    SPictureBatchScope& operator=(const SPictureBatchScope&) = delete;

    std::shared_ptr<IGfxRenderer> m_Renderer;
};
} // namespace

void CHierarchy::LoadResources()
{
    if (m_ResourcesLoaded)
    {
        TV_LOG_WARNING(3, "%s", "Repeated try to load resources");
        return;
    }
    m_ResourcesLoaded = true;
    {
        TV_PROFILE_SCOPE("Hierarchy: Call LoadResources");
        // The location's pictures are decoded together once all are known, on every processor, instead of
        // one after another as each object asks; the objects' own OnLoadResources below see them loaded.
        const SPictureBatchScope batch(SceneServices().m_Renderer);
        for (CHierarchyIterator walk(GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
             walk.Advance())
        {
            object->LoadResources();
            if (object->SkipsResourceLoading())
                walk.SkipChildren();
        }
    }
    TV_PROFILE_SCOPE("Hierarchy: Call OnLoadResources");
    for (CHierarchyIterator walk(GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        object->OnLoadResources();
        if (object->SkipsResourceLoading())
            walk.SkipChildren();
    }
}

void CHierarchy::UnloadResources()
{
    if (!m_ResourcesLoaded)
        return;
    {
        TV_PROFILE_SCOPE("UnloadResources");
        for (CHierarchyIterator walk(GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
             walk.Advance())
        {
            object->UnloadResources();
        }
    }
    TV_LOG_INFO(1, "Resources unloaded");
    m_ResourcesLoaded = false;
}

// ---- Dialogs -------------------------------------------------------------------------------------------

void CHierarchy::ShowDialog(const std::shared_ptr<IHierarchyDialog>& dialog, float seconds)
{
    if (!dialog)
        return;
    const bool first = m_Dialogs.empty();
    for (const auto& entry : m_Dialogs)
    {
        if (entry.lock() == dialog)
        {
            TV_LOG_WARNING(2, "Dialog is already opened!");
            return;
        }
    }
    m_Dialogs.push_back(dialog);
    dialog->BeginShow(seconds);
    dialog->GetDialogWidget()->FireActions("OnOpen");
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
        project->OnDialogShown(first);
}

bool CHierarchy::IsDialogShown(const std::shared_ptr<IHierarchyDialog>& dialog) const
{
    for (const auto& entry : m_Dialogs)
    {
        if (entry.lock() == dialog)
            return true;
    }
    return false;
}

void CHierarchy::HideDialog(const std::shared_ptr<IHierarchyDialog>& dialog, bool cancel, float seconds)
{
    if (m_Dialogs.empty())
    {
        TV_LOG_WARNING(1, "No dialog to close");
        return;
    }
    // A dialog that is not on this stack closes nothing: the walk down to it would close every dialog.
    if (dialog && !IsDialogShown(dialog))
        return;
    const size_t top = m_Dialogs.size();
    for (size_t index = top; index >= 1; --index)
    {
        if (index > m_Dialogs.size())
            continue;
        std::shared_ptr<IHierarchyDialog> entry = m_Dialogs[index - 1].lock();
        if (!entry)
            continue;
        const bool named = entry == dialog;
        // Closing them all (the location is left) leaves none behind: one still coming in ends its effect
        // first, so that it closes like the others instead of staying on a stack nobody looks at.
        if (!dialog && entry->IsTransitioning())
            entry->FinishTransition();
        // A dialog on its way in or out is passed over; its hide starts before its result is reported, so
        // what the result runs cannot close it a second time.
        if (!entry->IsTransitioning() && IsDialogShown(entry))
        {
            entry->BeginHide(named && index == top ? seconds : 0.0f);
            const std::shared_ptr<CWidget> widget = entry->GetDialogWidget();
            if (cancel)
            {
                widget->FireEvent("OnCancel");
                entry->OnCancelled();
                widget->FireActions("OnCancel");
            }
            else
            {
                widget->FireEvent("OnAccept");
                entry->OnAccepted();
                widget->FireActions("OnAccept");
            }
            // A hide of no length ends now that its result is known.
            entry->EndInstantHide();
        }
        if (named)
            break;
    }
}

void CHierarchy::RemoveDialog(const std::shared_ptr<IHierarchyDialog>& dialog)
{
    for (size_t index = m_Dialogs.size(); index > 0; --index)
    {
        if (m_Dialogs[index - 1].lock() == dialog)
        {
            m_Dialogs.erase(m_Dialogs.begin() + static_cast<std::ptrdiff_t>(index - 1));
            if (std::shared_ptr<IHierarchyProject> project = GetProject())
                project->OnDialogHidden(m_Dialogs.empty());
            return;
        }
    }
}

std::shared_ptr<CDialog> CHierarchy::GetTopDialog() const
{
    std::shared_ptr<IHierarchyDialog> top = m_Dialogs.empty() ? nullptr : m_Dialogs.back().lock();
    return top ? top->GetDialog() : nullptr;
}

void CHierarchy::CollectDialogsFrom(const std::string& className, bool exact,
                                    std::vector<std::shared_ptr<CDialog>>& out) const
{
    CollectDialogsFrom(FindTypeInfo(className).get(), exact, out);
}

void CHierarchy::CollectDialogsFrom(const CTypeInfo* type, bool exact,
                                    std::vector<std::shared_ptr<CDialog>>& out) const
{
    if (type == nullptr)
        return;
    size_t first = m_Dialogs.size();
    for (size_t i = 0; i < m_Dialogs.size(); ++i)
    {
        std::shared_ptr<IHierarchyDialog> dialog = m_Dialogs[i].lock();
        const std::shared_ptr<CWidget> widget = dialog ? dialog->GetDialogWidget() : nullptr;
        if (widget && (exact ? widget->IsExactly(type) : widget->IsKindOf(type)))
        {
            first = i;
            break;
        }
    }
    for (size_t i = first; i < m_Dialogs.size(); ++i)
    {
        if (std::shared_ptr<IHierarchyDialog> dialog = m_Dialogs[i].lock())
            out.push_back(dialog->GetDialog());
    }
}

// ---- Hit testing ---------------------------------------------------------------------------------------

std::shared_ptr<CWidget> CHierarchy::FindWidgetAt(const vec2& point, bool force)
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IHierarchyCursor> cursor = GetHierarchyCursor();
    if (input && cursor && !input->WasLastInside() && cursor->IsPlatformCursorShown())
        return {};

    std::shared_ptr<CHierarchyObject> target;
    if (m_Dialogs.empty())
    {
        target = GetRoot();
    }
    else
    {
        std::shared_ptr<IHierarchyDialog> top = m_Dialogs.back().lock();
        if (!top)
            return {};
        target = top->GetDialogWidget();
    }
    if (!target)
        return {};
    const bool visible = target->IsVisible();
    if (force || (visible && target->IsEnabled()))
    {
        // A dialog takes its own clicks over whatever the scene below it holds (the in-game menu over a running
        // cut-scene once took none): only the entries of a dialog's rank or above judge its widgets.
        IActiveWidgetsFilter* filter = nullptr;
        if (!m_Dialogs.empty() && input)
        {
            if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
                filter = manager->GetActiveWidgetsFilter();
        }
        if (filter)
            filter->SetLowestIdInForce(INPUT_FILTER_DIALOG);
        bool hit = false;
        std::shared_ptr<CHierarchyObject> found = target->HitTestChildren(point, force, hit);
        if (filter)
            filter->SetLowestIdInForce(0);
        return hit ? DynamicCast<CWidget>(found) : nullptr;
    }
    if (visible && target->HitTest(point))
    {
        std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(target);
        if (widget && widget->IsInputEnabled())
            return widget;
    }
    return {};
}

// ---- Keys --------------------------------------------------------------------------------------------------

namespace
{
// The walk of key broadcasts, kept between them so that a stream of keys allocates nothing; a broadcast that
// a key handler starts inside another one walks with its own.
struct SKeyBroadcastWalk
{
    CHierarchyIterator m_Walk;
    bool m_Busy = false;
};

SKeyBroadcastWalk& KeyBroadcastWalk()
{
    static SKeyBroadcastWalk s_Walk;
    return s_Walk;
}

// Offers the key to every widget below the root, whether or not an earlier one took it; true when any did.
template <typename Offer>
bool OfferToEveryWidget(const std::shared_ptr<CHierarchyObject>& root, Offer offer)
{
    SKeyBroadcastWalk& shared = KeyBroadcastWalk();
    CHierarchyIterator own;
    const bool nested = shared.m_Busy;
    CHierarchyIterator& walk = nested ? own : shared.m_Walk;
    shared.m_Busy = true;
    bool handled = false;
    for (walk.Start(root); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
            handled = offer(*widget) || handled;
    }
    if (!nested)
        shared.m_Busy = false;
    return handled;
}
} // namespace

bool CHierarchy::BroadcastKey(int32_t key, bool down)
{
    return OfferToEveryWidget(GetRoot(), [key, down](CWidget& widget)
                              { return down ? widget.KeyboardKeyDown(key) : widget.KeyboardKeyUp(key); });
}

bool CHierarchy::BroadcastChar(int32_t character)
{
    return OfferToEveryWidget(GetRoot(), [character](CWidget& widget) { return widget.KeyboardChar(character); });
}
} // namespace Tovra
