/*
 * Turns input hooks into short text lines, so a test can compare everything it heard as one list
 * of strings. A rig joins a new input service, a source the test feeds and a recorder registered
 * with the widgets manager. Events given to the source's listener wait until the next update,
 * which leads them to the recorder's hooks. The clock is one static value shared by the whole
 * process, installed when the object is built and removed when it goes, so two of them should not
 * overlap.
 */
#include "InputTestSupport.h"

#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CInputRecorder, 0)

bool CInputRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::string Point(const vec2& p)
{
    char text[64];
    // %g drops trailing zeros, so whole coordinates print as (10,20), the form the expected lines
    // use.
    std::snprintf(text, sizeof(text), "(%g,%g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}
} // namespace

void CInputRecorder::OnInputKeyDown(int32_t key, int32_t modifiers, bool)
{
    m_Heard.push_back("keydown " + std::to_string(key) + " " + std::to_string(modifiers));
}

void CInputRecorder::OnInputKeyUp(int32_t key, int32_t modifiers, bool)
{
    m_Heard.push_back("keyup " + std::to_string(key) + " " + std::to_string(modifiers));
}

void CInputRecorder::OnInputCharacter(int32_t character, bool)
{
    m_Heard.push_back("char " + std::to_string(character));
}

void CInputRecorder::OnInputMouseDown(const std::shared_ptr<CWidget>&, const vec2& position, int32_t key)
{
    m_Heard.push_back("mousedown " + std::to_string(key) + " " + Point(position));
}

void CInputRecorder::OnInputMouseUp(const std::shared_ptr<CWidget>&, const vec2& position, int32_t key)
{
    m_Heard.push_back("mouseup " + std::to_string(key) + " " + Point(position));
}

void CInputRecorder::OnInputMouseWheel(const std::shared_ptr<CWidget>&, float delta, int32_t modifiers)
{
    // Cuts the delta to a whole number, so a fraction of a wheel step does not show in the line.
    m_Heard.push_back("wheel " + std::to_string(static_cast<int>(delta)) + " " + std::to_string(modifiers));
}

void CInputRecorder::OnInputTap(const std::shared_ptr<CWidget>&, const vec2& position)
{
    m_Heard.push_back("tap " + Point(position));
}

void CInputRecorder::Gesture(const char* what, const SGestureEventInfo* gesture)
{
    m_Heard.push_back(std::string(what) + " " + std::to_string(gesture->type) + " " + Point(gesture->position));
}

void CInputRecorder::OnInputGestureStart(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    Gesture("start", gesture);
}

void CInputRecorder::OnInputGestureUpdate(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    Gesture("update", gesture);
}

void CInputRecorder::OnInputGestureEnd(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    Gesture("end", gesture);
}

void CInputRecorder::OnInputGestureCancel(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    Gesture("cancel", gesture);
}

void CInputRecorder::OnInputGestureRecognized(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    Gesture("recognized", gesture);
}

uint32_t STestClock::s_Now = 1000;

STestClock::STestClock()
{
    s_Now = 1000;
    // The lambda reads s_Now at each call, so assigning to it moves the time at once.
    SetTickSource([] { return s_Now; });
}

STestClock::~STestClock()
{
    SetTickSource(nullptr);
}

SInputRig::SInputRig(const std::set<int32_t>& types)
    : m_Input(IInput::Create()), m_Source(std::make_shared<CManualInputSource>()),
      m_Recorder(std::make_shared<CInputRecorder>())
{
    // The source goes in before the test can send anything, because Events() dereferences the
    // listener it holds.
    m_Input->SetLowLevelSource(m_Source);
    m_Input->GetWidgetsInputManager()->AddListener(m_Recorder, types);
}

SInputRig::~SInputRig()
{
    // Detaches the source while both objects are still alive.
    m_Input->SetLowLevelSource(nullptr);
}

std::vector<std::string> SInputRig::Take()
{
    std::vector<std::string> heard;
    // Swapping empties the recorder, so the next Take holds only what was heard since.
    heard.swap(m_Recorder->m_Heard);
    return heard;
}
} // namespace Tovra::Test
