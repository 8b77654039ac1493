/*
 * Adds a periodic offset to properties of 2-D objects: position, size, rotation, scale and alpha.
 * The shared base advances a phase each frame, runs queued changes of amplitude and frequency, and
 * yields one value, which is then added to a rest state captured at load. One waver reaches its
 * targets through element objects that each keep their own rest state, the other through a list of
 * references with a parallel list of rest states. Loading must come before updating, because it
 * draws the random phases, captures the rest states and marks the wave as started; until then no
 * value is produced.
 */
#include "core/Source/GameObjects/Effects/CWaver.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWaverBase, 4)
TV_RTTI_IMPLEMENT(CWaverElement, 8)
TV_RTTI_IMPLEMENT(CWaver, 0)
TV_RTTI_IMPLEMENT(CWaver2, 0)

namespace
{
constexpr float kWaverPi = 3.1415927f;
// Degrees to the 2-D object's radians, with the constant content was tuned on (3.14 / 180).
constexpr float kWaverDegrees = 0.017444445f;

// Ties one editor checkbox to its two representations: the bit stored in m_BoolFields and the mask
// tested in m_Affect. Registration and OnPropertyChange both walk this table, so a new property
// needs a row here and a branch in ApplyToTarget.
struct SWaverAffectFlag
{
    const char* name;
    uint32_t bit;
    uint32_t mask;
};
constexpr SWaverAffectFlag kWaverAffectFlags[] = {
    {"X", 0x4000, CWaverBase::kAffectX},
    {"Y", 0x8000, CWaverBase::kAffectY},
    {"Rotation", 0x10000, CWaverBase::kAffectRotation},
    {"Width", 0x20000, CWaverBase::kAffectWidth},
    {"Height", 0x40000, CWaverBase::kAffectHeight},
    {"Scale X", 0x80000, CWaverBase::kAffectScaleX},
    {"Scale Y", 0x100000, CWaverBase::kAffectScaleY},
    {"Alpha", 0x200000, CWaverBase::kAffectAlpha},
};

// Picks one of 10000 evenly spaced angles within a full turn; a draw of 2500 gives 0.25 * 2 * pi,
// about 1.57.
float WaverRandomPhase()
{
    return static_cast<float>(NiloRand() % 10000) / 10000.0f * 2.0f * kWaverPi;
}
} // namespace

// ---- CWaverBase ---------------------------------------------------------------------------------------

bool CWaverBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    // The base registers nothing itself; each concrete waver calls RegisterWaveFields with its own
    // type.
    return true;
}

// Registers the shared wave fields on behalf of C. The casts turn pointers to base members into
// pointers to members of C, so the fields are typed for the class that registers them.
template <class C>
void CWaverBase::RegisterWaveFields(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Amplitude", static_cast<float C::*>(&C::m_Amplitude)));
    type->AddField(CreateField("", "Randomize", static_cast<float C::*>(&C::m_Randomize)));
    type->AddField(CreateField("", "Frequency", static_cast<float C::*>(&C::m_Frequency)));
    type->AddField(CreateField("", "Phase shift", static_cast<float C::*>(&C::m_PhaseShift)));
    type->AddField(
        CreateFlagField("", "Active", static_cast<unsigned int C::*>(&C::m_BoolFields), kActiveBit));
    type->AddField(SetFieldFlags(
        CreateField("", "Ampl Multipler", static_cast<float C::*>(&C::m_AmplMultiplier)), kFieldReadOnly));
    type->AddField(CreateField("", "Auto Change Time", static_cast<float C::*>(&C::m_AutoChangeTime)));
    type->AddField(CreateField("", "New Frequency", static_cast<float C::*>(&C::m_NewFrequency)));
    type->AddField(CreateField("", "New Amplitude", static_cast<float C::*>(&C::m_NewAmplitude)));
    type->AddField(CreateField("", "Amplitude Offset", static_cast<float C::*>(&C::m_AmplitudeOffset)));
    for (const SWaverAffectFlag& flag : kWaverAffectFlags)
        type->AddField(
            CreateFlagField("Affect", flag.name, static_cast<unsigned int C::*>(&C::m_BoolFields), flag.bit));
    type->AddField(
        SetFieldFlags(CreateField("", "Affect", static_cast<uint32_t C::*>(&C::m_Affect)), kFieldReadOnly));
}

CWaverBase::CWaverBase()
{
    m_BoolFields |= kActiveBit;
}

void CWaverBase::SetActive(bool active)
{
    m_BoolFields = active ? (m_BoolFields | kActiveBit) : (m_BoolFields & ~kActiveBit);
}

// Queues a change. In the mask, 0x1 selects frequency and 0x2 amplitude. The starting values stay
// zero here and are read when the delay runs out, so a change picks up whatever earlier ones have
// left by then.
void CWaverBase::AddChange(float duration, float newFrequency, float newAmplitude, uint32_t mask, float delay)
{
    m_Changes.push_back(SChange{duration, newFrequency, newAmplitude, mask, delay, 0.0f, 0.0f, false});
}

bool CWaverBase::IsInEditorMode() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1();
}

// Sums three sines at full, half and about a third of the base frequency, the slower two weighted
// by r and r * r. One unit of x is one cycle. The multiplier 1 / (1 + r + r * r) keeps the sum
// within -1 to 1, so the result stays within a of the offset: with r = 1 the three sines can reach
// 3 and are scaled by 1/3.
float CWaverBase::WaveValue(float x, float a) const
{
    const float t = (m_PhaseShift + x) * kWaverPi * 2.0f;
    const float s0 = std::sin(t);
    const float s1 = std::sin(m_RandomPhase1 + t * 0.5f);
    const float s2 = std::sin(m_RandomPhase2 + t * 0.33333f);
    const float r = m_Randomize;
    return (s2 * r * r + (s0 + s1 * r)) * m_AmplMultiplier * a + m_AmplitudeOffset;
}

// Runs the queued changes side by side, in list order, so where two set the same value in a frame
// the later entry wins. For a change of 2 seconds without delay from amplitude 10 to 20, a first
// step of 0.5 leaves 1.5, making k = 1 - 1.5 / 2 = 0.25 and the amplitude 12.5.
void CWaverBase::AdvanceChanges(float dt)
{
    for (size_t i = 0; i < m_Changes.size();)
    {
        SChange& change = m_Changes[i];
        if (!change.started)
        {
            change.delay -= dt;
            if (change.delay > 0.0f)
            {
                ++i;
                continue;
            }
            change.startAmplitude = m_Amplitude;
            change.startFrequency = m_Frequency;
            change.started = true;
            // From here on delay holds the full length of the transition, since duration itself
            // counts down and could no longer serve as the divisor.
            change.delay = change.duration;
        }
        change.duration -= dt;
        const float total = change.delay;
        // A zero length jumps straight to the new values instead of dividing by zero, and the cap
        // stops an overlong last frame from overshooting them.
        const float k = total == 0.0f ? 1.0f : std::min(1.0f, 1.0f - change.duration / total);
        if ((change.mask & 0x2) != 0)
            SetAmplitude((1.0f - k) * change.startAmplitude + k * change.newAmplitude);
        if ((change.mask & 0x1) != 0)
            SetFrequency((1.0f - k) * change.startFrequency + k * change.newFrequency);
        // Erasing moves the next change into slot i, so the index advances only when the entry
        // stays.
        if (change.duration <= 0.0f)
            m_Changes.erase(m_Changes.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Applies the end values of all pending changes at once, skipping the interpolation. Where several
// set the same value, the last in sorted order decides: of two unstarted changes without delay
// lasting 3 and 1 seconds, the 3-second one is applied last and wins.
void CWaverBase::CompleteChanges()
{
    if (m_Changes.empty())
        return;
    // Started or delayed changes first, in list order; then unstarted ones without delay, shortest first.
    auto key = [](const SChange& change)
    { return change.delay + (change.started ? 1.0f : 0.0f) == 0.0f ? change.duration : 0.0f; };
    // The sort must be stable, because started and delayed changes share the key 0 and have to
    // keep their list order.
    std::stable_sort(m_Changes.begin(), m_Changes.end(),
                     [&](const SChange& a, const SChange& b) { return key(a) < key(b); });
    for (const SChange& change : m_Changes)
    {
        if ((change.mask & 0x2) != 0)
            SetAmplitude(change.newAmplitude);
        if ((change.mask & 0x1) != 0)
            SetFrequency(change.newFrequency);
    }
    m_Changes.clear();
}

// Produces this frame's wave value, or returns false and leaves value untouched. An active wave
// keeps its phase running even without targets, but its queued changes age only when there are
// some.
bool CWaverBase::Advance(float dt, bool hasTargets, float& value)
{
    if (IsInEditorMode() || !IsActive())
        return false;
    const float previousPhase = m_Phase;
    m_Phase += dt * m_Frequency;
    if (!hasTargets)
        return false;
    AdvanceChanges(dt);
    // A changed amplitude would make the wave jump, so a blend begins at 1 and eases from the last
    // value to the new wave. A blend already under way keeps its weight.
    if (m_Started && m_CurrentAmplitude != m_Amplitude)
    {
        m_CurrentAmplitude = m_Amplitude;
        if (m_Blend == 0.0f)
            m_Blend = 1.0f;
    }
    // Reached with a difference only before StartFromLoad has run, when there is no valid wave to
    // output yet.
    if (m_CurrentAmplitude != m_Amplitude)
        return false;
    const float a = m_Amplitude;
    float v = 0.0f;
    if (m_Blend == 0.0f)
    {
        v = WaveValue(m_Phase, a);
    }
    else
    {
        const float previous = WaveValue(previousPhase, a);
        const float current = WaveValue(m_Phase, a);
        // At blend 1 the value continues from the last one by the wave's own step: last 5,
        // previous 8 and current 9 give 6, not 9. The remaining gap to the current wave is m_Blend
        // * (m_LastValue - previous), so it shrinks as the weight falls.
        v = m_Blend * ((current - previous) + m_LastValue) + (1.0f - m_Blend) * current;
        // The blend ends once the weight or the gap is negligible. Otherwise it decays only on
        // frames where the value is moving towards the current wave.
        if (m_Blend <= 0.01f || std::fabs(v - current) < 0.01f)
            m_Blend = 0.0f;
        else if ((m_LastValue < v && v < current) || (current < v && v < m_LastValue))
            m_Blend *= 0.9995f;
    }
    m_LastValue = v;
    value = v;
    return true;
}

// Prepares the wave for its first Advance. Derived OnLoad methods call it after any correction of
// m_Amplitude, since the copy taken here would otherwise differ and set off a blend.
void CWaverBase::StartFromLoad()
{
    // The automatic change uses the same time as delay and as length: with 5 it begins after about
    // 5 seconds and ends after about 10. The check on m_Started keeps a repeated load from queuing
    // it twice.
    if (!m_Started && m_AutoChangeTime != 0.0f)
        AddChange(m_AutoChangeTime, m_NewFrequency, m_NewAmplitude, 0x3, m_AutoChangeTime);
    m_RandomPhase1 = WaverRandomPhase();
    m_RandomPhase2 = WaverRandomPhase();
    m_Started = true;
    m_CurrentAmplitude = m_Amplitude;
}

// Adopts the present amplitude and drops any blend, so the wave resumes directly on its curve.
void CWaverBase::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    m_CurrentAmplitude = m_Amplitude;
    m_Blend = 0.0f;
}

// Keeps the derived values in step with the edited fields. With a null field only the affect mask
// is rebuilt and the rotation bit set.
void CWaverBase::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        if (name == "Randomize")
            m_Randomize = std::clamp(m_Randomize, 0.0f, 1.0f);
        // Normalises WaveValue's sum of sines; for a Randomize of 0.5 this is 1 / 1.75, about
        // 0.571. It must follow the clamp above, which bounds the divisor to 1 to 3.
        if (name == "Amplitude" || name == "Randomize")
            m_AmplMultiplier = 1.0f / (m_Randomize * m_Randomize + (m_Randomize + 1.0f));
    }
    // Starting from zero also drops kAppliedMarker, which CWaver2 keeps in the same word.
    m_Affect = 0;
    for (const SWaverAffectFlag& flag : kWaverAffectFlags)
    {
        if ((m_BoolFields & flag.bit) != 0)
            m_Affect |= flag.mask;
    }
    // Marks the amplitude as being in degrees, so that CWaver::OnLoad does not convert it again.
    m_BoolFields |= kRotationFixedBit;
}

SWaverRestState CWaverBase::ReadRestState(CHierarchyObject2D& target)
{
    SWaverRestState rest;
    rest.position = target.GetPosition();
    rest.width = target.GetWidth();
    rest.height = target.GetHeight();
    rest.scale = target.GetScale();
    rest.rotation = target.GetRotation();
    rest.colour = target.GetColor();
    return rest;
}

// Sets each selected property to its rest value plus the wave, never to its current value plus the
// wave, so offsets do not pile up over frames. An unselected axis keeps its current value, leaving
// it free for other code to move.
void CWaverBase::ApplyToTarget(CHierarchyObject2D& target, const SWaverRestState& rest, float value,
                               uint32_t mask)
{
    const bool x = (mask & kAffectX) != 0;
    const bool y = (mask & kAffectY) != 0;
    if (x || y)
    {
        const vec2 current = target.GetPosition();
        target.SetPosition(
            vec2{x ? rest.position.x + value : current.x, y ? rest.position.y + value : current.y});
    }
    // The wave value counts as degrees here: 90 adds about 1.57 radians.
    if ((mask & kAffectRotation) != 0)
        target.SetRotation(rest.rotation + value * kWaverDegrees);
    if ((mask & kAffectWidth) != 0)
        target.SetWidth(rest.width + value);
    if ((mask & kAffectHeight) != 0)
        target.SetHeight(rest.height + value);
    // Only alpha comes from the rest colour; red, green and blue keep what the target has now.
    if ((mask & kAffectAlpha) != 0)
    {
        color tint = target.GetColor();
        tint.a = rest.colour.a + value;
        target.SetColor(tint);
    }
    const bool sx = (mask & kAffectScaleX) != 0;
    const bool sy = (mask & kAffectScaleY) != 0;
    if (sx || sy)
    {
        const vec2 current = target.GetScale();
        target.SetScale(vec2{sx ? rest.scale.x + value : current.x, sy ? rest.scale.y + value : current.y});
    }
}

// ---- CWaverElement ------------------------------------------------------------------------------------

bool CWaverElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Object", &CWaverElement::m_Object));
    type->AddField(SetFieldFlags(CreateField("", "Saved Pos", &CWaverElement::m_SavedPos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Size", &CWaverElement::m_SavedSize), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Saved Rot", &CWaverElement::m_SavedRot), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Saved Scale", &CWaverElement::m_SavedScale), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Saved Color", &CWaverElement::m_SavedColor), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Target Saved", &CWaverElement::m_TargetSaved), kFieldReadOnly));
    return true;
}

void CWaverElement::SetObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    m_Object = reference_ptr<CHierarchyObject2D>(object);
}

// Captures the target's rest state once, outside the editor. Later loads keep the first capture,
// so a target already displaced by the wave is not mistaken for one at rest.
void CWaverElement::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    std::shared_ptr<CHierarchyObject2D> target = m_Object.lock();
    if (m_TargetSaved || !target)
        return;
    const SWaverRestState rest = CWaverBase::ReadRestState(*target);
    m_SavedPos = rest.position;
    m_SavedSize = vec2{rest.width, rest.height};
    m_SavedScale = rest.scale;
    m_SavedRot = rest.rotation;
    m_SavedColor = rest.colour;
    m_TargetSaved = true;
}

// Rebuilds the rest state from the separate saved fields and applies the wave to it; a target that
// no longer exists is skipped.
void CWaverElement::ApplyWave(float value, uint32_t mask)
{
    std::shared_ptr<CHierarchyObject2D> target = m_Object.lock();
    if (!target)
        return;
    SWaverRestState rest;
    rest.position = m_SavedPos;
    rest.width = m_SavedSize.x;
    rest.height = m_SavedSize.y;
    rest.scale = m_SavedScale;
    rest.rotation = m_SavedRot;
    rest.colour = m_SavedColor;
    CWaverBase::ApplyToTarget(*target, rest, value, mask);
}

// ---- CWaver -------------------------------------------------------------------------------------------

bool CWaver::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // This list has no member behind it. CollectElements finds it by this exact name and reads its
    // objects, so the two strings must match.
    type->AddField(SetFieldFlags(CreateField("", "Objects"), kFieldCustom));
    RegisterWaveFields<CWaver>(type);
    type->AddField(SetFieldFlags(CreateFlagField("", "Rotation Fixed",
                                                 static_cast<unsigned int CWaver::*>(&CWaver::m_BoolFields),
                                                 kRotationFixedBit),
                                 kFieldReadOnly));
    return true;
}

// Appends the elements of the "Objects" list to the given vector, passing over entries of other
// types. It does not clear the vector; OnLoad does that first so a second load adds no duplicates.
void CWaver::CollectElements(std::vector<std::shared_ptr<CWaverElement>>& elements)
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", "Objects");
    if (!field)
        return;
    std::shared_ptr<CHierarchyObjectCollection> objects = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < objects->GetCount(); ++i)
    {
        if (std::shared_ptr<CWaverElement> element = DynamicCast<CWaverElement>(objects->GetAt(i)))
            elements.push_back(element);
    }
}

void CWaver::OnLoad()
{
    CWaverBase::OnLoad();
    // An old file kept a rotation-only amplitude in radians: it becomes degrees once.
    const uint32_t shapeBits = 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000;
    // Applies when rotation is the only shape bit set; alpha is not among them, so it does not
    // prevent the conversion. A stored 0.314 becomes 18 degrees.
    if ((m_BoolFields & kRotationFixedBit) == 0 && (m_BoolFields & shapeBits) == 0x10000)
        m_Amplitude = m_Amplitude / 3.14f * 180.0f;
    m_BoolFields |= kRotationFixedBit;
    StartFromLoad();
    m_Elements.clear();
    CollectElements(m_Elements);
}

void CWaver::Update(float frameTime)
{
    CWaverBase::Update(frameTime);
    float value = 0.0f;
    if (!Advance(frameTime, !m_Elements.empty(), value))
        return;
    for (const std::shared_ptr<CWaverElement>& element : m_Elements)
        element->ApplyWave(value, m_Affect);
}

// Reports whether changes are pending. It only ever lowers remaining, so the caller's starting
// value acts as an upper limit.
bool CWaver::IsAnimating(float& remaining)
{
    for (const SChange& change : m_Changes)
        remaining = std::min(remaining, change.delay);
    return !m_Changes.empty();
}

void CWaver::FastForward()
{
    CWaverBase::FastForward();
    CompleteChanges();
}

// ---- CWaver2 ------------------------------------------------------------------------------------------

bool CWaver2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Objects List", &CWaver2::m_Objects));
    RegisterWaveFields<CWaver2>(type);
    return true;
}

// An object added after OnLoad has no rest state, so ForEachTarget passes over it until the next
// load.
void CWaver2::AddObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    m_Objects.emplace_back(object);
}

// Calls apply with each living target and the rest state at the same index. The shorter list sets
// the limit: with 3 objects and 2 rest states, the first 2 are visited.
template <class F>
void CWaver2::ForEachTarget(F&& apply)
{
    const size_t count = std::min(m_Objects.size(), m_Rest.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (std::shared_ptr<CHierarchyObject2D> target = m_Objects[i].lock())
            apply(*target, m_Rest[i]);
    }
}

void CWaver2::OnLoad()
{
    CWaverBase::OnLoad();
    m_Rest.clear();
    m_Rest.reserve(m_Objects.size());
    for (const reference_ptr<CHierarchyObject2D>& entry : m_Objects)
    {
        std::shared_ptr<CHierarchyObject2D> target = entry.lock();
        // A missing target still gets a placeholder, because m_Rest is matched to m_Objects by
        // index and a gap would shift every later rest state onto the wrong object.
        m_Rest.push_back(target ? ReadRestState(*target)
                                : SWaverRestState{{}, 0.0f, 0.0f, {0.0f, 0.0f}, 0.0f, {}});
    }
    StartFromLoad();
}

void CWaver2::Update(float frameTime)
{
    CWaverBase::Update(frameTime);
    if (frameTime <= 0.0f)
        return;
    float value = 0.0f;
    if (!Advance(frameTime, !m_Objects.empty(), value))
        return;
    // While fast-forwarding, the phase and queued changes have already advanced above, but the
    // targets are left where they are.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding())
        return;
    // Records that the targets have been displaced, which FastForward relies on to know that they
    // need putting back.
    m_Affect |= kAppliedMarker;
    ForEachTarget([&](CHierarchyObject2D& target, const SWaverRestState& rest)
                  { ApplyToTarget(target, rest, value, m_Affect); });
}

// Counts as animating while changes are pending or the targets have been displaced since the
// marker was last cleared.
bool CWaver2::IsAnimating(float& remaining)
{
    for (const SChange& change : m_Changes)
        remaining = std::min(remaining, change.delay);
    return !m_Changes.empty() || (m_Affect & kAppliedMarker) != 0;
}

// Returns the targets to rest and settles the queued changes. The wave value passed is 0, so even
// the amplitude offset is left out.
void CWaver2::FastForward()
{
    CWaverBase::FastForward();
    // Only the result of IsAnimating matters here; the time it writes is not read.
    float remaining = 0.0f;
    if (!IsAnimating(remaining))
        return;
    m_Affect &= ~kAppliedMarker;
    ForEachTarget([&](CHierarchyObject2D& target, const SWaverRestState& rest)
                  { ApplyToTarget(target, rest, 0.0f, m_Affect); });
    CompleteChanges();
}
} // namespace Tovra
