#pragma once
// Shows the game's version: the prefix content gives, the project's name, the build date and the build
// identifier. The text is generated, so the label has no caption; it reports the characters its font must
// hold, since the generated text never passes through the dictionary.

#include <string>

#include "core/Source/Widgets/CBaseLabel.h"

namespace Tovra
{
class CVersionLabel : public CBaseLabel
{
    TV_RTTI_CLASS(CVersionLabel, CBaseLabel)

public:
    static constexpr const char* kBuildIdentifier = "1361_229614";
    static constexpr const char* kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

    // The build date ("Mar  4 2015") as "20150304"; empty for a text of another form.
    static std::string FormatBuildDate(const std::string& buildDate);
    void BuildVersionText(std::string& text) const;

    void RefreshText() override;
    void RefreshLocalizedText() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

protected:
    std::string m_Prefix;
    bool m_AppendBuildDate = true;
};
} // namespace Tovra
