/*
 * Keeps one board cell's current object and shield in step with its templates. The first load in
 * play copies the templates under the tile; afterwards Update asks the board for a gem whenever
 * the cell is empty, and the board may answer by having a neighbouring tile call GiveObjectTo.
 * Whatever a supply or copy returns has to be stored in m_CurrentGem or m_CurrentShield, since
 * being a child of the tile does not make an object current. When an object goes, OnObjectLeft
 * tells the board and then empties the matching reference, which lets the next Update refill the
 * cell.
 */
#include "core/Source/Minigames/MatchMany/CMMTile.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMHOPickItem.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMTile, 0)

bool CMMTile::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMTile;
    type->AddField(CreateField("", MatchManyNames::kGem, &C::m_Gem));
    type->AddField(CreateField("", MatchManyNames::kShield, &C::m_Shield));
    type->AddField(CreateField("", "current gem", &C::m_CurrentGem)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "current shield", &C::m_CurrentShield)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", MatchManyNames::kIsHOGenerationPoint, &C::m_IsHOGenerationPoint));
    type->AddField(CreateField("", "HOPickItem generate at start", &C::m_GeneratePickItemAtStart));
    type->AddField(CreateField("", MatchManyNames::kIsGemDropTarget, &C::m_IsGemDropTarget)) |
        FieldDescription("When selected, new gems can be generated above and dropped on this tile.");
    return true;
}

CMMTile::CMMTile() = default;
CMMTile::~CMMTile() = default;

// A data-only hierarchy means the editor, where OnLoad shows a preview and makes no objects. A
// tile without a hierarchy counts as not editing.
bool CMMTile::IsEditing() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

std::shared_ptr<CMatchManyMinigame> CMMTile::GetMinigame() const
{
    return FindCachedAncestor<CMatchManyMinigame>(*this, m_Minigame);
}

std::shared_ptr<CMMObject> CMMTile::GetObject() const
{
    return m_CurrentGem.lock();
}

std::shared_ptr<CMMShield> CMMTile::GetShield() const
{
    return m_CurrentShield.lock();
}

std::shared_ptr<CMMObject> CMMTile::GetGemTemplate() const
{
    return m_Gem.lock();
}

std::shared_ptr<CMMShield> CMMTile::GetShieldTemplate() const
{
    return m_Shield.lock();
}

void CMMTile::SetObject(const std::shared_ptr<CMMObject>& object)
{
    m_CurrentGem = reference_ptr<CMMObject>(object);
}

// Does nothing without a current shield, so the template is kept in that case.
void CMMTile::DestroyShield(float delay)
{
    std::shared_ptr<CMMShield> shield = GetShield();
    if (!shield)
        return;
    shield->Destroy(delay);
    // Only the template goes here; m_CurrentShield stays set until OnObjectLeft, as the shield may
    // still be waiting out its delay. OnLoad makes a shield from the template when none stands, so
    // a template left behind could bring a destroyed shield back.
    m_Shield = reference_ptr<CMMShield>();
}

void CMMTile::OnObjectLeft(const std::shared_ptr<CMMObject>& object)
{
    if (!object)
        return;
    // The board is told about every object passed in, even one that is neither the current gem nor
    // the current shield; such an object clears nothing below.
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
        board->OnObjectRemoved(object);
    if (std::shared_ptr<CMMObject> current = GetObject(); current && current->GetGuid() == object->GetGuid())
    {
        m_CurrentGem = reference_ptr<CMMObject>();
    }
    else if (std::shared_ptr<CMMShield> shield = GetShield(); shield && shield->GetGuid() == object->GetGuid())
    {
        m_CurrentShield = reference_ptr<CMMShield>();
        m_Shield = reference_ptr<CMMShield>();
    }
}

// Refuses without a receiver, for an empty tile, for anything but a gem, and for a gem that is
// falling, transforming or being destroyed. The receiver is not told here: the caller has to store
// the returned gem as the receiver's object, as Update does with the result of SupplyGem.
std::shared_ptr<CMMObject> CMMTile::GiveObjectTo(const std::shared_ptr<CMMTile>& receiver)
{
    std::shared_ptr<CMMObject> object = GetObject();
    if (!receiver || !object)
        return nullptr;
    const int32_t state = object->GetState();
    if (state == CMMObject::kDestroyPending || state == CMMObject::kDestroying || state == CMMObject::kFalling ||
        state == CMMObject::kTransforming || !DynamicCast<CMMGem>(object))
        return nullptr;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return nullptr;
    m_CurrentGem = reference_ptr<CMMObject>();
    // The move changes the parent, so the screen position is read before it and put back after it.
    // The gem then starts its fall from where the player saw it instead of jumping into the new
    // cell.
    const vec2 at = object->GetPositionAbsolute();
    hierarchy->MoveObject(object, receiver, false);
    object->SetPositionAbsolute(at);
    while (object->MoveUp())
    {
    }
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
        board->RefreshGemHighlights();
    return object;
}

// Only makes the child; the caller stores it as current. The copy is sized to this tile, not to
// its template. OnLoad passes true to adopt the template's scenarios, while PlaceObject and
// PlaceBarricade pass false.
std::shared_ptr<CMMObject> CMMTile::MakeCopy(const std::shared_ptr<CMMObject>& source, bool adoptScenarios)
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!source || !hierarchy)
        return nullptr;
    std::shared_ptr<CMMObject> copy =
        DynamicCast<CMMObject>(hierarchy->CloneObject(source, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return nullptr;
    copy->TakeTemplateLook(source, GetWidth(), GetHeight());
    if (adoptScenarios)
        copy->AdoptScenarioCopies(source);
    return copy;
}

// An occupied tile is left as it is, so callers clear the tile or destroy its object first.
void CMMTile::PlaceObject(const std::shared_ptr<CMMObject>& source)
{
    if (GetObject() || !source)
        return;
    std::shared_ptr<CMMObject> copy = MakeCopy(source, false);
    m_CurrentGem = reference_ptr<CMMObject>(copy);
    if (std::shared_ptr<CMMHOPickItem> item = DynamicCast<CMMHOPickItem>(copy))
        item->StartBarricades();
    // The shield template is dropped even when the copy failed, so a later load puts no shield on
    // this cell.
    m_Shield = reference_ptr<CMMShield>();
}

void CMMTile::PlaceBarricade(const std::shared_ptr<CMMObject>& source)
{
    if (GetObject() || !source)
        return;
    std::shared_ptr<CMMObject> copy = MakeCopy(source, false);
    m_CurrentGem = reference_ptr<CMMObject>(copy);
    if (!copy)
        return;
    // The copy's scenarios of its own, so that a wall of barricades does not play one scenario for all.
    if (std::shared_ptr<CScenario> destroy = source->GetDestroyScenario();
        destroy && source->GetDestructionType() == CMMObject::kCustomScenario)
    {
        std::shared_ptr<CScenario> own = destroy->CloneForTarget(copy, copy);
        copy->SetDestroyScenario(own);
    }
    if (std::shared_ptr<CScenario> idle = source->GetIdleScenario())
    {
        std::shared_ptr<CScenario> own = idle->CloneForTarget(copy, copy);
        copy->SetIdleScenario(own);
    }
}

// Forgets the objects without destroying them; they stay children of the tile. Clear is the one
// that destroys.
void CMMTile::ClearCurrentObjects()
{
    m_CurrentGem = reference_ptr<CMMObject>();
    m_CurrentShield = reference_ptr<CMMShield>();
}

void CMMTile::Clear()
{
    if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
    {
        // Runs from the last child down, so that removing a child does not shift the ones still to
        // be visited.
        for (uint32_t i = GetChildCount(); i > 0; --i)
        {
            if (std::shared_ptr<CHierarchyObject> child = GetChild(i - 1))
                hierarchy->DestroyObject(child);
        }
    }
    m_CurrentGem = reference_ptr<CMMObject>();
    m_CurrentShield = reference_ptr<CMMShield>();
    // m_Gem is kept on purpose: without it the tile would turn into a hole and Update would never
    // refill it.
    m_Shield = reference_ptr<CMMShield>();
}

void CMMTile::ShowPreview()
{
    if (std::shared_ptr<CMMObject> gem = GetGemTemplate())
        SetTexture(gem->GetStageCount() != 0 ? gem->GetStageTexture(0) : std::string());
    else
        SetTexture(MatchManyNames::kTileTemplateTexture);
}

void CMMTile::Update(float frameTime)
{
    CPanel::Update(frameTime);
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    if (!board || !board->IsGameActive() || board->IsBusy())
        return;
    // SupplyGem returns null when nothing can fall in yet; the cell then stays empty and asks
    // again on the next frame.
    if (!GetObject() && GetGemTemplate())
        m_CurrentGem = reference_ptr<CMMObject>(board->SupplyGem(GetSelfAs<CMMTile>()));
}

void CMMTile::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    SetBlendMode(1);
}

void CMMTile::OnLoad()
{
    CPanel::OnLoad();
    const bool editing = IsEditing();
    // m_Loaded keeps a repeated load from filling the cell again. The checks below also keep an
    // object or shield that is already current, and copy a template only where there is none.
    if (!editing && !m_Loaded)
    {
        SetTexture(std::string());
        SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
        if (!GetObject())
        {
            if (std::shared_ptr<CMMObject> gem = GetGemTemplate())
                m_CurrentGem = reference_ptr<CMMObject>(MakeCopy(gem, true));
        }
        if (!GetShield())
        {
            if (std::shared_ptr<CMMShield> shield = GetShieldTemplate())
                m_CurrentShield = reference_ptr<CMMShield>(DynamicCast<CMMShield>(MakeCopy(shield, true)));
        }
    }
    if (editing)
        ShowPreview();
    else
        m_Loaded = true;
    while (MoveUp())
    {
    }
}

void CMMTile::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // The preview is taken from the gem template, so it has to follow a change of that field.
    if (field != nullptr && field->GetName() == MatchManyNames::kGem)
        ShowPreview();
}
} // namespace Tovra
