#pragma once
// The achievement item panel of one collectible: its "Achievement" follows "Collectible", and the first
// entry of a location after the collectible was completed runs "OnFirstShow" (once for the collectible,
// however many panels show it).

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Achievements/CAchievementItemPanel.h"

namespace Tovra
{
class CCollectible;

class CCollectibleItemPanel : public CAchievementItemPanel
{
    TV_RTTI_CLASS(CCollectibleItemPanel, CAchievementItemPanel)

public:
    std::shared_ptr<CCollectible> GetCollectible() const { return m_Collectible.lock(); }

    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;

protected:
    // Marks the inherited properties that the collectible decides.
    virtual void ConfigureProperties();

private:
    reference_ptr<CCollectible> m_Collectible;
};
} // namespace Tovra
