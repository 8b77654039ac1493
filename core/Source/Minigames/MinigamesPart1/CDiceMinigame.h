#pragma once
// The dice: each die shows one of its sides and turns to the next with a click; links pair two dice with the
// sum they must show, and picture whether they do. The game is won on the first frame every link of the
// location is right. Dice and links may stand anywhere in the location, not only below the minigame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CDiceObject : public CPanel
{
    TV_RTTI_CLASS(CDiceObject, CPanel)

public:
    uint32_t GetValue() const { return m_Value; }
    void SetValue(uint32_t value) { m_Value = value; }
    uint32_t GetSkipValue() const { return m_SkipValue; }
    void SetSkipValue(uint32_t value) { m_SkipValue = value; }
    void SetTextures(std::vector<std::string> textures) { m_Textures = std::move(textures); }
    size_t GetSideCount() const { return m_Textures.size(); }
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    // The side of the value as the die's picture; nothing for a value past the sides.
    void ShowSide();

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    // A left click or a tap on a die that is not locked turns it to its next side, the last back to the first.
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    std::vector<std::string> m_Textures;
    uint32_t m_Value = 0;
    uint32_t m_SkipValue = 0;
    bool m_Locked = false;
};

class CDiceLink : public CPanel
{
    TV_RTTI_CLASS(CDiceLink, CPanel)

public:
    void SetDice(const std::shared_ptr<CDiceObject>& first, const std::shared_ptr<CDiceObject>& second)
    {
        m_First = reference_ptr<CDiceObject>(first);
        m_Second = reference_ptr<CDiceObject>(second);
        m_SeenGeneration = 0;
    }
    void SetSum(uint32_t sum) { m_Sum = sum; }
    void SetTextures(const std::string& good, const std::string& bad)
    {
        m_GoodTexture = good;
        m_BadTexture = bad;
        m_Shown = kShownNone;
    }
    // Whether the two dice show the sum, with the good or the bad picture to say so; false, the picture kept,
    // while a die is missing.
    bool UpdateLink();
    // The same, told the object registry's generation by a caller that asks many links in one go.
    bool UpdateLink(uint64_t generation);

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    static constexpr int8_t kShownNone = -1;

    // The two dice as the last look-up found them, kept while the object registry's generation stays the
    // same: the frame's check asks every link, and two look-ups and casts a link were most of its cost.
    void ResolveDice(uint64_t generation);

    std::string m_GoodTexture;
    std::string m_BadTexture;
    reference_ptr<CDiceObject> m_First;
    reference_ptr<CDiceObject> m_Second;
    uint32_t m_Sum = 0;

    CDiceObject* m_FirstSeen = nullptr;
    CDiceObject* m_SecondSeen = nullptr;
    uint64_t m_SeenGeneration = 0;
    // Which picture the link shows: 1 the good one, 0 the bad one, or neither yet.
    int8_t m_Shown = kShownNone;
};

class CDiceMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CDiceMinigame, CBaseMinigame)

public:
    // Every link right: true for an empty list, which the frame's check leaves unfinished.
    bool IsSolved();
    size_t GetLinkCount() const { return m_Links.size(); }

    void InitializeGame() override;
    void Update(float frameTime) override;
    void SkipGame() override;
    void FinishGame() override;

private:
    // The links still alive, as plain pointers while the object registry's generation stays the same.
    const std::vector<CDiceLink*>& LiveLinks(uint64_t generation);

    std::vector<std::weak_ptr<CDiceLink>> m_Links;
    std::vector<std::weak_ptr<CDiceObject>> m_Dice;
    std::vector<CDiceLink*> m_LiveLinks;
    uint64_t m_LiveGeneration = 0;
};
} // namespace Tovra
