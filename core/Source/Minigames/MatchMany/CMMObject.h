#pragma once
// A piece of the match-many board and the texture stages it shows. A piece stands on a tile while it plays;
// the board copies it from a template placed in content (a template has no "template_object" and never runs
// its frame logic). Its life is a small state machine: idle in its cell, falling into it, waiting out a
// destroy delay, leaving its cell for the board's garbage, and being removed once its destruction ends: thrown
// off the screen by its physics body, by a scenario, or by an animation played once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Physics/CPhysicsObject2D.h"

namespace Tovra
{
class CMatchManyMinigame;
class CMMObject;
class CMMTile;
class CScenario;

namespace MatchManyNames
{
inline constexpr const char* kDestroyScenario = "Destroy scenario";
inline constexpr const char* kIdleScenario = "Idle scenario";
inline constexpr const char* kIsHOGenerationPoint = "Is HO generation point";
inline constexpr const char* kBarricadeParticleEffect = "Barricade particle effect";
inline constexpr const char* kGenerateTiles = "Generate tiles";
inline constexpr const char* kGem = "Gem";
inline constexpr const char* kShield = "Shield";
inline constexpr const char* kIsGemDropTarget = "Is Gem Drop Target";
inline constexpr const char* kTileTemplateTexture = "tile_template.png";
inline constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds *.jpg "
    "*.jpeg *.png)";
inline constexpr const char* kAnimationFilter = "NILO image (*.niloimage)";
inline constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
} // namespace MatchManyNames

// (rand() mod 10000) / 10000, from the game's one sequence.
float MatchManyRandom01();

// One texture stage of the piece that owns it (its grandparent when that is a piece, else its parent).
class CMMTexture : public CHierarchyObject
{
    TV_RTTI_CLASS(CMMTexture, CHierarchyObject)

public:
    virtual std::shared_ptr<CMMObject> GetOwnerObject() const;
    virtual const std::string& GetTexture() const { return m_Texture; }
    void SetTexture(const std::string& name) { m_Texture = name; }

    void SetParent(CHierarchyObject* parent) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::string m_Texture;
};

class CMMObject : public CPhysicsObject2D
{
    TV_RTTI_CLASS(CMMObject, CPhysicsObject2D)

public:
    enum EState : int32_t
    {
        kIdle = 0,
        kDestroyPending = 1,
        kDestroying = 2,
        kLeaving = 3,
        kFalling = 4,
        kTransforming = 5,
    };
    enum EDestructionType : int32_t
    {
        kPhysics1 = 0,
        kPhysics2 = 1,
        kCustomScenario = 2,
        kImageAnimation = 3,
    };
    static constexpr float kFallGravity = 400.0f;
    static constexpr float kSideSpeed = 200.0f;
    static constexpr float kThrowImpulse = 22000.0f;
    static constexpr float kThrowPull = 2000.0f;
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 768.0f;

    // "PHYSICS1", "PHYSICS2", "CUSTOM_SCENARIO", "IMAGE_ANIMATION"; "Unknown" for any other value.
    static const std::string& DestructionTypeName(int32_t type);

    CMMObject();
    ~CMMObject() override;

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    virtual std::shared_ptr<CMMTile> GetTile() const;
    virtual std::shared_ptr<CMMObject> GetTemplate() const;
    virtual void SetTemplate(const std::shared_ptr<CMMObject>& source);
    std::shared_ptr<CScenario> GetDestroyScenario() const;
    std::shared_ptr<CScenario> GetIdleScenario() const;
    std::shared_ptr<CHierarchyObject2D> GetGhostTarget() const;
    void SetDestroyScenario(const std::shared_ptr<CScenario>& scenario);
    void SetIdleScenario(const std::shared_ptr<CScenario>& scenario);

    // ---- Texture stages: the four text fields first, else the CMMTexture children in load order
    virtual void OnTextureStageChanged(const std::shared_ptr<CMMTexture>& texture);
    virtual void AddTextureStage(const std::shared_ptr<CMMTexture>& texture);
    virtual int32_t GetStageCount() const;
    virtual const std::string& GetStageTexture(int32_t index) const;
    int32_t GetCurrentStage() const { return m_CurrentStage; }

    // ---- Destruction
    // Starts the delay, ignored while already being destroyed or transforming.
    using CPhysicsObject2D::Destroy;
    virtual void Destroy(float delay);
    // Knocked off its tile at once, as the board does to make room.
    void DestroyNow();
    virtual void SetState(int32_t state);
    int32_t GetState() const { return m_State; }
    int32_t GetDestructionType() const { return m_DestructionType; }
    void SetDestructionType(int32_t type) { m_DestructionType = type; }
    float GetDestroyCountdown() const { return m_DestroyCountdown; }
    const std::string& GetDestroySound() const { return m_DestroySound; }
    const std::string& GetGhostTexture() const { return m_GhostTexture; }
    const std::string& GetDestructionTexture() const { return m_DestructionTexture; }
    const vec2& GetFallVelocity() const { return m_Velocity; }

    // ---- Hover groups (gems fill these)
    virtual void HighlightGroup() {}
    virtual void UnhighlightGroup() {}
    virtual void RefreshHighlight() {}

    // ---- Copy set-up shared by the tile and the board: the template's first look, the cell's size, centred
    void TakeTemplateLook(const std::shared_ptr<CMMObject>& source, float width, float height);
    // The copy's own children of the template's scenarios' names play for it, not for the template.
    void AdoptScenarioCopies(const std::shared_ptr<CMMObject>& source);
    // Every track of the scenario animates this object.
    void RetargetScenario(const std::shared_ptr<CScenario>& scenario);

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;

protected:
    // Whether the board lets the pieces' frame logic run now.
    bool IsBoardRunning(const std::shared_ptr<CMatchManyMinigame>& board) const;
    void StartDestructionEffect();
    void LeaveCell();
    bool IsRemovalDue();
    void FallStep(float dt);
    void DeleteSelf();

    int32_t m_CurrentStage = 0;
    int32_t m_DestructionType = kPhysics1;
    reference_ptr<CScenario> m_DestroyScenario;
    reference_ptr<CScenario> m_IdleScenario;
    std::string m_DestructionTexture;
    reference_ptr<CHierarchyObject2D> m_GhostTarget;
    reference_ptr<CMMObject> m_Template;
    std::string m_GhostTexture;
    std::string m_DestroySound;
    std::string m_StageTexture0;
    std::string m_StageTexture1;
    std::string m_StageTexture2;
    std::string m_StageTexture3;
    // The four stage fields by index, 0 to 3.
    std::string& StageField(int32_t index);
    const std::string& StageField(int32_t index) const;
    int32_t m_State = kIdle;

    vec2 m_Velocity{0.0f, 0.0f};
    std::vector<std::weak_ptr<CMMTexture>> m_TextureStages;
    mutable std::weak_ptr<CMatchManyMinigame> m_Minigame;
    float m_DestroyCountdown = 0.0f;
    float m_IdleCountdown = 0.0f;
    vec2 m_DestructionOrigin{0.0f, 0.0f};
};
} // namespace Tovra
