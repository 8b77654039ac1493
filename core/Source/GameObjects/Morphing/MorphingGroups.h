#pragma once
// The process-wide tables through which morphing objects and their managers meet, by "Group ID": how many
// objects of each group are loaded, the loaded objects in load order, and the group's manager. A missing
// entry reads as its empty value. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
class CMorphingObject;
class CMorphingObjectsManager;

namespace MorphingGroups
{
int32_t& Count(int32_t group);
std::vector<std::weak_ptr<CMorphingObject>>& Objects(int32_t group);
std::weak_ptr<CMorphingObjectsManager>& Manager(int32_t group);
} // namespace MorphingGroups
} // namespace Tovra
