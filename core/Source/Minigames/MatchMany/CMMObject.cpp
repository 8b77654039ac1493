/*
 * Carries a match-many piece from its template copy through falling and idling to its removal. A
 * copy takes its look and scenarios from a template; Update then steps it by m_State, and only
 * while the board runs. Destroy starts a countdown, after which the effect begins, the piece
 * leaves its tile on the following step, and it is deleted once the effect is over or it is off
 * the screen. DestroyNow does the first parts in a single call. CMMTexture children report
 * themselves to the piece above them and serve as its texture stages when it names none itself.
 */
#include "core/Source/Minigames/MatchMany/CMMObject.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMTexture, 0)
TV_RTTI_IMPLEMENT(CMMObject, 0)

namespace
{
constexpr int32_t kMatchManyRandomSteps = 10000;
// GetStageTexture returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmptyImageName;

// Staggers and throws: a draw of their own, so that a board's looks never move the game's shared sequence.
float LookRandom01()
{
    // The remainder runs from 0 to 9999, so 1.0 is never returned: a raw draw of 12345 leaves 2345
    // and gives 0.2345.
    return static_cast<float>(NiloRand(ERandomStream::AnimationShuffle) % kMatchManyRandomSteps) /
           static_cast<float>(kMatchManyRandomSteps);
}
} // namespace

float MatchManyRandom01()
{
    // This draws from the default stream, so an added or removed call shifts every later draw from
    // it. Draws that affect looks alone belong in LookRandom01.
    return static_cast<float>(NiloRand() % kMatchManyRandomSteps) / static_cast<float>(kMatchManyRandomSteps);
}

// ---- CMMTexture ----------------------------------------------------------------------------------------

bool CMMTexture::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMTexture;
    type->AddField(CreateField("", "Texture", &C::m_Texture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    return true;
}

std::shared_ptr<CMMObject> CMMTexture::GetOwnerObject() const
{
    CHierarchyObject* parent = GetParentPtr();
    CHierarchyObject* grandparent = parent != nullptr ? parent->GetParentPtr() : nullptr;
    if (grandparent == nullptr)
        return nullptr;
    // The grandparent is tried first because textures may sit in a group below the piece. For a
    // texture directly under the piece, the parent is the one that matches.
    if (std::shared_ptr<CMMObject> owner = DynamicCast<CMMObject>(grandparent->GetSelf()))
        return owner;
    return DynamicCast<CMMObject>(parent->GetSelf());
}

void CMMTexture::SetParent(CHierarchyObject* parent)
{
    // The base call has to come first, for GetOwnerObject climbs through the new parent.
    CHierarchyObject::SetParent(parent);
    if (std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->AddTextureStage(GetSelfAs<CMMTexture>());
}

void CMMTexture::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // The name must match the one given in RegisterMembers, or edits to the texture no longer
    // reach the piece.
    if (field == nullptr || field->GetName() != "Texture")
        return;
    if (std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->OnTextureStageChanged(GetSelfAs<CMMTexture>());
}

// ---- CMMObject: fields ---------------------------------------------------------------------------------

bool CMMObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMObject;
    type->AddField(CreateField("", "current tex stage", &C::m_CurrentStage)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Destruction type", &C::m_DestructionType)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", MatchManyNames::kDestroyScenario, &C::m_DestroyScenario));
    type->AddField(CreateField("", MatchManyNames::kIdleScenario, &C::m_IdleScenario));
    type->AddField(CreateField("", "Destruction texture", &C::m_DestructionTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kAnimationFilter);
    type->AddField(CreateField("", "Ghost target", &C::m_GhostTarget));
    type->AddField(CreateField("", "template_object", &C::m_Template)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Ghost texture", &C::m_GhostTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "Destroy sound", &C::m_DestroySound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kSoundFilter);
    type->AddField(CreateField("", "Texture stage 0", &C::m_StageTexture0)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "Texture stage 1", &C::m_StageTexture1)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "Texture stage 2", &C::m_StageTexture2)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "Texture stage 3", &C::m_StageTexture3)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "state", &C::m_State)) | FieldFlags(kFieldReadOnly);
    return true;
}

const std::string& CMMObject::DestructionTypeName(int32_t type)
{
    static const std::string kNames[] = {"PHYSICS1", "PHYSICS2", "CUSTOM_SCENARIO", "IMAGE_ANIMATION"};
    static const std::string kUnknown = "Unknown";
    // Names are looked up by the raw number: 2 gives CUSTOM_SCENARIO, while -1 and 4 give Unknown.
    return type >= 0 && type < 4 ? kNames[type] : kUnknown;
}

// A random first wait keeps the pieces of a board from starting their idle scenarios in step.
CMMObject::CMMObject() : m_IdleCountdown(LookRandom01()) {}

CMMObject::~CMMObject() = default;

// ---- Links ---------------------------------------------------------------------------------------------

std::shared_ptr<CMatchManyMinigame> CMMObject::GetMinigame() const
{
    return FindCachedAncestor<CMatchManyMinigame>(*this, m_Minigame);
}

std::shared_ptr<CMMTile> CMMObject::GetTile() const
{
    CHierarchyObject* parent = GetParentPtr();
    // Empty once LeaveCell has moved the piece to a parent that is no tile.
    return parent != nullptr ? DynamicCast<CMMTile>(parent->GetSelf()) : nullptr;
}

std::shared_ptr<CMMObject> CMMObject::GetTemplate() const
{
    return m_Template.lock();
}

void CMMObject::SetTemplate(const std::shared_ptr<CMMObject>& source)
{
    m_Template = reference_ptr<CMMObject>(source);
}

std::shared_ptr<CScenario> CMMObject::GetDestroyScenario() const
{
    return m_DestroyScenario.lock();
}

std::shared_ptr<CScenario> CMMObject::GetIdleScenario() const
{
    return m_IdleScenario.lock();
}

std::shared_ptr<CHierarchyObject2D> CMMObject::GetGhostTarget() const
{
    return m_GhostTarget.lock();
}

void CMMObject::SetDestroyScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_DestroyScenario = reference_ptr<CScenario>(scenario);
}

void CMMObject::SetIdleScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_IdleScenario = reference_ptr<CScenario>(scenario);
}

std::string& CMMObject::StageField(int32_t index)
{
    switch (index)
    {
    case 1:
        return m_StageTexture1;
    case 2:
        return m_StageTexture2;
    case 3:
        return m_StageTexture3;
    // Index 0 and every index outside 1 to 3 share the first field, so callers that must tell them
    // apart check the range themselves.
    default:
        return m_StageTexture0;
    }
}

const std::string& CMMObject::StageField(int32_t index) const
{
    return const_cast<CMMObject*>(this)->StageField(index);
}

// ---- Texture stages ------------------------------------------------------------------------------------

void CMMObject::OnTextureStageChanged(const std::shared_ptr<CMMTexture>& texture)
{
    if (!texture || m_TextureStages.empty())
        return;
    // Whichever stage was edited, the piece goes on showing the first one.
    if (std::shared_ptr<CMMTexture> first = m_TextureStages.front().lock())
        SetTexture(first->GetTexture());
}

void CMMObject::AddTextureStage(const std::shared_ptr<CMMTexture>& texture)
{
    if (!texture)
        return;
    for (const std::weak_ptr<CMMTexture>& entry : m_TextureStages)
    {
        std::shared_ptr<CMMTexture> known = entry.lock();
        // SetParent can run more than once for the same texture; comparing guids keeps it from
        // taking a second stage.
        if (known && known->GetGuid() == texture->GetGuid())
            return;
    }
    m_TextureStages.push_back(texture);
}

int32_t CMMObject::GetStageCount() const
{
    std::shared_ptr<CMMObject> source = GetTemplate();
    // The template answers for its copies. It is asked only when it has no template itself, so the
    // call goes one level deep and cannot loop.
    if (source && source.get() != this && !source->GetTemplate())
        return source->GetStageCount();
    if (m_StageTexture0.empty())
        return static_cast<int32_t>(m_TextureStages.size());
    // Stages count up to the first gap: with fields 0, 1 and 3 filled and 2 empty the result is 2,
    // and field 3 is not counted.
    for (int32_t i = 1; i < 4; ++i)
    {
        if (StageField(i).empty())
            return i;
    }
    return 4;
}

const std::string& CMMObject::GetStageTexture(int32_t index) const
{
    // A template copied from another template is followed one step only: a loop of templates ends there.
    std::shared_ptr<CMMObject> source = GetTemplate();
    if (source && source.get() != this && !source->GetTemplate())
        return source->GetStageTexture(index);
    // Named textures take precedence over the CMMTexture children. An index outside 1 to 3 gives
    // stage 0, but an index inside it gives its field even when that is empty.
    if (!m_StageTexture0.empty())
        return index >= 1 && index <= 3 ? StageField(index) : m_StageTexture0;
    if (index >= 0 && static_cast<size_t>(index) < m_TextureStages.size())
    {
        if (std::shared_ptr<CMMTexture> texture = m_TextureStages[static_cast<size_t>(index)].lock())
            return texture->GetTexture();
    }
    return kEmptyImageName;
}

// ---- Copies --------------------------------------------------------------------------------------------

void CMMObject::TakeTemplateLook(const std::shared_ptr<CMMObject>& source, float width, float height)
{
    if (!source)
        return;
    SetTexture(source->GetStageTexture(0));
    SetWidth(width);
    SetHeight(height);
    // The pivot is the middle of the piece, so a piece 64 wide turns about 32. The zero position
    // below is the resting place that FallStep also ends at.
    SetPivot(vec2{width * 0.5f, height * 0.5f});
    SetPosition(vec2{0.0f, 0.0f});
    SetTemplate(source);
    // AdoptScenarioCopies tests this type before it takes a destroy scenario, so the type has to
    // be in place by then.
    m_DestructionType = source->GetDestructionType();
    SetVisible(true);
}

void CMMObject::RetargetScenario(const std::shared_ptr<CScenario>& scenario)
{
    if (!scenario)
        return;
    for (uint32_t i = 0; i < scenario->GetChildCount(); ++i)
    {
        // Only direct children that are tracks are turned to this piece; without this they would
        // keep the target they were copied with.
        if (std::shared_ptr<CTrack> track = DynamicCast<CTrack>(scenario->GetChild(i)))
            track->SetTarget(GetGuid());
    }
}

void CMMObject::AdoptScenarioCopies(const std::shared_ptr<CMMObject>& source)
{
    if (!source)
        return;
    if (std::shared_ptr<CScenario> destroy = source->GetDestroyScenario())
    {
        // The piece's own copy is found among its children by the name of the template's scenario.
        // If no child has that name, the member keeps its earlier value.
        std::shared_ptr<CScenario> own = DynamicCast<CScenario>(FindChild(destroy->GetName()));
        if (m_DestructionType == kCustomScenario && own)
        {
            m_DestroyScenario = reference_ptr<CScenario>(own);
            RetargetScenario(own);
        }
    }
    if (std::shared_ptr<CScenario> idle = source->GetIdleScenario())
    {
        if (std::shared_ptr<CScenario> own = DynamicCast<CScenario>(FindChild(idle->GetName())))
        {
            m_IdleScenario = reference_ptr<CScenario>(own);
            RetargetScenario(own);
        }
    }
}

// ---- Destruction ---------------------------------------------------------------------------------------

void CMMObject::Destroy(float delay)
{
    // A repeated hit in these states changes neither the countdown nor the stored pointer
    // position.
    if (m_State == kDestroyPending || m_State == kDestroying || m_State == kTransforming)
        return;
    m_State = kDestroyPending;
    m_DestroyCountdown = delay;
    // The pointer is read at the moment of the hit, because the throw that uses it may start only
    // after the delay.
    if (const std::shared_ptr<IInput>& input = SceneServices().m_Input)
        m_DestructionOrigin = input->GetPointerPosition();
    SetNoInput(true);
}

void CMMObject::SetState(int32_t state)
{
    if (state == m_State)
        return;
    m_State = state;
    // The side speed points towards x = 0: a piece at -30 gets the positive speed, one at 0 or to
    // the right the negative. FallStep relies on that sign to see when the middle is crossed, so a
    // fall has to begin through SetState.
    if (state == kFalling)
        m_Velocity.x = GetPosition().x < 0.0f ? kSideSpeed : -kSideSpeed;
}

void CMMObject::StartDestructionEffect()
{
    switch (m_DestructionType)
    {
    case kCustomScenario:
        if (std::shared_ptr<CScenario> scenario = GetDestroyScenario())
            scenario->Play();
        break;
    case kImageAnimation:
        if (!m_DestructionTexture.empty())
        {
            // The position is taken before the image, size and pivot change and is put back
            // afterwards, so that the animation is centred where the piece stood.
            const vec2 at = GetPositionAbsolute();
            SetTexture(m_DestructionTexture);
            SetSizeFromTexture();
            SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
            SetPositionAbsolute(at);
            // IsRemovalDue waits for the image to stop, which a looping one would never do.
            SetLoop(false);
            Play();
        }
        break;
    default:
    {
        // The pull keeps acting on the thrown piece (a push of one step would leave it hanging where it was
        // hit, for the body moves only under a force); the throw is one step's push.
        AddConstantForce(vec2{0.0f, kThrowPull});
        const float a = LookRandom01();
        const float b = LookRandom01();
        vec2 direction{b, -a};
        // A piece left of the pointer is thrown to the left, one to the right of it to the right,
        // so it flies away from the hit. The y part is never positive, which on this screen means
        // upwards or level.
        if (GetPositionAbsolute().x - m_DestructionOrigin.x < 0.0f)
            direction.x = -direction.x;
        // Scaling to length 1 makes each push equally strong: b = 0.3 and a = 0.4 have length 0.5
        // and become (0.6, -0.8). If both draws are 0 the vector stays zero and there is no push.
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        if (length > 0.0f)
            direction = vec2{direction.x / length, direction.y / length};
        AddForce(vec2{direction.x * kThrowImpulse, direction.y * kThrowImpulse});
        break;
    }
    }
}

void CMMObject::DeleteSelf()
{
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
}

void CMMObject::LeaveCell()
{
    std::shared_ptr<CMMObject> self = GetSelfAs<CMMObject>();
    // The tile is told while it is still the parent; after the move GetTile would no longer find
    // it.
    if (std::shared_ptr<CMMTile> tile = GetTile())
        tile->OnObjectLeft(self);
    std::shared_ptr<CHierarchyObject> parent;
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
        parent = board->GetGarbage();
    if (!parent)
    {
        // Without a garbage object the piece goes three levels up: for a piece in a tile in a
        // group in a board, that is the board.
        std::shared_ptr<CHierarchyObject> up = GetParent();
        up = up ? up->GetParent() : nullptr;
        parent = up ? up->GetParent() : nullptr;
    }
    // Pieces from different tiles may share a name; the guid in front keeps them distinct under
    // their common new parent.
    Rename(GuidToString(GetGuid()) + GetName());
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (parent && hierarchy && parent.get() != GetParentPtr())
    {
        // A position is relative to its parent, so the absolute one is saved across the move and
        // the piece does not jump.
        const vec2 at = GetPositionAbsolute();
        hierarchy->MoveObject(self, parent, false);
        SetPositionAbsolute(at);
    }
    // With no scenario or image to play there is nothing to wait for, so the piece goes at once.
    if ((m_DestructionType == kCustomScenario && !GetDestroyScenario()) ||
        (m_DestructionType == kImageAnimation && m_DestructionTexture.empty()))
    {
        DeleteSelf();
        return;
    }
    m_State = kLeaving;
}

bool CMMObject::IsRemovalDue()
{
    switch (m_DestructionType)
    {
    case kCustomScenario:
    {
        std::shared_ptr<CScenario> scenario = GetDestroyScenario();
        return !scenario || !scenario->IsPlaying();
    }
    case kImageAnimation:
    {
        // A destruction texture that gave no image has nothing left to play.
        std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(GetImage());
        return !image || !image->IsPlaying();
    }
    default:
    {
        const vec2& at = GetPositionAbsolute();
        // The position marks the pivot, so the pivot is subtracted to get the top left corner.
        // With width 64 and pivot 32, a piece at x = 10 spans -22 to 42 and stays, while one at
        // -33 spans -65 to -1 and is due.
        const float left = at.x - GetPivot().x;
        const float top = at.y - GetPivot().y;
        // A position no longer finite is nowhere on the screen.
        if (!std::isfinite(left) || !std::isfinite(top))
            return true;
        return left + GetWidth() < 0.0f || left > kScreenWidth || top + GetHeight() < 0.0f || top > kScreenHeight;
    }
    }
}

void CMMObject::DestroyNow()
{
    m_DestroyCountdown = 0.0f;
    m_State = kLeaving;
    if (const std::shared_ptr<IInput>& input = SceneServices().m_Input)
        m_DestructionOrigin = input->GetPointerPosition();
    SetNoInput(true);
    // The effect starts before the piece leaves its cell, the same order as in Update, but without
    // a frame between them. LeaveCell comes last because it may delete the piece.
    StartDestructionEffect();
    LeaveCell();
}

// ---- Frame ---------------------------------------------------------------------------------------------

bool CMMObject::IsBoardRunning(const std::shared_ptr<CMatchManyMinigame>& board) const
{
    // A busy board freezes its pieces, except while the win scenario plays, so that those still
    // falling or leaving can finish.
    return board && board->IsGameActive() && (!board->IsBusy() || board->IsWinScenarioPlaying());
}

void CMMObject::FallStep(float dt)
{
    vec2 position = GetPosition();
    // The piece moves by the speed it had before this step's gravity, so a fall from rest gains
    // speed first and moves on the next step.
    position.y += m_Velocity.y * dt;
    m_Velocity.y += kFallGravity * dt;
    position.x += m_Velocity.x * dt;
    int32_t clamped = 0;
    if (position.y > 0.0f)
    {
        position.y = 0.0f;
        ++clamped;
    }
    // An axis has arrived when it reaches or passes 0 in its direction of travel. Its speed is
    // kept, so an axis that arrived early crosses 0 again in each later step and is clamped and
    // counted anew.
    if ((m_Velocity.x >= 0.0f && position.x >= 0.0f) || (m_Velocity.x < 0.0f && position.x < 0.0f))
    {
        position.x = 0.0f;
        ++clamped;
    }
    // A position that is no longer finite lands at once rather than fall for ever.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
    {
        position = vec2{0.0f, 0.0f};
        clamped = 2;
    }
    SetPosition(position);
    // Both axes must be clamped in the same step for the piece to land; one that is level but
    // still off to the side goes on sliding.
    if (clamped == 2)
    {
        m_State = kIdle;
        m_Velocity = vec2{0.0f, 0.0f};
        m_IdleCountdown = LookRandom01();
        if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
            board->RefreshGemHighlights();
    }
}

void CMMObject::Update(float frameTime)
{
    CPhysicsObject2D::Update(frameTime);
    // Templates have no template themselves and so never fall, idle or count down; a frame of no
    // length changes no state.
    if (frameTime == 0.0f || !GetTemplate())
        return;
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    if (!IsBoardRunning(board))
        return;
    switch (m_State)
    {
    case kDestroyPending:
        m_DestroyCountdown -= frameTime;
        // A countdown no longer a number would never run out.
        if (m_DestroyCountdown >= 0.0f)
            break;
        StartDestructionEffect();
        m_State = kDestroying;
        break;
    case kDestroying:
        // Reached one step after the effect began; LeaveCell then sets kLeaving or deletes the
        // piece.
        LeaveCell();
        break;
    case kLeaving:
        if (IsRemovalDue())
            DeleteSelf();
        break;
    case kFalling:
        FallStep(frameTime);
        break;
    case kIdle:
    {
        // Clearing the speed here lets the next fall start from rest, since SetState sets the side
        // speed alone.
        m_Velocity = vec2{0.0f, 0.0f};
        if (m_IdleCountdown > 0.0f)
            m_IdleCountdown -= frameTime;
        // The countdown delays the first start only; once it is below zero the scenario is played
        // again whenever it has stopped.
        std::shared_ptr<CScenario> idle = GetIdleScenario();
        if (idle && !idle->IsPlaying() && m_IdleCountdown < 0.0f)
            idle->Play();
        break;
    }
    default:
        break;
    }
}

bool CMMObject::IsAnimating(float& remaining)
{
    // A piece whose countdown still runs is not counted here and gets the base answer. When this
    // returns true, remaining is left as the caller passed it.
    if (m_State == kDestroying || m_State == kLeaving || m_State == kFalling)
        return true;
    return CPhysicsObject2D::IsAnimating(remaining);
}

void CMMObject::FastForward()
{
    CPhysicsObject2D::FastForward();
    if (m_State == kDestroying || m_State == kLeaving)
    {
        // A piece in kDestroying still stands on its tile, which has to let go of it; one in
        // kLeaving has normally been moved away, so no tile is found.
        if (std::shared_ptr<CMMTile> tile = GetTile())
            tile->ClearCurrentObjects();
        DeleteSelf();
    }
    else if (m_State == kFalling)
    {
        // The fall is cut short at its resting place, and the highlights are refreshed just as
        // after an ordinary landing.
        SetPosition(vec2{0.0f, 0.0f});
        m_State = kIdle;
        if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
            board->RefreshGemHighlights();
    }
}

void CMMObject::OnCreate(bool loading)
{
    CPhysicsObject2D::OnCreate(loading);
    SetBlendMode(1);
}

void CMMObject::OnLoad()
{
    CPhysicsObject2D::OnLoad();
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        return;
    // Only the two physics types are thrown by forces and need a body; the others play a scenario
    // or an image.
    if (!GetBody() && (m_DestructionType == kPhysics1 || m_DestructionType == kPhysics2))
    {
        // An existing group and body are looked for by name first, so that loading a piece which
        // already has them adds no second set.
        std::shared_ptr<CHierarchyObject> group = FindChild("bodies_dynamic");
        if (!group)
            group = CreateChildByClassName("CGroup", "bodies_dynamic");
        if (group)
        {
            std::shared_ptr<CPhysicsBody2D> body = DynamicCast<CPhysicsBody2D>(group->FindChild("body"));
            if (!body)
                body = DynamicCast<CPhysicsBody2D>(group->CreateChildByClassName("CPhysicsBodyPoint2D", "body"));
            if (body)
            {
                // Bound the way a loaded body binds itself: its owner is the object above its group.
                body->OnLoad();
                SetBody(body);
            }
        }
    }
    // With no stages the piece keeps the texture it was loaded with.
    if (GetStageCount() != 0)
        SetTexture(GetStageTexture(0));
    // The stage calls above prefer the template, so the piece's own first texture is set last and
    // wins when it has one.
    if (!m_StageTexture0.empty())
        SetTexture(m_StageTexture0);
}
} // namespace Tovra
