#pragma once
// Definitions of the second item system: what one kind of item is, apart from any copy of it the player
// holds - its dictionary name, the sounds of its pick-up and of its insertion, how many copies may ever
// exist, how it looks in each place it shows (presets per appearance state, or a default appearance built
// from a texture), how an owner sizes itself around it, and whether it skips its drop and insert
// animations. Copies are instances, made only by the definition. Tool items differ only in their inventory.
// The item settings carry the one project-wide switch the item widgets read while an item is dragged.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CItemV2Appearance;
class CItemV2Instance;
class CItemV2Inventory;
class CToolInventory;

// "<prefix>_%X_%X_%X_%X" over the four 32-bit words of the identifier's GUID part.
std::string ItemV2NameAfterGuid(const char* prefix, const NILO_GUID& guid);

class CItemV2Def : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemV2Def, CHierarchyObject)

public:
    // The appearance states that callers ask for.
    static constexpr int32_t kStateInOwner = 1;
    static constexpr int32_t kStateInSlot = 2;
    static constexpr int32_t kStateHelpPicture = 3;
    static constexpr int32_t kStateCarried = 4;

    virtual const std::string& GetItemName() const { return m_ItemName; }
    // Play the definition's sound; false when sounds are suppressed, none is named or none started.
    virtual bool PlayPickSound();
    virtual bool PlayInsertSound();
    // A new instance of this definition in its hierarchy; empty once "Max Instances" (0: no bound) were made,
    // also after some were destroyed and across a saved game.
    virtual std::shared_ptr<CItemV2Instance> CreateInstance();
    // "Default Appearance", built once ("__DefAppearance") from the default fields when empty.
    virtual std::shared_ptr<CItemV2Appearance> GetDefaultAppearance();
    // The first preset of "Appearances" for the state (built once from its fields when it names none);
    // without one, the default appearance when asked to fall back, else empty.
    virtual std::shared_ptr<CItemV2Appearance> GetAppearance(int32_t state, bool fallBackToDefault);
    virtual std::shared_ptr<CHierarchyObject> GetFlyEffectTemplate() { return nullptr; }
    // The registered inventory of the definition's kind: the item inventory (kind 0) here.
    virtual std::shared_ptr<CItemV2Inventory> GetInventory();
    virtual bool HasNoDropAnimation() const { return m_NoDropAnimation; }
    virtual bool HasNoInsertAnimation() const { return m_NoInsertAnimation; }
    virtual bool HasFixedAspectRatio() const { return m_FixedAspectRatio; }
    virtual bool OverridesOwnerSize() const { return m_OverrideOwnerSize; }
    virtual std::pair<int32_t, int32_t> GetOwnerSizeOverride() const { return {m_OwnerWidth, m_OwnerHeight}; }
    // The device's drag offset.
    virtual vec2 GetDragOffset() const;
    virtual std::shared_ptr<CItemV2Instance> CreateInstanceObject();
    // The kind-0 inventory, as the actions name it.
    std::shared_ptr<CItemV2Inventory> GetDefaultInventory();
    int32_t GetCreatedInstances() const { return m_CreatedInstances; }
    int32_t GetMaxInstances() const { return m_MaxInstances; }

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

    // While the counter is above 0 definitions and owners play none of their own sounds. Script that hands
    // out an item brackets the hand-over with a scope of CItemV2SoundSuppression; the counter never goes
    // below 0.
    static void SuppressSounds();
    static void ResumeSounds();
    static int32_t GetSoundSuppression();

protected:
    // A bare instance object of the class in the definition's hierarchy, named after its identifier.
    std::shared_ptr<CItemV2Instance> MakeInstanceObject(const std::shared_ptr<CClassTypeInfo>& type);

private:
    bool PlaySound(const std::string& source, bool mechanic);

    std::string m_ItemName;
    std::string m_PickSound;
    bool m_PickSoundIsMechanic = false;
    std::string m_InsertSound;
    bool m_InsertSoundIsMechanic = false;
    int32_t m_MaxInstances = 0;
    std::string m_DefaultTexture;
    std::string m_DefaultHitmap;
    vec2 m_DefaultHintOffset{0.0f, 0.0f};
    vec2 m_DefaultHotspotOffset{0.0f, 0.0f};
    bool m_NoDropAnimation = false;
    bool m_NoInsertAnimation = false;
    reference_ptr<CItemV2Appearance> m_DefaultAppearance;
    bool m_FixedAspectRatio = true;
    bool m_OverrideOwnerSize = false;
    int32_t m_OwnerWidth = 64;
    int32_t m_OwnerHeight = 64;
    int32_t m_CreatedInstances = 0;
};

// Suppresses the item sounds while it lives.
class CItemV2SoundSuppression
{
public:
    CItemV2SoundSuppression() { CItemV2Def::SuppressSounds(); }
    ~CItemV2SoundSuppression() { CItemV2Def::ResumeSounds(); }
    CItemV2SoundSuppression(const CItemV2SoundSuppression&) = delete;
    CItemV2SoundSuppression& operator=(const CItemV2SoundSuppression&) = delete;
};

// The definition of a tool-inventory item.
class CToolItemDef : public CItemV2Def
{
    TV_RTTI_CLASS(CToolItemDef, CItemV2Def)

public:
    // The inventory of kind 2 when it is a tool inventory, else empty.
    std::shared_ptr<CItemV2Inventory> GetInventory() override;
};

class CItemsSettings : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemsSettings, CHierarchyObject)

public:
    // The project's settings object (looked up through the object's project, then remembered); empty when
    // the project has none.
    static std::shared_ptr<CItemsSettings> FindSettings(const CHierarchyObject* object);
    bool IsDraggedItemHighlightOverAE() const { return m_DraggedItemHighlight; }

private:
    bool m_DraggedItemHighlight = true;
};
} // namespace Tovra
