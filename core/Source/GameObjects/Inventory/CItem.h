#pragma once
// An item of the first item system: a game object that lies in a location (shown there by an item object or
// placed in an item box), that the player picks up, that flies into a slot of the inventory bar and is then
// held and used on the scene's objects. It carries what content designs about it (names, icons, whether it
// is one object, parts to complete or a stack of instances, the offsets it is held and dropped with, the
// active elements it is used on by itself) and its own run-time state (where it is, how many parts or
// instances arrived, who owns it), which is saved with the game like any field.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CActiveElement;
class CInventorySlot;
class CItemObject;
class CNewObjectPanel;
class IContentErrorReporter;

// How an item enters the inventory: the pick-up record item objects and the add-item action build.
struct SItemPickInfo
{
    // No flight: the item is in its slot at once.
    static constexpr uint32_t kInstant = 0x02;
    // The flight starts at the pointer.
    static constexpr uint32_t kFromPointer = 0x04;
    // The inventory's new-object panel presents the item first.
    static constexpr uint32_t kPresent = 0x08;
    // The flight shows the record's texture instead of the item's own.
    static constexpr uint32_t kCustomTexture = 0x10;

    uint32_t flags = 0;
    // Hidden when a static item is picked up; its placement starts the flight. May be empty.
    std::shared_ptr<CHierarchyObject> source;
    std::string texture;
};

class CItem : public CGameObject
{
    TV_RTTI_CLASS(CItem, CGameObject)

public:
    // "Object state": where the item is.
    enum EObjectState : int32_t
    {
        kUsedUp = -1,
        kInLocation = 0,
        kInInventory = 1,
        kInHand = 2,
    };
    // "Type".
    enum EItemType : int32_t
    {
        kSingle = 0,
        kParts = 1,
        kInstances = 2,
    };
    // The icon name when an item has none.
    static constexpr const char* kNoTexture = "__NO_TEX__";

    // The panel that presents a newly found item: the inventory's "Item panel"; empty without either.
    static std::shared_ptr<CNewObjectPanel> GetNewObjectPanel();

    virtual void CollectByCheat();
    virtual void DecrementItemCounter();
    virtual void AddInstanceInFlight() { ++m_InstancesInFlight; }
    virtual void PickUp(const SItemPickInfo& info);
    // Back at its place on the map (the end of a flight back, or a put-back at once): "OnReturnedToMap" when
    // it has a home there, then the owner hears of the arrival.
    virtual void ReturnToMap();
    // Where the item lives on the map: its item object's index among its parent's children; -1 without one.
    virtual int32_t GetMapHome() const;
    // Once per item: hands it to the inventory slot "Owner Slot" names (a slot restored before its item).
    virtual void AttachToOwnerSlot();
    bool IsAttachedToOwnerSlot() const { return m_AttachedToOwnerSlot; }
    virtual void OnFlightStart();
    virtual void OnFlightEnd();
    virtual void SetOwnerSlot(const std::shared_ptr<CHierarchyObject2D>& owner);
    // Also makes the object the owner while none is set (outside editing).
    virtual void SetItemObject(const std::shared_ptr<CItemObject>& object);
    virtual void SetObjectState(int32_t state) { m_ObjectState = state; }
    virtual void SetItemCounter(int32_t counter) { m_ItemCounter = counter; }
    virtual bool IsFlying() const { return m_FlightsInProgress > 0; }
    virtual bool IsCollectable() const { return m_Collectable; }
    virtual bool IsCompleted() const;
    virtual std::shared_ptr<CInventorySlot> GetOwnerInventorySlot() const;
    virtual std::shared_ptr<CHierarchyObject2D> GetOwnerSlot() const { return m_OwnerSlot.lock(); }
    // The owner slot while it resolves, else the item object.
    virtual std::shared_ptr<CHierarchyObject2D> GetOwner() const;
    virtual bool IsInInventorySlot() const { return GetOwnerInventorySlot() != nullptr; }
    virtual const vec2& GetHotspotOffset() const { return m_HotspotOffset; }
    // The free text content gives an item for its own rules (a battery cell's strength and colour).
    std::string GetTag() const { return m_Tag; }
    virtual const vec2& GetDropAndSelectOffset() const { return m_DropAndSelectOffset; }
    virtual const std::string& GetInventoryIcon() const;
    virtual const std::string& GetItemBoxIcon() const;
    virtual const std::string& GetIcon() const;
    virtual const std::string& GetDisplayName() const;
    virtual const std::string& GetItemName() const { return m_ItemName; }
    // Type 1: "collected/needed"; the others: the collected count.
    virtual std::string GetCounterText() const;
    virtual int32_t GetType() const { return m_Type; }
    virtual int32_t GetObjectState() const { return m_ObjectState; }
    virtual int32_t GetPartsNeeded() const { return m_PartsNeeded; }
    virtual int32_t GetInstancesCollected() const { return m_InstancesCollected; }
    // Whether the slot shows the item's icon now.
    virtual bool IsShownInInventory() const;
    virtual bool ShowsCounter() const;
    virtual bool IsSkipFlyAnimation() const { return m_SkipFlyAnimation; }
    // Once per item: the arrival particle in its slot.
    virtual void SpawnDockParticle();
    virtual void PickedFromLocation(bool playSound);
    // One instance, or the item, is used up; answers the instances collected afterwards.
    virtual int32_t ConsumeInstance();
    virtual bool IsKeepOnScreen() const { return m_KeepOnScreen; }

    void SetCollectable(bool collectable) { m_Collectable = collectable; }
    int32_t GetInstancesLeft() const { return m_InstancesLeft; }
    int32_t GetInstancesInFlight() const { return m_InstancesInFlight; }
    int32_t GetItemCounter() const { return m_ItemCounter; }
    bool HasUsesLeft() const { return m_ItemCounter > 0; }
    const std::string& GetIconImage() const { return m_IconImage; }
    void SetIconImage(const std::string& name) { m_IconImage = name; }
    int32_t GetGroupIconCount() const { return m_GroupIconCount; }
    bool IsDockParticleSpawned() const { return m_DockParticleSpawned; }
    std::shared_ptr<CItemObject> GetItemObject() const;
    // The live active elements of "Targets", in list order.
    void GetAutoUseTargets(std::vector<std::shared_ptr<CActiveElement>>& targets) const;
    // Types 1 and 2 need their name for several instances.
    bool CheckContent(IContentErrorReporter& reporter);

    void OnCreate(bool loading) override;
    void OnLoad() override;
    bool IsInteractive() const override;
    bool CanGlimmer() const override { return false; }
    void SetDefaultNoInput() override;
    // A tutorial arrow aimed at the item points at its slot.
    bool HasTargetProxy() const override { return true; }
    std::shared_ptr<CWidget> GetTargetProxy() const override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    // Calls the owner's reflected function of that name with the item, when it has one.
    void CallOwner(const std::shared_ptr<CHierarchyObject2D>& owner, const char* function);
    void RefreshSlotDisplay();
    const std::string& ChooseIcon(bool groupForInstances, const std::string& lastResort) const;

    bool m_Collectable = true;
    std::string m_ItemName = "NO NAME";
    std::string m_MultipleName;
    std::string m_IconImage;
    std::string m_GroupIconImage;
    std::string m_CompletedIconImage;
    std::string m_ItemBoxIconImage;
    vec2 m_HotspotOffset{0.0f, 0.0f};
    vec2 m_DropAndSelectOffset{0.0f, 0.0f};
    int32_t m_PartsNeeded = 0;
    int32_t m_GroupIconCount = 1;
    int32_t m_InstancesLeft = 1;
    bool m_SkipFlyAnimation = false;
    int32_t m_Type = kSingle;
    std::string m_Tag;
    bool m_KeepOnScreen = true;
    std::vector<reference_ptr<CActiveElement>> m_Targets;
    int32_t m_ObjectState = kInLocation;
    bool m_DockParticleSpawned = false;
    int32_t m_InstancesCollected = 0;
    int32_t m_ItemCounter = 0;
    reference_ptr<CHierarchyObject2D> m_OwnerSlot;
    reference_ptr<CItemObject> m_ItemObject;

    bool m_AttachedToOwnerSlot = false;
    int32_t m_FlightsInProgress = 0;
    int32_t m_InstancesInFlight = 0;
};
} // namespace Tovra
