/*
 * Deals gems to slots, lets them drop and bounce inside a boundary, and ends the game once every
 * gem lies in the slot it was dealt to. StartGame makes or finds the gems, shuffles them over the
 * slots and queues the commands that show them; Update then runs that queue. An outside "release"
 * turns on input and the falling, after which a gem follows the pointer, flies off with the
 * pointer's speed or snaps into a slot and reports to its gate. The queue carries the timing of
 * showing, hiding, dealing again and finishing, and while it holds a command outside values are
 * ignored.
 */
#include "core/Source/Minigames/MinigamesPart2/MemoGateMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMemoGem, 0)
TV_RTTI_IMPLEMENT(CMemoGateMinigame, 0)

namespace
{
constexpr CStaticFieldText kGemSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
const char* const kGemsReadyEvent = "GemsReady";
const char* const kInCodeResetEvent = "InCodeReset";

float GemDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float GemLength(const vec2& v)
{
    return std::sqrt(GemDot(v, v));
}

// The unit vector; a zero (or unmeasurable) vector stays zero instead of becoming NaN.
vec2 GemUnit(const vec2& v)
{
    const float length = GemLength(v);
    return length > 0.0f && std::isfinite(length) ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

bool GemFinite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The result lists the items in the order they were drawn: {A, B, C} with r = 0, 1, 0 becomes {B,
// C, A}, {B, A, C} and then {A, C, B}. One number is drawn per item, even for the last, where no
// choice is left; dropping that draw would shift the later ones of a seeded run. An empty list
// draws nothing.
template <class T>
std::vector<T> RandomOrder(std::vector<T> items)
{
    // For k from the size down to 1: the element drawn among the first k goes to the end.
    for (size_t k = items.size(); k >= 1; --k)
    {
        const size_t r = static_cast<size_t>(NiloRand()) % k;
        T moved = std::move(items[r]);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(r));
        items.push_back(std::move(moved));
    }
    return items;
}
} // namespace

// ---- CMemoGem ----------------------------------------------------------------------------------------------

bool CMemoGem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMemoGem;
    type->AddField(CreateField("", "Use Simple Physics", &C::m_UseSimplePhysics));
    type->AddField(CreateField("", "Add Mouse Speed", &C::m_AddMouseSpeed));
    type->AddField(CreateField("", "Gravity Acceleration", &C::m_Gravity));
    type->AddField(CreateField("", "Speed Hit Multipler", &C::m_SpeedHitMultiplier));
    type->AddField(CreateField("", "Boundry", &C::m_Boundary));
    type->AddField(CreateField("", "Hit Sound", &C::m_HitSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Pick Sound", &C::m_PickSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Insert Sound", &C::m_InsertSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Grab FX", &C::m_GrabFX)) |
        FieldDescription("Provide a looped or infinite effect to be played, while the Gem is grabbed.");
    return true;
}

// Both gestures end in the same BeginHold and EndHold; they differ in the offset to the pointer
// and in the grab effect, which a drag does not play.
void CMemoGem::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_GRAB);
    gestures.insert(GESTURE_DRAG);
}

void CMemoGem::SetHomeSlot(const std::shared_ptr<CWidget>& slot)
{
    m_HomeSlot = slot;
    m_InHome = false;
}

void CMemoGem::AddVelocity(float x, float y)
{
    m_Velocity = m_Velocity + vec2{x, y};
}

// The gem hangs in its new home slot: it is marked loose, but with its physics and input off
// nothing moves it until the gate's "release" turns them on. The first hit is armed again, so
// every deal can show one hit effect per gem. With a null slot the gem keeps its position.
void CMemoGem::PlaceInSlot(const std::shared_ptr<CWidget>& slot)
{
    m_HomeSlot = slot;
    m_Loose = true;
    m_InHome = false;
    m_FirstHitPending = true;
    m_UseSimplePhysics = false;
    SetNoInput(true);
    if (slot)
        SetPositionAbsolute(slot->GetPositionAbsolute());
}

void CMemoGem::StartGrabFX()
{
    if (std::shared_ptr<CParticleEffect2D> effect = m_GrabFX.lock())
    {
        effect->SetPositionAbsolute(GetPositionAbsolute());
        effect->Play();
    }
}

void CMemoGem::StopGrabFX()
{
    if (std::shared_ptr<CParticleEffect2D> effect = m_GrabFX.lock())
        effect->StopEmitters();
}

// Returns the gem's own cache, which a later call may rewrite, so the pointer is for use at once
// and not for keeping. The edges are worked out again when the boundary's corners differ from
// those of the last call, so a boundary that moves is followed. Without a boundary the default
// rectangle serves.
const CMemoGem::SEdge* CMemoGem::Edges() const
{
    vec2 corners[4] = {{kDefaultLeft, kDefaultTop},
                       {kDefaultRight, kDefaultTop},
                       {kDefaultRight, kDefaultBottom},
                       {kDefaultLeft, kDefaultBottom}};
    if (std::shared_ptr<CWidget> boundary = m_Boundary.lock())
    {
        // The quad is upper left, upper right, lower left, lower right; the edges go round.
        const std::array<vec2, 4> quad = boundary->GetWorldQuad();
        corners[0] = quad[0];
        corners[1] = quad[1];
        corners[2] = quad[3];
        corners[3] = quad[2];
    }
    // Compared bit for bit: a NaN corner never matches, so damaged corners are worked out every time.
    if (!m_EdgesCached || std::memcmp(corners, m_EdgeCorners, sizeof(corners)) != 0)
    {
        for (int k = 0; k < 4; ++k)
        {
            const vec2& a = corners[k];
            const vec2& b = corners[(k + 1) % 4];
            SEdge& edge = m_EdgeCache[k];
            edge.a = a;
            edge.b = b;
            // With y growing downward and the corners going round from the upper left, this normal
            // points out of the area, so the distance is negative inside. For the top edge (0,5)
            // to (10,5) the normal is (0,-1) and the offset 5: a point at y = 8 gives -3, one at y
            // = 2 gives 3.
            edge.normal = GemUnit(vec2{b.y - a.y, a.x - b.x});
            edge.offset = -(edge.normal.x * b.x + edge.normal.y * b.y);
        }
        std::memcpy(m_EdgeCorners, corners, sizeof(corners));
        m_EdgesCached = true;
    }
    return m_EdgeCache;
}

// Pulls a point that is outside, or within 0.1 of an edge, onto that edge's line. The edges are
// taken in turn, each working on the point the one before left, so in a rectangle a point beyond a
// corner is moved by both edges and ends in the corner.
vec2 CMemoGem::ClampToBoundary(vec2 point) const
{
    const SEdge* edges = Edges();
    for (int k = 0; k < 4; ++k)
    {
        const SEdge& edge = edges[k];
        // Written as a negation so that a distance that is no number skips the edge instead of
        // projecting onto it.
        if (!(edge.Distance(point) >= -0.1f))
            continue;
        const vec2 u = GemUnit(edge.b - edge.a);
        point = edge.a + u * GemDot(point - edge.a, u);
    }
    return point;
}

// One step of the gem: it measures the pointer's speed while held, and falls and bounces while
// loose. Returns the number of edge tests made, 0 for a gem that is not loose.
int32_t CMemoGem::UpdatePhysics(float seconds)
{
    m_HitTimer += seconds;
    if (m_Held && seconds != 0.0f && m_AddMouseSpeed)
    {
        const vec2 position = GetPositionAbsolute();
        // The mean of the old value and this frame's speed, which evens out a jerky pointer. From
        // rest, 10 units in 0.1 seconds is a speed of 100 and stores 50; the same move again
        // stores 75. The test for zero seconds above keeps the division sound.
        m_PointerVelocity = (m_PointerVelocity + (position - m_LastPosition) * (1.0f / seconds)) * 0.5f;
        if (!GemFinite(m_PointerVelocity))
            m_PointerVelocity = vec2{0.0f, 0.0f};
        m_LastPosition = position;
    }
    if (!m_Loose)
        return 0;
    // Damaged numbers move nothing: a gravity or a speed that is no number would carry the gem off to NaN.
    const vec2 gravity = GemFinite(m_Gravity) ? m_Gravity : vec2{0.0f, 0.0f};
    // Held between 0 and 1, so a bounce can take speed away but not add any.
    const float keep = std::isfinite(m_SpeedHitMultiplier) ? std::clamp(m_SpeedHitMultiplier, 0.0f, 1.0f) : 0.0f;
    const float dt = std::isfinite(seconds) ? seconds : 0.0f;
    m_Velocity = m_Velocity + gravity * dt;
    if (!GemFinite(m_Velocity))
        m_Velocity = vec2{0.0f, 0.0f};
    const vec2 start = GetPositionAbsolute();
    vec2 next = start + m_Velocity * dt;
    const SEdge* const edges = Edges();
    int32_t k = 0;
    int32_t checks = 0;
    int32_t hits = 0;
    // Runs until the point has passed all four edges in a row. A bounce can throw it over an edge
    // already tested, hence the return to edge 0 after each hit; the limit on checks ends the loop
    // where the point would bounce back and forth without settling.
    while (checks < kMostEdgeChecks && k < 4)
    {
        ++checks;
        const SEdge& edge = edges[k];
        if (edge.Distance(next) < 0.0f)
        {
            ++k;
            continue;
        }
        const float speed = GemLength(m_Velocity) * keep;
        const vec2 u = GemUnit(edge.b - edge.a);
        const vec2 onLine = edge.a + u * GemDot(next - edge.a, u);
        // Mirrors the point across the edge's line: one that went 3 units out comes back 3 units
        // in.
        next = onLine * 2.0f - next;
        // A point exactly on the line mirrors onto itself at distance 0, which the test above
        // counts as outside. The nudge inward makes the distance negative, so the same edge does
        // not catch it again.
        if (edge.Distance(next) < 0.01f)
            next = next - edge.normal * 0.01f;
        // Keeps the part of the velocity along the edge and turns round the part across it: (3,4)
        // on a horizontal edge becomes (3,-4). The next line gives it the reduced speed, so half
        // of the speed 5 leaves (1.5,-2).
        m_Velocity = u * (2.0f * GemDot(u, m_Velocity)) - m_Velocity;
        m_Velocity = GemUnit(m_Velocity) * speed;
        ++hits;
        k = 0;
    }
    const vec2 fall = gravity * dt;
    // Brings a gem to rest when the speed left after a bounce nearly cancels one frame's fall;
    // otherwise it would tremble on the floor for ever. It must have begun the frame inside all
    // edges, or it would be frozen outside the area. Without gravity the right side is 0 and this
    // does not apply.
    if (hits > 0 && GemLength(m_Velocity + fall) < 0.8f * GemLength(fall) &&
        std::all_of(edges, edges + 4, [&start](const SEdge& edge) { return edge.Distance(start) < 0.0f; }))
    {
        m_Velocity = vec2{0.0f, 0.0f};
        next = start;
    }
    // A gem brought to rest just above has next equal to start and stays silent, and the gap keeps
    // quick bounces from piling up sounds. The report of the first hit to the gate hangs on the
    // same conditions.
    if (hits > 0 && !m_HitSound.empty() && m_HitTimer > kHitSoundGap && next != start)
    {
        PlayGameSound(m_HitSound);
        m_HitTimer = 0.0f;
        if (std::shared_ptr<CMemoGateMinigame> owner = m_Owner.lock(); owner && m_FirstHitPending)
        {
            owner->OnGemHit(std::static_pointer_cast<CMemoGem>(GetSelf()));
            m_FirstHitPending = false;
        }
    }
    if (!GemFinite(next))
        next = start;
    SetPositionAbsolute(next);
    return checks;
}

void CMemoGem::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_UseSimplePhysics)
        UpdatePhysics(frameTime);
}

// Physics is switched on even though the held gem does not fall: UpdatePhysics must run to measure
// the pointer's speed, and the gem needs it once let go. The last position is taken afresh so that
// the first measurement does not count a move made before the hold. Leaving the home flag set
// would let a gem in the player's hand count as home.
void CMemoGem::BeginHold(const vec2& offset, SGestureEventInfo& /*gesture*/, vec2& recordOffset)
{
    recordOffset = offset;
    m_Held = true;
    m_Loose = false;
    m_InHome = false;
    m_LastPosition = GetPositionAbsolute();
    m_Velocity = vec2{0.0f, 0.0f};
    m_PointerVelocity = vec2{0.0f, 0.0f};
    m_UseSimplePhysics = true;
    if (!m_PickSound.empty())
        PlayGameSound(m_PickSound);
}

void CMemoGem::GrabStart(SGrabGestureEventInfo& gesture)
{
    TV_LOG_INFO(1, "GrabStart");
    BeginHold(vec2{0.0f, 0.0f}, gesture, gesture.offset);
    StartGrabFX();
}

void CMemoGem::DragStart(SDragGestureEventInfo& gesture)
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    TV_LOG_INFO(1, "DragStart");
    BeginHold(environment != nullptr ? environment->GetDragOffset() : vec2{0.0f, 0.0f}, gesture, gesture.offset);
}

// The gem is centred on the pointer, while DragUpdate adds the offset recorded at its start. Both
// write the clamped point back into the gesture.
void CMemoGem::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    const vec2 point = ClampToBoundary(gesture.position);
    gesture.position = point;
    SetPositionAbsolute(point);
}

void CMemoGem::DragUpdate(SDragGestureEventInfo& gesture)
{
    const vec2 point = ClampToBoundary(gesture.position + gesture.offset);
    gesture.position = point;
    SetPositionAbsolute(point);
}

// Lets go of the gem. It first becomes loose with the measured pointer speed, which is zero if
// mouse speed is not added, and a cancel or a drop outside the gate's slots leaves it so. Any slot
// of the gate takes the gem, but only its own home slot sets the home flag.
void CMemoGem::EndHold(const std::shared_ptr<CWidget>& under, bool dropped, const char* what)
{
    TV_LOG_INFO(1, "%s , (%f,%f)", what, static_cast<double>(m_PointerVelocity.x),
                static_cast<double>(m_PointerVelocity.y));
    m_Held = false;
    m_Loose = true;
    m_Velocity = m_PointerVelocity;
    m_PointerVelocity = vec2{0.0f, 0.0f};
    const std::shared_ptr<CMemoGateMinigame> owner = m_Owner.lock();
    if (!dropped || !owner || !under || !owner->IsSlotWidget(under))
        return;
    // The gate makes gems as children of the root that holds the slots, so a slot's local position
    // is valid for the gem as it stands.
    SetPosition(under->GetPosition());
    m_Loose = false;
    m_InHome = under == m_HomeSlot.lock();
    // Called after the home flag is set, since the gate reads it to decide whether the game is
    // won.
    owner->OnGemInserted(std::static_pointer_cast<CMemoGem>(GetSelf()));
    if (!m_InsertSound.empty())
        PlayGameSound(m_InsertSound);
}

void CMemoGem::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    StopGrabFX();
    EndHold(gesture.dropTarget, true, "GrabEnd");
}

void CMemoGem::DragEnd(SDragGestureEventInfo& gesture)
{
    if (m_Held)
        EndHold(gesture.dropTarget, true, "DragEnd");
}

void CMemoGem::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    if (!m_Held)
        return;
    StopGrabFX();
    EndHold(nullptr, false, "GrabCancel");
}

void CMemoGem::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (m_Held)
        EndHold(nullptr, false, "DragCancel");
}

// ---- CMemoGateMinigame -------------------------------------------------------------------------------------

bool CMemoGateMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMemoGateMinigame;
    type->AddField(CreateVectorField("", "Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Objects Root", &C::m_ObjectsRoot));
    type->AddField(CreateField("", "Gem Radius", &C::m_GemRadius));
    type->AddField(CreateField("", "Gem Boundry Widget", &C::m_GemBoundary));
    type->AddField(CreateField("", "Use Simple Physics", &C::m_UseSimplePhysics));
    // The effects are objects of the scene, picked there: references, not file names.
    type->AddField(CreateField("", "Appear Effect", &C::m_AppearEffect));
    type->AddField(CreateField("", "Appear Effect 2", &C::m_AppearEffect2));
    type->AddField(CreateField("", "Disappear Effect", &C::m_DisappearEffect));
    type->AddField(CreateField("", "Good Effect", &C::m_GoodEffect));
    type->AddField(CreateField("", "Bad Effect", &C::m_BadEffect));
    type->AddField(CreateField("", "Reference Gem", &C::m_ReferenceGem));
    type->AddField(CreateField("", "Num Of Gems", &C::m_NumOfGems));
    type->AddField(CreateField("", "Gem Hit particle", &C::m_GemHitParticle));
    type->AddField(CreateField("", "Appear Sound", &C::m_AppearSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Disappear Sound", &C::m_DisappearSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Good Sound", &C::m_GoodSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kGemSoundFilter);
    type->AddField(CreateField("", "Bad Sound", &C::m_BadSound));
    type->AddField(CreateField("", "Clear Gems On End", &C::m_ClearGemsOnEnd));
    type->AddField(CreateField("", "Appear Effect Time", &C::m_AppearEffectTime));
    type->AddFunction(CreateFunction("ReceiveCustomValue", &C::ReceiveCustomValue));
    // GemsReady fires from the queue after the gems are told to show, InCodeReset from
    // FastForward.
    for (const char* list : {kGemsReadyEvent, kInCodeResetEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Gems that no longer exist are left out, so an index into this list need not match one into
// m_Gems.
std::vector<std::shared_ptr<CMemoGem>> CMemoGateMinigame::GetGems() const
{
    std::vector<std::shared_ptr<CMemoGem>> gems;
    for (const std::weak_ptr<CMemoGem>& weak : m_Gems)
    {
        if (std::shared_ptr<CMemoGem> gem = weak.lock())
            gems.push_back(std::move(gem));
    }
    return gems;
}

// The null test matters: a slot that is gone locks to null and would equal a null object.
bool CMemoGateMinigame::IsSlotWidget(const std::shared_ptr<CHierarchyObject>& object) const
{
    return object && std::any_of(m_Slots.begin(), m_Slots.end(),
                                 [&object](const std::weak_ptr<CWidget>& slot) { return slot.lock() == object; });
}

// Makes the gem list once; while the list has entries the call changes nothing. The homes and
// textures given here are provisional, as ShuffleGems deals both again.
bool CMemoGateMinigame::GenerateGems()
{
    if (!m_Gems.empty())
        return true;
    const std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.lock();
    if (!root || m_Textures.empty())
        return false;
    // Each generation starts from the slots as they stand: gems made again after they were destroyed do not
    // find the root's widgets listed twice.
    m_Slots.clear();
    for (uint32_t i = 0; i < root->GetChildCount(); ++i)
    {
        std::shared_ptr<CWidget> slot = DynamicCast<CWidget>(root->GetChild(i));
        if (slot && !DynamicCast<CMemoGem>(slot))
            m_Slots.push_back(slot);
    }
    std::vector<std::shared_ptr<CWidget>> slots;
    for (const std::weak_ptr<CWidget>& weak : m_Slots)
        slots.push_back(weak.lock());
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. With 6
    // slots and 4 gems asked for, 4 gems are made; with 10 asked for, 6.
    const size_t n = std::min(slots.size(), static_cast<size_t>(std::max(m_NumOfGems, 0)));
    const std::vector<std::shared_ptr<CWidget>> shuffled = RandomOrder(slots);
    CHierarchy* hierarchy = GetHierarchyPtr();
    const std::shared_ptr<CMemoGem> reference = m_ReferenceGem.lock();
    // Gems made before a save come back with the saved game as the root's children, the list that knew them
    // gone: they are the gems again, not strangers lying among new ones, unowned and out of the game.
    std::vector<std::shared_ptr<CMemoGem>> saved;
    for (uint32_t i = 0; i < root->GetChildCount() && saved.size() < n; ++i)
    {
        std::shared_ptr<CMemoGem> gem = DynamicCast<CMemoGem>(root->GetChild(i));
        if (gem && gem != reference)
            saved.push_back(std::move(gem));
    }
    for (size_t i = 0; i < n; ++i)
    {
        const std::shared_ptr<CWidget>& slot = shuffled[i];
        std::shared_ptr<CMemoGem> gem = i < saved.size() ? saved[i] : nullptr;
        if (!gem && hierarchy != nullptr && reference)
            gem = DynamicCast<CMemoGem>(hierarchy->CloneObject(reference, root));
        else if (!gem && hierarchy != nullptr)
            gem = DynamicCast<CMemoGem>(
                hierarchy->CreateObject("Gem " + std::to_string(i), CMemoGem::GetStaticTypeInfo(), root));
        if (!gem)
        {
            TV_LOG_ERROR(1, "Can't create memo gem object");
            return false;
        }
        m_Gems.push_back(gem);
        gem->SetPositionAbsolute(slot->GetPositionAbsolute());
        gem->SetWidth(2.0f * m_GemRadius);
        gem->SetHeight(2.0f * m_GemRadius);
        // Textures repeat when there are fewer than gems: 3 textures for 5 gems go 0, 1, 2, 0, 1.
        gem->SetTexture(m_Textures[i % m_Textures.size()]);
        gem->SetBlendMode(1);
        gem->SetHomeSlot(slot);
        gem->SetOwner(std::static_pointer_cast<CMemoGateMinigame>(GetSelf()));
        gem->SetPivotInCenter(true);
        gem->SetForceColor(true);
        gem->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        gem->SetVisible(true);
        gem->SetBoundary(m_GemBoundary.lock());
    }
    return true;
}

// Textures and slots are shuffled apart, so neither tells of the other. Slots in excess of the
// gems stay empty, and no two gems share one.
void CMemoGateMinigame::ShuffleGems()
{
    if (!IsInteractive() || m_Textures.empty())
        return;
    const std::vector<std::string> textures = RandomOrder(m_Textures);
    std::vector<std::shared_ptr<CWidget>> slots;
    for (const std::weak_ptr<CWidget>& weak : m_Slots)
        slots.push_back(weak.lock());
    slots = RandomOrder(slots);
    for (size_t i = 0; i < m_Gems.size() && i < slots.size(); ++i)
    {
        std::shared_ptr<CMemoGem> gem = m_Gems[i].lock();
        if (!gem)
            continue;
        gem->SetTexture(textures[i % textures.size()]);
        gem->PlaceInSlot(slots[i]);
    }
}

void CMemoGateMinigame::StartGame()
{
    // A deterministic run deals the gems from its seed and the gate's place alone: what the room drew before
    // (an idle glimmer every few seconds, a hover's highlight) would otherwise change the deal with the
    // player's pace. Making the gems draws apart, so that a gate dealt again (entered again, or loaded from a
    // save, with its gems made already) deals as it first did. Without a fixed seed this changes nothing.
    {
        const CPlaceLoadRandomScope makeScope(GetPath() + "/make");
        if (!GenerateGems())
            return;
    }
    const CPlaceLoadRandomScope dealScope(GetPath());
    ShuffleGems();
    for (const char* command : {"appeareffect", "appeareffect2", "show", "OnGemsReady"})
        AddCommand(command, 0.0f);
}

void CMemoGateMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (IsInteractive())
        StartGame();
}

void CMemoGateMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (IsInteractive())
        StartGame();
}

void CMemoGateMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    UpdateCommands(frameTime);
}

// Each delay counts from the moment the command before it was due, and time left over passes on.
// With delays 0 and 0.5 a frame of 0.7 seconds runs both and leaves 0.2 for the next command. A
// negative frame time runs nothing.
void CMemoGateMinigame::UpdateCommands(float seconds)
{
    float t = std::isfinite(seconds) ? seconds : 0.0f;
    while (!m_Commands.empty() && t >= 0.0f)
    {
        SCommand& first = m_Commands.front();
        first.m_Delay -= t;
        // A delay that is no number runs at once rather than holding the queue for ever.
        if (first.m_Delay > 0.0f)
            return;
        t = std::isfinite(first.m_Delay) ? -first.m_Delay : 0.0f;
        // The command leaves the queue only after it ran: what it calls sees the queue still busy.
        const SCommand running = first;
        RunCommand(running);
        if (!m_Commands.empty())
            m_Commands.erase(m_Commands.begin());
    }
}

void CMemoGateMinigame::PlaySoundNamed(const std::string& sound)
{
    if (!sound.empty())
        PlayGameSound(sound);
}

void CMemoGateMinigame::RunCommand(const SCommand& command)
{
    const std::string& name = command.m_Name;
    if (name == "goodeffect")
    {
        SpawnEffectAtGems(m_GoodEffect.lock());
        PlaySoundNamed(m_GoodSound);
    }
    else if (name == "badeffect")
    {
        SpawnEffectAtGems(m_BadEffect.lock());
        PlaySoundNamed(m_BadSound);
    }
    else if (name == "appeareffect")
    {
        SpawnEffectAtGems(m_AppearEffect.lock());
        PlaySoundNamed(m_AppearSound);
    }
    else if (name == "appeareffect2")
        SpawnEffectAtGems(m_AppearEffect2.lock());
    else if (name == "disappeareffect")
    {
        SpawnEffectAtGems(m_DisappearEffect.lock());
        PlaySoundNamed(m_DisappearSound);
        SetGemsVisible(false);
    }
    else if (name == "reset")
    {
        const CPlaceLoadRandomScope dealScope(GetPath());
        ShuffleGems();
    }
    else if (name == "hide")
        SetGemsVisible(false);
    else if (name == "show")
        SetGemsVisible(true);
    else if (name == "OnGemsReady")
        FireActions(kGemsReadyEvent);
    else if (name == "FinishGame")
        FinishGame();
}

// Plays a clone, so one effect of the scene can run at several gems at once. The clone is placed
// before it plays and deletes itself afterwards.
void CMemoGateMinigame::SpawnEffectAt(const std::shared_ptr<CMemoGem>& gem,
                                      const std::shared_ptr<CParticleEffect2D>& effect)
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (!gem || !effect || hierarchy == nullptr)
        return;
    std::shared_ptr<CParticleEffect2D> copy =
        DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return;
    copy->SetPositionAbsolute(gem->GetPositionAbsolute());
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMemoGateMinigame::SpawnEffectAtGems(const std::shared_ptr<CParticleEffect2D>& effect)
{
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        SpawnEffectAt(gem, effect);
}

void CMemoGateMinigame::OnGemHit(const std::shared_ptr<CMemoGem>& gem)
{
    SpawnEffectAt(gem, m_GemHitParticle.lock());
}

void CMemoGateMinigame::SetGemsVisible(bool show)
{
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
    {
        if (m_AppearEffectTime > 0.0f)
        {
            if (show)
                gem->FadeIn(m_AppearEffectTime);
            else
                gem->FadeOut(m_AppearEffectTime);
        }
        else
            gem->SetVisible(show);
    }
}

void CMemoGateMinigame::SetGemsEnabled(bool enable)
{
    if (!IsInteractive())
        return;
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
    {
        gem->SetNoInput(!enable);
        gem->SetUseSimplePhysics(enable);
    }
}

void CMemoGateMinigame::ReceiveCustomValue(const std::string& value)
{
    // Nothing is taken while commands wait, so a check or release cannot cut into a deal, a reset
    // or a finish.
    if (!m_Commands.empty())
        return;
    if (value == "release")
    {
        // The pushes too, so that where the gems come to rest does not hang on when the player let them go.
        const CPlaceLoadRandomScope pushScope(GetPath() + "/release");
        for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        {
            gem->SetNoInput(false);
            // With the gate's physics off the gems can be picked up but hang still until then;
            // BeginHold turns physics on for the one taken.
            gem->SetUseSimplePhysics(m_UseSimplePhysics);
            // Two statements rather than two arguments, whose order of evaluation the language
            // leaves open; a seeded run needs the draws in a fixed order. A draw of 0 gives -100
            // and one of 199 gives 99.
            const float a = static_cast<float>(NiloRand() % 200 - 100);
            const float b = static_cast<float>(NiloRand() % 200 - 100);
            gem->AddVelocity(b, a);
        }
    }
    else if (value == "check" && IsInteractive())
    {
        const std::vector<std::shared_ptr<CMemoGem>> gems = GetGems();
        bool allHome = true;
        for (const std::shared_ptr<CMemoGem>& gem : gems)
        {
            SpawnEffectAt(gem, gem->IsInHome() ? m_GoodEffect.lock() : m_BadEffect.lock());
            allHome = allHome && gem->IsInHome();
        }
        if (allHome)
        {
            SpawnEffectAtGems(m_GoodEffect.lock());
            SetGemsEnabled(false);
            AddCommand("FinishGame", m_AppearEffectTime);
        }
    }
    else if (value == "reset" && IsInteractive())
        ResetGame();
}

// Runs after each drop into a slot. A gem in a wrong slot shows nothing; a right one gets the good
// effect, and the last right one queues the ending.
void CMemoGateMinigame::OnGemInserted(const std::shared_ptr<CMemoGem>& gem)
{
    if (!gem || !gem->IsInHome())
        return;
    const std::vector<std::shared_ptr<CMemoGem>> gems = GetGems();
    if (std::all_of(gems.begin(), gems.end(), [](const std::shared_ptr<CMemoGem>& g) { return g->IsInHome(); }))
    {
        AddCommand("goodeffect", 0.0f);
        AddCommand("disappeareffect", 0.0f);
        // The fade out has already begun with the command before; this delay keeps FinishGame,
        // queued behind it, waiting until the fade is over.
        AddCommand("hide", m_AppearEffectTime);
        AddCommand("FinishGame", 0.0f);
    }
    else
        SpawnEffectAt(gem, m_GoodEffect.lock());
}

void CMemoGateMinigame::SkipGame()
{
    if (!IsInteractive())
        return;
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
    {
        if (std::shared_ptr<CWidget> home = gem->GetHomeSlot())
            gem->SetPositionAbsolute(home->GetPositionAbsolute());
    }
    // Turns physics and input off so that the gems stay where they were just put while the queue
    // plays the ending.
    SetGemsEnabled(false);
    AddCommand("goodeffect", 0.0f);
    AddCommand("disappeareffect", 0.0f);
    AddCommand("hide", m_AppearEffectTime);
    AddCommand("FinishGame", 0.0f);
    // The finish comes from the queue in a later frame; the skip counts until then.
    KeepSkipUntilFinish();
}

// The delay on "hide" lets the gems fade out before "reset" moves them. With a time of 1 second,
// the bad effect and the fade start at once, and the new deal and its appearing follow a second
// later.
void CMemoGateMinigame::ResetGame()
{
    if (!IsInteractive() || !m_Commands.empty())
        return;
    for (const char* command : {"badeffect", "disappeareffect"})
        AddCommand(command, 0.0f);
    AddCommand("hide", m_AppearEffectTime);
    for (const char* command : {"reset", "appeareffect", "appeareffect2", "show", "OnGemsReady"})
        AddCommand(command, 0.0f);
}

void CMemoGateMinigame::DestroyGems()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
    {
        if (hierarchy != nullptr)
            hierarchy->DestroyObject(gem);
    }
    // GenerateGems returns early while this list has entries, so it must be emptied for new gems
    // to be made.
    m_Gems.clear();
}

void CMemoGateMinigame::FinishGame()
{
    if (!IsInteractive())
        return;
    // SetGemsEnabled acts only while the gate is interactive, so it goes ahead of the base class's
    // finish.
    SetGemsEnabled(false);
    if (m_ClearGemsOnEnd)
        DestroyGems();
    CBaseMinigame::FinishGame();
}

void CMemoGateMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    DestroyGems();
    // Drops what was still waiting, so that no queued deal or finish runs after the fast forward.
    m_Commands.clear();
    FireActions(kInCodeResetEvent);
}

bool CMemoGateMinigame::IsAnimating(float& remaining)
{
    if (IsInteractive() && !m_Gems.empty())
    {
        // A fixed figure, not a measured time: the gate counts as animating for as long as it is
        // interactive and has gems listed.
        remaining = 1000.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}
} // namespace Tovra
