#pragma once
// A code machine: a row of letter keys, a row of number keys, a row of labels and a lever. The lever prints
// one upper-case letter a position onto the labels, one every "Letter Print Time": the letter of the key in
// that position moved on in the alphabet by the digit of the number key there. The printed word equal to
// "Expected word", case aside, solves it. The player moves keys between the machine's slots, a tray of loose
// keys and his hand by clicks, drags and grabs; a cursor panel shows the key in hand. A key object never
// moves: keys move as picture names between key objects, the character before a picture's extension being the
// key's own. Before the game starts two letters come from the inventory, and while it is not running it
// reports every frame that every print slot holds a key, for content to start it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CLabel;
class CMinigameObject;
class CPanel;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;
struct SGrabGestureEventInfo;

class CSymbolsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSymbolsMinigame, CBaseMinigame)

public:
    using KeyList = std::vector<std::shared_ptr<CMinigameObject>>;
    // Keys printed from: the last eight of each row.
    static constexpr size_t kPrintSlots = 8;
    // Loose keys on the tray at the first layout; the rest are hidden.
    static constexpr size_t kTrayKeys = 6;
    // A drag (a grab) let go this close to its key acts on the key itself.
    static constexpr float kDragOnKeyDistance = 30.0f;
    static constexpr float kGrabOnKeyDistance = 60.0f;
    static constexpr const char* kSolutionLetters = "orljxpit";
    static constexpr const char* kSolutionDigits = "59037204";
    static constexpr const char* kCursorPanelName = "_SMG_CURSOR_PANEL_";

    // The character of a key: the one before its picture's extension; 0 for none.
    static char GetKeyCharacter(const CMinigameObject& key);
    // The printed letter of a letter and a digit character, moved on and wrapped, upper case.
    static char PrintedLetter(char letter, char digit);

    void ButtonLetterPressed(const SEventCallInfo& info);
    void ButtonNumberPressed(const SEventCallInfo& info);
    void LooseKeyPressed(const SEventCallInfo& info);
    void Letter3Inserted() { InsertHeldItem(3); }
    void Letter7Inserted() { InsertHeldItem(7); }
    void LeverPushed();
    void OnMGOGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnMGOGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnMGOGrabCancel(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnMGOGrabUpdate(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void OnMGODragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMGODragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMGODragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void OnMGGetExpectedGesturesCalled(const SEventCallInfo& info) { OnMGGetExpectedGestures(info); }
    // An empty place offers neither a grab nor a drag.
    virtual void OnMGGetExpectedGestures(const SEventCallInfo& info);

    void InsertHeldItem(int32_t k);
    void PrintLetter();
    void PrintAllLetters();
    bool CheckWord() const;
    // The printed word in print order.
    std::string PrintedWord() const;

    const KeyList& GetLetterSlots() const { return m_LetterSlots; }
    const KeyList& GetNumberSlots() const { return m_NumberSlots; }
    const KeyList& GetLooseKeys() const { return m_LooseKeys; }
    const std::shared_ptr<CMinigameObject>& GetLetterHand() const { return m_LetterHand; }
    const std::shared_ptr<CMinigameObject>& GetDigitHand() const { return m_DigitHand; }
    std::shared_ptr<CPanel> GetCursorPanel() const;
    bool IsPrinting() const { return m_Printing; }

    void SetContainers(const std::shared_ptr<CHierarchyObject>& letters,
                       const std::shared_ptr<CHierarchyObject>& numbers,
                       const std::shared_ptr<CHierarchyObject>& labels,
                       const std::shared_ptr<CHierarchyObject>& looseLetters,
                       const std::shared_ptr<CHierarchyObject>& looseNumbers);
    void SetLever(const std::shared_ptr<CWidget>& lever);
    void SetExpectedWord(const std::string& word) { m_ExpectedWord = word; }
    void SetLetterPrintTime(float seconds) { m_LetterPrintTime = seconds; }

    void InitializeGame() override;
    void StartGame() override;
    void Update(float frameTime) override;
    void FinishGame() override;
    void SkipGame() override;
    // Every key in hand goes back into the machine or onto the tray.
    void DropHoldObject() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    static std::shared_ptr<CMinigameObject> FindKey(const KeyList& list, char character, bool freeOnly);
    static std::shared_ptr<CMinigameObject> FindFreeKeyFor(const KeyList& list, const CMinigameObject* key);
    static bool IsInList(const KeyList& list, const CHierarchyObject* object);
    static void SwapKeyPictures(CMinigameObject& a, CMinigameObject& b);
    static bool IsFilled(const CMinigameObject& key);
    bool MayPress() const;
    void HandPressed(const SEventCallInfo& info, bool letters);
    void PressByList(const std::shared_ptr<CHierarchyObject>& object);
    void ShowKeyOnCursor(const std::string& picture);
    void MovePanelToSender(const std::shared_ptr<CHierarchyObject>& sender);
    void PutKeyIntoMachine(const std::shared_ptr<CMinigameObject>& held);
    void WatchInsertedKeys();
    void ReturnHeldKeys();
    void StartPrintRun();
    void SwitchKeysOff();
    void SanitizeSettings();
    bool IsEditing() const;

    reference_ptr<CHierarchyObject> m_Letters;
    reference_ptr<CHierarchyObject> m_Numbers;
    reference_ptr<CHierarchyObject> m_Labels;
    reference_ptr<CHierarchyObject> m_LooseLetters;
    reference_ptr<CHierarchyObject> m_LooseNumbers;
    float m_LetterPrintTime = 0.3f;
    std::string m_ExpectedWord = "TALMERIX";
    reference_ptr<CWidget> m_Lever;
    vec2 m_DragOffset;
    reference_ptr<CPanel> m_CursorPanel;

    KeyList m_LetterSlots;
    KeyList m_NumberSlots;
    KeyList m_LooseKeys;
    std::vector<std::shared_ptr<CLabel>> m_LabelList;
    std::shared_ptr<CMinigameObject> m_LetterHand;
    std::shared_ptr<CMinigameObject> m_DigitHand;
    bool m_Printing = false;
    int32_t m_PrintedCount = 0;
    float m_PrintTimer = 0.0f;
};
} // namespace Tovra
