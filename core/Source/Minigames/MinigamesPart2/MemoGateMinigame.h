#pragma once
// A memory of loose gems. The start makes gems (copies of the reference gem, or plain ones), puts each into
// a random slot of the objects root with a face picture and fades them in; content then says "release" and
// they tumble inside their boundary under a small physics of their own (CMemoGem). The player grabs or drags
// each one, may throw it, and drops it onto a slot; the game is won when every gem lies in the slot it was
// shown in. Effects, sounds, hides and shows run through a timed queue of commands, and content speaks to the
// game through "ReceiveCustomValue" ("release", "check", "reset"), hearing of a finished appearance through
// "GemsReady".

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMemoGateMinigame;

class CMemoGem : public CPanel
{
    TV_RTTI_CLASS(CMemoGem, CPanel)

public:
    // The boundary without a "Boundry" widget.
    static constexpr float kDefaultLeft = 128.0f;
    static constexpr float kDefaultTop = 128.0f;
    static constexpr float kDefaultRight = 896.0f;
    static constexpr float kDefaultBottom = 640.0f;
    static constexpr int32_t kMostEdgeChecks = 50;
    static constexpr float kHitSoundGap = 0.3f;

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    // One step of the physics; the number of edge checks it made.
    virtual int32_t UpdatePhysics(float seconds);
    virtual void SetUseSimplePhysics(bool use) { m_UseSimplePhysics = use; }
    virtual void SetHomeSlot(const std::shared_ptr<CWidget>& slot);
    virtual void SetBoundary(const std::shared_ptr<CWidget>& boundary)
    {
        m_Boundary = reference_ptr<CWidget>(boundary);
    }
    virtual void AddVelocity(float x, float y);
    virtual void SetOwner(const std::shared_ptr<CMemoGateMinigame>& owner) { m_Owner = owner; }
    virtual std::shared_ptr<CWidget> GetHomeSlot() const { return m_HomeSlot.lock(); }
    // Back into a slot: its home from now on, held there without input and without physics.
    virtual void PlaceInSlot(const std::shared_ptr<CWidget>& slot);
    virtual void StartGrabFX();
    virtual void StopGrabFX();
    // The point pulled back onto the line of every edge it lies outside of (or within 0.1 inside).
    vec2 ClampToBoundary(vec2 point) const;

    bool IsHeld() const { return m_Held; }
    bool IsLoose() const { return m_Loose; }
    bool IsInHome() const { return m_InHome; }
    bool UsesSimplePhysics() const { return m_UseSimplePhysics; }
    const vec2& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const vec2& velocity) { m_Velocity = velocity; }
    void SetGravity(const vec2& gravity) { m_Gravity = gravity; }
    void SetSpeedHitMultiplier(float multiplier) { m_SpeedHitMultiplier = multiplier; }
    void SetHitSound(const std::string& sound) { m_HitSound = sound; }
    void SetAddMouseSpeed(bool add) { m_AddMouseSpeed = add; }

private:
    struct SEdge
    {
        vec2 a;
        vec2 b;
        vec2 normal;
        float offset = 0.0f;
        float Distance(const vec2& p) const { return normal.x * p.x + normal.y * p.y + offset; }
    };
    // The four edges in order, from the boundary widget's corners or the fixed rectangle (valid until the
    // next call).
    const SEdge* Edges() const;
    void BeginHold(const vec2& offset, SGestureEventInfo& gesture, vec2& recordOffset);
    void EndHold(const std::shared_ptr<CWidget>& under, bool dropped, const char* what);

    bool m_UseSimplePhysics = false;
    bool m_AddMouseSpeed = true;
    vec2 m_Gravity{0.0f, 2000.0f};
    float m_SpeedHitMultiplier = 0.75f;
    reference_ptr<CWidget> m_Boundary;
    std::string m_HitSound;
    std::string m_PickSound;
    std::string m_InsertSound;
    reference_ptr<CParticleEffect2D> m_GrabFX;

    bool m_Held = false;
    bool m_Loose = true;
    bool m_InHome = false;
    bool m_FirstHitPending = true;
    vec2 m_Velocity{0.0f, 0.0f};
    vec2 m_PointerVelocity{0.0f, 0.0f};
    vec2 m_LastPosition{0.0f, 0.0f};
    float m_HitTimer = 0.0f;
    std::weak_ptr<CWidget> m_HomeSlot;
    std::weak_ptr<CMemoGateMinigame> m_Owner;
    // The edges last worked out and the corners they were made from: a boundary that stands still (as it
    // does between almost every two steps) gives the same corners, and its edges need no new normals.
    mutable SEdge m_EdgeCache[4];
    mutable vec2 m_EdgeCorners[4];
    mutable bool m_EdgesCached = false;
};

class CMemoGateMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMemoGateMinigame, CBaseMinigame)

public:
    virtual void ReceiveCustomValue(const std::string& value);
    virtual bool IsSlotWidget(const std::shared_ptr<CHierarchyObject>& object) const;
    virtual void UpdateCommands(float seconds);
    virtual bool GenerateGems();
    virtual void ShuffleGems();
    virtual void SetGemsVisible(bool show);
    void SetGemsEnabled(bool enable);
    void AddCommand(const std::string& name, float delay) { m_Commands.push_back({name, delay}); }
    void OnGemInserted(const std::shared_ptr<CMemoGem>& gem);
    void SpawnEffectAt(const std::shared_ptr<CMemoGem>& gem, const std::shared_ptr<CParticleEffect2D>& effect);
    void SpawnEffectAtGems(const std::shared_ptr<CParticleEffect2D>& effect);
    void OnGemHit(const std::shared_ptr<CMemoGem>& gem);

    std::vector<std::shared_ptr<CMemoGem>> GetGems() const;
    size_t GetSlotCount() const { return m_Slots.size(); }
    size_t GetPendingCommands() const { return m_Commands.size(); }
    void SetObjectsRoot(const std::shared_ptr<CHierarchyObject>& root)
    {
        m_ObjectsRoot = reference_ptr<CHierarchyObject>(root);
    }
    void SetTextures(std::vector<std::string> textures) { m_Textures = std::move(textures); }
    void SetNumOfGems(int32_t count) { m_NumOfGems = count; }
    void SetAppearTime(float seconds) { m_AppearEffectTime = seconds; }
    void SetEffects(const std::shared_ptr<CParticleEffect2D>& good, const std::shared_ptr<CParticleEffect2D>& bad)
    {
        m_GoodEffect = reference_ptr<CParticleEffect2D>(good);
        m_BadEffect = reference_ptr<CParticleEffect2D>(bad);
    }
    void SetHitParticle(const std::shared_ptr<CParticleEffect2D>& effect)
    {
        m_GemHitParticle = reference_ptr<CParticleEffect2D>(effect);
    }
    void SetReferenceGem(const std::shared_ptr<CMemoGem>& gem) { m_ReferenceGem = reference_ptr<CMemoGem>(gem); }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    struct SCommand
    {
        std::string m_Name;
        float m_Delay = 0.0f;
    };
    void RunCommand(const SCommand& command);
    void PlaySoundNamed(const std::string& sound);
    void DestroyGems();

    std::vector<std::string> m_Textures;
    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    float m_GemRadius = 0.0f;
    reference_ptr<CWidget> m_GemBoundary;
    bool m_UseSimplePhysics = true;
    reference_ptr<CParticleEffect2D> m_AppearEffect;
    reference_ptr<CParticleEffect2D> m_AppearEffect2;
    reference_ptr<CParticleEffect2D> m_DisappearEffect;
    reference_ptr<CParticleEffect2D> m_GoodEffect;
    reference_ptr<CParticleEffect2D> m_BadEffect;
    reference_ptr<CMemoGem> m_ReferenceGem;
    int32_t m_NumOfGems = 1;
    reference_ptr<CParticleEffect2D> m_GemHitParticle;
    std::string m_AppearSound;
    std::string m_DisappearSound;
    std::string m_GoodSound;
    std::string m_BadSound;
    bool m_ClearGemsOnEnd = false;
    float m_AppearEffectTime = 2.0f;

    std::vector<std::weak_ptr<CMemoGem>> m_Gems;
    std::vector<std::weak_ptr<CWidget>> m_Slots;
    std::vector<SCommand> m_Commands;
};
} // namespace Tovra
