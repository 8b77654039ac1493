#pragma once
// A place of a point-and-click scene where a character can stand: content joins nodes by connections under a
// graph. An inactive node is never entered by a path, nor its start or goal; its scale is the scale of a
// character standing on it and the unit of distances there.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CGraphNode : public CWidget
{
    TV_RTTI_CLASS(CGraphNode, CWidget)

public:
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    // Switches "Active" and tells the field's listeners; false (and no notice) when it already was so.
    bool ChangeActive(bool active);

    static SFieldHandle s_ActiveField;
    float GetCharacterScale() const { return m_CharacterScale; }
    void SetCharacterScale(float scale) { m_CharacterScale = scale; }
    // A character arrives at the node or starts a step away from it: the trigger, then the action list.
    void FireEnter();
    void FireLeave();

    // Every kind of click sends the default character here; whether it walks is the character's business.
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void Update(float frameTime) override;

private:
    bool m_Active = true;
    float m_CharacterScale = 1.0f;
};
} // namespace Tovra
