#pragma once
// A loading or saving screen of the project file: while it is shown, a game content loads or saves its game
// in the background. The node binds the content's polling to the project's frame, shows the content's load
// progress on a bar and runs its "OnJobCompleted" actions when the content reports the job done.

#include <cstdint>
#include <memory>

#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
// The project's trigger that polls the cut-scene working thread each frame.
inline constexpr const char* kUpdateWorkingThread = "UpdateWorkingThread";
struct SEventCallInfo;

class CProject_CutSceneWorkingThread : public CProject_CutScene
{
    TV_RTTI_CLASS(CProject_CutSceneWorkingThread, CProject_CutScene)

public:
    static constexpr int32_t kJobLoad = 0;
    static constexpr int32_t kJobSave = 1;

    ~CProject_CutSceneWorkingThread() override;

    void Update(float frameTime) override;
    void OnEnter(const std::shared_ptr<CProject_GameContent>& context) override;
    void NotifyJobCompleted(const SEventCallInfo& info);

    int32_t GetJobType() const { return m_JobType; }
    void SetJobType(int32_t jobType) { m_JobType = jobType; }
    void SetContent(const std::shared_ptr<CProject_GameContent>& content);
    void SetProgressBar(const std::shared_ptr<CRttiClass>& bar) { m_ProgressBar.Set(bar); }

private:
    int32_t m_JobType = 0;
    reference_ptr<CProject_GameContent> m_Content;
    // A progress bar of the widget classes; set through its "Value" field.
    base_reference_ptr m_ProgressBar;
};
} // namespace Tovra
