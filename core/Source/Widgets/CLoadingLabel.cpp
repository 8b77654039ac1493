/*
 * Animates a label by rebuilding its text one character per interval. Update counts the time and
 * hands the grown text to SetText, starting again from the prefix after the last progress
 * character. CalculateLineX replaces the base placement so that the growing text does not shift.
 */
#include "core/Source/Widgets/CLoadingLabel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLoadingLabel, 0)

namespace
{
std::string TranslateLoadingText(const std::string& key)
{
    // Without a locale system the key itself is shown.
    const std::shared_ptr<ILocaleSystem>& locale = SceneServices().m_LocaleSystem;
    return locale ? locale->GetText(key.c_str()) : key;
}
} // namespace

CLoadingLabel::CLoadingLabel()
{
    m_Text = m_PrefixText;
}

void CLoadingLabel::OnLoad()
{
    CBaseLabel::OnLoad();
    SetTextKey(m_PrefixText);
}

void CLoadingLabel::OnPropertyChange(const CClassField* field)
{
    CBaseLabel::OnPropertyChange(field);
    if (field != nullptr && field->GetName() == "Prefix text")
        SetTextKey(m_PrefixText);
}

void CLoadingLabel::Update(float frameTime)
{
    CBaseLabel::Update(frameTime);
    m_SinceStep += frameTime;
    // A step needs strictly more than the interval. The timer then restarts from zero, so a long
    // frame makes one step and its surplus time is dropped.
    if (!(m_SinceStep > m_TimeToChange))
        return;
    m_SinceStep = 0.0f;
    const std::string progress = TranslateLoadingText(m_ProgressText);
    if (m_ProgressShown == 0)
        m_ShownText = TranslateLoadingText(m_PrefixText);
    else if (m_ProgressShown <= progress.size())
        m_ShownText += progress[m_ProgressShown - 1];
    SetText(m_ShownText);
    // With "..." the counter runs 0, 1, 2, 3 and back to 0: prefix, one dot, two dots, three dots.
    // An empty progress text keeps it at 0. If the text became shorter in mid-cycle, nothing is
    // appended and the counter wraps.
    m_ProgressShown = m_ProgressShown >= progress.size() ? 0 : m_ProgressShown + 1;
}

int32_t CLoadingLabel::CalculateLineX(uint32_t line)
{
    if (line >= m_Lines.size() || m_HorizontalAlign == 0 || !m_Lines[line])
        return 0;
    const std::shared_ptr<IGfxFont> font = m_Lines[line]->GetFont();
    const float prefixWidth =
        font ? font->MeasureText(m_PrefixText, nullptr, nullptr) : m_Lines[line]->GetWidth();
    // With a label 200 wide and a prefix 80 wide the room is 120: alignment 1 starts the line at
    // 120, other non-zero values at 60.
    const float room = m_Width - prefixWidth;
    return m_HorizontalAlign == 1 ? SaturatedInt32(room) : SaturatedInt32(room * 0.5f);
}

bool CLoadingLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time to change", &CLoadingLabel::m_TimeToChange));
    type->AddField(CreateField("", "Prefix text", &CLoadingLabel::m_PrefixText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Progress text", &CLoadingLabel::m_ProgressText)) |
        FieldFlags(kFieldLocalized);
    return true;
}
} // namespace Tovra
