#pragma once
// The companions of the carousel (CRotor2) that content places below it: the badges ("tags") an element of
// the descriptor may name, and the designer-side element record. A tag is drawn as one image or one text on
// the element's picture; a price-drop tag shows its image on an element without a price drop and only the
// percentage text on one with a price drop. Changing, adding or removing one under a loaded carousel
// rebuilds its ring.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CRotor2;

// Finds the carousel above the object and, once it has loaded, rebuilds its slots.
void RebuildOwningCarousel(const CHierarchyObject& object);
std::shared_ptr<CRotor2> FindOwningCarousel(const CHierarchyObject& object);

class CRotor2Tag : public CHierarchyObject
{
    TV_RTTI_CLASS(CRotor2Tag, CHierarchyObject)

public:
    enum ETagKind : int32_t
    {
        TAG_IMAGE = 1,
        TAG_PRICE_DROP = 2,
    };

    // Every query takes whether the element carries a price drop.
    virtual int32_t GetTagKind() const { return TAG_IMAGE; }
    virtual bool ShowsImage(bool priceDrop) const { return !priceDrop; }
    virtual bool ShowsText(bool /*priceDrop*/) const { return false; }
    virtual std::string GetImage(bool /*priceDrop*/) const { return m_Image; }
    virtual std::string GetFont(bool /*priceDrop*/) const { return {}; }
    virtual vec2 GetPosition(bool /*priceDrop*/) const { return m_Position; }
    virtual vec2 GetSize(bool /*priceDrop*/) const { return m_Size; }
    virtual float GetRotation(bool /*priceDrop*/) const { return 0.0f; }
    virtual color GetColor(bool /*priceDrop*/) const { return color{1.0f, 1.0f, 1.0f, 1.0f}; }

    const std::string& GetTagName() const { return m_TagName; }

    void OnCreate(bool whileLoading) override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

protected:
    std::string m_TagName;
    std::string m_Image;
    vec2 m_Position{0.0f, 0.0f};
    vec2 m_Size{100.0f, 100.0f};
};

class CRotor2PriceDropTag : public CRotor2Tag
{
    TV_RTTI_CLASS(CRotor2PriceDropTag, CRotor2Tag)

public:
    int32_t GetTagKind() const override { return TAG_PRICE_DROP; }
    bool ShowsText(bool priceDrop) const override { return priceDrop; }
    std::string GetImage(bool priceDrop) const override { return priceDrop ? std::string() : m_Image; }
    std::string GetFont(bool priceDrop) const override { return priceDrop ? m_Font : std::string(); }
    vec2 GetPosition(bool priceDrop) const override { return priceDrop ? m_TextPosition : m_Position; }
    vec2 GetSize(bool priceDrop) const override { return priceDrop ? vec2{0.0f, 0.0f} : m_Size; }
    float GetRotation(bool priceDrop) const override { return priceDrop ? m_TextRotation : 0.0f; }
    color GetColor(bool priceDrop) const override
    {
        return priceDrop ? m_TextColor : color{1.0f, 1.0f, 1.0f, 1.0f};
    }

private:
    std::string m_Font;
    vec2 m_TextPosition{0.0f, 0.0f};
    color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_TextRotation = 0.0f;
};

// Read by no code of the carousel (its elements come from the descriptors); kept so content that lists
// elements loads, and so editing one refreshes the ring.
class CRotor2Element : public CHierarchyObject
{
    TV_RTTI_CLASS(CRotor2Element, CHierarchyObject)

public:
    std::shared_ptr<CRotor2> FindRotor() const { return FindOwningCarousel(*this); }

    void OnCreate(bool whileLoading) override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    std::string m_ElementName;
    std::string m_Title;
    std::string m_Subtitle;
    std::string m_ButtonText;
    std::string m_Image;
    std::string m_OverImage;
    color m_OverColor{1.0f, 1.0f, 1.0f, 1.0f};
};
} // namespace Tovra
