#pragma once
// Two scene effects. CSuddenZoom zooms its 2-D scene onto a point for the length of a scenario, holding the
// cursor and the input meanwhile, and puts the view back exactly when the scenario ends. CEyeObject moves its
// pupil panel after the pointer inside a circle, so painted eyes watch the player.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseScene2D;
class CScenario;

class CSuddenZoom : public CHierarchyObject
{
    TV_RTTI_CLASS(CSuddenZoom, CHierarchyObject)

public:
    // The cursor layer and the input filter layer the zoom holds while it runs.
    static constexpr int32_t kCursorLayer = 14;
    static constexpr int32_t kFilterLayer = 8;

    ~CSuddenZoom() override;

    // Starts the scenario and the zoom; false, with an error line, when it runs, has no scene or no scenario.
    bool StartSuddenZoom();
    // The scenario ended: the view comes back, the cursor and input are released, "OnEnd" fires. Nothing
    // when the zoom does not run.
    void OnScenarioEnd();
    void Update(float frameTime) override;
    void LeaveLocation() override;
    void Destroy() override;

    bool IsStarted() const { return m_Started; }
    void SetScenario(const std::shared_ptr<CScenario>& scenario);
    void SetZoom(const vec2& point, float magnification)
    {
        m_ZoomingPoint = point;
        m_Magnification = magnification;
    }

private:
    // Gives back what a running zoom holds: the view (when the scene still lives), the cursor and the input.
    void Release();

    vec2 m_ZoomingPoint{0.0f, 0.0f};
    float m_Magnification = 1.0f;
    reference_ptr<CScenario> m_Scenario;
    bool m_Started = false;
    // The first frame's view goes to the log, so that a run can be checked against it.
    bool m_ViewReported = false;
    std::weak_ptr<CBaseScene2D> m_Scene;
    vec2 m_SavedViewPosition{0.0f, 0.0f};
    vec2 m_SavedViewSize{0.0f, 0.0f};
};

class CEyeObject : public CPanel
{
    TV_RTTI_CLASS(CEyeObject, CPanel)

public:
    void Update(float frameTime) override;
    // Where the pupil goes for a pointer position: the pointer within the radius, else the circle's edge
    // towards it; the eye's own position when the pointer is on it.
    static vec2 PupilTarget(const vec2& eye, const vec2& pointer, float radius);
    void SetPupil(const std::shared_ptr<CPanel>& pupil);

private:
    reference_ptr<CPanel> m_Pupil;
    float m_MoveRadius = 50.0f;
};
} // namespace Tovra
