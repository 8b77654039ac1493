#pragma once
// The notice that lists the profiles found corrupted at start and taken off the list, one line a label.

#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"

namespace Tovra
{
class CLabel;

class CInfoCorruptedProfilesDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoCorruptedProfilesDialog, CInfoDialog)

public:
    // Puts the text on the next free label.
    void AddProfileName(const std::string& text);
    // Hidden, it forgets its lines: the next series starts at the first label.
    void Hide() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    int32_t GetNamesAdded() const { return m_NamesAdded; }

private:
    std::vector<reference_ptr<CLabel>> m_ProfileLabels;
    int32_t m_NamesAdded = 0;
};
} // namespace Tovra
