#pragma once
// Letters put into letter boxes with the ordinary item-box mechanics, in two parts: the ordinary boxes must
// all hold their wanted letters, then the special boxes open and must hold theirs.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CLetterItem : public CItem
{
    TV_RTTI_CLASS(CLetterItem, CItem)

public:
    const std::string& GetSpecialName() const { return m_SpecialName; }
    const std::string& GetSecondTextureName() const { return m_SecondTextureName; }
    void SetLetter(const std::string& specialName, const std::string& secondTexture)
    {
        m_SpecialName = specialName;
        m_SecondTextureName = secondTexture;
    }

private:
    std::string m_SecondTextureName;
    std::string m_SpecialName;
};

class CLetterItemBox : public CItemBox
{
    TV_RTTI_CLASS(CLetterItemBox, CItemBox)

public:
    // The letter's special name is the one this box wants, as a whole.
    bool IsGoodItem(const std::string& specialName) const { return specialName == GetGoodItemPattern(); }
    bool IsSpecialBox() const { return m_SpecialBox; }
    void SetSpecialBox(bool special) { m_SpecialBox = special; }
    void SetLetterDisplayPanel(const std::shared_ptr<CPanel>& panel);

    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void UseOnObject(std::shared_ptr<CItem> item) override;
    void ItemReturnedToMap() override;
    bool CanAcceptItem(const std::shared_ptr<CItem>& item) override;

private:
    // Whether the box holds an item that still has uses: it then takes no clicks.
    bool HoldsItemWithUses() const;
    void FireGoodLetter();

    bool m_SpecialBox = false;
    reference_ptr<CPanel> m_LetterDisplayPanel;
};

class CLettersMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CLettersMinigame, CBaseMinigame)

public:
    bool IsLetterInAnyBox(const std::shared_ptr<CLetterItem>& letter) const;
    bool IsFirstPartCompleted() const { return m_FirstPartCompleted; }
    const std::vector<std::weak_ptr<CLetterItem>>& GetLetters() const { return m_Letters; }
    const std::vector<std::weak_ptr<CLetterItemBox>>& GetBoxes() const { return m_Boxes; }

    void Update(float frameTime) override;
    void Destroy() override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    bool IsPartSolved() const;

    bool m_FirstPartCompleted = false;
    std::vector<std::weak_ptr<CLetterItem>> m_Letters;
    std::vector<std::weak_ptr<CLetterItemBox>> m_Boxes;
};
} // namespace Tovra
