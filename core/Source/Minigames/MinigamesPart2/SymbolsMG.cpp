#include "core/Source/Minigames/MinigamesPart2/SymbolsMG.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/PictureNames.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSymbolsMinigame, 0)

namespace
{
const char* const kLettersInsertedEvent = "On Letters inserted";
const char* const kInsertKeyEvent = "On Insert key";
const char* const kGrabKeyEvent = "On Grab key";
const char* const kLeverPushedEvent = "On lever pushed";
const char* const kLetterPressedFunction = "ButtonLetterPressed";
const char* const kNumberPressedFunction = "ButtonNumberPressed";
const char* const kLoosePressedFunction = "LooseKeyPressed";
const char* const kLeverFunction = "LeverPushed";
const char* const kSymbolsGesturesFunction = "OnMGGetExpectedGestures";
// A key's gesture triggers and the minigame's functions that hear them; a cancelled drag is an ended one.
const char* const kKeyConnections[][2] = {{"OnGrabStart", "OnMGOGrabStart"},
                                          {"OnGrabEnd", "OnMGOGrabEnd"},
                                          {"OnGrabCancel", "OnMGOGrabCancel"},
                                          {"OnGrabUpdate", "OnMGOGrabUpdate"},
                                          {"OnDragStart", "OnMGODragStart"},
                                          {"OnDragEnd", "OnMGODragEnd"},
                                          {"OnDragCancel", "OnMGODragEnd"},
                                          {"OnDragUpdate", "OnMGODragUpdate"},
                                          {"OnGetExpectedGestures", kSymbolsGesturesFunction}};
// Where a key is drawn while it moves with the drag (it never does: kept for a key content lets move).
const vec2 kKeyDragOffset{-30.0f, -30.0f};
constexpr int32_t kCursorPanelLayer = 13;
constexpr int32_t kCursorPanelBlendMode = 1;
// The input kind of a touch device's drag and of a mouse grab.
constexpr int32_t kTouchDragDevice = 8;
constexpr int32_t kMouseGrabDevice = 1;
constexpr int32_t kGrabEndByRelease = 1;
// Longer than any print step content means: a huge one would hold a run, and the skip's, for ever.
constexpr float kLongestPrintTime = 10.0f;

float SymbolsKeyDistance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool SymbolsSameWord(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

template <class List>
const typename List::value_type* SymbolsFromEnd(const List& list, size_t position)
{
    return position < list.size() ? &list[list.size() - 1 - position] : nullptr;
}
} // namespace

bool CSymbolsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSymbolsMinigame;
    type->AddField(CreateField("", "Letters", &C::m_Letters));
    type->AddField(CreateField("", "Numbers", &C::m_Numbers));
    type->AddField(CreateField("", "Labels", &C::m_Labels));
    type->AddField(CreateField("", "Loosen Letters", &C::m_LooseLetters));
    type->AddField(CreateField("", "Loosen Numbers", &C::m_LooseNumbers));
    type->AddField(CreateField("", "Letter Print Time", &C::m_LetterPrintTime));
    type->AddField(CreateField("", "Expected word", &C::m_ExpectedWord));
    type->AddField(CreateField("", "Lever", &C::m_Lever));
    type->AddField(CreateField("", "Symbols Drag Offset", &C::m_DragOffset));
    for (const char* event : {kLettersInsertedEvent, kInsertKeyEvent, kGrabKeyEvent, kLeverPushedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Cursor Panel", &C::m_CursorPanel)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction(kLetterPressedFunction, &C::ButtonLetterPressed));
    type->AddFunction(CreateFunction(kNumberPressedFunction, &C::ButtonNumberPressed));
    type->AddFunction(CreateFunction(kLoosePressedFunction, &C::LooseKeyPressed));
    type->AddFunction(CreateFunction("Letter3Inserted", &C::Letter3Inserted));
    type->AddFunction(CreateFunction("Letter7Inserted", &C::Letter7Inserted));
    type->AddFunction(CreateFunction(kLeverFunction, &C::LeverPushed));
    type->AddFunction(CreateFunction("OnMGOGrabStart", &C::OnMGOGrabStart));
    type->AddFunction(CreateFunction("OnMGOGrabEnd", &C::OnMGOGrabEnd));
    type->AddFunction(CreateFunction("OnMGOGrabCancel", &C::OnMGOGrabCancel));
    type->AddFunction(CreateFunction("OnMGOGrabUpdate", &C::OnMGOGrabUpdate));
    type->AddFunction(CreateFunction("OnMGODragStart", &C::OnMGODragStart));
    type->AddFunction(CreateFunction("OnMGODragEnd", &C::OnMGODragEnd));
    type->AddFunction(CreateFunction("OnMGODragUpdate", &C::OnMGODragUpdate));
    type->AddFunction(CreateFunction(kSymbolsGesturesFunction, &C::OnMGGetExpectedGesturesCalled));
    return true;
}

void CSymbolsMinigame::SetContainers(const std::shared_ptr<CHierarchyObject>& letters,
                                     const std::shared_ptr<CHierarchyObject>& numbers,
                                     const std::shared_ptr<CHierarchyObject>& labels,
                                     const std::shared_ptr<CHierarchyObject>& looseLetters,
                                     const std::shared_ptr<CHierarchyObject>& looseNumbers)
{
    m_Letters = reference_ptr<CHierarchyObject>(letters);
    m_Numbers = reference_ptr<CHierarchyObject>(numbers);
    m_Labels = reference_ptr<CHierarchyObject>(labels);
    m_LooseLetters = reference_ptr<CHierarchyObject>(looseLetters);
    m_LooseNumbers = reference_ptr<CHierarchyObject>(looseNumbers);
}

void CSymbolsMinigame::SetLever(const std::shared_ptr<CWidget>& lever)
{
    m_Lever = reference_ptr<CWidget>(lever);
}

std::shared_ptr<CPanel> CSymbolsMinigame::GetCursorPanel() const
{
    return m_CursorPanel.lock();
}

// ---- Keys
// --------------------------------------------------------------------------------------------------

char CSymbolsMinigame::GetKeyCharacter(const CMinigameObject& key)
{
    return PictureNames::CharacterBeforeExtension(key.GetEffectiveTextureName());
}

char CSymbolsMinigame::PrintedLetter(char letter, char digit)
{
    auto c = static_cast<uint8_t>(letter);
    if (static_cast<int8_t>(c) < 'a')
        c = static_cast<uint8_t>(c + 32);
    auto r = static_cast<uint8_t>(c + static_cast<uint8_t>(digit - '0'));
    if (r > 'z')
        r = static_cast<uint8_t>(r - 26);
    return static_cast<char>(static_cast<uint8_t>(r - 32));
}

bool CSymbolsMinigame::IsFilled(const CMinigameObject& key)
{
    return key.IsShownWithTexture();
}

std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindKey(const KeyList& list, char character, bool freeOnly)
{
    if (character == 0)
        return nullptr;
    for (const std::shared_ptr<CMinigameObject>& key : list)
    {
        if (GetKeyCharacter(*key) == character && !(freeOnly && IsFilled(*key)))
            return key;
    }
    return nullptr;
}

std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindFreeKeyFor(const KeyList& list,
                                                                  const CMinigameObject* key)
{
    if (key == nullptr || key->GetEffectiveTextureName().empty())
        return nullptr;
    return FindKey(list, GetKeyCharacter(*key), true);
}

bool CSymbolsMinigame::IsInList(const KeyList& list, const CHierarchyObject* object)
{
    return object != nullptr &&
           std::any_of(list.begin(), list.end(), [object](const auto& key) { return key.get() == object; });
}

void CSymbolsMinigame::SwapKeyPictures(CMinigameObject& a, CMinigameObject& b)
{
    const std::string taken = a.GetEffectiveTextureName();
    a.SetTexture(b.GetEffectiveTextureName());
    b.SetTexture(taken);
}

// ---- Setting up
// --------------------------------------------------------------------------------------------

void CSymbolsMinigame::SanitizeSettings()
{
    if (!std::isfinite(m_LetterPrintTime) || m_LetterPrintTime < 0.0f)
        m_LetterPrintTime = 0.0f;
    m_LetterPrintTime = std::min(m_LetterPrintTime, kLongestPrintTime);
}

void CSymbolsMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
}

void CSymbolsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
}

bool CSymbolsMinigame::IsEditing() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->IsDataOnly();
}

void CSymbolsMinigame::InitializeGame()
{
    SanitizeSettings();
    m_LetterSlots.clear();
    m_NumberSlots.clear();
    m_LooseKeys.clear();
    m_LabelList.clear();
    CollectMinigameObjects(m_LetterSlots, m_Letters.lock(), nullptr, std::string());
    CollectMinigameObjects(m_NumberSlots, m_Numbers.lock(), nullptr, std::string());
    CollectMinigameObjects(m_LooseKeys, m_LooseLetters.lock(), nullptr, std::string());
    CollectMinigameObjects(m_LooseKeys, m_LooseNumbers.lock(), nullptr, std::string());
    for (const KeyList* list : {&m_LetterSlots, &m_NumberSlots, &m_LooseKeys})
    {
        for (const std::shared_ptr<CMinigameObject>& key : *list)
        {
            key->SetMoveWithDrag(false);
            key->SetMoveWithGrab(false);
            for (const auto& [trigger, function] : kKeyConnections)
                key->ConnectUniqueTriggerTo(trigger, this, function);
            key->SetGrabAllowed(false);
            key->SetHideCursorOnGrab(true);
            key->SetDragAllowed(false);
            key->SetExtraDragOffset(kKeyDragOffset);
        }
    }
    if (std::shared_ptr<CHierarchyObject> labels = m_Labels.lock())
        CollectDescendants<CLabel>(labels.get(), m_LabelList);
    if (std::shared_ptr<CWidget> lever = m_Lever.lock())
        lever->ConnectUniqueTriggerTo("OnClick", this, kLeverFunction);
    if (!IsFirstTimeInitialized())
        return;
    for (size_t i = 0; i < m_LooseKeys.size(); ++i)
    {
        if (i < kTrayKeys)
            m_LooseKeys[i]->SetTexture(std::string());
        else
            m_LooseKeys[i]->Hide();
    }
    // Stock slots, before the print slots, keep the characters of the keys lying elsewhere: hidden, each
    // shows its key on the tray.
    for (size_t i = m_LetterSlots.size(); i-- > 0;)
    {
        if (i + kPrintSlots >= m_LetterSlots.size())
            continue;
        m_LetterSlots[i]->Hide();
        if (std::shared_ptr<CMinigameObject> loose = FindFreeKeyFor(m_LooseKeys, m_LetterSlots[i].get()))
        {
            loose->Show();
            loose->RestoreTexture();
        }
    }
    for (size_t i = m_NumberSlots.size(); i-- > 0;)
    {
        if (i + kPrintSlots < m_NumberSlots.size())
            m_NumberSlots[i]->Hide();
    }
}

void CSymbolsMinigame::StartGame()
{
    for (const KeyList* list : {&m_LetterSlots, &m_NumberSlots, &m_LooseKeys})
    {
        SetObjectsState(*list, true);
        for (const std::shared_ptr<CMinigameObject>& key : *list)
        {
            key->SetGrabAllowed(true);
            key->SetHideCursorOnGrab(true);
            key->SetDragAllowed(true);
        }
    }
    std::shared_ptr<CPanel> panel = m_CursorPanel.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!panel && hierarchy)
        panel = DynamicCast<CPanel>(hierarchy->CreateObject(kCursorPanelName, CPanel::GetStaticTypeInfo(),
                                                            GetSelfAs<CHierarchyObject>()));
    if (!panel)
        return;
    panel->SetLayer(kCursorPanelLayer);
    panel->SetVisible(false);
    panel->SetNoInput(true);
    panel->SetPivotInCenter(true);
    panel->SetBlendMode(kCursorPanelBlendMode);
    m_CursorPanel = reference_ptr<CPanel>(panel);
}

// ---- Printing
// ----------------------------------------------------------------------------------------------

void CSymbolsMinigame::WatchInsertedKeys()
{
    if (IsActive() || IsFinished())
        return;
    for (const KeyList* list : {&m_LetterSlots, &m_NumberSlots})
    {
        for (size_t p = 0; p < kPrintSlots && p < list->size(); ++p)
        {
            if (!IsFilled(**SymbolsFromEnd(*list, p)))
                return;
        }
    }
    FireActions(kLettersInsertedEvent);
}

void CSymbolsMinigame::PrintLetter()
{
    const auto n = static_cast<size_t>(std::max(m_PrintedCount, 0));
    if (n >= m_LabelList.size() || n >= m_LetterSlots.size() || n >= m_NumberSlots.size())
        return;
    CLabel& label = **SymbolsFromEnd(m_LabelList, n);
    const CMinigameObject& letterKey = **SymbolsFromEnd(m_LetterSlots, n);
    const CMinigameObject& digitKey = **SymbolsFromEnd(m_NumberSlots, n);
    if (!IsFilled(letterKey))
    {
        label.SetText(std::string());
        return;
    }
    auto letter = static_cast<uint8_t>(GetKeyCharacter(letterKey));
    if (static_cast<int8_t>(letter) < 'a')
        letter = static_cast<uint8_t>(letter + 32);
    TV_LOG_INFO(1, "letter is %s", std::string(1, static_cast<char>(letter)).c_str());
    if (!IsFilled(digitKey))
    {
        label.SetText(std::string());
        return;
    }
    const char digit = GetKeyCharacter(digitKey);
    TV_LOG_INFO(1, "digit is %s", std::string(1, digit).c_str());
    const std::string printed(1, PrintedLetter(static_cast<char>(letter), digit));
    TV_LOG_INFO(1, "set label caption to %s", printed.c_str());
    label.SetText(printed);
    label.Show();
}

void CSymbolsMinigame::PrintAllLetters()
{
    for (m_PrintedCount = 0; static_cast<size_t>(m_PrintedCount) < m_LabelList.size(); ++m_PrintedCount)
        PrintLetter();
}

std::string CSymbolsMinigame::PrintedWord() const
{
    std::string word;
    for (auto it = m_LabelList.rbegin(); it != m_LabelList.rend(); ++it)
        word += (*it)->GetText();
    return word;
}

bool CSymbolsMinigame::CheckWord() const
{
    const std::string word = PrintedWord();
    TV_LOG_INFO(1, "words: %s - %s", m_ExpectedWord.c_str(), word.c_str());
    return SymbolsSameWord(word, m_ExpectedWord);
}

void CSymbolsMinigame::StartPrintRun()
{
    m_PrintTimer = 0.0f;
    m_Printing = true;
    m_PrintedCount = 0;
    FireActions(kLeverPushedEvent);
}

void CSymbolsMinigame::LeverPushed()
{
    if (m_LetterHand || m_DigitHand)
        return;
    StartPrintRun();
}

void CSymbolsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsEditing() || IsFinished())
        return;
    WatchInsertedKeys();
    if (!m_Printing)
        return;
    m_PrintTimer -= frameTime;
    if (!(m_PrintTimer <= 0.0f))
        return;
    PrintLetter();
    ++m_PrintedCount;
    m_PrintTimer = m_LetterPrintTime;
    // Reaching or passing the label count ends the run: a machine without labels ends at its first step.
    if (static_cast<size_t>(m_PrintedCount) < m_LabelList.size())
        return;
    m_Printing = false;
    // A skip's run finishes whatever content made the expected word.
    if (CheckWord() || IsSkipping())
        FinishGame();
}

// ---- Presses
// -----------------------------------------------------------------------------------------------

bool CSymbolsMinigame::MayPress() const
{
    if (!IsActive())
        return false;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return !(inventory && inventory->GetSelectedItem());
}

void CSymbolsMinigame::ButtonLetterPressed(const SEventCallInfo& info)
{
    TV_LOG_WARNING(0, "ButtonLetterPressed");
    HandPressed(info, true);
}

void CSymbolsMinigame::ButtonNumberPressed(const SEventCallInfo& info)
{
    HandPressed(info, false);
}

void CSymbolsMinigame::HandPressed(const SEventCallInfo& info, bool letters)
{
    std::shared_ptr<CMinigameObject>& hand = letters ? m_LetterHand : m_DigitHand;
    const std::shared_ptr<CMinigameObject>& other = letters ? m_DigitHand : m_LetterHand;
    std::shared_ptr<CMinigameObject> key = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!MayPress() || other || !key)
        return;
    if (!hand && IsFilled(*key))
    {
        if (letters)
            TV_LOG_WARNING(0, "ButtonLetterPressed - pick");
        key->SetTexture(std::string());
        hand = key;
        FireActions(kGrabKeyEvent);
    }
    else if (hand)
    {
        const bool wasFree = !IsFilled(*key);
        const std::shared_ptr<CMinigameObject> held = hand;
        SwapKeyPictures(*held, *key);
        held->SetTexture(std::string());
        key->RestoreTexture();
        if (wasFree)
        {
            hand.reset();
            FireActions(kInsertKeyEvent);
            if (letters)
                TV_LOG_WARNING(0, "ButtonLetterPressed - drop");
        }
        else
        {
            FireActions(kGrabKeyEvent);
            if (letters)
                TV_LOG_WARNING(0, "ButtonLetterPressed - swap");
        }
    }
    ShowKeyOnCursor(hand ? hand->GetEffectiveTextureName() : std::string());
}

void CSymbolsMinigame::LooseKeyPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> key = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!MayPress() || !key)
        return;
    if (IsFilled(*key))
    {
        std::shared_ptr<CMinigameObject> spare;
        if (m_LetterHand)
            spare = FindFreeKeyFor(m_LooseKeys, m_LetterHand.get());
        else if (m_DigitHand)
            spare = FindFreeKeyFor(m_LooseKeys, m_DigitHand.get());
        bool taken = false;
        if (std::shared_ptr<CMinigameObject> slot = FindFreeKeyFor(m_LetterSlots, key.get());
            slot && (m_LetterHand || !m_DigitHand))
        {
            m_LetterHand = slot;
            ShowKeyOnCursor(slot->GetEffectiveTextureName());
            taken = true;
        }
        else if (std::shared_ptr<CMinigameObject> digit = FindFreeKeyFor(m_NumberSlots, key.get());
                 digit && (m_DigitHand || !m_LetterHand))
        {
            m_DigitHand = digit;
            ShowKeyOnCursor(digit->GetEffectiveTextureName());
            taken = true;
        }
        if (taken)
        {
            if (spare)
            {
                SwapKeyPictures(*spare, *key);
                spare->SetTexture(std::string());
                key->RestoreTexture();
            }
            else
            {
                key->SetTexture(std::string());
            }
        }
        FireActions(kGrabKeyEvent);
        return;
    }
    const bool letter = m_LetterHand != nullptr;
    std::shared_ptr<CMinigameObject>& hand = letter ? m_LetterHand : m_DigitHand;
    if (!hand)
        return;
    std::shared_ptr<CMinigameObject> spare = FindFreeKeyFor(m_LooseKeys, hand.get());
    if (!spare)
    {
        if (letter)
            TV_LOG_ERROR(1, "Free letter not found!");
        else
            TV_LOG_ERROR(1, "Free digit not found!");
        return;
    }
    SwapKeyPictures(*spare, *key);
    spare->SetTexture(std::string());
    key->RestoreTexture();
    hand->SetTexture(std::string());
    hand.reset();
    ShowKeyOnCursor(std::string());
    FireActions(kInsertKeyEvent);
}

void CSymbolsMinigame::InsertHeldItem(int32_t k)
{
    if (IsActive() || IsFinished() || k < 1 || static_cast<size_t>(k) > m_LetterSlots.size())
        return;
    const std::shared_ptr<CMinigameObject> target =
        m_LetterSlots[m_LetterSlots.size() - static_cast<size_t>(k)];
    if (IsFilled(*target))
        return;
    // Without an inventory nothing is held.
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    const std::shared_ptr<CItem> item = inventory ? inventory->GetSelectedItem() : nullptr;
    if (!item || item->GetName().empty())
        return;
    const std::shared_ptr<CMinigameObject> stock = FindKey(m_LetterSlots, item->GetName().back(), true);
    if (!stock)
        return;
    inventory->RemoveItem(item);
    SwapKeyPictures(*stock, *target);
    stock->SetTexture(std::string());
    target->Show();
    target->RestoreTexture();
    target->SetNoInput(false);
    FireActions(kInsertKeyEvent);
}

// ---- The cursor panel and the gestures
// ---------------------------------------------------------------------

void CSymbolsMinigame::ShowKeyOnCursor(const std::string& picture)
{
    std::shared_ptr<CPanel> panel = m_CursorPanel.lock();
    if (!panel)
        return;
    panel->SetVisible(!picture.empty());
    panel->SetTexture(picture);
    if (const std::shared_ptr<CMinigameObject>& hand = m_LetterHand ? m_LetterHand : m_DigitHand)
    {
        panel->SetWidth(hand->GetWidth());
        panel->SetHeight(hand->GetHeight());
    }
    panel->SetPivotInCenter(true);
}

void CSymbolsMinigame::PressByList(const std::shared_ptr<CHierarchyObject>& object)
{
    const SEventCallInfo info{object};
    if (IsInList(m_LetterSlots, object.get()))
        ButtonLetterPressed(info);
    else if (IsInList(m_NumberSlots, object.get()))
        ButtonNumberPressed(info);
    else if (IsInList(m_LooseKeys, object.get()))
        LooseKeyPressed(info);
}

void CSymbolsMinigame::MovePanelToSender(const std::shared_ptr<CHierarchyObject>& sender)
{
    std::shared_ptr<CPanel> panel = m_CursorPanel.lock();
    std::shared_ptr<CHierarchyObject2D> object = DynamicCast<CHierarchyObject2D>(sender);
    if (panel && object)
        panel->SetPositionAbsolute(object->GetPositionAbsolute());
}

void CSymbolsMinigame::OnMGODragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (drag != nullptr && drag->device == kTouchDragDevice)
    {
        ISceneEnvironment* environment = SceneServices().m_Environment;
        drag->offset = environment != nullptr ? environment->GetDragOffset() : vec2{};
    }
    TV_LOG_WARNING(0, "OnMGODragStart");
    std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.m_Sender);
    PressByList(sender);
    MovePanelToSender(sender);
}

void CSymbolsMinigame::OnMGODragUpdate(const SEventCallInfo& /*info*/, SDragGestureEventInfo* drag)
{
    std::shared_ptr<CPanel> panel = m_CursorPanel.lock();
    if (panel && drag != nullptr)
        panel->SetPositionAbsolute(drag->position + m_DragOffset);
}

void CSymbolsMinigame::OnMGODragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    TV_LOG_WARNING(0, "OnMGODragEnd");
    std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.m_Sender);
    std::shared_ptr<CHierarchyObject> target = drag != nullptr ? drag->dropTarget : nullptr;
    if (sender && drag != nullptr && drag->dropTarget &&
        SymbolsKeyDistance(drag->position, sender->GetPositionAbsolute()) < kDragOnKeyDistance)
        target = sender;
    if (DynamicCast<CMinigameObject>(target))
        PressByList(target);
    if (m_LetterHand || m_DigitHand)
        DropHoldObject();
}

void CSymbolsMinigame::OnMGOGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    TV_LOG_WARNING(0, "OnMGOGrabStart");
    if (grab != nullptr)
        grab->offset = vec2{};
    std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.m_Sender);
    PressByList(sender);
    MovePanelToSender(sender);
}

void CSymbolsMinigame::OnMGOGrabUpdate(const SEventCallInfo& /*info*/, SGrabGestureEventInfo* grab)
{
    std::shared_ptr<CPanel> panel = m_CursorPanel.lock();
    if (panel && grab != nullptr)
        panel->SetPositionAbsolute(grab->position);
}

void CSymbolsMinigame::OnMGOGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab)
{
    TV_LOG_WARNING(0, "OnMGOGrabEnd");
    std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.m_Sender);
    std::shared_ptr<CHierarchyObject> target = grab != nullptr ? grab->dropTarget : nullptr;
    if (sender && grab != nullptr && grab->dropTarget)
    {
        const float distance = SymbolsKeyDistance(grab->position, sender->GetPositionAbsolute());
        TV_LOG_WARNING(0, "Dist %f", static_cast<double>(distance));
        if (distance < kGrabOnKeyDistance)
            target = sender;
    }
    if (DynamicCast<CMinigameObject>(target))
        PressByList(target);
    if (grab != nullptr && grab->device == kMouseGrabDevice)
        grab->dropPending = (m_LetterHand || m_DigitHand) && grab->grabKind != kGrabEndByRelease;
    else
        DropHoldObject();
}

void CSymbolsMinigame::OnMGOGrabCancel(const SEventCallInfo& /*info*/, SGrabGestureEventInfo* /*grab*/)
{
    TV_LOG_WARNING(0, "OnMGOGrabCancel");
    DropHoldObject();
}

void CSymbolsMinigame::OnMGGetExpectedGestures(const SEventCallInfo& info)
{
    if (!IsActive() || IsFinished())
        return;
    if (std::shared_ptr<CMinigameObject> key = DynamicCast<CMinigameObject>(info.m_Sender))
    {
        const bool offered = !key->HasEmptyTexture();
        key->SetGrabAllowed(offered);
        key->SetDragAllowed(offered);
    }
}

// ---- Keys in hand
// ------------------------------------------------------------------------------------------

void CSymbolsMinigame::PutKeyIntoMachine(const std::shared_ptr<CMinigameObject>& held)
{
    if (!held)
        return;
    bool inLetters = true;
    std::shared_ptr<CMinigameObject> slot = FindFreeKeyFor(m_LetterSlots, held.get());
    if (!slot)
    {
        slot = FindFreeKeyFor(m_NumberSlots, held.get());
        inLetters = false;
    }
    if (!slot)
        return;
    const auto isEmptyPlace = [](const CMinigameObject& key)
    { return key.IsVisible() && key.HasEmptyTexture(); };
    if (isEmptyPlace(*slot))
    {
        slot->RestoreTexture();
        return;
    }
    // Without a loose key of that character the tray steps are skipped.
    std::shared_ptr<CMinigameObject> loose = FindFreeKeyFor(m_LooseKeys, slot.get());
    if (loose && isEmptyPlace(*loose))
    {
        loose->RestoreTexture();
        return;
    }
    for (const std::shared_ptr<CMinigameObject>& place : inLetters ? m_LetterSlots : m_NumberSlots)
    {
        if (isEmptyPlace(*place))
        {
            SwapKeyPictures(*slot, *place);
            place->RestoreTexture();
            return;
        }
    }
    if (loose)
    {
        for (const std::shared_ptr<CMinigameObject>& place : m_LooseKeys)
        {
            if (isEmptyPlace(*place))
            {
                SwapKeyPictures(*loose, *place);
                place->RestoreTexture();
                return;
            }
        }
    }
    TV_LOG_ERROR(1, "Con't put object to machine!");
}

void CSymbolsMinigame::ReturnHeldKeys()
{
    PutKeyIntoMachine(m_LetterHand);
    PutKeyIntoMachine(m_DigitHand);
    m_LetterHand.reset();
    m_DigitHand.reset();
    ShowKeyOnCursor(std::string());
}

void CSymbolsMinigame::DropHoldObject()
{
    ReturnHeldKeys();
    CBaseMinigame::DropHoldObject();
}

// ---- Skip, fast-forward and finish
// -------------------------------------------------------------------------

void CSymbolsMinigame::SkipGame()
{
    // A key in hand would keep the lever from printing: it goes back first, and the layout takes keys by
    // their character wherever they lie.
    ReturnHeldKeys();
    const auto lay = [this](const KeyList& slots, const char* solution)
    {
        for (size_t p = 0; p < kPrintSlots && p < slots.size(); ++p)
        {
            const char c = solution[p];
            CMinigameObject& slot = **SymbolsFromEnd(slots, p);
            if (std::shared_ptr<CMinigameObject> found = FindKey(slots, c, false))
            {
                SwapKeyPictures(*found, slot);
                slot.RestoreTexture();
                slot.Show();
            }
            if (std::shared_ptr<CMinigameObject> loose = FindKey(m_LooseKeys, c, false))
                loose->Hide();
        }
    };
    lay(m_LetterSlots, kSolutionLetters);
    lay(m_NumberSlots, kSolutionDigits);
    StartPrintRun();
    KeepSkipUntilFinish();
}

bool CSymbolsMinigame::IsAnimating(float& remaining)
{
    return CBaseMinigame::IsAnimating(remaining) || IsSkipping();
}

void CSymbolsMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!IsSkipping())
        return;
    PrintAllLetters();
    m_Printing = false;
    FinishGame();
}

void CSymbolsMinigame::SwitchKeysOff()
{
    for (const KeyList* list : {&m_LetterSlots, &m_NumberSlots, &m_LooseKeys})
    {
        SetObjectsState(*list, false);
        for (const std::shared_ptr<CMinigameObject>& key : *list)
        {
            key->SetGrabAllowed(false);
            key->SetHideCursorOnGrab(true);
            key->SetDragAllowed(false);
        }
    }
}

void CSymbolsMinigame::FinishGame()
{
    const bool wasRunning = IsActive() && !IsFinished();
    CBaseMinigame::FinishGame();
    if (wasRunning)
        SwitchKeysOff();
}

void CSymbolsMinigame::Destroy()
{
    m_LetterSlots.clear();
    m_NumberSlots.clear();
    m_LooseKeys.clear();
    m_LabelList.clear();
    m_LetterHand.reset();
    m_DigitHand.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
