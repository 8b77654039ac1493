#pragma once
// Symbol locks that live in a scene, without a minigame around them: the player presses symbol widgets in a
// fixed order. A lock hears its symbols' "OnClick", counts the right presses and fires its lists on a right
// press, a reset and the solve. It places itself on the symbol to press next (or on a fixed "Hint target"),
// so that a use hint pointing at the lock lands there, with its "Hint text" as the comment.
// CSequenceObject has ten slots and a count, may let a mistake run on to the end of the attempt, and ignores
// presses while the player holds an item; CSequenceObject2 (SequenceObject2.h) takes a list of any length and
// resets at the first mistake.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
struct SEventCallInfo;

namespace SequenceLock
{
inline constexpr const char* kSolvedEvent = "OnSequenceSolved";
inline constexpr const char* kCorrectEvent = "OnCorrectSymbolPressed";
inline constexpr const char* kResetEvent = "OnSequenceReset";
inline constexpr const char* kPressFunction = "OnSymbolPressed";
inline constexpr const char* kHintTextField = "Hint text";

void AddEvents(const std::shared_ptr<CClassTypeInfo>& type);
// The lock onto the hint target when it resolves, else onto the expected symbol when there is one.
void Place(CHierarchyObject2D& lock, const std::shared_ptr<CHierarchyObject2D>& hintTarget,
           const std::shared_ptr<CWidget>& expected);
void ConnectSymbol(const std::shared_ptr<CWidget>& symbol, CRttiClass* lock);
// The hint text's font is the black bar's; the comment panel "Minor" shows it.
void HintTextFont(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts);
void GatherHintFont(const CHierarchyObject& lock, const std::string& hintText, const char* name,
                    std::vector<std::pair<std::string, std::string>>& collector);
} // namespace SequenceLock

class CSequenceObject : public CGameObject
{
    TV_RTTI_CLASS(CSequenceObject, CGameObject)

public:
    static constexpr int32_t kSlotCount = 10;

    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { m_CanShowHint = true; }
    // Back to the first symbol; a mistake remembered in "Failed" stays remembered.
    void ResetSequence();
    void ConnectSymbols();
    // The symbol at a position; empty past the slots, before them, or when the slot names nothing.
    std::shared_ptr<CWidget> SymbolAt(int32_t position) const;
    std::shared_ptr<CWidget> ExpectedSymbol() const { return SymbolAt(m_CurrentSymbol); }

    void SetSymbol(int32_t slot, const std::shared_ptr<CWidget>& symbol);
    void SetSymbolCount(int32_t count) { m_SymbolCount = count; }
    void SetResetAfterMistake(bool reset) { m_ResetAfterMistake = reset; }
    void SetHintText(const std::string& text) { m_HintText = text; }
    void SetHintTarget(const std::shared_ptr<CHierarchyObject2D>& target)
    {
        m_HintTarget = reference_ptr<CHierarchyObject2D>(target);
    }
    int32_t GetCurrentSymbol() const { return m_CurrentSymbol; }
    bool IsResolved() const { return m_Resolved; }
    bool IsFailed() const { return m_Failed; }
    bool CanShowHint() const { return m_CanShowHint; }

    void OnLoad() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    // The hint system takes the lock as a use hint at once, with its text as the comment.
    bool HasDirectUseHint() const override { return m_CanShowHint && !m_Resolved; }
    const std::string& GetGPActionHint() const override { return m_HintText; }
    // The expected symbol pressed for the player.
    void SimulateClick(const std::shared_ptr<CWidget>& item) override;

private:
    void PlaceLock();

    reference_ptr<CWidget> m_Symbols[kSlotCount];
    int32_t m_SymbolCount = kSlotCount;
    bool m_ResetAfterMistake = true;
    int32_t m_CurrentSymbol = 0;
    bool m_Resolved = false;
    bool m_Failed = false;
    bool m_CanShowHint = false;
    std::string m_HintText;
    reference_ptr<CHierarchyObject2D> m_HintTarget;
};
} // namespace Tovra
