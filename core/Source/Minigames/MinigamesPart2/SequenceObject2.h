#pragma once
// The symbol lock of any length (SequenceObject.h tells the two locks apart): a list of symbols, a reset at
// the first mistake, and presses judged whether or not the player holds an item.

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

class CSequenceObject2 : public CGameObject
{
    TV_RTTI_CLASS(CSequenceObject2, CGameObject)

public:
    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { m_CanShowHint = true; }
    void ConnectSymbols();
    // Empty past the list's end or for an entry that names nothing.
    std::shared_ptr<CWidget> SymbolAt(uint32_t position) const;
    std::shared_ptr<CWidget> ExpectedSymbol() const { return SymbolAt(m_CurrentSymbol); }

    void AddSymbol(const std::shared_ptr<CWidget>& symbol) { m_Symbols.emplace_back(symbol); }
    void SetHintText(const std::string& text) { m_HintText = text; }
    void SetHintTarget(const std::shared_ptr<CHierarchyObject2D>& target)
    {
        m_HintTarget = reference_ptr<CHierarchyObject2D>(target);
    }
    uint32_t GetCurrentSymbol() const { return m_CurrentSymbol; }
    bool IsResolved() const { return m_Resolved; }

    void OnLoad() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    bool HasDirectUseHint() const override { return m_CanShowHint && !m_Resolved; }
    const std::string& GetGPActionHint() const override { return m_HintText; }
    void SimulateClick(const std::shared_ptr<CWidget>& item) override;

private:
    void PlaceLock();

    std::vector<reference_ptr<CWidget>> m_Symbols;
    uint32_t m_CurrentSymbol = 0;
    bool m_Resolved = false;
    bool m_CanShowHint = false;
    std::string m_HintText;
    reference_ptr<CHierarchyObject2D> m_HintTarget;
};
} // namespace Tovra
