#include "core/Source/GameObjects/HO/CHOEffects.h"

#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"

namespace Tovra
{
bool CHOEffects::StartItemFoundEffects(const std::shared_ptr<CHOItemBase>& /*item*/,
                                       const std::shared_ptr<CHOItemBase>& /*receiver*/,
                                       const std::string& /*functionName*/, bool /*particlesOnHitmap*/)
{
    return false;
}

void CHOEffects::UpdateImageHint(float frameTime)
{
    if (m_ImageHintTimer <= 0.0f)
        return;
    m_ImageHintTimer -= frameTime;
    if (m_ImageHintTimer <= 0.0f)
        m_ImageHintTimer = 0.0f;
}

void CHOEffects::FinishAllEffects() {}

void CHOStdEffects::ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& /*items*/,
                                                        const std::shared_ptr<CHOItemBase>& /*foundItem*/,
                                                        const SHOLabelAppearance& /*appearance*/,
                                                        const char* /*functionName*/)
{
}

void CHOFrogEffects::ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& /*items*/,
                                                         const std::shared_ptr<CHOItemBase>& foundItem,
                                                         const SHOLabelAppearance& /*appearance*/,
                                                         const char* functionName)
{
    // Without the pieces' animation the end call comes at once.
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (inventory && foundItem && functionName != nullptr &&
        std::string(functionName) == "InventoryEffectsOnItemFoundFinished")
        inventory->InventoryEffectsOnItemFoundFinished();
}
} // namespace Tovra
