/*
 * Runs a letter puzzle in two parts over the letters and boxes found in the whole tree, not just
 * below the minigame. The boxes handle clicks and drops through their item-box base, adding a
 * change of texture and letter events, while the minigame watches the result from Update each
 * frame. The first-part flag decides which boxes count: the ordinary ones while it is clear, the
 * special ones once it is set. InitializeGame must fill the two lists before the other steps have
 * anything to work on. The lists hold weak pointers, so each use locks an entry and passes over
 * objects that are gone.
 */
#include "core/Source/Minigames/Letters/CLettersMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLetterItem, 0)
TV_RTTI_IMPLEMENT(CLetterItemBox, 0)
TV_RTTI_IMPLEMENT(CLettersMinigame, 0)

namespace
{
const char* const kFirstPartCompletedEvent = "OnFirstPartCompleted";
const char* const kGoodLetterEvent = "OnGoodItemInsertedAndFlightFinished";
const char* const kLetterToEmptyBoxEvent = "OnItemInsertedToEmptyBox";
const char* const kLetterToFullBoxEvent = "OnItemInsertedToBoxWithOtherObject";

// Every object of the class in the object's tree, in tree order: from the top of its ancestors, which is
// the hierarchy's root once the hierarchy has loaded and the loading document's top while it loads.
template <class T>
std::vector<std::weak_ptr<T>> CollectInHierarchy(const CHierarchyObject& object)
{
    // The search climbs to the topmost ancestor first, so letters and boxes that are siblings of
    // the minigame, or lie elsewhere in the tree, are found too.
    const CHierarchyObject* top = &object;
    while (top->GetParentPtr() != nullptr)
        top = top->GetParentPtr();
    std::vector<std::shared_ptr<T>> found;
    CollectDescendants<T>(top, found);
    // The shared pointers turn into weak ones here, so the lists never keep a letter or box alive.
    return {found.begin(), found.end()};
}
} // namespace

// ---- CLetterItem -----------------------------------------------------------------------------------------

bool CLetterItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLetterItem;
    type->AddField(CreateField("", "Second Texture Name", &C::m_SecondTextureName)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a second texture for this object.");
    type->AddField(CreateField("", "Special Name", &C::m_SpecialName));
    return true;
}

// ---- CLetterItemBox --------------------------------------------------------------------------------------

bool CLetterItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLetterItemBox;
    type->AddField(CreateField("", "Special Box", &C::m_SpecialBox));
    type->AddField(CreateField("", "Display Panel", &C::m_LetterDisplayPanel));
    for (const char* event : {kGoodLetterEvent, kLetterToEmptyBoxEvent, kLetterToFullBoxEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CLetterItemBox::SetLetterDisplayPanel(const std::shared_ptr<CPanel>& panel)
{
    m_LetterDisplayPanel.Set(panel);
}

bool CLetterItemBox::HoldsItemWithUses() const
{
    std::shared_ptr<CItem> item = GetItem();
    return item && item->HasUsesLeft();
}

void CLetterItemBox::FireClickEvents(int32_t kind, const vec2& position)
{
    if (HoldsItemWithUses())
        return;
    CItemBox::FireClickEvents(kind, position);
}

// Uses the same test as FireClickEvents, so a box that would swallow the click doesn't ask for
// gestures either; the set is left as it came.
void CLetterItemBox::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (HoldsItemWithUses())
        return;
    CItemBox::GetExpectedGestures(gestures);
}

// The question has a side effect: the letter gets its look for this box before the base class
// answers. An item that is no letter goes straight to the base check.
bool CLetterItemBox::CanAcceptItem(const std::shared_ptr<CItem>& item)
{
    if (std::shared_ptr<CLetterItem> letter = DynamicCast<CLetterItem>(item))
    {
        letter->SetIconImage(m_SpecialBox ? letter->GetSecondTextureName() : letter->GetTextureName());
        // The panel shows the letter's first texture even when a special box has just given the
        // icon the second one.
        if (std::shared_ptr<CPanel> panel = m_LetterDisplayPanel.lock())
            panel->SetTexture(letter->GetTextureName());
    }
    return CItemBox::CanAcceptItem(item);
}

// An unnamed letter is ruled out first, because its empty name would equal the empty pattern of a
// box that wants nothing and fire the event there.
void CLetterItemBox::FireGoodLetter()
{
    std::shared_ptr<CLetterItem> letter = DynamicCast<CLetterItem>(GetItem());
    if (letter && !letter->GetSpecialName().empty() && IsGoodItem(letter->GetSpecialName()))
        FireActions(kGoodLetterEvent);
}

void CLetterItemBox::ItemReturnedToMap()
{
    // The base class runs first, since the code below asks the box what it holds after the return.
    // The good-letter event then comes before the general one.
    CItemBox::ItemReturnedToMap();
    if (!DynamicCast<CLetterItem>(GetItem()))
        return;
    FireGoodLetter();
    FireActions(kLetterToEmptyBoxEvent);
}

void CLetterItemBox::UseOnObject(std::shared_ptr<CItem> item)
{
    // The item is moved into the base call and can't be used afterwards, so the box's own item is
    // read instead.
    CItemBox::UseOnObject(std::move(item));
    if (!DynamicCast<CLetterItem>(GetItem()))
        return;
    FireGoodLetter();
    FireActions(kLetterToFullBoxEvent);
}

// ---- CLettersMinigame ------------------------------------------------------------------------------------

bool CLettersMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLettersMinigame;
    type->AddField(CreateField("", "First part completed", &C::m_FirstPartCompleted)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", kFirstPartCompletedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CLettersMinigame::InitializeGame()
{
    m_Letters = CollectInHierarchy<CLetterItem>(*this);
    m_Boxes = CollectInHierarchy<CLetterItemBox>(*this);
}

void CLettersMinigame::StartGame()
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(!box->IsSpecialBox());
    }
}

// Compares object identity, not names, so two letters with the same name stay distinct. A null
// letter would match an empty box, which is why Update tests the pointer first.
bool CLettersMinigame::IsLetterInAnyBox(const std::shared_ptr<CLetterItem>& letter) const
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        if (std::shared_ptr<CLetterItemBox> box = entry.lock(); box && box->GetItem() == letter)
            return true;
    }
    return false;
}

// Judges only the boxes of the current part. With the flag clear, a special box is skipped and an
// ordinary one must hold its letter; with it set, the roles swap. Boxes without a pattern make no
// demand, so a part with no demanding box counts as solved.
bool CLettersMinigame::IsPartSolved() const
{
    bool solved = true;
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        std::shared_ptr<CLetterItemBox> box = entry.lock();
        if (!box || box->IsSpecialBox() != m_FirstPartCompleted || box->GetGoodItemPattern().empty())
            continue;
        // An empty box and a box holding something other than a letter both give null here and
        // leave the part unsolved.
        std::shared_ptr<CLetterItem> letter = DynamicCast<CLetterItem>(box->GetItem());
        if (!letter || !box->IsGoodItem(letter->GetSpecialName()))
            solved = false;
    }
    return solved;
}

void CLettersMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    const CHierarchy* hierarchy = GetHierarchyPtr();
    // The test for an empty box list matters because IsPartSolved is true when there is nothing to
    // check.
    if ((hierarchy != nullptr && hierarchy->IsDataOnly()) || !IsRunning() || m_Boxes.empty())
        return;
    // In both parts every living letter must lie in some box, special or ordinary, before the part
    // is judged.
    for (const std::weak_ptr<CLetterItem>& entry : m_Letters)
    {
        std::shared_ptr<CLetterItem> letter = entry.lock();
        if (letter && !IsLetterInAnyBox(letter))
            return;
    }
    if (!IsPartSolved())
        return;
    if (m_FirstPartCompleted)
    {
        FinishGame();
        return;
    }
    // From here IsPartSolved looks at the special boxes, so the finish above can come on a later
    // Update at the earliest.
    m_FirstPartCompleted = true;
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(box->IsSpecialBox());
    }
    FireActions(kFirstPartCompletedEvent);
}

void CLettersMinigame::FinishGame()
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(false);
    }
    CBaseMinigame::FinishGame();
}

void CLettersMinigame::SkipGame()
{
    std::vector<std::shared_ptr<CLetterItemBox>> boxes;
    for (const std::weak_ptr<CLetterItemBox>& entry : m_Boxes)
    {
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
        {
            // All boxes are emptied before any is filled, so no letter is still held by its old
            // box when it is placed again.
            box->ForgetItem();
            boxes.push_back(box);
        }
    }
    std::vector<std::shared_ptr<CLetterItem>> letters;
    // Expired letters stay in the list as null, and both passes skip them.
    for (const std::weak_ptr<CLetterItem>& entry : m_Letters)
        letters.push_back(entry.lock());
    std::vector<bool> placed(letters.size(), false);
    auto place = [&](CLetterItemBox& box, size_t index)
    {
        // The mark keeps one letter from going into two boxes. With two letters named "A" and two
        // boxes wanting "A", the first box takes index 0 and the second takes index 1.
        placed[index] = true;
        box.InsertItemToBox(letters[index], false);
    };
    for (const std::shared_ptr<CLetterItemBox>& box : boxes)
    {
        for (size_t i = 0; i < letters.size(); ++i)
        {
            if (!placed[i] && letters[i] && letters[i]->GetSpecialName() == box->GetGoodItemPattern())
            {
                place(*box, i);
                break;
            }
        }
    }
    // Exact matches have all been made by now, so the leftovers fill the remaining boxes in list
    // order without taking a letter that another box wants.
    for (const std::shared_ptr<CLetterItemBox>& box : boxes)
    {
        if (box->GetItem())
            continue;
        for (size_t i = 0; i < letters.size(); ++i)
        {
            if (!placed[i] && letters[i])
            {
                place(*box, i);
                break;
            }
        }
    }
    FinishGame();
}

void CLettersMinigame::Destroy()
{
    m_Letters.clear();
    m_Boxes.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
