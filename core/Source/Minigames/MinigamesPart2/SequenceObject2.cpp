/*
 * Runs the lock over a list of symbols, with the SequenceLock helpers for its events, placing and
 * hint font. OnLoad connects the widgets listed by then and places the lock; a symbol added later
 * is heard only after another ConnectSymbols. From then on OnSymbolPressed moves m_CurrentSymbol,
 * either one step on or back to 0, and the lock is solved when the position reaches the list's
 * size.
 */
#include "core/Source/Minigames/MinigamesPart2/SequenceObject2.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Minigames/MinigamesPart2/SequenceObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSequenceObject2, 0)

bool CSequenceObject2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSequenceObject2;
    type->AddField(CreateVectorField("", "symbols", &C::m_Symbols));
    type->AddField(CreateField("", "current_symbol", &C::m_CurrentSymbol));
    type->AddField(CreateField("", "resolved", &C::m_Resolved));
    type->AddField(CreateField("", "Can show hint", &C::m_CanShowHint));
    type->AddField(CreateField("", SequenceLock::kHintTextField, &C::m_HintText));
    type->AddField(CreateField("", "Hint target", &C::m_HintTarget));
    type->AddFunction(CreateFunction(SequenceLock::kPressFunction, &C::OnSymbolPressed));
    type->AddFunction(CreateFunction("SetCanShowHint", &C::SetCanShowHint));
    SequenceLock::AddEvents(type);
    return true;
}

std::shared_ptr<CWidget> CSequenceObject2::SymbolAt(uint32_t position) const
{
    // The position is unsigned, so one comparison covers the whole range. After the solve it
    // equals the size and gives null, which also leaves SimulateClick with nothing to press.
    return position < m_Symbols.size() ? m_Symbols[position].lock() : nullptr;
}

void CSequenceObject2::ConnectSymbols()
{
    for (const reference_ptr<CWidget>& symbol : m_Symbols)
        SequenceLock::ConnectSymbol(symbol.lock(), this);
}

void CSequenceObject2::PlaceLock()
{
    SequenceLock::Place(*this, m_HintTarget.lock(), ExpectedSymbol());
}

void CSequenceObject2::OnLoad()
{
    CGameObject::OnLoad();
    ConnectSymbols();
    PlaceLock();
}

void CSequenceObject2::OnSymbolPressed(const SEventCallInfo& info)
{
    if (m_Resolved || !IsInputEnabled())
        return;
    const std::shared_ptr<CWidget> expected = ExpectedSymbol();
    // Widgets are compared by identity. An entry that names nothing gives null, so each press at
    // that position takes the reset branch.
    if (expected && expected.get() == info.m_Sender.get())
    {
        // The position moves before the list fires, so its actions already see the next expected
        // symbol. In a list of 3, the third right press makes it 3 and solves the lock.
        ++m_CurrentSymbol;
        FireActions(SequenceLock::kCorrectEvent);
        if (m_CurrentSymbol == m_Symbols.size())
        {
            // Set first, so that a press caused by the solve actions is turned away.
            m_Resolved = true;
            FireActions(SequenceLock::kSolvedEvent);
        }
    }
    else
    {
        m_CurrentSymbol = 0;
        FireActions(SequenceLock::kResetEvent);
    }
    ResetHintDisplay();
    PlaceLock();
}

void CSequenceObject2::SimulateClick(const std::shared_ptr<CWidget>& item)
{
    CGameObject::SimulateClick(item);
    if (std::shared_ptr<CWidget> expected = ExpectedSymbol())
        expected->FireClickEvents(CLICK_LEFT, vec2{});
}

void CSequenceObject2::GetTextFontName(const std::string& textName, int32_t contentKind,
                                       std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName == SequenceLock::kHintTextField)
        SequenceLock::HintTextFont(textName, contentKind, fonts);
    else
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CSequenceObject2::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    SequenceLock::GatherHintFont(*this, m_HintText, "SequenceObject2Hint", collector);
}
} // namespace Tovra
