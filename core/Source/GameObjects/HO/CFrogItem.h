#pragma once
// The picture pieces of a Super Frog scene. A CFrogItem is a findable piece hidden in the scene; once found
// it shows in its slot, a "Frog element image" panel inside a CFrogElement, the widget that holds one
// picture's slots. An element whose pieces are all in place is complete and shows its completed picture; its
// "Instance Number" ties it to the scene whose "Order Number" is the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"

namespace Tovra
{
class CFrogElement;
class CPanel;

class CFrogItem : public CHOItemBase
{
    TV_RTTI_CLASS(CFrogItem, CHOItemBase)

public:
    // The frog element above the piece's slot panel, found once.
    std::shared_ptr<CFrogElement> GetFrogElement();
    std::shared_ptr<CFrogElement> GetFrogElement() const;
    std::shared_ptr<CPanel> GetFrogElementImage() const;

    // The path of its frog element (the piece's own without one): pieces of one picture share it.
    const std::string& GetHoItemName() const override { return m_ElementName; }
    vec2 GetPositionInInventory() override;
    std::shared_ptr<CWidget> GetInventoryLabel() const override;
    void PrepareForScene(bool fireEvents) override;
    bool IsFrogItem() const override { return true; }
    void OnLoad() override;

private:
    reference_ptr<CPanel> m_FrogElementImage;
    mutable std::weak_ptr<CFrogElement> m_Element;
    std::string m_ElementName;
};

class CFrogElement : public CWidget
{
    TV_RTTI_CLASS(CFrogElement, CWidget)

public:
    // Every piece found and in the inventory; an element without pieces counts as complete.
    bool IsCompleted() const;
    void AddPiece(const std::shared_ptr<CFrogItem>& piece);
    const std::vector<std::shared_ptr<CFrogItem>>& GetPieces() const { return m_Pieces; }
    std::shared_ptr<CPanel> GetCompletedImage() const;
    int32_t GetInstanceNumber() const { return m_InstanceNumber; }
    std::shared_ptr<CHierarchyObject> GetHomeParent() const { return m_HomeParent.lock(); }
    // Back under the parent it had when it loaded, when that is still there.
    void ReturnToHomeParent();

    void OnLoad() override;
    void Destroy() override;

private:
    reference_ptr<CPanel> m_CompletedImage;
    int32_t m_InstanceNumber = 1;
    std::weak_ptr<CHierarchyObject> m_HomeParent;
    std::vector<std::shared_ptr<CFrogItem>> m_Pieces;
};
} // namespace Tovra
