#pragma once
// A label whose font makes the glyphs of its text at run time (player names, texts the font script did not
// list): each new caption is rendered into the font before it is laid out.

#include <string>

#include "core/Source/Widgets/CBaseLabel.h"

namespace Tovra
{
class CRuntimeFontLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CRuntimeFontLabel, CBaseLabel)

public:
    void SetTextKey(const std::string& text) override;
    void SetText(const std::string& text) override;
    void OnLoadResources() override;
    // Has the label's font make the glyphs of the text that it lacks; nothing without the font.
    virtual void PrepareGlyphs(const std::string& text);
};
} // namespace Tovra
