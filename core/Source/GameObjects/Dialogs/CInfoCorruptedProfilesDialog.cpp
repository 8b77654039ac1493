/*
 * Fills a fixed list of labels with profile names, one AddProfileName call at a time. m_NamesAdded
 * is the index of the next label to fill; Hide sets it back to zero and gives the labels an empty
 * key, so the names have to be added again for each showing.
 */
#include "core/Source/GameObjects/Dialogs/CInfoCorruptedProfilesDialog.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
bool CInfoCorruptedProfilesDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Profile Labels", &CInfoCorruptedProfilesDialog::m_ProfileLabels)) |
        FieldDescription("A list of Label objects, which will display profile names.");
    return true;
}

void CInfoCorruptedProfilesDialog::AddProfileName(const std::string& text)
{
    // With three labels the counter stops at 3, and a fourth name is logged and dropped.
    if (m_NamesAdded >= static_cast<int32_t>(m_ProfileLabels.size()))
    {
        TV_LOG_ERROR(1, "Too many labels in CorruptedProfilesDialog!");
        return;
    }
    if (std::shared_ptr<CLabel> label = m_ProfileLabels[static_cast<size_t>(m_NamesAdded)].lock())
        label->SetTextKey(text);
    else
        TV_LOG_ERROR(1, "Label %d in CorruptedProfilesDialog not set!", m_NamesAdded);
    // A label left unset still uses up its turn: its name is logged as missing and the next one
    // goes to the label after it.
    ++m_NamesAdded;
}

void CInfoCorruptedProfilesDialog::Hide()
{
    CInfoDialog::Hide();
    m_NamesAdded = 0;
    for (const reference_ptr<CLabel>& entry : m_ProfileLabels)
    {
        if (std::shared_ptr<CLabel> label = entry.lock())
            label->SetTextKey(std::string());
    }
}

void CInfoCorruptedProfilesDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CInfoDialog::GatherFontTexts(collector);
    for (const reference_ptr<CLabel>& entry : m_ProfileLabels)
    {
        if (std::shared_ptr<CLabel> label = entry.lock())
        {
            collector.emplace_back(label->GetFontName(), " 0123456789");
            collector.emplace_back(label->GetFontName(), "CORRUPTED_PROFILE_NAME");
        }
    }
}
} // namespace Tovra
