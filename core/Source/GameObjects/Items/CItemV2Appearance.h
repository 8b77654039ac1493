#pragma once
// How an item of the second system looks: an appearance is a widget that draws the item and knows where its
// hint arrow points and which of its points stays under the finger; a simple appearance draws one texture.
// A definition's presets name the appearance of each appearance state (the item alone, in an owner, in a
// slot, carried) or describe a simple one that the definition builds on first use.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxImage2D;

class CItemV2Appearance : public CWidget
{
    TV_RTTI_CLASS(CItemV2Appearance, CWidget)

public:
    virtual bool HitTestPoint(const vec2& point);
    virtual void SetHintOffset(const vec2& offset) { m_HintOffset = offset; }
    virtual void SetHotspotOffset(const vec2& offset) { m_HotspotOffset = offset; }
    virtual std::shared_ptr<CHierarchyObject2D> GetHintTarget() const { return m_HintTarget.lock(); }
    virtual bool OverridesOwnerSize() const { return m_OverrideOwnerSize; }
    virtual std::pair<int32_t, int32_t> GetOwnerSizeOverride() const { return {m_OwnerWidth, m_OwnerHeight}; }
    virtual vec2 GetHotspotOffset() const { return m_HotspotOffset; }
    const vec2& GetHintOffset() const { return m_HintOffset; }
    // A child "__HINT_TARGET" (2 x 2, centred, at the hint offset) when the appearance has none.
    void EnsureHintTarget();

private:
    vec2 m_HintOffset{0.0f, 0.0f};
    vec2 m_HotspotOffset{0.0f, 0.0f};
    reference_ptr<CHierarchyObject2D> m_HintTarget;
    bool m_OverrideOwnerSize = false;
    int32_t m_OwnerWidth = 64;
    int32_t m_OwnerHeight = 64;
};

class CItemV2SimpleAppearance : public CItemV2Appearance
{
    TV_RTTI_CLASS(CItemV2SimpleAppearance, CItemV2Appearance)

public:
    virtual void SetTextureName(const std::string& name);
    const std::string& GetTextureName() const { return m_TextureName; }
    // The widget takes its texture's size.
    virtual void FitSizeToTexture();
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return m_Image; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void SetVisible(bool visible) override;
    void StartHighlight(bool loop) override;
    void HighlighterEnded() override;

private:
    // Shown with the widget, except while the highlighter shows the item in its place.
    void RefreshImageVisibility();

    std::string m_TextureName;
    std::shared_ptr<IGfxImage2D> m_Image;
    bool m_Highlighting = false;
};

class CItemAppearancePreset : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemAppearancePreset, CHierarchyObject)

public:
    int32_t GetAppearanceState() const { return m_AppearanceState; }
    const std::string& GetTextureName() const { return m_TextureName; }
    const std::string& GetHitmapName() const { return m_HitmapName; }
    const vec2& GetHintOffset() const { return m_HintOffset; }
    const vec2& GetHotspotOffset() const { return m_HotspotOffset; }
    std::shared_ptr<CItemV2Appearance> GetAppearance() const { return m_Appearance.lock(); }
    void SetAppearance(const std::shared_ptr<CItemV2Appearance>& appearance) { m_Appearance.Set(appearance); }

private:
    int32_t m_AppearanceState = 0;
    std::string m_TextureName;
    std::string m_HitmapName;
    vec2 m_HintOffset{0.0f, 0.0f};
    vec2 m_HotspotOffset{0.0f, 0.0f};
    reference_ptr<CItemV2Appearance> m_Appearance;
};
} // namespace Tovra
