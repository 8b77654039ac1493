#pragma once
// What the input tests share: a scene object that records every input hook it hears, a clock the test
// moves by hand, and a fresh input service over a manual source whose answers the test sets.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"

namespace Tovra::Test
{
// Writes one line per hook: "keydown 13 4", "gesture start 1 (x,y)"...
class CInputRecorder : public CHierarchyObject
{
    TV_RTTI_CLASS(CInputRecorder, CHierarchyObject)

public:
    void OnInputKeyDown(int32_t key, int32_t modifiers, bool) override;
    void OnInputKeyUp(int32_t key, int32_t modifiers, bool) override;
    void OnInputCharacter(int32_t character, bool) override;
    void OnInputMouseDown(const std::shared_ptr<CWidget>&, const vec2& position, int32_t key) override;
    void OnInputMouseUp(const std::shared_ptr<CWidget>&, const vec2& position, int32_t key) override;
    void OnInputMouseWheel(const std::shared_ptr<CWidget>&, float delta, int32_t modifiers) override;
    void OnInputTap(const std::shared_ptr<CWidget>&, const vec2& position) override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override;

    std::vector<std::string> m_Heard;

private:
    void Gesture(const char* what, const SGestureEventInfo* gesture);
};

// The engine clock as the test sets it.
struct STestClock
{
    STestClock();
    ~STestClock();
    static uint32_t s_Now;
};

// A fresh input service with the fake source attached and a recorder registered for the gesture types.
struct SInputRig
{
    explicit SInputRig(const std::set<int32_t>& types = {});
    ~SInputRig();
    ILowLevelInput& Events() const { return *m_Source->m_Listener; }
    void Frame() { m_Input->Update(nullptr); }
    std::vector<std::string> Take();

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<CInputRecorder> m_Recorder;
};
} // namespace Tovra::Test
