/*
 * Keeps a list of hidden property names and looks properties up in it; a name that is not listed
 * counts as visible. Both rules go through SetHidden and set all four members of a group, so they
 * can be applied again whenever the random flag changes.
 */
#include "core/Source/Particles/CParticlePropertyVisibility.h"

#include <algorithm>

namespace Tovra
{
namespace
{
std::string HiddenPropertyName(std::string_view group, std::string_view member)
{
    std::string name(group);
    name += '.';
    name += member;
    return name;
}
} // namespace

// A name is stored at most once, so a single call with hidden false shows the property again
// however often it was hidden.
void CParticlePropertyVisibility::SetHidden(std::string_view group, std::string_view member, bool hidden)
{
    const std::string name = HiddenPropertyName(group, member);
    const auto found = std::find(m_Hidden.begin(), m_Hidden.end(), name);
    if (hidden && found == m_Hidden.end())
        m_Hidden.push_back(name);
    else if (!hidden && found != m_Hidden.end())
        m_Hidden.erase(found);
}

bool CParticlePropertyVisibility::IsHidden(std::string_view group, std::string_view member) const
{
    return std::find(m_Hidden.begin(), m_Hidden.end(), HiddenPropertyName(group, member)) != m_Hidden.end();
}

void CParticlePropertyVisibility::ApplyFloatRule(std::string_view group, bool useRandom)
{
    SetHidden(group, "Value", useRandom);
    SetHidden(group, "Min", !useRandom);
    SetHidden(group, "Max", !useRandom);
    SetHidden(group, "Proportional Random", true);
}

void CParticlePropertyVisibility::ApplyVectorRule(std::string_view group, bool useRandom)
{
    // With useRandom true, "Size.Value" goes onto the list, while "Size.Min", "Size.Max" and
    // "Size.Proportional Random" come off it.
    SetHidden(group, "Value", useRandom);
    SetHidden(group, "Min", !useRandom);
    SetHidden(group, "Max", !useRandom);
    SetHidden(group, "Proportional Random", !useRandom);
}
} // namespace Tovra
