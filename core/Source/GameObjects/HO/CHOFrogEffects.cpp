/*
 * Lays out the inventory's row of frog elements and plays the effects that go with a find. A
 * layout pass gathers the distinct elements of the listed pieces, places them, treats each label
 * by the state of its piece and then shows or hides the completed pictures. The name of a function
 * to call at the end travels with the pass: a scenario, a fade or the pass itself makes that call.
 * The call books the find, so a change here has to keep it to one call for one find.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
float Nearest(float value)
{
    // Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2, so a row that crosses zero is
    // rounded the same way on both sides.
    return std::floor(value + 0.5f);
}

// The inventory's function that books a find when the effects for it are over.
constexpr const char* kBookFindFunction = "InventoryEffectsOnItemFoundFinished";

// Null and an empty string both mean that nobody waits for the end of an effect.
bool HasName(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

// Only the running state is tested here, not the kind of scene; IsSuperFrogRunning adds the test
// for the kind.
std::shared_ptr<CHOInstance> RunningFrogSceneOf(const CHOInventory& inventory)
{
    std::shared_ptr<CHOInstance> instance = inventory.GetHoInstance();
    return instance && instance->IsRunning() ? instance : nullptr;
}

bool IsSuperFrogRunning(const CHOInventory& inventory)
{
    std::shared_ptr<CHOInstance> instance = RunningFrogSceneOf(inventory);
    return instance && instance->IsSuperFrog();
}
} // namespace

// Serves a find and a plain refresh alike. With a null foundItem no element counts as just found,
// so nothing is handed functionName and nothing is booked at the end.
void CHOFrogEffects::ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                                         const std::shared_ptr<CHOItemBase>& foundItem,
                                                         const SHOLabelAppearance& /*appearance*/,
                                                         const char* functionName)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return;
    ShowLabelBackground(false, nullptr);
    ClearTempObjects();

    std::vector<std::shared_ptr<CFrogElement>> elements;
    std::shared_ptr<CFrogElement> foundElement;
    for (const std::weak_ptr<CHOItemBase>& entry : items)
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(entry.lock());
        if (!piece)
            continue;
        std::shared_ptr<CFrogElement> element = piece->GetFrogElement();
        if (!element)
        {
            TV_LOG_ERROR(1, "Unable to ling FrogItem with FrogElement: %s", piece->GetPath().c_str());
            continue;
        }
        // Several pieces can share one element, which gets one slot in the row: pieces of A, A and
        // B give the row A, B. The order of first appearance is the order from left to right.
        if (std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
        if (piece == foundItem)
            foundElement = element;
    }

    // The row is placed before any completion starts, because CompleteFrogElement reads the
    // positions of the labels and the picture at the moment it is called.
    LayoutFrogElements(elements);

    // Whether something the calls below start will call functionName at its end; when nothing does (no
    // scenario for the arriving piece, no completed picture) the find is ended here, or it would never be
    // booked and the scene could not finish.
    bool endCallPending = false;
    for (const std::weak_ptr<CHOItemBase>& entry : items)
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(entry.lock());
        if (!piece)
            continue;
        std::shared_ptr<CFrogElement> element = piece->GetFrogElement();
        // Labels of a completed element are left to CompleteFrogElement, which flies or fades
        // them; treating them here too could start a second effect on the same label.
        if (element && element->IsCompleted())
            continue;
        std::shared_ptr<CWidget> label = piece->GetInventoryLabel();
        if (piece->IsFound() && piece->IsInInventory())
        {
            // The arriving piece plays its scenario in real time and reports the end. Pieces found
            // earlier are fast-forwarded and given no function, so a refresh does not book them
            // again.
            const bool arriving = piece == foundItem;
            const bool played = PlayScenarioOnObject(inventory->GetInvItemFoundScenario(), label, !arriving,
                                                     arriving ? functionName : nullptr);
            endCallPending = endCallPending || (arriving && played && HasName(functionName));
        }
        else if (!piece->IsFound())
        {
            // The colour goes back to opaque white first, so that the deactivated scenario starts
            // from a known look.
            if (label)
                label->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
            if (!piece->IsActive())
                PlayScenarioOnObject(inventory->GetItemDeactivatedLabelScenario(), label, true, nullptr);
        }
    }

    const std::vector<reference_ptr<CWidget>>& backgrounds = inventory->GetSuperFrogBackgrounds();
    for (size_t i = 0; i < backgrounds.size(); ++i)
    {
        std::shared_ptr<CWidget> background = backgrounds[i].lock();
        if (!background)
            continue;
        // Background i belongs to a row of i + 1 elements: three elements show backgrounds[2] and
        // hide the others. An empty row, or one longer than the list, leaves them all hidden.
        if (elements.size() == i + 1)
            background->Show();
        else
            background->Hide();
    }

    if (IsSuperFrogRunning(*inventory))
    {
        // A running Super Frog scene completes just the element of the current find. The call
        // stands left of || here and below, since on the right it would be skipped once another
        // call is pending.
        if (foundElement && foundElement->IsCompleted())
            endCallPending = CompleteFrogElement(foundElement, false, functionName) || endCallPending;
    }
    else
    {
        for (const std::shared_ptr<CFrogElement>& element : elements)
        {
            // Elements other than the one just found are completed with fast-forward, which
            // restores their final look after the relayout without handing on the function name.
            if (element->IsCompleted())
                endCallPending = CompleteFrogElement(element, element != foundElement, functionName) || endCallPending;
            else
                HideCompletedImage(element);
        }
    }

    if (foundItem && HasName(functionName) && !endCallPending)
        CallReflected(inventory, functionName, nullptr);
}

// Elements are first moved under the labels area, since the positions set below are relative to
// it. The early return for an empty row also keeps the divisions by count away from zero.
void CHOFrogEffects::LayoutFrogElements(const std::vector<std::shared_ptr<CFrogElement>>& elements)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory || elements.empty())
        return;
    std::shared_ptr<CHierarchyObject2D> area = inventory->GetLabelsArea();
    const float areaWidth = inventory->GetLabelsAreaWidth();
    const float areaHeight = inventory->GetLabelsAreaHeight();
    const vec2 pivot = area ? area->GetPivot() : inventory->GetPivot();
    std::shared_ptr<CHierarchy> hierarchy = inventory->GetHierarchy();
    for (const std::shared_ptr<CFrogElement>& element : elements)
    {
        if (area && hierarchy && element->GetParentPtr() != area.get())
            hierarchy->MoveObject(element, area, false);
    }

    float widths = 0.0f;
    for (const std::shared_ptr<CFrogElement>& element : elements)
        widths += element->GetWidth();
    if (IsSuperFrogRunning(*inventory))
    {
        // Content for the Super Frog row is drawn against the labels area's pivot taken twice.
        float x = (areaWidth - widths) / 2.0f;
        // Each element is centred on its slot. With an area of 600 and widths of 100 and 200, x
        // starts at 150, so the centres are 200 and 350 before the pivot is taken off.
        for (const std::shared_ptr<CFrogElement>& element : elements)
        {
            const float width = element->GetWidth();
            element->SetPosition(vec2{Nearest(x + width / 2.0f - pivot.x - pivot.x),
                                      Nearest(areaHeight / 2.0f - element->GetHeight() / 2.0f +
                                              element->GetPivot().y - pivot.y - pivot.y)});
            x += width;
        }
        return;
    }
    const float count = static_cast<float>(elements.size());
    // Free space is shared out with half a gap at either end: an area of 600 with three widths of
    // 100 has a gap of 100, and the elements begin at 50, 250 and 450. A crowded row falls back to
    // minGap, a share of the average width, and can then stick out equally on both sides: three
    // widths of 120 in 300 with a spacing of 0.5 are 60 apart and begin at -90.
    const float gap = (areaWidth - widths) / count;
    const float minGap = widths / count * inventory->GetItemNameSpacing();
    const float between = std::max(gap, minGap);
    float x = (areaWidth - (widths + (count - 1.0f) * between)) / 2.0f;
    for (const std::shared_ptr<CFrogElement>& element : elements)
    {
        // x is the left edge of the element, so its own pivot is added to get the position.
        element->SetPosition(vec2{Nearest(x + element->GetPivot().x - pivot.x),
                                  Nearest(areaHeight / 2.0f - element->GetHeight() / 2.0f + element->GetPivot().y -
                                          pivot.y)});
        x += element->GetWidth() + between;
    }
}

// Returns whether an effect started here will call functionName. The layout books the find itself
// on false, so a wrong true would leave the find unbooked and a wrong false would book it twice.
// With fastForward the name is dropped and the answer is false.
bool CHOFrogEffects::CompleteFrogElement(const std::shared_ptr<CFrogElement>& element, bool fastForward,
                                         const char* functionName)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory || !element)
        return false;
    const float duration = fastForward ? 0.0f : kCompletionFadeSeconds;
    const char* name = fastForward ? nullptr : functionName;
    std::shared_ptr<CPanel> image = element->GetCompletedImage();

    if (std::shared_ptr<CScenario> fly = inventory->GetFrogItemFlyScenario())
    {
        // Without a completed picture the pieces have nowhere to fly: they stay in their slots.
        if (image)
        {
            const vec2 target = image->GetPositionAbsolute();
            for (const std::shared_ptr<CFrogItem>& piece : element->GetPieces())
            {
                std::shared_ptr<CWidget> label = piece->GetInventoryLabel();
                if (!label)
                    continue;
                // One copy for each piece, because target and end points are set on the scenario
                // itself. A piece without a label, or whose copy fails, is passed over and the
                // others still fly.
                std::shared_ptr<CScenario> copy = CloneScenario(fly, GetTempObjectsParent());
                if (!copy)
                    continue;
                for (uint32_t i = 0; i < copy->GetTrackCount(); ++i)
                {
                    if (std::shared_ptr<CTrack> track = copy->GetTrack(i))
                        track->SetTarget(label->GetGuid());
                }
                SetScenarioStartPosition(copy, label->GetPosition());
                std::shared_ptr<CHierarchyObject2D> parent = DynamicCast<CHierarchyObject2D>(label->GetParent());
                // The start is in the space of the label's parent, so the absolute target is
                // brought there too: a picture at (500, 300) and a parent at (200, 50) give (300,
                // 250).
                SetScenarioEndPosition(copy, target - (parent ? parent->GetPositionAbsolute() : vec2{0.0f, 0.0f}));
                // The flight carries no function name; the find waits for the picture, not for the
                // pieces.
                copy->Play();
            }
        }
    }
    else
    {
        for (const std::shared_ptr<CFrogItem>& piece : element->GetPieces())
        {
            if (std::shared_ptr<CWidget> label = piece->GetInventoryLabel())
                FadeWidget(label, false, duration, nullptr);
        }
    }

    // No picture means no effect to wait for, and false lets the layout book the find.
    if (!image)
        return false;
    // The fade that books a completion stays connected to its picture: every later layout fades the picture
    // in again, and each would book that find once more, ending a list of one-piece pictures long before
    // its last find. A fade still running is ended first, which books the completion it was started for.
    if (fastForward)
    {
        if (image->IsFading())
            image->StopFade();
        image->DisconnectTriggerFrom("OnFadeInFinished", inventory.get(), kBookFindFunction);
    }
    bool pending = HasName(name);
    std::shared_ptr<CHOInstance> instance = RunningFrogSceneOf(*inventory);
    if (instance && instance->IsReplacementMinigameVisible())
    {
        // Nobody watches the list while a replacement game stands over it: the find ends at once. The layout
        // that asked for the completion books it, seeing nothing pending; booking it here as well would count
        // each find twice and end the scene half way through its list.
        if (HasName(name))
            pending = false;
        else
            FadeWidget(image, true, duration, name);
    }
    else if (!PlayScenarioOnObject(inventory->GetFrogElementCompletedScenario(), image, fastForward, name))
    {
        // Without a playable scenario the fade takes over both the appearance and the call to
        // name.
        FadeWidget(image, true, duration, name);
    }
    // The branch above that starts no effect relies on this to bring the picture up.
    image->Show();
    return pending;
}

// Takes back the Show of an earlier completion for an element that does not count as completed
// now. Null elements and elements without a picture are passed over.
void CHOFrogEffects::HideCompletedImage(const std::shared_ptr<CFrogElement>& element)
{
    if (std::shared_ptr<CPanel> image = element ? element->GetCompletedImage() : nullptr)
        image->Hide();
}

// Pieces that share an element hide it more than once, which changes nothing. Entries that have
// expired or are not frog pieces are skipped.
void CHOFrogEffects::OnHoGameFinished(const std::vector<std::weak_ptr<CHOItemBase>>& items)
{
    for (const std::weak_ptr<CHOItemBase>& entry : items)
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(entry.lock());
        if (std::shared_ptr<CFrogElement> element = piece ? piece->GetFrogElement() : nullptr)
            element->SetVisible(false);
    }
}
} // namespace Tovra
