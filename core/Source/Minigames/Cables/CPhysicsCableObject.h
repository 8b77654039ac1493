#pragma once
// A flexible cord between the left-middle and the right-middle point of its own widget: a rope of point
// masses that sag under a constant pull and are held together by distance links, stepped every frame and
// drawn as a textured strip in scene coordinates. A second strip with its own texture pulses while
// enabled (the glow of a correctly plugged cable). The cable minigames lay the widget between two plugs;
// once its changes are locked, that stretching no longer rebuilds the rope.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Physics/CRopeObjectCord.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxCustom2D;

// A distance link between two nodes of one cord; it points into the cord's node vector, which never
// reallocates after the links are made.
struct SCableLink
{
    SCordPoint* a = nullptr;
    SCordPoint* b = nullptr;
    float rest = 0.0f;
    float stiffness = 1.0f;

    void Relax();
};

class CCableCord
{
public:
    static constexpr int32_t kMinNodes = 4;
    static constexpr int32_t kMaxNodes = 500;
    static constexpr float kMass = 3.0f;
    static constexpr float kFixedStep = 0.02f;

    // Every argument is brought into range first; a length, width or force that is no finite number takes
    // the lower bound.
    CCableCord(const vec2& start, float length, float width, int32_t nodes, int32_t iterations, int32_t levels,
               float force, bool fixedStep);
    CCableCord(const CCableCord&) = delete;
    CCableCord& operator=(const CCableCord&) = delete;

    void Step(const vec2& start, float endX, float endY, float dt);
    // The strip as a triangle list; without rebuild the vertices are rewritten in place (the texture
    // coordinates and triangles stay), so a frame allocates nothing.
    void FillMesh(IGfxCustom2D& drawable, bool rebuild) const;

    const std::vector<SCordPoint>& GetNodes() const { return m_Nodes; }
    const std::vector<SCableLink>& GetLinks() const { return m_Links; }
    int32_t GetNodeCount() const { return m_NodeCount; }
    int32_t GetIterations() const { return m_Iterations; }
    int32_t GetLevels() const { return m_Levels; }
    float GetForce() const { return m_Force; }
    float GetWidth() const { return m_Width; }
    bool IsFixedStep() const { return m_FixedStep; }

private:
    void AddLink(int32_t a, int32_t b, float stiffness);

    std::vector<SCordPoint> m_Nodes;
    std::vector<SCableLink> m_Links;
    int32_t m_NodeCount = 0;
    int32_t m_Iterations = 0;
    int32_t m_Levels = 0;
    float m_Force = 0.0f;
    float m_Width = 0.0f;
    bool m_FixedStep = false;
};

class CPhysicsCableObject : public CWidget
{
    TV_RTTI_CLASS(CPhysicsCableObject, CWidget)

public:
    CPhysicsCableObject();
    ~CPhysicsCableObject() override;

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;
    void Destroy() override;

    virtual void LockCordChanges();
    virtual void SetSegmentsCount(int32_t count);
    virtual void SetCorrectIterations(int32_t iterations);
    virtual void SetCorrectLevels(int32_t levels);
    virtual void SetForce(float force);
    virtual void SetTexture(const std::string& name);
    virtual void SetAdditiveTexture(const std::string& name);
    virtual void SetMinFade(float value) { m_MinFade = value; }
    virtual void SetMaxFade(float value) { m_MaxFade = value; }
    virtual void SetFadeFreq(float value) { m_FadeFreq = value; }
    virtual void EnableAdditive(bool enable);
    // Lets a fresh cord settle before it is first shown: the ends measured once, that many steps.
    virtual void Simulate(int32_t steps, float dt);
    virtual void SetUseNewPhysics(bool use);

    // The two ends (absolute) and the drawn width (scene units) every rebuild and step uses.
    void GetCableEnds(vec2& start, vec2& end, float& width);

    const std::shared_ptr<CCableCord>& GetCord() const { return m_Cord; }
    const std::shared_ptr<IGfxCustom2D>& GetCordDrawable() const { return m_CordDrawable; }
    const std::shared_ptr<IGfxCustom2D>& GetAdditiveDrawable() const { return m_AdditiveDrawable; }
    bool IsAdditiveEnabled() const { return m_AdditiveEnabled; }
    bool AreCordChangesLocked() const { return m_CordChangesLocked; }
    float GetUsedLength() const { return m_UsedLength; }
    float GetUsedWidth() const { return m_UsedWidth; }
    bool UsesNewPhysics() const { return m_UseNewPhysics; }
    // The pulse's alpha factor at the present pulse clock.
    float GetFadeFactor() const;

private:
    bool IsInEditor() const;
    // Measured: "Used Width" and "Used Length" from the widget first; else from their stored values.
    void RebuildCord(bool measure);
    void CreateDrawables();
    void ReleaseDrawables();

    std::string m_Texture;
    std::string m_AdditiveTexture;
    int32_t m_SegmentsCount = 50;
    int32_t m_CorrectIterations = 5;
    int32_t m_CorrectLevels = 2;
    float m_ForceValue = 20.0f;
    float m_UsedWidth = 10.0f;
    float m_UsedLength = 100.0f;
    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_FadeFreq = 6.2831855f;
    bool m_UseNewPhysics = false;
    bool m_CordChangesLocked = false;

    std::shared_ptr<CCableCord> m_Cord;
    std::shared_ptr<IGfxCustom2D> m_CordDrawable;
    std::shared_ptr<IGfxCustom2D> m_AdditiveDrawable;
    bool m_AdditiveEnabled = false;
    float m_PulseClock = 0.0f;
    // Whether each drawable holds the present cord's strip, so that a frame only rewrites its vertices.
    bool m_CordMeshBuilt = false;
    bool m_AdditiveMeshBuilt = false;
};
} // namespace Tovra
