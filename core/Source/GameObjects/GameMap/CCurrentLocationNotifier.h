#pragma once
// A button on a map or menu page that shows itself only in the location it names: each time its page
// (its parent) comes into view it checks whether the location it stands in is that location.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CProject_Hierarchy;

class CCurrentLocationNotifier : public CButton
{
    TV_RTTI_CLASS(CCurrentLocationNotifier, CButton)

public:
    void Update(float frameTime) override;
    void SetLocation(const std::shared_ptr<CProject_Hierarchy>& location);

private:
    void CheckLocation();

    reference_ptr<CProject_Hierarchy> m_Hierarchy;
    bool m_ParentWasVisible = false;
};
} // namespace Tovra
