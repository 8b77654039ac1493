#pragma once
// One cell of the match-many board. It keeps the templates of its first object ("Gem") and shield and the
// objects now standing on it; a tile with a "Gem" is a playable cell that asks the board for a gem whenever it
// is empty, a tile without one is a hole that never fills. In the editor it previews its gem.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/MatchMany/MatchManyGrid.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMatchManyMinigame;
class CMMObject;
class CMMShield;

class CMMTile : public CPanel
{
    TV_RTTI_CLASS(CMMTile, CPanel)

public:
    CMMTile();
    ~CMMTile() override;

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    virtual std::shared_ptr<CMMObject> GetObject() const;
    virtual std::shared_ptr<CMMShield> GetShield() const;
    virtual bool IsGemDropTarget() const { return m_IsGemDropTarget; }
    bool IsHole() const { return !m_Gem.lock(); }
    bool IsHOGenerationPoint() const { return m_IsHOGenerationPoint; }
    bool GeneratesPickItemAtStart() const { return m_GeneratePickItemAtStart; }
    std::shared_ptr<CMMObject> GetGemTemplate() const;
    std::shared_ptr<CMMShield> GetShieldTemplate() const;

    virtual void DestroyShield(float delay);
    // An object of this tile has left it on its way out: the board counts it, the tile forgets it.
    virtual void OnObjectLeft(const std::shared_ptr<CMMObject>& object);
    // Hands an idle gem over to the receiving tile, keeping it where it stands on screen; empty when there is
    // none to give.
    std::shared_ptr<CMMObject> GiveObjectTo(const std::shared_ptr<CMMTile>& receiver);
    // The object the board supplied now stands here.
    void SetObject(const std::shared_ptr<CMMObject>& object);
    void PlaceObject(const std::shared_ptr<CMMObject>& source);
    void PlaceBarricade(const std::shared_ptr<CMMObject>& source);
    void ClearCurrentObjects();
    void Clear();

    // A tutorial arrow aimed at the tile points at its gem.
    bool HasTutorialTarget() const { return GetObject() != nullptr; }
    std::shared_ptr<CMMObject> GetTutorialTarget() const { return GetObject(); }

    // The cell the board last put the tile in; the board checks it against its grid before it trusts it.
    const SMatchManyCell& GetCachedCell() const { return m_Cell; }
    void SetCachedCell(const SMatchManyCell& cell) { m_Cell = cell; }

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    // A copy of the template under the tile, set up to stand centred in the cell; empty when it fails.
    std::shared_ptr<CMMObject> MakeCopy(const std::shared_ptr<CMMObject>& source, bool adoptScenarios);
    void ShowPreview();
    bool IsEditing() const;

    reference_ptr<CMMObject> m_Gem;
    reference_ptr<CMMShield> m_Shield;
    reference_ptr<CMMObject> m_CurrentGem;
    reference_ptr<CMMShield> m_CurrentShield;
    bool m_IsHOGenerationPoint = false;
    bool m_GeneratePickItemAtStart = false;
    bool m_IsGemDropTarget = true;

    mutable std::weak_ptr<CMatchManyMinigame> m_Minigame;
    bool m_Loaded = false;
    SMatchManyCell m_Cell;
};
} // namespace Tovra
