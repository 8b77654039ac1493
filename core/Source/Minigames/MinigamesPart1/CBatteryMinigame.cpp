/*
 * Adds up the numbers in the tags of the items placed in each link's boxes and finishes the game
 * once every link is on. A link polls its boxes each frame and does the work of reading tags,
 * tinting, summing and playing a scenario only when a box holds a different item from the one it
 * last saw. The minigame never calls into the boxes: it collects the links below it once and reads
 * their on state in its own update. The link's state carries over from frame to frame, so a
 * scenario plays on a change and not on every frame.
 */
#include "core/Source/Minigames/MinigamesPart1/CBatteryMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBatteryLink, 0)
TV_RTTI_IMPLEMENT(CBatteryMinigame, 0)

namespace
{
// A colour piece runs 0 to 255; the factor is the single-precision 1/255 taken as a double.
const double kBatteryColorScale = static_cast<double>(1.0f / 255.0f);
const color kBatteryWhite{1.0f, 1.0f, 1.0f, 1.0f};

int32_t ReadBatteryTagPiece(const std::string& piece)
{
    // A piece that is no number, or one out of range, leaves the 0 it starts with.
    int32_t value = 0;
    if (!ParseInt(piece.data(), piece.size(), value))
        return 0;
    return value;
}
} // namespace

bool CBatteryLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBatteryLink;
    type->AddField(CreateField("", "Required Val", &C::m_RequiredValue));
    type->AddField(CreateField("", "Item Box1", &C::m_Box1));
    type->AddField(CreateField("", "Item Box2", &C::m_Box2));
    type->AddField(CreateField("", "Item Box3", &C::m_Box3));
    type->AddField(CreateField("", "Item Box4", &C::m_Box4));
    type->AddField(CreateField("", "Label", &C::m_Label));
    type->AddField(CreateField("", "On Scenario", &C::m_OnScenario));
    type->AddField(CreateField("", "Off Scenario", &C::m_OffScenario));
    type->AddField(SetFieldFlags(CreateField("", "On", &C::m_On), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Sum", &C::m_Sum), kFieldReadOnly));
    return true;
}

bool CBatteryMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// ---- The link ----------------------------------------------------------------------------------------------

reference_ptr<CItemBox>& CBatteryLink::BoxField(size_t index)
{
    switch (index)
    {
    case 0:
        return m_Box1;
    case 1:
        return m_Box2;
    case 2:
        return m_Box3;
    default:
        return m_Box4;
    }
}

void CBatteryLink::SetBox(size_t index, const std::shared_ptr<CItemBox>& box)
{
    // An index of 4 or more is dropped here, because BoxField would answer it with the fourth box
    // and overwrite that one.
    if (index < kBoxCount)
        BoxField(index).Set(box);
}

void CBatteryLink::SetLabel(const std::shared_ptr<CLabel>& label)
{
    m_Label.Set(label);
}

void CBatteryLink::SetOnScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_OnScenario.Set(scenario);
}

void CBatteryLink::SetOffScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_OffScenario.Set(scenario);
}

void CBatteryLink::ParseItem(const std::shared_ptr<CItem>& item, int32_t& value, color& tint)
{
    // Both outputs are set before any early return, so no value from a previous item can leak
    // through.
    value = 0;
    tint = kBatteryWhite;
    if (!item)
        return;
    m_TagPieces.clear();
    SplitByChar(m_TagPieces, ':', item->GetTag());
    // Pieces after the fourth are ignored and alpha stays 1. The tag "5:255:0:51" gives the value
    // 5 and a tint of about 1, 0, 0.2.
    if (m_TagPieces.size() < 4)
        return;
    value = ReadBatteryTagPiece(m_TagPieces[0]);
    tint.r = static_cast<float>(ReadBatteryTagPiece(m_TagPieces[1]) * kBatteryColorScale);
    tint.g = static_cast<float>(ReadBatteryTagPiece(m_TagPieces[2]) * kBatteryColorScale);
    tint.b = static_cast<float>(ReadBatteryTagPiece(m_TagPieces[3]) * kBatteryColorScale);
}

void CBatteryLink::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::array<std::shared_ptr<CItemBox>, kBoxCount> boxes;
    bool changed = false;
    for (size_t i = 0; i < kBoxCount; ++i)
    {
        // The boxes are locked once and held, so the second loop works on the same ones this loop
        // compared.
        boxes[i] = BoxField(i).lock();
        if (boxes[i] && boxes[i]->GetItem() != m_SeenItems[i].lock())
            changed = true;
    }
    if (!changed)
        return;

    int64_t sum = 0;
    bool missing = false;
    for (size_t i = 0; i < kBoxCount; ++i)
    {
        // An unset box neither adds to the sum nor counts as missing, so a link can be built with
        // fewer than four boxes.
        if (!boxes[i])
            continue;
        const std::shared_ptr<CItem> item = boxes[i]->GetItem();
        m_SeenItems[i] = item;
        int32_t value = 0;
        color tint = kBatteryWhite;
        ParseItem(item, value, tint);
        boxes[i]->SetColor(tint);
        // An item worth 0 and an empty box add the same, so emptiness is noted apart: 3 and 4 with
        // a third box empty sum to 7, yet do not switch on a link that requires 7.
        if (!item)
            missing = true;
        sum += value;
    }
    // Four tags of the largest numbers must not wrap the sum round to a small one.
    const int32_t newSum = SaturatedInt32(sum);
    // The label is written only when the sum changes, so a link whose sum stays 0 leaves the
    // label's own text alone.
    if (newSum != m_Sum)
    {
        m_Sum = newSum;
        if (const std::shared_ptr<CLabel> label = m_Label.lock())
            label->SetText(IntToDecimalString(m_Sum));
    }
    const bool on = m_Sum == m_RequiredValue && !missing;
    // Swapping items in a way that leaves the state as it was plays no scenario.
    if (on == m_On)
        return;
    m_On = on;
    if (const std::shared_ptr<CScenario> scenario = (on ? m_OnScenario : m_OffScenario).lock())
        scenario->Play();
}

// ---- The minigame ------------------------------------------------------------------------------------------

void CBatteryMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly()) || !IsInteractive())
        return;
    // The links are gathered on the first interactive frame and kept; a link added below the
    // minigame later is not picked up.
    if (!m_LinksCollected)
    {
        m_Links.clear();
        CollectDescendants<CBatteryLink>(this, m_Links);
        m_LinksCollected = true;
    }
    // Without links the loop below would find nothing that is off and the game would finish at
    // once.
    if (m_Links.empty())
        return;
    for (const std::shared_ptr<CBatteryLink>& link : m_Links)
    {
        if (!link->IsOn())
            return;
    }
    FinishGame();
}
} // namespace Tovra
