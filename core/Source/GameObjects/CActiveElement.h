#pragma once
// The game object the player clicks to act and uses items on: a locked door, a lever, a drawer. A click
// runs "OnUse" (and "OnUseNoGPA", the part that is not game progress), an item runs "OnUseItem", and an item
// none of its actions takes gives the HUD's wrong-use feedback. It shows the image of its current state (the
// implicit "Default" or one of its "States"), asks for its cursor and context text while hovered, and glows
// under the pointer as the highlight settings' "ActiveElement" group says.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class CActiveElementState;
class CItem;

// The hover glow of active and passive elements: a copy of the element's texture drawn over it whose alpha
// follows a level faded in under the pointer and out when it leaves. Its hot parts are inline: a hovered
// element starts, leaves and steps its glow at every hover and frame.
struct SElementGlow
{
    enum EPhase : int32_t
    {
        kFadingIn = 0,
        kFadingOut = 1,
        kStill = 2,
    };

    // Creates the drawable on the element when there is none yet; false when none could be made.
    bool Start(CPanel& element)
    {
        if (!m_Drawable && !Create(element))
            return false;
        m_Phase = kFadingIn;
        return true;
    }
    void Leave()
    {
        if (m_Drawable)
            m_Phase = kFadingOut;
    }
    // Moves the level; the times are floored at 0.0001 s.
    void Advance(float frameTime, float fadeIn, float fadeOut)
    {
        if (m_Phase == kFadingIn)
        {
            m_Level += frameTime / (fadeIn <= kShortestFade ? kShortestFade : fadeIn);
            if (m_Level >= 1.0f)
            {
                m_Level = 1.0f;
                m_Phase = kStill;
            }
        }
        else if (m_Phase == kFadingOut)
        {
            m_Level -= frameTime / (fadeOut <= kShortestFade ? kShortestFade : fadeOut);
            if (m_Level <= 0.0f)
            {
                m_Level = 0.0f;
                m_Phase = kStill;
            }
        }
    }
    // The element's effective colour with alpha = level x intensity x its alpha, sent to the drawable.
    void ApplyColor(CPanel& element, float intensity)
    {
        if (!m_Drawable)
            return;
        color tint = element.GetColorAbsolute();
        tint.a = m_Level * intensity * tint.a;
        m_Drawable->SetColor(tint);
        // Noted after the element's colour is read: working that out again sends the element's colours,
        // this glow's among them.
        m_Sent = true;
        m_SentLevel = m_Level;
        m_SentIntensity = intensity;
    }
    // A frame's glow: Advance, then ApplyColor unless the colour is the one sent last. The element's
    // effective colour changes only where it is worked out again, which sends the element's colours
    // (UpdateGfxColor, whose override applies the glow after its base has overwritten it), so a colour
    // still to be worked out is sent; what else the colour follows is the level and the intensity,
    // compared here.
    void Step(CPanel& element, float frameTime, float fadeIn, float fadeOut, float intensity)
    {
        Advance(frameTime, fadeIn, fadeOut);
        if (m_Sent && m_Level == m_SentLevel && intensity == m_SentIntensity && element.IsColorAbsoluteKnown())
            return;
        ApplyColor(element, intensity);
    }
    // The drawable's colour was set from elsewhere (the element's base colours without the glow's after
    // them): the next Step sends it again.
    void Forget() { m_Sent = false; }
    void Resize(float width, float height);
    void Reorder();

    static constexpr float kShortestFade = 0.0001f;

    std::shared_ptr<IGfxObject2D> m_Drawable;
    float m_Level = 0.0f;
    int32_t m_Phase = kStill;

private:
    bool Create(CPanel& element);

    // What the drawable's colour was last worked out from, when m_Sent.
    bool m_Sent = false;
    float m_SentLevel = 0.0f;
    float m_SentIntensity = 0.0f;
};

class CActiveElement : public CGameObject
{
    TV_RTTI_CLASS(CActiveElement, CGameObject)

public:
    static constexpr int32_t kUseCursor = 9;
    static constexpr int32_t kCursorLevel = 5;
    static constexpr const char* kDefaultState = "Default";

    CActiveElement();

    // Shows the named state; false, and nothing changes, for a name no state has.
    virtual bool SetState(const std::string& name, bool resize);
    // "Default", then the "State Name" of every state in list order.
    virtual void GetStateNames(std::vector<std::string>& names);
    virtual int32_t GetCursorType() const { return m_CursorType; }

    std::shared_ptr<CActiveElementState> FindState(const std::string& name) const;
    // Loads the image through "Texture Name" to learn its size, then puts the texture back.
    bool MeasureImage(const std::string& image, float& width, float& height);

    void Update(float frameTime) override;
    // Idle as a panel until its glow is first made (attaching the glow's drawable visits it again).
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text) override;
    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    void OnClicked(int32_t unused) override;
    void OnItemUsed(const std::shared_ptr<CWidget>& item) override;
    bool AcceptsItems() const override { return true; }
    void UseSelectedItemSilently() override { UseSelectedItem(true); }
    // Fires only "OnUse": the hint system's dry run asks whether a click would make progress.
    void FireUseEvent() override { FireActions("OnUse"); }
    void FakeUse() override { FireUseEvent(); }
    const std::string& GetGPActionHint() const override { return m_GPActionHint; }
    const std::string& GetSwitcherHintText() const override { return m_SwitcherHint; }

    const std::string& GetCurrentState() const { return m_CurState; }
    // Only the name; SetState shows the state.
    void SetCurrentState(const std::string& state)
    {
        m_CurState = state;
        ChangeObjectStateStamp();
    }
    const std::string& GetDefaultTexture() const { return m_DefaultTexture; }
    bool IsHovered() const { return m_Hovered; }
    const SElementGlow& GetGlow() const { return m_Glow; }

private:
    void UseFromClick(bool quiet);
    void UseSelectedItem(bool silent);
    // "OnUseItem" or "OnUse" holds an action: the element reacts to use, only not to this item.
    bool ReactsToUse();
    void GiveWrongUseFeedback();
    void UpdateHoverCursor();
    void UseOnObjectReflected(std::shared_ptr<CItem> item);

    int32_t m_CursorType = kUseCursor;
    std::string m_CurState = kDefaultState;
    std::string m_DefaultTexture;
    std::string m_CustomUseCursor;
    float m_DefTexWidth = 10.0f;
    float m_DefTexHeight = 10.0f;
    std::string m_GPActionHint;
    bool m_Hovered = false;
    std::string m_SwitcherHint;
    std::string m_CursorContext;
    SElementGlow m_Glow;
};
} // namespace Tovra
