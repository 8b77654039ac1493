/*
 * Runs a table-laying game in which cutlery is exchanged for its twin and plates and bowls are
 * carried between piles and places. InitializeGame collects the pieces, connects their presses and
 * mixes up the table; the press handlers then change it. What lies where has no separate record: a
 * place is filled when its piece has a picture, while pile pieces and cutlery go by visibility.
 * What is in hand is kept in the carrying flags, which change through Carry, followed by
 * BlockGameObjects. Update scans the look of the table each frame, finishes the game and fires the
 * set events.
 */
#include "core/Source/Minigames/MinigamesPart2/CTableWareMinigame.h"

#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CVisibleObject.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/PictureNames.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTableWareMinigame, 0)

namespace
{
const char* const kCutleryPressedFunction = "CutleryPressed";
const char* const kPlatePressedFunction = "PlatePressed";
const char* const kBowlPressedFunction = "BowlPressed";
const char* const kPlatePileFunction = "PlatePilePressed";
const char* const kBowlPileFunction = "BowlPilePressed";
const char* const kPlateInsertedEvent = "OnPlateInserted";
// Entry i belongs to set i + 1, so index 0 is the set that SetOfPicture numbers 1. ScanTable,
// m_SetSolved and IsSetSolved use the same zero-based index.
const char* const kSetEvents[CTableWareMinigame::kSetCount] = {
    "OnSolvedSet_1", "OnSolvedSet_2", "OnSolvedSet_3", "OnSolvedSet_4", "OnSolvedSet_5"};
const char* const kTableWarePressTrigger = "OnMouseLeftButtonDown";
// What a carried piece keeps from taking input besides the ways out: the scene's game objects.
const char* const kBlockedWhileCarrying = "CGameObject";

std::shared_ptr<CMinigameObject> TableWarePieceAt(const std::vector<std::shared_ptr<CMinigameObject>>& list,
                                                  size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

size_t TableWareIndexOf(const std::vector<std::shared_ptr<CMinigameObject>>& list,
                        const CMinigameObject* piece)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].get() == piece)
            return i;
    }
    return list.size();
}

bool IsTableWarePieceShown(const CMinigameObject& piece)
{
    return piece.IsShownWithTexture();
}

// Whether a piece under this parent is drawn when its own flag is on: the nearest visible-kind ancestor's
// answer, as a piece's own visibility test gives it.
bool IsTableWareParentVisible(const CHierarchyObject* parent)
{
    for (const CHierarchyObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->GetParentPtr())
    {
        if (const CVisibleObject* visible = ancestor->GetAsVisible())
            return visible->IsVisible();
    }
    return true;
}
} // namespace

bool CTableWareMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CTableWareMinigame;
    type->AddField(CreateField("", "Wrong cutlery", &C::m_WrongCutlery));
    type->AddField(CreateField("", "Good cutlery", &C::m_GoodCutlery));
    type->AddField(CreateField("", "Plates", &C::m_Plates));
    type->AddField(CreateField("", "Plates pile", &C::m_PlatesPile));
    type->AddField(CreateField("", "Plates pile button", &C::m_PlatesPileButton));
    type->AddField(CreateField("", "Bowls", &C::m_Bowls));
    type->AddField(CreateField("", "Bowls pile", &C::m_BowlsPile));
    type->AddField(CreateField("", "Bowls pile button", &C::m_BowlsPileButton));
    type->AddField(CreateField("", "Plate Cursor tex", &C::m_PlateCursorTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Bowl Cursor tex", &C::m_BowlCursorTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    static const char* const kElementNames[kSwitchedOffCount] = {"Cutlery AE1", "Cutlery AE2", "Cutlery AE3",
                                                                 "Cutlery AE4", "Cutlery AE5", "Cutlery AE6",
                                                                 "Cutlery AE7", "Cutlery AE8"};
    static const char* const kPieceNames[kSwitchedOffCount] = {
        "Cutlery to turn on1", "Cutlery to turn on2", "Cutlery to turn on3", "Cutlery to turn on4",
        "Cutlery to turn on5", "Cutlery to turn on6", "Cutlery to turn on7", "Cutlery to turn on8"};
    // These member pointers run in step with the two name arrays: entry i of each must mean the
    // same position, or content would fill a different member from the one its label names.
    reference_ptr<CActiveElement> C::*const elements[kSwitchedOffCount] = {
        &C::m_Element1, &C::m_Element2, &C::m_Element3, &C::m_Element4,
        &C::m_Element5, &C::m_Element6, &C::m_Element7, &C::m_Element8};
    reference_ptr<CMinigameObject> C::*const pieces[kSwitchedOffCount] = {
        &C::m_TurnOn1, &C::m_TurnOn2, &C::m_TurnOn3, &C::m_TurnOn4,
        &C::m_TurnOn5, &C::m_TurnOn6, &C::m_TurnOn7, &C::m_TurnOn8};
    for (int32_t i = 0; i < kSwitchedOffCount; ++i)
    {
        type->AddField(CreateField("", kElementNames[i], elements[i]));
        type->AddField(CreateField("", kPieceNames[i], pieces[i]));
    }
    for (const char* event : kSetEvents)
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kPlateInsertedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kCutleryPressedFunction, &C::CutleryPressed));
    type->AddFunction(CreateFunction(kPlatePressedFunction, &C::PlatePressed));
    type->AddFunction(CreateFunction(kPlatePileFunction, &C::PlatePilePressed));
    type->AddFunction(CreateFunction(kBowlPileFunction, &C::BowlPilePressed));
    type->AddFunction(CreateFunction(kBowlPressedFunction, &C::BowlPressed));
    return true;
}

// The character before the extension decides the set: '3' gives 3, while '7', '0' or a letter
// gives 0, which means that the piece belongs to no set.
int32_t CTableWareMinigame::SetOfPicture(const std::string& picture)
{
    const char c = PictureNames::CharacterBeforeExtension(picture);
    return c >= '1' && c <= '5' ? c - '0' : 0;
}

// ---- Content's set-up (tests build tables with these)
// -------------------------------------------------------

void CTableWareMinigame::SetContainers(const std::shared_ptr<CHierarchyObject>& wrong,
                                       const std::shared_ptr<CHierarchyObject>& good,
                                       const std::shared_ptr<CHierarchyObject>& plates,
                                       const std::shared_ptr<CHierarchyObject>& platesPile,
                                       const std::shared_ptr<CHierarchyObject>& bowls,
                                       const std::shared_ptr<CHierarchyObject>& bowlsPile)
{
    m_WrongCutlery = reference_ptr<CHierarchyObject>(wrong);
    m_GoodCutlery = reference_ptr<CHierarchyObject>(good);
    m_Plates = reference_ptr<CHierarchyObject>(plates);
    m_PlatesPile = reference_ptr<CHierarchyObject>(platesPile);
    m_Bowls = reference_ptr<CHierarchyObject>(bowls);
    m_BowlsPile = reference_ptr<CHierarchyObject>(bowlsPile);
}

void CTableWareMinigame::SetPileButtons(const std::shared_ptr<CMinigameObject>& plates,
                                        const std::shared_ptr<CMinigameObject>& bowls)
{
    m_PlatesPileButton = reference_ptr<CMinigameObject>(plates);
    m_BowlsPileButton = reference_ptr<CMinigameObject>(bowls);
}

void CTableWareMinigame::SetCursorTextures(const std::string& plate, const std::string& bowl)
{
    m_PlateCursorTexture = plate;
    m_BowlCursorTexture = bowl;
}

void CTableWareMinigame::SetSwitchedOff(int32_t n, const std::shared_ptr<CActiveElement>& element,
                                        const std::shared_ptr<CMinigameObject>& piece)
{
    if (n < 1 || n > kSwitchedOffCount)
        return;
    *Elements()[static_cast<size_t>(n - 1)] = reference_ptr<CActiveElement>(element);
    *SwitchedPieces()[static_cast<size_t>(n - 1)] = reference_ptr<CMinigameObject>(piece);
}

std::array<reference_ptr<CActiveElement>*, CTableWareMinigame::kSwitchedOffCount>
CTableWareMinigame::Elements()
{
    return {&m_Element1, &m_Element2, &m_Element3, &m_Element4,
            &m_Element5, &m_Element6, &m_Element7, &m_Element8};
}

std::array<reference_ptr<CMinigameObject>*, CTableWareMinigame::kSwitchedOffCount>
CTableWareMinigame::SwitchedPieces()
{
    return {&m_TurnOn1, &m_TurnOn2, &m_TurnOn3, &m_TurnOn4, &m_TurnOn5, &m_TurnOn6, &m_TurnOn7, &m_TurnOn8};
}

// ---- Building the table
// ------------------------------------------------------------------------------------

void CTableWareMinigame::BuildLists()
{
    // Fills a list and its set numbers together: m_Sets gets one entry per piece, 0 included,
    // because ScanTable reads both with the same index. Leaving out pieces without a set would
    // shift the numbers after them. The name is parsed here once, so the per-frame scan needs no
    // string work.
    const auto collect =
        [this](SPieceList& list, const reference_ptr<CHierarchyObject>& root, const char* function)
    {
        list.m_Pieces.clear();
        CollectMinigameObjects(list.m_Pieces, root.lock(), GetSelf(), function);
        list.m_Sets.clear();
        for (const std::shared_ptr<CMinigameObject>& piece : list.m_Pieces)
            list.m_Sets.push_back(static_cast<int8_t>(SetOfPicture(piece->GetEffectiveTextureName())));
    };
    collect(m_Wrong, m_WrongCutlery, kCutleryPressedFunction);
    collect(m_Good, m_GoodCutlery, kCutleryPressedFunction);
    collect(m_PlatePlaces, m_Plates, kPlatePressedFunction);
    m_PlatePile.clear();
    CollectMinigameObjects(m_PlatePile, m_PlatesPile.lock(), nullptr, std::string());
    collect(m_BowlPlaces, m_Bowls, kBowlPressedFunction);
    m_BowlPile.clear();
    CollectMinigameObjects(m_BowlPile, m_BowlsPile.lock(), nullptr, std::string());
}

void CTableWareMinigame::ResolveSwitchedOff()
{
    const auto elements = Elements();
    const auto pieces = SwitchedPieces();
    for (size_t i = 0; i < m_SwitchedOff.size(); ++i)
    {
        std::shared_ptr<CMinigameObject> piece = pieces[i]->lock();
        m_SwitchedOff[i].m_Element = elements[i]->lock();
        m_SwitchedOff[i].m_Piece = piece;
        m_SwitchedOff[i].m_Twin = piece ? FindTwin(piece) : nullptr;
    }
}

// BuildLists must come first, since switching and twin searches go through the cutlery lists. The
// mixing is done on the first initialization alone; later ones renew the lists, links and input
// settings.
void CTableWareMinigame::InitializeGame()
{
    BuildLists();
    if (IsFirstTimeInitialized())
    {
        std::shared_ptr<CMinigameObject> plateButton = m_PlatesPileButton.lock();
        std::shared_ptr<CMinigameObject> bowlButton = m_BowlsPileButton.lock();
        if (plateButton && bowlButton)
        {
            plateButton->ConnectUniqueTriggerTo(kTableWarePressTrigger, this, kPlatePileFunction);
            bowlButton->ConnectUniqueTriggerTo(kTableWarePressTrigger, this, kBowlPileFunction);
        }
        for (const std::shared_ptr<CMinigameObject>& place : m_PlatePlaces.m_Pieces)
            place->SetTexture(std::string());
        for (const std::shared_ptr<CMinigameObject>& place : m_BowlPlaces.m_Pieces)
            place->SetTexture(std::string());
        // Wrong pieces go first, which puts their twins on show; the good pieces then switched at
        // random bring wrong ones back. In the other order this loop would undo the mix, because
        // it hides each wrong piece that has a twin.
        for (const std::shared_ptr<CMinigameObject>& piece : m_Wrong.m_Pieces)
            SwitchCutlery(piece);
        for (const std::shared_ptr<CMinigameObject>& piece : m_Good.m_Pieces)
        {
            // True for remainders 5 to 9, so about half of the good pieces are switched: 7
            // switches, 4 leaves the piece as it is.
            if (NiloRand() % 10 > 4)
                SwitchCutlery(piece);
        }
        const auto pieces = SwitchedPieces();
        // At a switched-off position, the piece of the pair that is on show loses its picture: the
        // named one, or its twin when the named one is hidden. This has to follow the mixing
        // above, which decides which of the two is visible.
        for (reference_ptr<CMinigameObject>* field : pieces)
        {
            std::shared_ptr<CMinigameObject> piece = field->lock();
            if (piece && !piece->IsVisible())
                piece = FindTwin(piece);
            if (piece)
                piece->SetTexture(std::string());
        }
    }
    ResolveSwitchedOff();
    SetObjectsState(m_PlatePile, true);
    SetObjectsState(m_BowlPile, true);
    SetObjectsState(m_PlatePlaces.m_Pieces, true);
    SetObjectsState(m_BowlPlaces.m_Pieces, true);
    SetObjectsUseCursor(m_Good.m_Pieces, true);
    SetObjectsUseCursor(m_Wrong.m_Pieces, true);
}

// ---- Cutlery
// -----------------------------------------------------------------------------------------------

std::shared_ptr<CMinigameObject>
CTableWareMinigame::FindTwin(const std::shared_ptr<CMinigameObject>& piece) const
{
    if (!piece)
        return nullptr;
    // The twin is the first other piece with the same pair name, with the wrong list searched
    // before the good one. Nothing demands that the two come from different lists.
    const std::string pair = PictureNames::PairName(piece->GetEffectiveTextureName());
    for (const SPieceList* list : {&m_Wrong, &m_Good})
    {
        for (const std::shared_ptr<CMinigameObject>& other : list->m_Pieces)
        {
            if (other != piece && PictureNames::PairName(other->GetEffectiveTextureName()) == pair)
                return other;
        }
    }
    return nullptr;
}

// Not a toggle: it hides the given piece and shows its twin, and a second call with the same piece
// changes nothing. The way back is a call with the twin. Without a twin it returns before hiding,
// so no gap is left.
void CTableWareMinigame::SwitchCutlery(const std::shared_ptr<CMinigameObject>& piece)
{
    std::shared_ptr<CMinigameObject> twin = FindTwin(piece);
    if (!twin)
        return;
    if (piece->IsVisible())
        piece->Hide();
    if (!twin->IsVisible())
        twin->Show();
}

// A selected inventory item blocks the presses, so a click with an item in hand does not also move
// tableware. No inventory at all counts as nothing selected.
bool CTableWareMinigame::MayPlay() const
{
    if (!IsRunning())
        return false;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return !(inventory && inventory->GetSelectedItem());
}

void CTableWareMinigame::CutleryPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!piece || !MayPlay())
        return;
    SwitchCutlery(piece);
}

void CTableWareMinigame::TurnSwitchedOffBackOn()
{
    for (const SSwitchedOff& position : m_SwitchedOff)
    {
        std::shared_ptr<CActiveElement> element = position.m_Element.lock();
        std::shared_ptr<CMinigameObject> piece = position.m_Piece.lock();
        // Waits until the element has stopped being interactive. Once the picture is back, neither
        // piece of the pair is empty, so later frames find nothing more to restore.
        if (!element || !piece || element->IsInteractive())
            continue;
        // The piece that was cleared is the one on show at the start: the named piece, or its twin when the
        // named one still has its picture. A piece with its picture and no twin was never switched off.
        if (!piece->HasEmptyTexture())
            piece = position.m_Twin.lock();
        if (piece && piece->HasEmptyTexture())
            piece->RestoreTexture();
    }
}

// ---- Carrying
// ----------------------------------------------------------------------------------------------

void CTableWareMinigame::Carry(bool plate, bool bowl, const std::shared_ptr<CMinigameObject>& from)
{
    // The carrying flags, the origin and the cursor picture change together here, so they cannot
    // disagree. At most one flag may be set; Carry(false, false, nullptr) empties the hand.
    // Callers follow with BlockGameObjects, which reads these flags.
    m_CarryingPlate = plate;
    m_CarryingBowl = bowl;
    m_CarriedFrom = from;
    SetCarriedCursorImage(plate ? m_PlateCursorTexture : bowl ? m_BowlCursorTexture : std::string());
}

void CTableWareMinigame::BlockGameObjects() const
{
    IActiveWidgetsFilter* filter = MinigameInput::Filter();
    if (filter == nullptr)
        return;
    if (m_CarryingPlate || m_CarryingBowl)
        filter->AddBlockedClass(kBlockedWhileCarrying, kInputFilterLevel);
    else
        filter->ClearFilter(kInputFilterLevel);
}

// A pile's button works while its kind is in hand, so that the piece can be put back even on an
// empty pile, or while some pile piece is visible and can be taken. With neither, it stops taking
// input.
void CTableWareMinigame::RefreshPileButtons() const
{
    const auto refresh = [](const reference_ptr<CMinigameObject>& field,
                            const std::vector<std::shared_ptr<CMinigameObject>>& pile, bool carrying)
    {
        std::shared_ptr<CMinigameObject> button = field.lock();
        if (!button)
            return;
        bool available = carrying;
        for (auto it = pile.rbegin(); !available && it != pile.rend(); ++it)
            available = (*it)->IsVisible();
        button->SetNoInput(!available);
    };
    refresh(m_PlatesPileButton, m_PlatePile, m_CarryingPlate);
    refresh(m_BowlsPileButton, m_BowlPile, m_CarryingBowl);
}

void CTableWareMinigame::PlatePilePressed()
{
    PilePressed(true);
}

void CTableWareMinigame::BowlPilePressed()
{
    PilePressed(false);
}

void CTableWareMinigame::PilePressed(bool plates)
{
    if (!MayPlay() || (plates ? m_CarryingBowl : m_CarryingPlate))
        return;
    const std::vector<std::shared_ptr<CMinigameObject>>& pile = plates ? m_PlatePile : m_BowlPile;
    const bool carrying = plates ? m_CarryingPlate : m_CarryingBowl;
    if (!carrying)
    {
        // Taking goes from the end and returning from the front, so the visible pieces stay one
        // unbroken run. With A, B, C on show, two takes hide C and B, and a return then shows B,
        // the first hidden one.
        for (auto it = pile.rbegin(); it != pile.rend(); ++it)
        {
            if ((*it)->IsVisible())
            {
                (*it)->Hide();
                Carry(plates, !plates, *it);
                break;
            }
        }
    }
    else
    {
        // The piece shown need not be the one that was taken, since a plate lifted from a place
        // also comes back here. If the whole pile is visible, the piece stays in hand.
        for (const std::shared_ptr<CMinigameObject>& piece : pile)
        {
            if (!piece->IsVisible())
            {
                piece->Show();
                Carry(false, false, nullptr);
                break;
            }
        }
    }
    BlockGameObjects();
}

// Plate and bowl places are paired by index: entry 2 of both lists is one seat, so the order under
// both containers must agree. A plate place without a bowl partner passes null, and PutOrTake then
// does nothing.
void CTableWareMinigame::PlatePressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> plate = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!plate || !MayPlay())
        return;
    const size_t index = TableWareIndexOf(m_PlatePlaces.m_Pieces, plate.get());
    PutOrTake(plate, index < m_PlatePlaces.m_Pieces.size() ? TableWarePieceAt(m_BowlPlaces.m_Pieces, index)
                                                           : nullptr);
}

void CTableWareMinigame::BowlPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> bowl = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!bowl || !MayPlay())
        return;
    const size_t index = TableWareIndexOf(m_BowlPlaces.m_Pieces, bowl.get());
    PutOrTake(index < m_BowlPlaces.m_Pieces.size() ? TableWarePieceAt(m_PlatePlaces.m_Pieces, index)
                                                   : nullptr,
              bowl);
}

void CTableWareMinigame::PutOrTake(const std::shared_ptr<CMinigameObject>& plate,
                                   const std::shared_ptr<CMinigameObject>& bowl)
{
    if (!bowl)
        return;
    bool changed = false;
    if (!m_CarryingPlate && !m_CarryingBowl)
    {
        // The bowl comes off first, as it lies on the plate; the plate can be lifted when no bowl
        // is shown.
        if (IsTableWarePieceShown(*bowl))
        {
            bowl->SetTexture(std::string());
            Carry(false, true, bowl);
            changed = true;
        }
        else if (plate && IsTableWarePieceShown(*plate))
        {
            plate->SetTexture(std::string());
            Carry(true, false, plate);
            changed = true;
        }
    }
    else if (m_CarryingPlate)
    {
        if (plate && !IsTableWarePieceShown(*plate) && !IsTableWarePieceShown(*bowl))
        {
            plate->RestoreTexture();
            Carry(false, false, nullptr);
            // The seat is now pressed through its plate: PlatePressed finds this bowl place by
            // index, so a bowl can still be added.
            bowl->SetNoInput(true);
            changed = true;
        }
    }
    else if (!IsTableWarePieceShown(*bowl))
    {
        bowl->RestoreTexture();
        Carry(false, false, nullptr);
        bowl->SetNoInput(false);
        // A bowl on a shown plate completes the seat, and both places stop taking input, so it
        // cannot be taken apart again. A bowl put down before its plate stays pressable, because
        // it has to be lifted before the plate can go down. Where there is no plate place, the
        // bowl alone is final.
        if (!plate || IsTableWarePieceShown(*plate))
        {
            bowl->SetNoInput(true);
            if (plate)
                plate->SetNoInput(true);
        }
        changed = true;
    }
    // Fires for each change of a seat, for bowls as well as plates and for taking as well as
    // putting.
    if (changed)
        FireActions(kPlateInsertedEvent);
    BlockGameObjects();
    RefreshPileButtons();
}

// Acts like a press on the matching pile, including its conditions: when MayPlay refuses or the
// pile has no hidden piece, the hand is still full afterwards. Code that must end with an empty
// hand uses ReturnCarriedPiece.
void CTableWareMinigame::DropHoldObject()
{
    if (m_CarryingPlate)
        PlatePilePressed();
    else if (m_CarryingBowl)
        BowlPilePressed();
    CBaseMinigame::DropHoldObject();
}

void CTableWareMinigame::ReturnCarriedPiece()
{
    DropHoldObject();
    if (!m_CarryingPlate && !m_CarryingBowl)
        return;
    // The pile had no room, or the game did not run: the piece goes back where it was taken from.
    if (std::shared_ptr<CMinigameObject> from = m_CarriedFrom.lock())
    {
        // A piece from a pile was hidden and needs Show; a piece from a place lost its picture and
        // needs RestoreTexture. Doing both covers either origin.
        if (!from->IsVisibleLocal())
            from->Show();
        from->RestoreTexture();
    }
    Carry(false, false, nullptr);
    BlockGameObjects();
    RefreshPileButtons();
}

// The piece goes back before the base class does its part, so that neither the carried cursor nor
// the block on game objects stays behind once the game is off the scene.
void CTableWareMinigame::OnHiddenFromScene()
{
    ReturnCarriedPiece();
    CBaseMinigame::OnHiddenFromScene();
}

void CTableWareMinigame::Destroy()
{
    ReturnCarriedPiece();
    CBaseMinigame::Destroy();
}

// ---- The frame, the finish and the skip
// --------------------------------------------------------------------

bool CTableWareMinigame::ScanTable(std::array<bool, kSetCount>& setsComplete) const
{
    // Sets start as complete, and a piece that is not shown can only clear its own, so a set to
    // which no piece belongs stays true.
    setsComplete.fill(true);
    bool solved = true;
    const auto scan = [&setsComplete, &solved](const SPieceList& list, bool cutlery) {
        // A list's pieces mostly share their parent: its visibility, an ancestor walk, is asked once for them.
        const CHierarchyObject* lastParent = nullptr;
        bool parentVisible = true;
        for (size_t i = 0; i < list.m_Pieces.size(); ++i)
        {
            const CMinigameObject& piece = *list.m_Pieces[i];
            const bool hasPicture = !piece.HasEmptyTexture();
            bool shown = hasPicture && piece.IsVisibleLocal();
            if (shown)
            {
                const CHierarchyObject* parent = piece.GetParentPtr();
                if (parent != lastParent)
                {
                    lastParent = parent;
                    parentVisible = IsTableWareParentVisible(parent);
                }
                shown = parentVisible;
            }
            // Places count by their picture alone; cutlery must be on show.
            solved = solved && (cutlery ? shown : hasPicture);
            const int8_t set = list.m_Sets[i];
            if (set > 0 && !shown)
                setsComplete[static_cast<size_t>(set - 1)] = false;
        }
    };
    // The wrong list is not scanned: where a wrong piece is on show its good twin is hidden, and
    // that already fails the scan.
    scan(m_Good, true);
    scan(m_PlatePlaces, false);
    scan(m_BowlPlaces, false);
    return solved;
}

bool CTableWareMinigame::IsSolved() const
{
    std::array<bool, kSetCount> sets{};
    return ScanTable(sets);
}

bool CTableWareMinigame::IsSetSolved(int32_t index) const
{
    if (index < 0 || index >= kSetCount)
        return false;
    std::array<bool, kSetCount> sets{};
    ScanTable(sets);
    return sets[static_cast<size_t>(index)];
}

void CTableWareMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if ((hierarchy && hierarchy->IsDataOnly()) || !IsRunning() || IsFinished())
        return;
    // Done before the scan, so a picture that comes back in this frame already counts in it.
    TurnSwitchedOffBackOn();
    std::array<bool, kSetCount> sets{};
    if (ScanTable(sets))
        FinishGame();
    // Has to run even after FinishGame above, because later frames return early once the game is
    // finished and the last set's event would be lost. An event fires when its set turns complete;
    // m_SetSolved follows both ways, so a set that is broken and laid again fires again.
    for (size_t i = 0; i < sets.size(); ++i)
    {
        if (sets[i] && !m_SetSolved[i])
            FireActions(kSetEvents[i]);
        m_SetSolved[i] = sets[i];
    }
}

void CTableWareMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    // The base class may leave the game unfinished; the table then stays as it is, and Update
    // calls this again in the next frame if it is still solved.
    if (!IsFinished())
        return;
    // A spare plate or bowl can still be in hand here, for example when a cutlery press completes
    // the table.
    ReturnCarriedPiece();
    SetObjectsState(m_PlatePile, false);
    SetObjectsState(m_BowlPile, false);
    SetObjectsState(m_PlatePlaces.m_Pieces, false);
    SetObjectsState(m_BowlPlaces.m_Pieces, false);
}

void CTableWareMinigame::SkipGame()
{
    for (const SPieceList* list : {&m_PlatePlaces, &m_BowlPlaces, &m_Good})
    {
        for (const std::shared_ptr<CMinigameObject>& piece : list->m_Pieces)
            piece->RestoreTexture();
    }
    // Besides hiding the wrong cutlery, this puts the good pieces on show as their twins; the loop
    // above gave them just their pictures.
    for (const std::shared_ptr<CMinigameObject>& piece : m_Wrong.m_Pieces)
    {
        piece->RestoreTexture();
        SwitchCutlery(piece);
    }
    // The next frame of the still running game finishes it as a skip.
    KeepSkipUntilFinish();
}
} // namespace Tovra
