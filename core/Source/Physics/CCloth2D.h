#pragma once
// A widget whose texture waves like cloth, its control points read from point descriptions. The waving
// itself comes with the cloth subsystem; until then the cloth keeps its relative description and notes
// each rebuild that a new one asks for.

#include <cstdint>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCloth2D : public CWidget
{
    TV_RTTI_CLASS(CCloth2D, CWidget)

public:
    // Takes a new relative point description and rebuilds the points from it.
    void SetRelativeDescription(const std::string& description);
    const std::string& GetRelativeDescription() const { return m_PointsDescriptionRelative; }
    int32_t GetRebuildCount() const { return m_Rebuilds; }

private:
    std::string m_PointsDescriptionRelative;
    int32_t m_Rebuilds = 0;
};
} // namespace Tovra
