/*
 * Plays finds, label animations and image hints on clones of the inventory's templates, so the
 * templates stay unchanged. A find hides the real item and sends a copy of it along a cloned
 * scenario, whose OnEnd trigger calls the receiver back. Label scenarios collect under one
 * temporary parent and found-item flights under another, and FinishAllEffects drives both to their
 * end. Positions written into scenarios are first converted to the inventory's coordinates. The
 * inventory is held weakly, so each operation that needs it locks it first and copes with its
 * absence.
 */
#include "core/Source/GameObjects/HO/CHOEffects.h"

#include <cmath>

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Objects/CTrackData.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// One process-wide flag: the end calls that FinishAllEffects fires may lead back into it on any inventory.
bool g_FinishingAllEffects = false;

// The point in the inventory's own coordinates, measured from its pivot (the pivot is kept).
vec2 InInventory(CHOInventory& inventory, const vec2& absolute)
{
    return inventory.WorldToLocal(absolute, false);
}

// Writes position into the vec2 key at index; false for a key of another kind.
bool SetKeyVec2(CTrack& track, uint32_t index, const vec2& position)
{
    // A track with a key store is written through the store alone; key objects are tried only when
    // there is none.
    if (const std::shared_ptr<CTrackData>& data = track.GetKeyData())
    {
        if (!data->TrySetValue(index, position))
            return false;
        track.OnKeyChanged();
        return true;
    }
    std::shared_ptr<CKeyVec2> key = DynamicCast<CKeyVec2>(track.GetKey(index));
    if (!key)
        return false;
    key->SetValue(position);
    track.OnKeyChanged();
    return true;
}

// The first (or last) vec2 action of the track aims at position and forgets its captured start; the first
// (or last) key that takes a vec2 gets the position.
void SetTrackPosition(const std::shared_ptr<CScenario>& scenario, const vec2& position, bool fromEnd)
{
    // Only track 0 is searched, so the content's moving track has to come first.
    std::shared_ptr<CTrack> track = scenario ? scenario->GetTrack(0) : nullptr;
    if (!track)
        return;
    const uint32_t children = track->GetChildCount();
    for (uint32_t n = 0; n < children; ++n)
    {
        // Maps the step to an index from either end: with 4 children, fromEnd visits 3, 2, 1, 0.
        const uint32_t i = fromEnd ? children - 1 - n : n;
        if (std::shared_ptr<CActionVec2> action = DynamicCast<CActionVec2>(track->GetChild(i)))
        {
            action->SetTargetValue(position);
            action->ResetInitState();
            break;
        }
    }
    const uint32_t keys = track->GetKeyCount();
    for (uint32_t n = 0; n < keys; ++n)
    {
        // Keys that refuse a vec2 are passed over: if the last two of three keys are of another
        // kind, a search from the end writes key 0.
        if (SetKeyVec2(*track, fromEnd ? keys - 1 - n : n, position))
            break;
    }
}

void CollectScenarios(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<CScenario>>& out)
{
    if (!object)
        return;
    // A scenario is listed before those nested below it, and the search goes on beneath it. The
    // strong pointers keep the entries valid if one is destroyed while the list is worked through.
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object))
        out.push_back(scenario);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
        CollectScenarios(object->GetChild(i), out);
}
} // namespace

// ---- The found item ------------------------------------------------------------------------------------

bool CHOEffects::StartItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                       const std::shared_ptr<CHierarchyObject>& receiver,
                                       const std::string& functionName, bool particlesOnHitmap)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory || !item)
        return false;
    std::shared_ptr<CHierarchy> hierarchy = inventory->GetHierarchy();
    // The list's own sparkle plays even when the item stays where it is.
    if (std::shared_ptr<CParticleEffect2D> fx = CloneParticleEffect(inventory->GetInvItemFoundFX(), inventory))
    {
        fx->SetPositionAbsolute(item->GetPositionInInventory());
        fx->SetAutoDelete(true);
        fx->Play();
    }
    std::shared_ptr<CHOInstance> owner = item->GetInstanceOwner();
    // From here on false means that the inventory must end the find itself, although the sparkle
    // may already be playing.
    if (!owner || !owner->ShowsItemEffectsOnCollect() || !hierarchy)
        return false;
    const bool flies = inventory->IsItemFlyToInventory();
    // A flying copy goes under the parent that FinishAllEffects fast-forwards; one that stays put
    // plays in the item's own scene.
    std::shared_ptr<CHierarchyObject> parent = flies ? GetFoundItemsParent() : item->GetScene();
    std::shared_ptr<CScenario> scenario = CloneScenario(inventory->GetItemFoundScenario(), parent);
    if (!scenario)
        return false;
    // The copy becomes a child of the scenario, so that it goes when the auto-deleting scenario
    // goes.
    std::shared_ptr<CHOItemBase> copy =
        DynamicCast<CHOItemBase>(hierarchy->CloneObject(item, scenario));
    if (!copy)
    {
        // Nothing has started the scenario yet, so its auto delete would not remove it.
        hierarchy->DestroyObject(scenario);
        return false;
    }
    copy->ResetState();
    copy->MarkCollected();
    // Read once and reused below for the particle and the start of the trail.
    const vec2 itemPosition = item->GetPositionAbsolute();
    copy->SetPositionAbsolute(itemPosition);
    // The item answers where it belongs in the list; a frog piece, for example, gives the position
    // of its slot panel.
    const vec2 target = InInventory(*inventory, item->GetPositionInInventory());
    if (flies)
    {
        if (inventory->UsesCurvedHoItemFlight())
        {
            const vec2 start = InInventory(*inventory, copy->GetPositionAbsolute());
            // The flight lasts as long as the scenario, because it is the scenario's end that
            // calls the receiver.
            const float duration = scenario->UpdateDuration();
            const vec2 d = target - start;
            const float sign = d.x < 0.0f ? 1.0f : -1.0f;
            // The swing is a quarter of the distance, its sign set by the horizontal direction.
            // For d = (-300, 400) the distance is 500 and the swing 125; for d = (300, 400) it is
            // -125. A purely vertical flight takes the negative sign.
            auto path = std::make_shared<CObject2DSinFlight>(0.25f * std::sqrt(d.x * d.x + d.y * d.y) * sign, 1);
            copy->StartFlight(start, target, duration, false, CObject2DFlight::kTypeDuration, path);
            // The content's placeholder that the first track animated gives way to the flight.
            if (std::shared_ptr<CTrack> first = scenario->GetTrack(0))
            {
                // This must precede PlayScenarioOnCopy, which points every track at the copy:
                // afterwards GetTarget would yield the copy and this would destroy it.
                if (std::shared_ptr<CHierarchyObject> placeholder = first->GetTarget())
                    hierarchy->DestroyObject(placeholder);
            }
        }
        else
        {
            // Without a curved flight the scenario itself moves the copy, so its last position is
            // set to the target.
            SetScenarioEndPosition(scenario, target);
        }
    }
    item->Hide();
    // False can also mean that the scenario plays but its end could not be connected, hence the
    // separate IsPlaying test before it is destroyed.
    const bool result = PlayScenarioOnCopy(scenario, copy, receiver, functionName);
    if (!result && !scenario->IsPlaying())
    {
        // A copy that never plays would stay on screen beside the hidden item for ever.
        hierarchy->DestroyObject(scenario);
    }
    if (std::shared_ptr<CParticleEffect2D> particle = CloneParticleEffect(inventory->GetFlyingItemParticle(), parent))
    {
        particle->MoveUp();
        if (particlesOnHitmap)
        {
            const float w = item->GetWidth();
            const float h = item->GetHeight();
            // The emitter is centred on the item: an 80 by 40 item gives the local point (40, 20),
            // which is taken to world space and then into the particle parent's coordinates.
            const vec2 global = item->LocalToWorld(vec2{w / 2.0f, h / 2.0f}, true);
            CHierarchyObject2D* particleParent = particle->GetParent2D();
            particle->SetPosition(particleParent != nullptr ? particleParent->WorldToLocal(global, false) : global);
            particle->SetRotationAbsolute(item->GetRotationAbsolute());
            particle->SetGenMap(item->GetHitmapFile());
            particle->SetGenMapSize(vec2{w, h});
        }
        else
        {
            particle->SetPositionAbsolute(itemPosition);
        }
        particle->SetLooped(false);
        // CloneParticleEffect leaves auto delete alone, so each caller that plays a clone once has
        // to set it.
        particle->SetAutoDelete(true);
        particle->Play();
    }
    // The trail is an optional extra: it plays whatever result holds, and its end is connected to
    // nothing.
    if (std::shared_ptr<CScenario> trail = CloneScenario(inventory->GetItemToInventoryFlightScenario(), parent))
    {
        SetScenarioStartPosition(trail, InInventory(*inventory, itemPosition));
        SetScenarioEndPosition(trail, target);
        trail->Play();
    }
    return result;
}

// ---- Scenario helpers ----------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHOEffects::GetInventoryChild(const std::string& name) const
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    // In the editor no helper object is created; callers that clone under the result get null and
    // show nothing.
    if (!inventory || inventory->IsInEditor())
        return nullptr;
    if (std::shared_ptr<CHierarchyObject> child = inventory->FindChild(name))
        return child;
    return inventory->CreateChildByClassName("CHierarchyObject", name);
}

std::shared_ptr<CHierarchyObject2D> CHOEffects::GetLabelsParent() const
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return nullptr;
    if (std::shared_ptr<CHierarchyObject2D> area = inventory->GetLabelsArea())
        return area;
    return inventory;
}

std::shared_ptr<CScenario> CHOEffects::CloneScenario(const std::shared_ptr<CScenario>& source,
                                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent || !source->GetHierarchy())
        return nullptr;
    std::shared_ptr<CScenario> copy = DynamicCast<CScenario>(source->GetHierarchy()->CloneObject(source, parent));
    if (!copy)
        return nullptr;
    // Keys a loaded scenario keeps in a key store do not come along with the clone: the copy gets its own
    // store of them, so that setting a copy's positions leaves the template as it is.
    for (uint32_t i = 0; i < source->GetTrackCount() && i < copy->GetTrackCount(); ++i)
    {
        std::shared_ptr<CTrack> from = source->GetTrack(i);
        std::shared_ptr<CTrack> to = copy->GetTrack(i);
        // Only a track whose template uses a key store and whose clone arrived without keys needs
        // the copy; keys that did come along are left as they are.
        if (!from || !to || !from->GetKeyData() || to->GetKeyCount() != 0)
            continue;
        std::vector<uint8_t> bytes;
        // Writing the store to bytes and reading it back gives an independent copy. Handing over
        // the same pointer would let SetKeyVec2 on the copy change the template. If the bytes
        // cannot be read, the track is left without a store.
        const uint32_t size = from->GetKeyData()->Serialize(bytes);
        std::string error;
        if (std::shared_ptr<CTrackData> keys = CTrackData::Read(bytes.data(), size, error))
            to->SetKeyData(keys);
    }
    // The default suits scenarios that play once; PlayScenarioOnObject switches it off again.
    copy->SetAutoDelete(true);
    return copy;
}

std::shared_ptr<CParticleEffect2D> CHOEffects::CloneParticleEffect(const std::shared_ptr<CParticleEffect2D>& source,
                                                                   const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!source || !parent || !source->GetHierarchy())
        return nullptr;
    return DynamicCast<CParticleEffect2D>(source->GetHierarchy()->CloneObject(source, parent));
}

void CHOEffects::SetScenarioStartPosition(const std::shared_ptr<CScenario>& scenario, const vec2& position)
{
    SetTrackPosition(scenario, position, false);
}

void CHOEffects::SetScenarioEndPosition(const std::shared_ptr<CScenario>& scenario, const vec2& position)
{
    SetTrackPosition(scenario, position, true);
}

bool CHOEffects::PlayScenarioOnCopy(const std::shared_ptr<CScenario>& scenario,
                                    const std::shared_ptr<CHierarchyObject>& target,
                                    const std::shared_ptr<CHierarchyObject>& receiver, const std::string& functionName)
{
    if (!scenario || !scenario->GetTrack(0))
        return false;
    // With no receiver or an empty name nothing is connected and the answer is still true, so true
    // alone does not promise a call.
    bool ok = true;
    if (receiver && !functionName.empty())
        ok = scenario->ConnectTriggerTo("OnEnd", receiver.get(), functionName);
    // Retargets every track, unlike PlayScenarioOnObject, which redirects the first one only. A
    // null target leaves the template's targets in place.
    if (target)
    {
        for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        {
            if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTarget(target->GetGuid());
        }
    }
    // Started last, so that the trigger and the targets are in place before anything can end; it
    // plays even if the connection failed.
    scenario->Play();
    return ok;
}

bool CHOEffects::PlayScenarioOnObject(const std::shared_ptr<CScenario>& scenario,
                                      const std::shared_ptr<CHierarchyObject2D>& target, bool fastForward,
                                      const char* functionName)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!target || !inventory || inventory->IsInEditor())
        return false;
    std::shared_ptr<CScenario> copy = CloneScenario(scenario, GetTempObjectsParent());
    if (!copy)
        return false;
    const vec2 half{target->GetWidth() / 2.0f, target->GetHeight() / 2.0f};
    // The half size is turned into a world vector by the inventory's transform before it is added.
    // With the inventory at the origin and no scale, rotation or pivot, a target at (200, 100)
    // sized 80 by 20 gives (240, 110).
    const vec2 centre = InInventory(*inventory, target->GetPositionAbsolute() + inventory->LocalVectorToWorld(half));
    for (uint32_t i = 0; i < copy->GetTrackCount(); ++i)
    {
        std::shared_ptr<CTrack> track = copy->GetTrack(i);
        if (!track)
            continue;
        // The first track animates the target itself; the later ones animate objects the scenario
        // brings along, which are only moved onto the target.
        if (i == 0)
        {
            track->SetTarget(target->GetGuid());
            continue;
        }
        // Each vec2 key gets the same point, so a position track holds its object still on the
        // centre; keys of other kinds keep their values.
        for (uint32_t k = 0; k < track->GetKeyCount(); ++k)
            SetKeyVec2(*track, k, centre);
        if (std::shared_ptr<CHierarchyObject2D> own = DynamicCast<CHierarchyObject2D>(track->GetTarget()))
        {
            // Only the width follows the target; the height stays as the content made it.
            own->SetWidth(target->GetWidth());
            own->SetPosition(centre);
        }
    }
    // It stays under "TempObjectsParent" until the next layout clears it.
    copy->SetAutoDelete(false);
    if (functionName != nullptr && functionName[0] != '\0')
        copy->ConnectTriggerTo("OnEnd", inventory.get(), functionName);
    copy->Play();
    // Comes after connecting and playing, so that a skipped animation still reaches its end and
    // fires the connected call.
    if (fastForward)
        copy->FastForward();
    return true;
}

void CHOEffects::FadeWidget(const std::shared_ptr<CWidget>& widget, bool fadeIn, float duration,
                            const char* functionName)
{
    if (!widget)
        return;
    if (fadeIn)
    {
        // Only a hidden widget is made transparent first; one already on screen keeps its alpha
        // and does not blink.
        if (!widget->IsVisible())
        {
            color faded = widget->GetColor();
            faded.a = 0.0f;
            widget->SetColor(faded);
        }
        widget->FadeIn(duration);
    }
    else
    {
        widget->FadeOut(duration);
    }
    // The fade runs without an inventory too, but then nobody is told when it finishes.
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (functionName != nullptr && functionName[0] != '\0' && inventory)
        widget->ConnectUniqueTriggerTo(fadeIn ? "OnFadeInFinished" : "OnFadeOutFinished", inventory.get(),
                                       functionName);
}

bool CHOEffects::FastForwardScenarios(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    // A snapshot: an end may destroy scenarios (auto delete) or make new ones.
    std::vector<std::shared_ptr<CScenario>> scenarios;
    CollectScenarios(root, scenarios);
    bool any = false;
    for (const std::shared_ptr<CScenario>& scenario : scenarios)
    {
        // Tested at its turn rather than while collecting, since the end of an earlier scenario
        // may have stopped or started this one.
        if (!scenario->IsPlaying())
            continue;
        // Reports that something was playing, not that it still is; FinishAllEffects takes it as
        // the reason for another round.
        any = true;
        scenario->FastForward();
    }
    return any;
}

void CHOEffects::ClearTempObjects()
{
    std::shared_ptr<CHierarchyObject> root = GetTempObjectsParent();
    if (!root)
        return;
    // Ends come before destruction, so that the calls waiting on OnEnd are made and not lost with
    // their scenarios.
    FastForwardScenarios(root);
    std::shared_ptr<CHierarchy> hierarchy = root->GetHierarchy();
    while (hierarchy && root->GetChildCount() > 0)
    {
        const uint32_t before = root->GetChildCount();
        hierarchy->DestroyObject(root->GetChild(0));
        // If a destroy does not lower the child count, the loop stops rather than running for ever
        // on the same child.
        if (root->GetChildCount() >= before)
            break;
    }
}

void CHOEffects::FinishAllEffects()
{
    // A nested call returns at once; the outer loop picks up whatever the end calls have started.
    if (g_FinishingAllEffects)
        return;
    g_FinishingAllEffects = true;
    int32_t rounds = 0;
    bool again = true;
    while (again)
    {
        // The counter is compared before it is raised: with a limit of 100, rounds 0 to 99 do
        // their work and the next pass logs and stops.
        if (rounds++ == kMaxFinishRounds)
        {
            TV_LOG_ERROR(1, "HO effects still playing after %d rounds of finishing them: a found-item scenario "
                            "restarts itself",
                         kMaxFinishRounds);
            break;
        }
        // Label scenarios go first in each round, because the end of a found-item flight may lay
        // the labels out anew. One running flight therefore takes two rounds: the first ends it
        // and returns true, the second clears what it started and finds nothing playing.
        ClearTempObjects();
        again = FastForwardScenarios(GetFoundItemsParent());
    }
    // Reached from the normal end and from the round limit alike; left set, it would turn every
    // later call into a no-op.
    g_FinishingAllEffects = false;
}

// ---- The sonar hint ------------------------------------------------------------------------------------

void CHOEffects::ShowImageHintForLabel(const std::shared_ptr<CWidget>& label)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!label || !inventory)
        return;
    for (const std::weak_ptr<CHOItemBase>& entry : inventory->GetItemList())
    {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        // Entries whose item is gone are skipped, and when several items share a label the first
        // in the list supplies the picture.
        if (item && item->GetInventoryLabel() == label)
        {
            ShowImageHint(true, item, label);
            // Cancels the countdown of a label left just before, which would otherwise hide the
            // new picture.
            m_ImageHintTimer = 0.0f;
            return;
        }
    }
}

void CHOEffects::OnLabelLeft()
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    m_ImageHintTimer = inventory ? inventory->GetImageHintShowTime() : 0.0f;
    // A null label hides the background without moving or resizing it.
    ShowLabelBackground(false, nullptr);
}

void CHOEffects::UpdateImageHint(float frameTime)
{
    // Zero means that no countdown runs. With 0.05 left, a frame of 0.1 takes the timer below
    // zero, hides the picture and resets the timer to zero.
    if (!(m_ImageHintTimer > 0.0f))
        return;
    m_ImageHintTimer -= frameTime;
    if (m_ImageHintTimer <= 0.0f)
    {
        ShowImageHint(false, nullptr, nullptr);
        m_ImageHintTimer = 0.0f;
    }
}

void CHOEffects::ShowImageHint(bool show, const std::shared_ptr<CHOItemBase>& item,
                               const std::shared_ptr<CWidget>& label)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CPanel> panel = inventory ? inventory->GetImageHintPanel() : nullptr;
    if (!panel)
        return;
    if (item)
    {
        // The item's own hint image wins; its scene texture stands in when none is set.
        const std::string image = !item->GetHintImage().empty() ? item->GetHintImage() : item->GetTextureName();
        float w = item->GetWidth();
        float h = item->GetHeight();
        int32_t pixelsW = 0;
        int32_t pixelsH = 0;
        std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
        // The image's pixel size gives the true proportions; if it cannot be had, the item's size
        // in the scene is used.
        if (!image.empty() && renderer && renderer->GetImageSize(image, pixelsW, pixelsH) && pixelsW > 0 &&
            pixelsH > 0)
        {
            w = static_cast<float>(pixelsW);
            h = static_cast<float>(pixelsH);
        }
        // With a panel size of 200 by 100, a 400 by 100 image becomes 200 by 50 and a 100 by 400
        // image 25 by 100. The zero tests keep an empty size from dividing by zero.
        const vec2& size = inventory->GetImageHintPanelSize();
        // Fitted by the longer side; a square counts as taller.
        const vec2 fitted = h < w ? vec2{size.x, w != 0.0f ? h * size.x / w : 0.0f}
                                  : vec2{h != 0.0f ? w * size.y / h : 0.0f, size.y};
        // Saved before the resize and written back after it, so that the panel stays in place
        // whatever the new size does to its position.
        const vec2 place = panel->GetPositionAbsolute();
        panel->SetWidth(fitted.x);
        panel->SetHeight(fitted.y);
        panel->SetTexture(image);
        panel->SetColor(inventory->GetImageHintPanelColor());
        panel->SetPositionAbsolute(place);
    }
    if (show)
        panel->Show();
    else
        panel->Hide();
    ShowLabelBackground(show, label);
}

void CHOEffects::ShowLabelBackground(bool show, const std::shared_ptr<CWidget>& label)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CPanel> background = inventory ? inventory->GetImageHintLabelBackground() : nullptr;
    if (!background)
        return;
    if (label)
    {
        background->SetWidth(label->GetWidth());
        background->SetHeight(label->GetHeight());
        // Taking the pivot off gives the label's corner, and half the size leads to its centre. A
        // label at (300, 200) with pivot (50, 10) and size 100 by 20 gives (300, 200); with a zero
        // pivot it gives (350, 210).
        background->SetPositionAbsolute(label->GetPositionAbsolute() - label->GetPivot() +
                                        vec2{label->GetWidth() / 2.0f, label->GetHeight() / 2.0f});
        // The background lies where the label is and must not take the pointer from it, or the
        // hover would break off.
        background->SetNoInput(true);
    }
    if (show)
        background->Show();
    else
        background->Hide();
}

void CHOEffects::EnableLabelHover(const std::shared_ptr<CLabel>& label)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!label || !inventory || !inventory->IsImageHintAvailable())
        return;
    // Input has to be on before the connected pointer events can reach the label; without a hint
    // to show, the label keeps its input setting.
    label->SetNoInput(false);
    inventory->ConnectLabelEvents(label);
}
} // namespace Tovra
