#pragma once
// One node of the visit-once graph: a panel that lists the slots it is linked with, keeps whether the token
// has been on it, whether the token can go to it next and whether it is the sleeping final slot, shows the
// first two by an overlay picture, fires its own events as the token settles on it or leaves it, and hands
// a click to its minigame, which moves the token there when it may.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CVisitOnceMinigame;
class IGfxObject2D;

class CVisitOnceMGSlot : public CPanel
{
    TV_RTTI_CLASS(CVisitOnceMGSlot, CPanel)

public:
    void SetOwner(const std::shared_ptr<CVisitOnceMinigame>& owner) { m_Owner = owner; }
    std::shared_ptr<CVisitOnceMinigame> GetOwner() const { return m_Owner.lock(); }

    bool IsVisited() const { return m_Visited; }
    void SetVisited(bool visited);
    bool IsAvailable() const { return m_Available; }
    void SetAvailable(bool available) { m_Available = available; }
    bool IsInactive() const { return m_Inactive; }
    void SetInactive(bool inactive) { m_Inactive = inactive; }
    // Neither visited nor inactive: the token may enter.
    bool IsOpen() const { return !m_Visited && !m_Inactive; }

    // The overlay for the state: visited before available, none for neither.
    void RefreshState();
    void RemoveOverlay();
    const std::shared_ptr<IGfxObject2D>& GetOverlay() const { return m_StateOverlay; }
    void SetVisitedLook(const std::string& texture, uint32_t mode);
    void SetAvailableLook(const std::string& texture, uint32_t mode);

    // The token settled on the slot: events, the end sound and the dead-end test.
    void HandleTokenPlaced();
    // The token left the slot: events and the start sound.
    void HandleTokenLeft();
    void OnTokenEntered();
    void OnTokenExited();
    // Whether a link still leads to a slot the token may enter.
    bool HasOpenLink() const;

    void AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    bool IsLinkedTo(const CVisitOnceMGSlot* slot) const;
    std::vector<reference_ptr<CVisitOnceMGSlot>> GetLinks() const { return m_Links; }
    const std::vector<reference_ptr<CVisitOnceMGSlot>>& Links() const { return m_Links; }
    void ClearLinks() { m_Links.clear(); }

    void RefreshRenderState() override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void Destroy() override;

private:
    std::vector<reference_ptr<CVisitOnceMGSlot>> m_Links;
    bool m_Visited = false;
    bool m_Available = false;
    bool m_Inactive = false;
    std::string m_VisitedTexture;
    uint32_t m_VisitedTextureMode = 0;

    std::shared_ptr<IGfxObject2D> m_StateOverlay;
    std::weak_ptr<CVisitOnceMinigame> m_Owner;
    std::string m_AvailableTexture;
    uint32_t m_AvailableTextureMode = 0;
};
} // namespace Tovra
