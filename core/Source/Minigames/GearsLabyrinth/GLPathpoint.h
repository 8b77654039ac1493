#pragma once
// The nodes of the two gears labyrinths' path graphs. Content links a point to others in "Next pathpoints";
// the run-time neighbour lists hold every link from both of its sides, so the graph is undirected. A point of
// the first labyrinth also carries the flags that stop and pin its handles. In play the points are invisible;
// in an edited hierarchy they are small white squares with white lines to the points they list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/PathpointLinks.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
namespace GearsLabyrinthNames
{
inline constexpr const char* kNextPathpoints = PathpointNames::kNextPathpoints;
inline constexpr const char* kPathpointPassed = "OnPathpointPassed";
} // namespace GearsLabyrinthNames

class CGLPathpoint : public CPanel
{
    TV_RTTI_CLASS(CGLPathpoint, CPanel)

public:
    // Logged at info level with the point's name.
    void Block();
    void Unblock();
    bool IsBlocked() const { return m_Blocked; }
    bool IsSpecial() const { return m_Special; }
    void SetSpecial(bool special) { m_Special = special; }

    // The neighbour list takes p unless it holds it already.
    void AddNextPathpoint(const std::shared_ptr<CGLPathpoint>& p);
    // The i-th neighbour; empty past the end or when it has gone.
    std::shared_ptr<CGLPathpoint> GetNextPathpoint(size_t i) const;
    size_t GetNeighbourCount() const { return m_Neighbours.size(); }
    // Content's link to p, as "Next pathpoints" lists it (no neighbour changes until the next load or edit).
    void LinkTo(const std::shared_ptr<CGLPathpoint>& p) { m_NextPathpoints.emplace_back(p); }

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::vector<reference_ptr<CGLPathpoint>> m_NextPathpoints;
    bool m_StartPathpoint = false;
    bool m_EndPathpoint = false;
    bool m_Special = false;
    bool m_Checkpoint = false;
    bool m_Blocked = false;
    float m_Progress = 0.0f;

    std::vector<SPathpointLink<CGLPathpoint>> m_Neighbours;
};

class CGLPathpoint2 : public CPanel
{
    TV_RTTI_CLASS(CGLPathpoint2, CPanel)

public:
    void AddNextPathpoint(const std::shared_ptr<CGLPathpoint2>& p);
    // The first entry that names p goes; nothing when none does.
    void RemoveNextPathpoint(const std::shared_ptr<CGLPathpoint2>& p);
    std::shared_ptr<CGLPathpoint2> GetNextPathpoint(size_t i) const;
    // The same without a reference taken, for searches that visit many neighbours a frame.
    CGLPathpoint2* PeekNextPathpoint(size_t i) const;
    size_t GetNeighbourCount() const { return m_Neighbours.size(); }
    bool HasNeighbour(const CGLPathpoint2* p) const;
    void LinkTo(const std::shared_ptr<CGLPathpoint2>& p) { m_NextPathpoints.emplace_back(p); }
    // The point's place in its labyrinth's graph, for the route search; -1 outside one.
    int32_t GetGraphIndex() const { return m_GraphIndex; }
    void SetGraphIndex(int32_t index) { m_GraphIndex = index; }

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::vector<reference_ptr<CGLPathpoint2>> m_NextPathpoints;
    std::vector<SPathpointLink<CGLPathpoint2>> m_Neighbours;
    int32_t m_GraphIndex = -1;
};
} // namespace Tovra
