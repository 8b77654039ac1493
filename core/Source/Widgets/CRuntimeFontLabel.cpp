/*
 * Makes sure the font holds a glyph for each character of a label's text. SetTextKey and SetText
 * hand the text to the base class first and prepare glyphs only once the hierarchy's resources are
 * loaded; until then OnLoadResources does that work for the stored text.
 */
#include "core/Source/Widgets/CRuntimeFontLabel.h"


#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/TextLayout.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRuntimeFontLabel, 0)

void CRuntimeFontLabel::PrepareGlyphs(const std::string& text)
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    // A font that already has the whole text ends the work here, so the missing set is built only
    // when something is lacking.
    if (!font || font->HasCharacters(text))
        return;
    CCharacterSet missing;
    font->GetMissingCharacters(text, missing);
    font->CreateMissingCharacters(missing);
}

void CRuntimeFontLabel::SetTextKey(const std::string& text)
{
    CBaseLabel::SetTextKey(text);
    // Before its resources load, the label has no glyphs to add to yet: the load prepares them.
    if (m_pHierarchy != nullptr && m_pHierarchy->AreResourcesLoaded())
    {
        PrepareLabelText(text, true, m_TextScratch);
        PrepareGlyphs(m_TextScratch);
    }
}

void CRuntimeFontLabel::SetText(const std::string& text)
{
    CBaseLabel::SetText(text);
    if (m_pHierarchy != nullptr && m_pHierarchy->AreResourcesLoaded())
        PrepareGlyphs(text);
}

void CRuntimeFontLabel::OnLoadResources()
{
    // The stored text may be a key, so IsTranslated decides how it is resolved.
    PrepareLabelText(m_Text, IsTranslated(), m_TextScratch);
    PrepareGlyphs(m_TextScratch);
    CBaseLabel::OnLoadResources();
}

bool CRuntimeFontLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterCaption(type, false);
    return true;
}
} // namespace Tovra
