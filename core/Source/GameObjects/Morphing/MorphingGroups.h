#pragma once
// The process-wide tables through which morphing objects and their managers meet, by "Group ID": how many
// objects of each group are loaded, the loaded objects in load order, and the group's manager. A missing
// entry reads as its empty value. Main thread only.

#include <cstddef>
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
// Reads that add no entry for a group nothing of which is loaded.
int32_t CountOf(int32_t group);
std::shared_ptr<CMorphingObjectsManager> ManagerOf(int32_t group);
// Drops the group's entries once none of its objects is counted and it has no manager: the tables would
// otherwise keep an entry for every group the process ever loaded.
void ForgetIfEmpty(int32_t group);
// The groups the tables hold entries for.
size_t KnownGroupCount();
} // namespace MorphingGroups
} // namespace Tovra
