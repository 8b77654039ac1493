#pragma once
// CCounter counts down: actions decrement it and at zero it runs "OnExpired" once, so content can wait
// for several independent things. CVarOffset moves the group below it by an offset while a "game.json"
// switch is on, and back when it is off; whether the offset is applied is saved.

#include <cstdint>
#include <string>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCounter : public CLogicObject
{
    TV_RTTI_CLASS(CCounter, CLogicObject)

public:
    // One step; at zero "OnExpired" runs. A counter at 0 or below (expired, or disarmed at -1) stays.
    void Decrement();
    int32_t GetCount() const { return m_Count; }
    void SetCount(int32_t count) { m_Count = count; }

private:
    int32_t m_Count = -1;
};

class CVarOffset : public CWidget
{
    TV_RTTI_CLASS(CVarOffset, CWidget)

public:
    void EnterLocation() override;
    bool IsOffsetAdded() const { return m_OffsetAdded; }

private:
    std::string m_VarName;
    vec2 m_Offset{0.0f, 0.0f};
    bool m_OffsetAdded = false;
};
} // namespace Tovra
