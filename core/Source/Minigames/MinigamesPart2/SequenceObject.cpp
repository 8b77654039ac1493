/*
 * Runs the ten-slot lock and holds the SequenceLock helpers that CSequenceObject2 calls as well.
 * OnLoad connects the symbols' clicks to OnSymbolPressed, which takes the expected symbol from
 * m_CurrentSymbol, moves the position on and chooses the list to fire from the sender,
 * m_SymbolCount, m_ResetAfterMistake and m_Failed. Once m_Resolved is set, presses and
 * ResetSequence return at once. SimulateClick leaves the state alone and fires the expected
 * widget's own click events.
 */
#include "core/Source/Minigames/MinigamesPart2/SequenceObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSequenceObject, 0)

// ---- What both locks share --------------------------------------------------------------------------------

namespace SequenceLock
{
// Both locks register their lists here under the constants they later pass to FireActions, so the
// registered and the fired names cannot drift apart.
void AddEvents(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* list : {kSolvedEvent, kCorrectEvent, kResetEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
}

// With neither a hint target nor an expected symbol the lock stays where it is.
void Place(CHierarchyObject2D& lock, const std::shared_ptr<CHierarchyObject2D>& hintTarget,
           const std::shared_ptr<CWidget>& expected)
{
    if (hintTarget)
        lock.SetPositionAbsolute(hintTarget->GetPositionAbsolute());
    else if (expected)
        lock.SetPositionAbsolute(expected->GetPositionAbsolute());
}

void ConnectSymbol(const std::shared_ptr<CWidget>& symbol, CRttiClass* lock)
{
    if (symbol)
        symbol->ConnectUniqueTriggerTo("OnClick", lock, kPressFunction);
}

void HintTextFont(const std::string& /*textName*/, int32_t contentKind, std::vector<std::string>& fonts)
{
    fonts.push_back("BlackBar" + CHierarchyObject::GetContentTypeSuffix(contentKind));
}

// The collector gets one pair of font and text, or nothing when CComment gives no font; the name
// serves only the error message.
void GatherHintFont(const CHierarchyObject& lock, const std::string& hintText, const char* name,
                    std::vector<std::pair<std::string, std::string>>& collector)
{
    std::string font;
    if (!CComment::GetMinorCommentFont(font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for %s from CComment in %s!", name,
                     lock.GetPath().c_str());
        return;
    }
    collector.emplace_back(font, hintText);
}
} // namespace SequenceLock

// ---- CSequenceObject --------------------------------------------------------------------------------------

bool CSequenceObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSequenceObject;
    // Makes the fields "Symbol 0" to "Symbol 9", each bound to its own element of m_Symbols, so
    // the number in the name is the zero-based position that m_CurrentSymbol counts.
    for (int32_t i = 0; i < kSlotCount; ++i)
        type->AddField(
            CreateElementField("", "Symbol " + std::to_string(i), &C::m_Symbols, static_cast<size_t>(i)));
    type->AddField(CreateField("", "Symbol count", &C::m_SymbolCount));
    type->AddField(CreateField("", "Reset After Mistake", &C::m_ResetAfterMistake));
    type->AddField(SetFieldFlags(CreateField("", "current_symbol", &C::m_CurrentSymbol), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "resolved", &C::m_Resolved), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Failed", &C::m_Failed), kFieldReadOnly));
    type->AddField(CreateField("", "Can show hint", &C::m_CanShowHint));
    type->AddField(CreateField("", SequenceLock::kHintTextField, &C::m_HintText)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Hint target", &C::m_HintTarget));
    type->AddFunction(CreateFunction(SequenceLock::kPressFunction, &C::OnSymbolPressed));
    type->AddFunction(CreateFunction("SetCanShowHint", &C::SetCanShowHint));
    type->AddFunction(CreateFunction("ResetSequence", &C::ResetSequence));
    SequenceLock::AddEvents(type);
    return true;
}

void CSequenceObject::SetSymbol(int32_t slot, const std::shared_ptr<CWidget>& symbol)
{
    // A slot outside 0 to 9 is dropped without a message.
    if (slot >= 0 && slot < kSlotCount)
        m_Symbols[slot] = reference_ptr<CWidget>(symbol);
}

std::shared_ptr<CWidget> CSequenceObject::SymbolAt(int32_t position) const
{
    // A saved position past the slots, or before them, names no symbol: a press there can only be wrong.
    if (position < 0 || position >= kSlotCount)
        return nullptr;
    return m_Symbols[position].lock();
}

void CSequenceObject::ConnectSymbols()
{
    for (const reference_ptr<CWidget>& symbol : m_Symbols)
        SequenceLock::ConnectSymbol(symbol.lock(), this);
}

void CSequenceObject::PlaceLock()
{
    SequenceLock::Place(*this, m_HintTarget.lock(), ExpectedSymbol());
}

void CSequenceObject::OnLoad()
{
    CGameObject::OnLoad();
    ConnectSymbols();
    // A count below ten can leave filled slots behind the last one in use. With a count of 3 and a
    // loaded position of 3, SymbolAt(3) could still return a widget, so a position at the count
    // passes no expected symbol and the lock moves only to a hint target.
    if (m_CurrentSymbol < m_SymbolCount)
        PlaceLock();
    else
        SequenceLock::Place(*this, m_HintTarget.lock(), nullptr);
}

// Example with a count of 3 and m_ResetAfterMistake off: a right press gives position 1, a wrong
// one gives 2 and sets m_Failed, and a right one gives 3, which ends in a reset and not in a
// solve.
void CSequenceObject::OnSymbolPressed(const SEventCallInfo& info)
{
    if (m_Resolved || !IsInputEnabled())
        return;
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && inventory->HasSelectedItem())
        return;
    // Taken before the position moves, since ExpectedSymbol reads m_CurrentSymbol. An empty slot
    // gives null, and then no sender counts as right.
    const std::shared_ptr<CWidget> expected = ExpectedSymbol();
    const bool right = expected && expected.get() == info.m_Sender.get();
    // A position outside the slots (a damaged save) is a wrong press that ends the attempt at once.
    const bool inSlots = m_CurrentSymbol >= 0 && m_CurrentSymbol < kSlotCount;
    // Right and wrong presses both move the position, so the comparisons with the count below see
    // the presses already made in this attempt.
    if (inSlots)
        ++m_CurrentSymbol;
    if (right)
    {
        FireActions(SequenceLock::kCorrectEvent);
        if (m_CurrentSymbol == m_SymbolCount)
        {
            if (m_Failed)
            {
                // The count is full but an earlier press was wrong. m_Failed has to be cleared
                // with the position, or the next attempt would fail even without a mistake.
                m_CurrentSymbol = 0;
                m_Failed = false;
                FireActions(SequenceLock::kResetEvent);
            }
            else
            {
                // Set before the list fires, so that an action leading to another press finds the
                // lock closed.
                m_Resolved = true;
                FireActions(SequenceLock::kSolvedEvent);
            }
        }
    }
    else if (inSlots && !m_ResetAfterMistake && m_CurrentSymbol < m_SymbolCount)
    {
        // The player is not told of the mistake before the attempt's end.
        FireActions(SequenceLock::kCorrectEvent);
        m_Failed = true;
    }
    else
    {
        // Reached by a mistake with m_ResetAfterMistake on, by a mistake on the last press, and by
        // a position outside the slots. With a count of 3, a wrong third press has already made
        // the position 3, so the branch above is passed over and the reset comes at once.
        m_CurrentSymbol = 0;
        m_Failed = false;
        FireActions(SequenceLock::kResetEvent);
    }
    ResetHintDisplay();
    PlaceLock();
}

void CSequenceObject::ResetSequence()
{
    if (m_Resolved || !IsInteractive())
        return;
    m_CurrentSymbol = 0;
    FireActions(SequenceLock::kResetEvent);
}

void CSequenceObject::SimulateClick(const std::shared_ptr<CWidget>& item)
{
    CGameObject::SimulateClick(item);
    // Slots past the count may hold widgets that are not part of the order; this keeps them from
    // being clicked.
    if (m_CurrentSymbol >= m_SymbolCount)
        return;
    if (std::shared_ptr<CWidget> expected = ExpectedSymbol())
        expected->FireClickEvents(CLICK_LEFT, vec2{});
}

void CSequenceObject::GetTextFontName(const std::string& textName, int32_t contentKind,
                                      std::vector<std::string>& fonts, const std::string& extra)
{
    if (textName == SequenceLock::kHintTextField)
        SequenceLock::HintTextFont(textName, contentKind, fonts);
    else
        CGameObject::GetTextFontName(textName, contentKind, fonts, extra);
}

void CSequenceObject::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CGameObject::GatherFontTexts(collector);
    SequenceLock::GatherHintFont(*this, m_HintText, "SequenceObjectHint", collector);
}
} // namespace Tovra
