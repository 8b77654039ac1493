#pragma once
// A node of the path graphs that minigames of several collections lay out in their scenes and walk: a small
// panel whose position is the node's. Content names a node's successors in "Next pathpoints"; at load every
// link becomes two-way, in both nodes' connection lists, which are what the minigames walk. The kind flags,
// "Blocked" and "Progress" are the walking minigame's to read; the node has no rules of its own. In play it is
// invisible; in an edited hierarchy it is a white square with a white line to each successor.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/PathpointLinks.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPathpoint : public CPanel
{
    TV_RTTI_CLASS(CPathpoint, CPanel)

public:
    static constexpr const char* kPassedEvent = "OnPathpointPassed";
    static constexpr const char* kPassedForwardEvent = "OnPathpointPassedForward";
    static constexpr const char* kPassedBackwardEvent = "OnPathpointPassedBackward";

    // ---- The graph, as the minigames walk it
    int32_t GetConnectionCount() const { return static_cast<int32_t>(m_Connections.size()); }
    // Empty for an index outside the list and for a neighbour that has gone. Inline: walks take a
    // neighbour at every step.
    std::shared_ptr<CPathpoint> GetConnection(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_Connections.size())
            return nullptr;
        return LockLive(m_Connections[static_cast<size_t>(index)].m_Point);
    }
    // The same without a reference taken, for searches that visit many neighbours a frame (inline too: a
    // route search peeks at every link).
    CPathpoint* PeekConnection(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_Connections.size())
            return nullptr;
        return m_Connections[static_cast<size_t>(index)].Peek();
    }
    // Appends the node unless an entry already names it.
    void AddConnection(const std::shared_ptr<CPathpoint>& point);
    // Content's link to the node, as "Next pathpoints" lists it (the connections change at the next load).
    void LinkTo(const std::shared_ptr<CPathpoint>& point) { m_NextPathpoints.emplace_back(point); }

    // A piece moved past this node towards the other end of its segment: "OnPathpointPassedBackward" when
    // that end's "Progress" is lower, else "OnPathpointPassedForward", then "OnPathpointPassed".
    void FirePassed(const CPathpoint& otherEnd);

    // ---- Flags
    void Block() { m_Blocked = true; }
    void Unblock() { m_Blocked = false; }
    bool IsStart() const { return m_Start; }
    bool IsEnd() const { return m_End; }
    bool IsSpecial() const { return m_Special; }
    bool IsCheckpoint() const { return m_Checkpoint; }
    bool IsBlocked() const { return m_Blocked; }
    float GetProgress() const { return m_Progress; }
    void SetProgress(float progress) { m_Progress = progress; }

    // ---- Overrides
    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    std::vector<reference_ptr<CPathpoint>> m_NextPathpoints;
    bool m_Start = false;
    bool m_End = false;
    bool m_Special = false;
    bool m_Checkpoint = false;
    bool m_Blocked = false;
    float m_Progress = 0.0f;

    std::vector<SPathpointLink<CPathpoint>> m_Connections;
};
} // namespace Tovra
