#pragma once
// The short-lived feedback the project places where the player tapped. Its template's content plays; the
// indicator watches the end event of its "End event source" and removes itself when it comes.

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CTapIndicator : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CTapIndicator, CHierarchyObject2D)

public:
    void OnTargetEnd() { m_TargetEnded = true; }
    bool HasTargetEnded() const { return m_TargetEnded; }
    void SetEndEventSource(const std::shared_ptr<CHierarchyObject>& source) { m_EndEventSource.Set(source); }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Update(float frameTime) override;
    void OnLoad() override;

private:
    bool m_TargetEnded = false;
    reference_ptr<CHierarchyObject> m_EndEventSource;
};
} // namespace Tovra
