/*
 * Builds a one-line version text and lays it out in the label's font. RefreshText asks
 * BuildVersionText for the string, which draws on the compile date, the project's name and the
 * prefix, then wraps it to the label's width. GatherFontTexts separately reports the same
 * ingredients, so a character added to the format must be added to kVersionCharacterSets too.
 */
#include "core/Source/Widgets/CVersionLabel.h"

#include <cstdio>
#include <cstring>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Widgets/TextLayout.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVersionLabel, 0)

namespace
{
// The characters of every version text besides the prefix and the project's name.
const char* const kVersionCharacterSets[] = {CVersionLabel::kMonthNames, "(error: no project)", "0123456789",
                                             "+-. /_!:;=@*[]()#%^&vVeErRsion"};

// Gives an empty name for a null project as well as for one that is not a CHierarchyObject, since
// the cast yields null for both.
std::string ProjectNameOf(const std::shared_ptr<IHierarchyProject>& project)
{
    const auto object = std::dynamic_pointer_cast<CHierarchyObject>(project);
    return object ? object->GetName() : std::string();
}
} // namespace

std::string CVersionLabel::FormatBuildDate(const std::string& buildDate)
{
    char month[16] = {};
    int day = 0;
    int year = 0;
    // The width 15 leaves room for the terminator in month. The length check turns away
    // run-together names such as "JanFeb", which the search below would find.
    if (std::sscanf(buildDate.c_str(), "%15s %d %d", month, &day, &year) != 3 || std::strlen(month) != 3)
        return {};
    const char* const found = std::strstr(kMonthNames, month);
    // A match must start on a month boundary: "anF" is found at offset 1 and rejected, while "Mar"
    // at offset 6 gives 6 / 3 + 1 = 3.
    if (found == nullptr || (found - kMonthNames) % 3 != 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, static_cast<int>((found - kMonthNames) / 3 + 1),
                  day);
    return text;
}

void CVersionLabel::BuildVersionText(std::string& text) const
{
    // Content open for editing shows where the text will go, not the editor's own build.
    if (IsInEditor())
    {
        text = "(Runtime generated value)";
        return;
    }
    // __DATE__ is fixed when this source is compiled, so the date does not move when only other
    // sources are rebuilt.
    const std::string date = FormatBuildDate(__DATE__);
    const std::shared_ptr<IHierarchyProject> project = GetProject();
    if (!project)
    {
        text = m_Prefix + " (error: no project) " + date;
        return;
    }
    // Prefix "v", project "Game" and date 20150304 give "v_Game_20150304 1361_229614".
    text = m_Prefix + "_" + ProjectNameOf(project) + "_" + (m_AppendBuildDate ? date : std::string()) + " " +
           kBuildIdentifier;
}

void CVersionLabel::RefreshText()
{
    const std::shared_ptr<IGfxFont> font = FindFont();
    // Without a font the previous text and layout stay as they were.
    if (!font)
        return;
    // The prefix is used as it is: the generated text is no dictionary key.
    BuildVersionText(m_TextScratch);
    m_Text = m_TextScratch;
    ApplyWrappedText(m_TextScratch, m_Width, font, true);
}

void CVersionLabel::RefreshLocalizedText()
{
    m_TextDirty = true;
    m_LayoutDirty = true;
}

void CVersionLabel::GetTextFontName(const std::string& textName, int32_t contentKind,
                                    std::vector<std::string>& fonts, const std::string& extra)
{
    // Must match the field name given in RegisterMembers, or the prefix is handled by the base
    // class.
    if (textName == "Version label prefix")
    {
        fonts.push_back(m_FontName);
        return;
    }
    CBaseLabel::GetTextFontName(textName, contentKind, fonts, extra);
}

void CVersionLabel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CBaseLabel::GatherFontTexts(collector);
    for (const char* const characters : kVersionCharacterSets)
        collector.emplace_back(m_FontName, characters);
    collector.emplace_back(m_FontName, m_Prefix);
    if (const std::shared_ptr<IHierarchyProject> project = GetProject())
        collector.emplace_back(m_FontName, ProjectNameOf(project));
}

bool CVersionLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Version label prefix", &CVersionLabel::m_Prefix));
    type->AddField(CreateField("", "Append build date", &CVersionLabel::m_AppendBuildDate)) |
        FieldDescription("When selected, build date will be appended to Version Label");
    return true;
}
} // namespace Tovra
