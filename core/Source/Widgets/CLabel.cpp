/*
 * Handles property edits, creation and loading for the label types, and registers their fields
 * with the runtime type system. Three types share one path: the base label takes the field change
 * first, then a change of "Caption" sets the text and layout dirty flags. The comment label copies
 * its font and colour once its base has loaded. The dynamic label writes placeholder text when its
 * hierarchy has a creation flag set.
 */
#include "core/Source/Widgets/CLabel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLabel, 0)
TV_RTTI_IMPLEMENT(CContextLabel, 0)
TV_RTTI_IMPLEMENT(CDebugLabel, 0)
TV_RTTI_IMPLEMENT(CDynamicLabel, 0)
TV_RTTI_IMPLEMENT(CCommentLabel, 0)

namespace
{
// An edited caption is broken into lines again.
void MarkCaptionEdit(const CClassField* field, bool& textDirty, bool& layoutDirty)
{
    if (field != nullptr && field->GetName() == "Caption")
    {
        textDirty = true;
        layoutDirty = true;
    }
}
} // namespace

void CLabel::OnPropertyChange(const CClassField* field)
{
    CBaseLabel::OnPropertyChange(field);
    MarkCaptionEdit(field, m_TextDirty, m_LayoutDirty);
}

bool CLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterCaption(type, true);
    return true;
}

void CContextLabel::OnPropertyChange(const CClassField* field)
{
    CBaseLabel::OnPropertyChange(field);
    MarkCaptionEdit(field, m_TextDirty, m_LayoutDirty);
}

bool CContextLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterCaption(type, true);
    return true;
}

void CDebugLabel::OnPropertyChange(const CClassField* field)
{
    CBaseLabel::OnPropertyChange(field);
    MarkCaptionEdit(field, m_TextDirty, m_LayoutDirty);
}

bool CDebugLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterCaption(type, true);
    return true;
}

// The copies are taken after the base has loaded, so they hold the loaded font and colour.
// Anything loaded into the two default fields themselves is overwritten here.
void CCommentLabel::OnLoad()
{
    CLabel::OnLoad();
    m_DefaultFont = m_FontName;
    m_DefaultColor = m_Color;
}

bool CCommentLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Default Font", &CCommentLabel::m_DefaultFont));
    type->AddField(CreateField("", "Default Color", &CCommentLabel::m_DefaultColor));
    return true;
}

// Without a hierarchy, or with the flag unset, the text stays as it is. m_Text is written
// directly, so both dirty flags have to be set by hand.
void CDynamicLabel::ShowPlaceholderInEditor()
{
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
    {
        m_Text = kEditorPlaceholder;
        m_TextDirty = true;
        m_LayoutDirty = true;
    }
}

void CDynamicLabel::OnCreate(bool loading)
{
    CBaseLabel::OnCreate(loading);
    // During a load the placeholder waits for OnLoad, which runs the same step after the base has
    // loaded.
    if (!loading)
        ShowPlaceholderInEditor();
}

void CDynamicLabel::OnLoad()
{
    CBaseLabel::OnLoad();
    ShowPlaceholderInEditor();
}

bool CDynamicLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra
