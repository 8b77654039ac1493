#pragma once
// A minigame without rules of its own: the pieces content lists do the playing, and the game is solved as
// soon as every listed piece that still exists says it is solved. A skip asks each piece to solve itself and
// the next frame finishes the game as skipped, also when a piece cannot solve itself.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMinigameObject;

class CCheckSolutionMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCheckSolutionMinigame, CBaseMinigame)

public:
    void AddConnector(const std::shared_ptr<CMinigameObject>& piece);
    const std::vector<reference_ptr<CMinigameObject>>& GetConnectors() const { return m_Connectors; }
    // Every listed piece that resolves answers solved (an empty list is).
    bool AreConnectorsSolved() const;

    void Update(float frameTime) override;
    void SkipGame() override;

private:
    std::vector<reference_ptr<CMinigameObject>> m_Connectors;
};
} // namespace Tovra
