#include "core/Source/Minigames/MinigamesPart1/CCheckSolutionMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCheckSolutionMinigame, 0)

bool CCheckSolutionMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCheckSolutionMinigame;
    type->AddField(CreateVectorField("", "Connectors", &C::m_Connectors));
    return true;
}

void CCheckSolutionMinigame::AddConnector(const std::shared_ptr<CMinigameObject>& piece)
{
    reference_ptr<CMinigameObject> entry;
    entry.Set(piece);
    m_Connectors.push_back(std::move(entry));
}

bool CCheckSolutionMinigame::AreConnectorsSolved() const
{
    // Every piece is asked, also after one has answered no: a piece tells its own change of answer as it is
    // asked, so a later adder bar whose sum comes right must light while an earlier one is still wrong.
    bool solved = true;
    for (const reference_ptr<CMinigameObject>& connector : m_Connectors)
    {
        const std::shared_ptr<CMinigameObject> piece = connector.lock();
        if (piece && !piece->IsSolved())
            solved = false;
    }
    return solved;
}

void CCheckSolutionMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsFinished() || !IsRunning())
        return;
    // The pieces are asked on the skip's frame too: a piece tells its own change of answer as it is asked (an
    // adder's bar lights), and a skip that only solved them would finish with every bar still dark. A skip
    // kept marked until here finishes even when a piece could not solve itself: otherwise the game would run
    // on after "OnSkipped" with its skip button already spent.
    const bool solved = AreConnectorsSolved();
    if (IsSkipping() || solved)
        FinishGame();
}

void CCheckSolutionMinigame::SkipGame()
{
    for (const reference_ptr<CMinigameObject>& connector : m_Connectors)
    {
        if (const std::shared_ptr<CMinigameObject> piece = connector.lock())
            piece->Solve();
    }
    KeepSkipUntilFinish();
}
} // namespace Tovra
