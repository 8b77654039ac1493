#pragma once
// A ring of elements seen as a drum from the front: the element in front at full size, the others smaller,
// turned and darker towards both sides. The player turns it by dragging, by clicking a side element, by
// "next" and "previous" buttons, or it turns by itself after a pause; labels and a button show the front
// element's texts. Each element is a CRotorElement child listed in "Elements"; the ring repeats the list
// until it holds more than two full rows of side places, and draws four images per slot (glow, element
// image, darkening shadow, over image).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CRingWidget.h"

namespace Tovra
{
class CRotor;

class CRotorElement : public CHierarchyObject
{
    TV_RTTI_CLASS(CRotorElement, CHierarchyObject)

public:
    // Takes part in the ring unless every one of its "Hide Conditions" is fulfilled (an empty list hides
    // nothing); in the editor every element shows.
    bool IsShown();
    void FireElementClick() { FireActions("OnElementClick"); }
    std::shared_ptr<CRotor> FindRotor() const;

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetSubtitle() const { return m_Subtitle; }
    const std::string& GetButtonText() const { return m_ButtonText; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetOverImage() const { return m_OverImage; }
    const color& GetOverColor() const { return m_OverColor; }

    void OnCreate(bool whileLoading) override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    void RebuildOwner();

    std::string m_Title;
    std::string m_Subtitle;
    std::string m_ButtonText;
    std::string m_Image;
    std::string m_OverImage;
    color m_OverColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class CRotor : public CRingWidget
{
    TV_RTTI_CLASS(CRotor, CWidget)

public:
    enum EAnimation : uint8_t
    {
        ANIM_SNAP = SRingMotion::SNAP,
        ANIM_OPENING = SRingMotion::OPENING,
        ANIM_FLING = SRingMotion::FLING,
    };

    struct SSlot : SRingSlot
    {
        std::shared_ptr<CRotorElement> element;
    };

    CRotor();

    void RebuildSlots() override;

    const std::vector<SSlot>& GetSlots() const { return m_Slots; }
    uint8_t GetAnimationKind() const { return m_Motion.kind; }
    float GetAnimationTarget() const { return m_Motion.to; }

protected:
    uint32_t GetRingSlotCount() const override { return static_cast<uint32_t>(m_Slots.size()); }
    SRingSlot& GetRingSlot(uint32_t index) override { return m_Slots[index]; }
    color GetOverTint(uint32_t index) const override;
    void DescribeFront(uint32_t index, SFrontTexts& texts) const override;
    void ActivateFront(uint32_t index) override;

private:
    void ReleaseSlots();

    std::vector<SSlot> m_Slots;
};
} // namespace Tovra
