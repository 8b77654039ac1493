#pragma once
// The ordinary label and its plain siblings: a caption content edits ("Caption", a dictionary key unless
// "Translate text" is off). Labels of other subsystems (the HUD, the diary, page numbers) derive from CLabel;
// the context and debug labels behave exactly like it; the dynamic label has no caption field, as game code
// writes its text at run time (the editor shows a placeholder).

#include "core/Source/Widgets/CBaseLabel.h"

namespace Tovra
{
class CLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CLabel, CBaseLabel)

public:
    void OnPropertyChange(const CClassField* field) override;
};

class CContextLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CContextLabel, CBaseLabel)

public:
    void OnPropertyChange(const CClassField* field) override;
};

class CDebugLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CDebugLabel, CBaseLabel)

public:
    void OnPropertyChange(const CClassField* field) override;
};

// The label character comments type onto: it remembers the font and colour it was loaded with, which a
// comment falls back to when it names none.
class CCommentLabel : public CLabel
{
    TV_RTTI_CLASS(CCommentLabel, CLabel)

public:
    const std::string& GetDefaultFont() const { return m_DefaultFont; }
    const color& GetDefaultColor() const { return m_DefaultColor; }

    void OnLoad() override;

protected:
    std::string m_DefaultFont;
    color m_DefaultColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class CDynamicLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CDynamicLabel, CBaseLabel)

public:
    // The text the editor shows where game code writes the text at run time.
    static constexpr const char* kEditorPlaceholder = "dynamic";

    void OnCreate(bool loading) override;
    void OnLoad() override;

private:
    void ShowPlaceholderInEditor();
};
} // namespace Tovra
