/*
 * Runs a puzzle in which floating objects drift towards grouping objects and the player drags them
 * apart. In each update an object moves, is kept inside the area and is then tested for overlap
 * with the others, which decides whether it fades to its separated or its grouped look. A
 * completed fade to the separated look is reported to the minigame; once all objects have
 * reported, the scenario plays forward and its end finishes the game. An object that touches
 * another again turns the scenario back. StartGame must prepare the objects first, since they
 * neither move nor accept drags without a running minigame.
 */
#include "core/Source/Minigames/MinigamesPart2/CSeparateMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSeparateMGGameArea, 0)
TV_RTTI_IMPLEMENT(CSeparateMGGroupingObject, 0)
TV_RTTI_IMPLEMENT(CSeparateMGFloatingObject, 0)
TV_RTTI_IMPLEMENT(CSeparateMinigame, 0)

namespace
{
// Filled at registration, so that OnPropertyChange can recognise an edit of the separated texture.
SFieldHandle s_FloatingSeparatedTextureField;

constexpr const char* kSeparatedFunction = "Separated";
constexpr const char* kScenarioFinishedFunction = "ScenarioFinished";
constexpr float kSeparateTwoPi = 6.28318530718f;

float SeparateLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero or non-finite length gives the zero vector, so callers get no movement instead of a
// division by zero. For example, (3, 4) becomes (0.6, 0.8).
vec2 SeparateUnit(const vec2& v)
{
    const float length = SeparateLength(v);
    return length > 0.0f && std::isfinite(length) ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

bool SeparateFinite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The red outline of a piece in the editor: 20 segments around its pivot.
void DrawSeparateCircle(CHierarchyObject2D& piece, float radius)
{
    const CHierarchy* hierarchy = piece.GetHierarchyPtr();
    if (hierarchy == nullptr || !hierarchy->IsDataOnly())
        return;
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr)
        return;
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Starts at angle 0, and the last step comes back to a full turn, which closes the circle.
    // With 20 segments each step is 18 degrees.
    vec2 last = piece.LocalToWorld(vec2{radius, 0.0f}, false);
    for (int k = 1; k <= kSeparateCircleSegments; ++k)
    {
        const float angle = static_cast<float>(k) * kSeparateTwoPi / static_cast<float>(kSeparateCircleSegments);
        const vec2 at = piece.LocalToWorld(vec2{radius * std::cos(angle), radius * std::sin(angle)}, false);
        renderer->AddDebugLine(last, at, red);
        last = at;
    }
}

// A fade begun over one still running: the running one is dropped without its finished event, which would
// tell of a look the object never reached.
void RestartFade(CPanel& panel, bool fadeIn, float alpha)
{
    if (panel.IsFading())
    {
        panel.DeleteFade();
        panel.SetEnabled(true);
    }
    if (fadeIn)
        panel.FadeIn(CSeparateMGFloatingObject::kFadeSeconds);
    else
        panel.FadeOut(CSeparateMGFloatingObject::kFadeSeconds);
    // Set last, so the panel leaves here with the caller's alpha whatever the fade call did to it.
    // This lets a reversed fade go on from the mix on screen.
    panel.SetAlpha(alpha);
}
} // namespace

// ---- CSeparateMGGameArea -----------------------------------------------------------------------------------

bool CSeparateMGGameArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Radius", &CSeparateMGGameArea::m_Radius));
    return true;
}

// Tests the whole circle of radius r, not just its centre. With an area radius of 200 and r of 30,
// the centre may be up to 170 away, the limit included.
bool CSeparateMGGameArea::IsInside(const vec2& point, float r)
{
    return m_Radius - r >= SeparateLength(point - GetPositionAbsolute());
}

void CSeparateMGGameArea::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    DrawSeparateCircle(*this, m_Radius);
}

void CSeparateMGGameArea::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Only a newly created piece is centred, so that its circle surrounds the picture; the pivot
    // of a loaded one is left alone.
    if (!loading)
        SetPivotInCenter(true);
}

// ---- CSeparateMGGroupingObject -----------------------------------------------------------------------------

bool CSeparateMGGroupingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Attraction Strength", &CSeparateMGGroupingObject::m_AttractionStrength));
    return true;
}

void CSeparateMGGroupingObject::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    // The circle only illustrates the strength: 5 draws a radius of 50. It is no limit of reach,
    // as GetAttraction has no cut-off distance.
    DrawSeparateCircle(*this, 10.0f * m_AttractionStrength);
}

void CSeparateMGGroupingObject::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// ---- CSeparateMGFloatingObject -----------------------------------------------------------------------------

bool CSeparateMGFloatingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSeparateMGFloatingObject;
    type->AddField(CreateField("", "Radius", &C::m_Radius));
    s_FloatingSeparatedTextureField.Set(type->AddField(CreateField("", "Separated Texture", &C::m_SeparatedTexture)) |
                                        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddField(CreateField("", "Grouped Texture", &C::m_GroupedTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    // UpdateLook connects the fade's finished event by this same name, so the registration and the
    // trigger must stay in step.
    type->AddFunction(CreateFunction(kSeparatedFunction, &C::Separated));
    // The read-only fields from here on are filled by Prepare at each start and are not meant to
    // be set by hand.
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "GroupedFader", &C::m_GroupedFader)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "SeparatedFader", &C::m_SeparatedFader)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "UserDragSpeed", &C::m_UserDragSpeed)) | FieldFlags(kFieldReadOnly);
    return true;
}

void CSeparateMGFloatingObject::SetTextures(const std::string& separated, const std::string& grouped)
{
    m_SeparatedTexture = separated;
    m_GroupedTexture = grouped;
}

// Finds or creates one of the two child panels that show the object's look. The result is null
// when there is no hierarchy or the panel can't be created, and callers have to cope with that.
std::shared_ptr<CPanel> CSeparateMGFloatingObject::MakeFader(const char* name, const std::string& texture,
                                                             float separateTime)
{
    // A launch after a pause finds the looks of the first one: making a new pair at every launch piled
    // panels into the saved game.
    std::shared_ptr<CPanel> fader = DynamicCast<CPanel>(FindChild(name));
    if (!fader)
    {
        const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        if (!hierarchy)
            return nullptr;
        fader = hierarchy->CreateObject<CPanel>(name, GetSelfAs<CHierarchyObject>());
        if (!fader)
            return nullptr;
    }
    // Applied to a found panel as well, so changes of texture, time or size since the last launch
    // take effect. Alpha is left out on purpose; Prepare decides about it.
    fader->SetTexture(texture);
    fader->SetAnimationTime(separateTime);
    fader->SetBlendMode(1);
    fader->SetPivotInCenter(true);
    fader->SetWidth(GetWidth());
    fader->SetHeight(GetHeight());
    fader->SetPosition(vec2{0.0f, 0.0f});
    // The panel covers its parent, which is the one that has to receive the drag.
    fader->SetNoInput(true);
    return fader;
}

void CSeparateMGFloatingObject::Prepare(const std::shared_ptr<CSeparateMinigame>& minigame, float separateTime,
                                        float dragSpeed)
{
    // From here on the two child panels carry the look, not the object's own texture.
    SetTexture(std::string());
    SetBlendMode(1);
    m_Minigame = reference_ptr<CSeparateMinigame>(minigame);
    m_UserDragSpeed = dragSpeed;
    // Must be asked before MakeFader, which would create the panel and make the answer true every
    // time.
    const bool found = FindChild(kSeparatedFaderName) != nullptr;
    std::shared_ptr<CPanel> separated = MakeFader(kSeparatedFaderName, m_SeparatedTexture, separateTime);
    // A found look keeps the mix it was saved with; a new one starts grouped.
    if (separated && !found)
        separated->SetAlpha(0.0f);
    m_SeparatedFader = reference_ptr<CPanel>(separated);
    m_GroupedFader = reference_ptr<CPanel>(MakeFader(kGroupedFaderName, m_GroupedTexture, separateTime));
}

// Null before Prepare, after the minigame is gone and while it isn't running. Both Update and
// GetExpectedGestures rely on this, so movement and dragging start and stop together.
std::shared_ptr<CSeparateMinigame> CSeparateMGFloatingObject::RunningMinigame() const
{
    std::shared_ptr<CSeparateMinigame> minigame = m_Minigame.lock();
    return minigame && minigame->IsRunning() ? minigame : nullptr;
}

void CSeparateMGFloatingObject::Update(float frameTime)
{
    CPanel::Update(frameTime);
    const std::shared_ptr<CSeparateMinigame> minigame = RunningMinigame();
    if (!minigame)
        return;
    // A negative or non-finite frame time counts as zero: the object does not travel, but its
    // bounds and look are still checked. The order matters, because the overlap test must see the
    // position after the area has corrected it.
    Move(*minigame, std::isfinite(frameTime) && frameTime > 0.0f ? frameTime : 0.0f);
    minigame->KeepInsideArea(*this);
    UpdateLook(*minigame);
}

void CSeparateMGFloatingObject::Move(CSeparateMinigame& minigame, float frameTime)
{
    const vec2 here = GetPositionAbsolute();
    vec2 to = here;
    if (m_Dragging)
    {
        m_DragDirection = SeparateUnit(m_DragDirection);
        // Dragging is limited by speed, so the object follows the pointer instead of jumping to
        // it. At speed 100 and a frame of 0.02 the step is 2; a pointer 1.5 away is nearer than
        // that, and the object lands exactly on it.
        const vec2 step = m_DragDirection * (frameTime * m_UserDragSpeed);
        // Between pointer moves the object keeps its heading, and stops on the pointer.
        to = SeparateLength(m_DragTarget - here) < SeparateLength(step) ? m_DragTarget : here + step;
    }
    else
        to = minigame.GetFloatPosition(here, frameTime);
    // An object at rest (on its attraction point, or without one) is not moved: a move tells the subtree.
    if (SeparateFinite(to) && (to.x != here.x || to.y != here.y))
        SetPositionAbsolute(to);
}

// Two flags track the state. m_Separating says which way the last fade went and keeps it from
// restarting every frame; m_Separated becomes true only when the fade to the separated look has
// finished.
void CSeparateMGFloatingObject::UpdateLook(CSeparateMinigame& minigame)
{
    const std::shared_ptr<CPanel> grouped = m_GroupedFader.lock();
    const std::shared_ptr<CPanel> separated = m_SeparatedFader.lock();
    if (minigame.IsFreeOfOthers(*this))
    {
        // With a panel missing no fade begins and the flag stays false, so the attempt is repeated
        // in the next update.
        if (m_Separating || !grouped || !separated)
            return;
        m_Separating = true;
        // The current alpha is read so that a change of direction in mid-fade shows no jump. If
        // the grouped look is at 0.3, the separated one goes on from 0.7.
        const float a = grouped->GetColor().a;
        RestartFade(*grouped, false, a);
        RestartFade(*separated, true, 1.0f - a);
        // Connected at every separation, hence the unique form, which keeps one finished fade from
        // reporting several times.
        separated->ConnectUniqueTriggerTo("OnFadeInFinished", this, kSeparatedFunction);
        return;
    }
    // Only an object that had already reported itself turns the scenario back. One whose fade was
    // interrupted never counted as separated, so there is nothing to undo.
    if (m_Separated)
    {
        m_Separated = false;
        minigame.PlaySeparatedScenarioBackward();
    }
    if (m_Separating && grouped && separated)
    {
        m_Separating = false;
        const float a = grouped->GetColor().a;
        RestartFade(*grouped, true, a);
        RestartFade(*separated, false, 1.0f - a);
    }
}

void CSeparateMGFloatingObject::Separated()
{
    // Set before the minigame is told, because OnObjectSeparated checks all objects at once, this
    // one included.
    m_Separated = true;
    if (const std::shared_ptr<CSeparateMinigame> minigame = m_Minigame.lock())
        minigame->OnObjectSeparated();
}

void CSeparateMGFloatingObject::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    DrawSeparateCircle(*this, m_Radius);
}

void CSeparateMGFloatingObject::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

void CSeparateMGFloatingObject::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_FloatingSeparatedTextureField.Is(field))
        SetTexture(m_SeparatedTexture);
}

void CSeparateMGFloatingObject::DragStart(SDragGestureEventInfo& gesture)
{
    CPanel::DragStart(gesture);
    m_Dragging = true;
}

// Only stores the heading and the target. Move does the travelling, so many pointer events in one
// frame don't make the object faster.
void CSeparateMGFloatingObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_DragDirection = gesture.position - GetPositionAbsolute();
    m_DragTarget = gesture.position;
}

void CSeparateMGFloatingObject::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // From the next update the object drifts again, starting from where it was released.
    m_Dragging = false;
}

void CSeparateMGFloatingObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (RunningMinigame())
        gestures.insert(GESTURE_DRAG);
}

// ---- CSeparateMinigame -------------------------------------------------------------------------------------

bool CSeparateMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSeparateMinigame;
    type->AddField(CreateVectorField("", "Grouping Objects", &C::m_GroupingObjects));
    type->AddField(CreateVectorField("", "Floating Objects", &C::m_FloatingObjects));
    type->AddField(CreateField("", "Area Object", &C::m_Area));
    type->AddField(CreateField("", "Separated Scenario", &C::m_SeparatedScenario));
    type->AddField(CreateField("", "Separate Time", &C::m_SeparateTime));
    type->AddField(CreateField("", "Float Speed", &C::m_FloatSpeed));
    type->AddField(CreateField("", "User Drag Speed", &C::m_UserDragSpeed));
    // StartGame connects the scenario's end event to this name.
    type->AddFunction(CreateFunction(kScenarioFinishedFunction, &C::ScenarioFinished));
    return true;
}

void CSeparateMinigame::AddGroupingObject(const std::shared_ptr<CSeparateMGGroupingObject>& object)
{
    m_GroupingObjects.emplace_back(object);
    // The new object is missing from the resolved list until EnsurePieces or the next update
    // rebuilds it.
    m_PiecesResolved = false;
}

void CSeparateMinigame::AddFloatingObject(const std::shared_ptr<CSeparateMGFloatingObject>& object)
{
    m_FloatingObjects.emplace_back(object);
    m_PiecesResolved = false;
}

// Turns the references into owning pointers once, so the per-object loops of a frame need not lock
// each entry. Dead or empty references are left out. The lists keep a piece alive until they are
// rebuilt, which Update does every frame.
void CSeparateMinigame::RefreshPieces()
{
    m_LiveFloating.clear();
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : m_FloatingObjects)
    {
        if (std::shared_ptr<CSeparateMGFloatingObject> object = entry.lock())
            m_LiveFloating.push_back(std::move(object));
    }
    m_LiveGrouping.clear();
    for (const reference_ptr<CSeparateMGGroupingObject>& entry : m_GroupingObjects)
    {
        if (std::shared_ptr<CSeparateMGGroupingObject> group = entry.lock())
            m_LiveGrouping.push_back(std::move(group));
    }
    m_LiveArea = m_Area.lock();
    m_PiecesResolved = true;
}

void CSeparateMinigame::EnsurePieces()
{
    if (!m_PiecesResolved)
        RefreshPieces();
}

void CSeparateMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // A piece destroyed or a reference edited counts from the next frame on.
    RefreshPieces();
}

void CSeparateMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // Cleared for any field, since an edit may have changed a list or the area.
    m_PiecesResolved = false;
}

void CSeparateMinigame::SetArea(const std::shared_ptr<CSeparateMGGameArea>& area)
{
    m_Area = reference_ptr<CSeparateMGGameArea>(area);
    m_PiecesResolved = false;
}

// The scenario is locked at each use, so nothing needs resolving again. Its end event is connected
// only in StartGame, so a scenario set later is not connected before the next start.
void CSeparateMinigame::SetScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_SeparatedScenario = reference_ptr<CScenario>(scenario);
}

void CSeparateMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    m_PiecesResolved = false;
}

void CSeparateMinigame::Destroy()
{
    // These pointers own the pieces, so they are released here instead of holding them until the
    // minigame itself is freed.
    m_LiveFloating.clear();
    m_LiveGrouping.clear();
    m_LiveArea.reset();
    m_PiecesResolved = false;
    CBaseMinigame::Destroy();
}

void CSeparateMinigame::StartGame()
{
    // The pieces are resolved first because scattering needs the current area to keep the objects
    // inside.
    RefreshPieces();
    // The unique connection allows StartGame to run again without ScenarioFinished being called
    // twice for one end.
    if (const std::shared_ptr<CScenario> scenario = m_SeparatedScenario.lock())
        scenario->ConnectUniqueTriggerTo("OnEnd", this, kScenarioFinishedFunction);
    const std::shared_ptr<CSeparateMinigame> self = GetSelfAs<CSeparateMinigame>();
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : m_FloatingObjects)
    {
        if (const std::shared_ptr<CSeparateMGFloatingObject> object = entry.lock())
            object->Prepare(self, m_SeparateTime, m_UserDragSpeed);
    }
    ScatterFloatingObjects();
}

void CSeparateMinigame::ScatterFloatingObjects()
{
    // The cap keeps the cast in range. A count of zero is caught in the loop before it could reach
    // the modulo.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(m_GroupingObjects.size(), INT32_MAX));
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : m_FloatingObjects)
    {
        const std::shared_ptr<CSeparateMGFloatingObject> object = entry.lock();
        // Without a grouping object to draw, or with one that names nothing, the object stays where it is.
        if (!object || count == 0)
            continue;
        const std::shared_ptr<CSeparateMGGroupingObject> group =
            m_GroupingObjects[static_cast<size_t>(NiloRand() % count)].lock();
        // The numbers are drawn before the group is checked, so an entry that names nothing uses
        // up as many random numbers as a live one.
        const int32_t a = NiloRand() % 20;
        const int32_t b = NiloRand() % 20;
        const int32_t s = NiloRand() % 2 - 1;
        if (!group)
            continue;
        const vec2 at = group->GetPositionAbsolute() + vec2{static_cast<float>(s * a), static_cast<float>(s * b)};
        if (SeparateFinite(at))
            object->SetPositionAbsolute(at);
        // A group near the rim can push the object's circle over the edge, so it is corrected at
        // once.
        KeepInsideArea(*object);
    }
}

// Returns the offset to the single group with the greatest strength divided by distance; pulls are
// not added up. Strength 5 at distance 50 weighs 0.1 and loses to strength 2 at distance 10 with
// 0.2. On a tie the earlier group stays. A point exactly on a group of positive strength gets an
// infinite weight and a zero offset, so the object rests there. Groups of zero or negative
// strength never win, and without a winner the offset is zero.
vec2 CSeparateMinigame::GetAttraction(const vec2& point)
{
    EnsurePieces();
    float best = 0.0f;
    vec2 result{0.0f, 0.0f};
    for (const std::shared_ptr<CSeparateMGGroupingObject>& group : m_LiveGrouping)
    {
        const vec2 q = group->GetPositionAbsolute();
        const float weight = group->GetStrength() / SeparateLength(q - point);
        if (weight > best)
        {
            best = weight;
            result = q - point;
        }
    }
    return result;
}

// The attraction gives only the direction, so the drift is equally fast near and far. At speed 50
// a frame of 0.02 moves the object by 1.
vec2 CSeparateMinigame::GetFloatPosition(const vec2& point, float frameTime)
{
    return point + SeparateUnit(GetAttraction(point)) * (frameTime * m_FloatSpeed);
}

void CSeparateMinigame::KeepInsideArea(CSeparateMGFloatingObject& object)
{
    EnsurePieces();
    CSeparateMGGameArea* area = m_LiveArea.get();
    if (area == nullptr)
        return;
    const vec2 p = object.GetPositionAbsolute();
    const float r = object.GetRadius();
    if (area->IsInside(p, r))
        return;
    const vec2 v = area->GetPositionAbsolute() - p;
    // Moves the object towards the centre by just the part that sticks out. With area radius 200,
    // object radius 30 and distance 190 the shift is 190 - 200 + 30 = 20, which leaves it 170
    // away, touching the rim from inside.
    const vec2 to = p + SeparateUnit(v) * (SeparateLength(v) - area->GetRadius() + r);
    // Radii no number holds would send the object nowhere: it stays.
    if (SeparateFinite(to))
        object.SetPositionAbsolute(to);
}

bool CSeparateMinigame::IsFreeOfOthers(CSeparateMGFloatingObject& object)
{
    EnsurePieces();
    const vec2 p = object.GetPositionAbsolute();
    const float r = object.GetRadius();
    for (const std::shared_ptr<CSeparateMGFloatingObject>& entry : m_LiveFloating)
    {
        CSeparateMGFloatingObject* other = entry.get();
        if (other == &object)
            continue;
        // Circles that just touch count as free: radii 30 and 25 are apart at a distance of 55 and
        // overlap at 54.
        if (SeparateLength(p - other->GetPositionAbsolute()) < r + other->GetRadius())
            return false;
    }
    return true;
}

// Reads the references themselves, not the resolved lists, so an object destroyed in this frame no
// longer holds up the result. With no live object the answer is true.
bool CSeparateMinigame::AreAllSeparated() const
{
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : m_FloatingObjects)
    {
        const std::shared_ptr<CSeparateMGFloatingObject> object = entry.lock();
        if (object && !object->IsSeparated())
            return false;
    }
    return true;
}

void CSeparateMinigame::OnObjectSeparated()
{
    // Each object reports on its own, and only the report that completes the set gets past this
    // check.
    if (!AreAllSeparated())
        return;
    const std::shared_ptr<CScenario> scenario = m_SeparatedScenario.lock();
    if (!scenario)
    {
        FinishGame();
        return;
    }
    // The time is read first and put back last, so changing direction or starting playback does
    // not move the scenario. One that was running backward turns round at the point it had
    // reached.
    const float t = scenario->GetTime();
    scenario->SetDirection(true);
    if (!scenario->IsPlaying())
        scenario->Play();
    scenario->SetTime(t);
}

void CSeparateMinigame::PlaySeparatedScenarioBackward()
{
    const std::shared_ptr<CScenario> scenario = m_SeparatedScenario.lock();
    if (!scenario)
        return;
    // Keeps the time in the same way as OnObjectSeparated, so the scenario retreats from where it
    // is.
    const float t = scenario->GetTime();
    scenario->SetDirection(false);
    if (!scenario->IsPlaying())
        scenario->Play();
    scenario->SetTime(t);
}

void CSeparateMinigame::ScenarioFinished(const SEventCallInfo& /*info*/)
{
    // The end event alone is not enough, as an object may have touched another since the scenario
    // began to play.
    if (AreAllSeparated())
        FinishGame();
}

void CSeparateMinigame::PlaySeparatedScenarioToEnd()
{
    const std::shared_ptr<CScenario> scenario = m_SeparatedScenario.lock();
    if (!scenario)
    {
        FinishGame();
        return;
    }
    // Jumps to the last moment so that the scenario's final state is reached without playing all
    // of it.
    scenario->SetTime(scenario->GetDuration());
    scenario->SetDirection(true);
    if (!scenario->IsPlaying())
        scenario->Play();
}

void CSeparateMinigame::SkipGame()
{
    CBaseMinigame::SkipGame();
    PlaySeparatedScenarioToEnd();
    // Called explicitly because skipping does not part the objects, so ScenarioFinished would find
    // them unseparated and not finish the game.
    FinishGame();
}

void CSeparateMinigame::ResetGame()
{
    // Only positions are reset here. The looks and the scenario follow in the next updates, when
    // UpdateLook finds objects overlapping again.
    ScatterFloatingObjects();
}
} // namespace Tovra
