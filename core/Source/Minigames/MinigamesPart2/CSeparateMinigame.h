#pragma once
// Pulling a clump apart: circular floating objects drift towards attraction points (grouping objects) inside
// a circular game area, and the player drags them apart. An object that overlaps no other cross-fades from
// its grouped look to its separated look; when every object has fully faded in, an optional scenario plays
// and its end finishes the game (without one the game finishes at once). An object pushed back onto another
// fades back and sends the scenario backward.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CScenario;
class CSeparateMinigame;
struct SEventCallInfo;

// The editor outline of every piece: a red circle of this many segments around its pivot.
inline constexpr int kSeparateCircleSegments = 20;

class CSeparateMGGameArea : public CPanel
{
    TV_RTTI_CLASS(CSeparateMGGameArea, CPanel)

public:
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    // The circle of radius r around the point lies within the area; a value no number holds is outside.
    bool IsInside(const vec2& point, float r);

    void RefreshRenderState() override;
    void OnCreate(bool loading) override;

private:
    float m_Radius = 100.0f;
};

class CSeparateMGGroupingObject : public CPanel
{
    TV_RTTI_CLASS(CSeparateMGGroupingObject, CPanel)

public:
    float GetStrength() const { return m_AttractionStrength; }
    void SetStrength(float strength) { m_AttractionStrength = strength; }

    void RefreshRenderState() override;
    void OnCreate(bool loading) override;

private:
    float m_AttractionStrength = 1.0f;
};

class CSeparateMGFloatingObject : public CPanel
{
    TV_RTTI_CLASS(CSeparateMGFloatingObject, CPanel)

public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr const char* kSeparatedFaderName = "SeparatedFader";
    static constexpr const char* kGroupedFaderName = "GroupedFader";

    // The separated look has fully faded in.
    void Separated();
    // Takes the minigame's settings and makes (or finds again) the two looks.
    void Prepare(const std::shared_ptr<CSeparateMinigame>& minigame, float separateTime, float dragSpeed);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetTextures(const std::string& separated, const std::string& grouped);
    bool IsSeparating() const { return m_Separating; }
    bool IsSeparated() const { return m_Separated; }
    bool IsDragging() const { return m_Dragging; }
    std::shared_ptr<CPanel> GetGroupedFader() const { return m_GroupedFader.lock(); }
    std::shared_ptr<CPanel> GetSeparatedFader() const { return m_SeparatedFader.lock(); }

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CSeparateMinigame> RunningMinigame() const;
    // The child of that name made or found again, showing the texture.
    std::shared_ptr<CPanel> MakeFader(const char* name, const std::string& texture, float separateTime);
    void Move(CSeparateMinigame& minigame, float frameTime);
    void UpdateLook(CSeparateMinigame& minigame);

    float m_Radius = 50.0f;
    std::string m_SeparatedTexture;
    std::string m_GroupedTexture;
    reference_ptr<CSeparateMinigame> m_Minigame;
    reference_ptr<CPanel> m_GroupedFader;
    reference_ptr<CPanel> m_SeparatedFader;
    float m_UserDragSpeed = 0.0f;

    bool m_Dragging = false;
    bool m_Separating = false;
    bool m_Separated = false;
    vec2 m_DragDirection;
    vec2 m_DragTarget;
};

class CSeparateMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSeparateMinigame, CBaseMinigame)

public:
    // The drift target of a point after one frame: towards the strongest attraction at the float speed.
    vec2 GetFloatPosition(const vec2& point, float frameTime);
    // The vector to the point of the strongest attraction (strength over distance); zero without one.
    vec2 GetAttraction(const vec2& point);
    void KeepInsideArea(CSeparateMGFloatingObject& object);
    bool IsFreeOfOthers(CSeparateMGFloatingObject& object);
    bool AreAllSeparated() const;
    void OnObjectSeparated();
    void PlaySeparatedScenarioBackward();
    void ScenarioFinished(const SEventCallInfo& info);

    void AddGroupingObject(const std::shared_ptr<CSeparateMGGroupingObject>& object);
    void AddFloatingObject(const std::shared_ptr<CSeparateMGFloatingObject>& object);
    void SetArea(const std::shared_ptr<CSeparateMGGameArea>& area);
    void SetScenario(const std::shared_ptr<CScenario>& scenario);
    void SetFloatSpeed(float speed) { m_FloatSpeed = speed; }
    void SetUserDragSpeed(float speed) { m_UserDragSpeed = speed; }
    // Puts every floating object on or beside a grouping object drawn at random.
    void ScatterFloatingObjects();

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    void Destroy() override;
    void InitializeGame() override {}
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void PlaySeparatedScenarioToEnd();
    // The pieces the references name, resolved once a frame: every object's frame asks its overlap with all
    // the others and its pull from every grouping object, which resolving each reference per pair would
    // multiply. The lists keep their capacity, so a frame allocates nothing.
    void RefreshPieces();
    void EnsurePieces();

    std::vector<reference_ptr<CSeparateMGGroupingObject>> m_GroupingObjects;
    std::vector<reference_ptr<CSeparateMGFloatingObject>> m_FloatingObjects;
    reference_ptr<CSeparateMGGameArea> m_Area;
    reference_ptr<CScenario> m_SeparatedScenario;
    float m_SeparateTime = 1.0f;
    float m_FloatSpeed = 10.0f;
    float m_UserDragSpeed = 10.0f;

    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> m_LiveFloating;
    std::vector<std::shared_ptr<CSeparateMGGroupingObject>> m_LiveGrouping;
    std::shared_ptr<CSeparateMGGameArea> m_LiveArea;
    bool m_PiecesResolved = false;
};
} // namespace Tovra
