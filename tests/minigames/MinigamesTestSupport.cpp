#include "tests/minigames/MinigamesTestSupport.h"

#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_MinigamesEnvironment = AddGameEnvironment();

uint32_t g_GestureClock = 1000;
} // namespace

// ---- CJournalCursor --------------------------------------------------------------------------------------

void CJournalCursor::SetCursorVisible(int32_t layer, bool visible)
{
    m_Lines.push_back((visible ? "show " : "hide ") + std::to_string(layer));
}

void CJournalCursor::RemoveCursor(int32_t layer)
{
    m_Lines.push_back("remove " + std::to_string(layer));
}

bool CJournalCursor::SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float)
{
    m_Lines.push_back("image " + std::to_string(layer) + " " + (name.empty() ? "-" : name));
    return true;
}

bool CJournalCursor::SetCursor(int32_t layer, const std::string& name, const vec2&)
{
    return SetCursor(layer, name);
}

bool CJournalCursor::SetCursor(int32_t layer, const std::string& name)
{
    m_Lines.push_back("cursor " + std::to_string(layer) + " " + (name.empty() ? "-" : name));
    return true;
}

bool CJournalCursor::SetCursor(int32_t layer, int32_t cursorType)
{
    return SetCursor(layer, cursorType < kCursorTypeCount ? CursorTypeToString(cursorType) : std::string());
}

std::vector<std::string> CJournalCursor::Take()
{
    std::vector<std::string> lines;
    lines.swap(m_Lines);
    return lines;
}

SJournalCursorScope::SJournalCursorScope()
    : m_Cursor(std::make_shared<CJournalCursor>()), m_Previous(SceneServices().m_Cursor)
{
    SceneServices().m_Cursor = m_Cursor;
}

SJournalCursorScope::~SJournalCursorScope()
{
    SceneServices().m_Cursor = m_Previous;
}

// ---- SGestureRig -----------------------------------------------------------------------------------------

SGestureRig::SGestureRig(SMinigameHierarchy& hierarchy) : m_Hierarchy(hierarchy)
{
    g_GestureClock = 1000;
    SetTickSource([] { return g_GestureClock; });
    m_Input = IInput::Create();
    m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE);
    m_Input->SetLowLevelSource(m_Source);
    m_Scope.emplace(SceneServices().m_HierarchyInput, m_Input);
    Frame();
}

SGestureRig::~SGestureRig()
{
    m_Scope.reset();
    m_Input->SetLowLevelSource(nullptr);
    m_Input.reset();
    SetTickSource(nullptr);
}

ILowLevelInput& SGestureRig::Events() const
{
    return *m_Source->m_Listener;
}

void SGestureRig::Frame()
{
    m_Input->Update(m_Hierarchy.m_Hierarchy);
}

void SGestureRig::Wait(uint32_t ms)
{
    g_GestureClock += ms;
}

void SGestureRig::Press(const vec2& point)
{
    Events().MouseMove(point, 0);
    Frame();
    Events().MouseButtonDown(point, 0, 0);
    Frame();
}

void SGestureRig::MoveTo(const vec2& point)
{
    Wait(100);
    Events().MouseMove(point, 0);
    Frame();
}

void SGestureRig::Release(const vec2& point)
{
    Wait(100);
    Events().MouseButtonUp(point, 0, 0);
    Frame();
}

void SGestureRig::Drag(const vec2& from, const vec2& to, int steps)
{
    Press(from);
    for (int step = 1; step <= steps; ++step)
    {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        MoveTo(from + (to - from) * t);
    }
    Release(to);
}
} // namespace Tovra::Test
