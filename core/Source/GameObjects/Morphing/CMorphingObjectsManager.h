#pragma once
// Counts the morphing objects of one group and the collected ones, writes both into count labels, plays a
// collect effect where an object was collected and runs "OnCollect" for every collection and
// "OnCollectAll" for the last one.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CEventAchievement;
class CLabel;
class CMorphingObject;
class CParticleEffect2D;

class CMorphingObjectsManager : public CHierarchyObject
{
    TV_RTTI_CLASS(CMorphingObjectsManager, CHierarchyObject)

public:
    // The manager registered for the group, or empty.
    static std::shared_ptr<CMorphingObjectsManager> FindForGroup(int32_t group);
    // The number of the group's morphing objects loaded now, in every hierarchy.
    static int32_t GetGroupCount(int32_t group);

    // Counts a loaded object that was collected before (or that its achievement already counted) and
    // takes it out of the play.
    void RestoreCollected(const std::shared_ptr<CMorphingObject>& object);
    void OnObjectCollected(const std::shared_ptr<CMorphingObject>& object);
    void UpdateCountLabels();
    int32_t GetCollectedCount() const { return m_CollectedCount; }
    int32_t GetGroupId() const { return m_GroupId; }

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void Destroy() override;
    void OnLoad() override;

private:
    std::vector<reference_ptr<CLabel>> m_AllLabels;
    std::vector<reference_ptr<CLabel>> m_CollectedLabels;
    std::vector<reference_ptr<CLabel>> m_CollectedAllLabels;
    std::vector<std::string> m_AllPrefixes;
    std::vector<std::string> m_CollectedPrefixes;
    std::vector<std::string> m_CollectedAllPrefixes;
    std::string m_Separator = "/";
    reference_ptr<CParticleEffect2D> m_CollectFx;
    int32_t m_GroupId = 0;
    reference_ptr<CEventAchievement> m_Achievement;
    int32_t m_CollectedCount = 0;
};
} // namespace Tovra
