#include "core/Source/Minigames/Core/CScrollLoopStrip.h"

#include <string>

#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra
{
void CScrollLoopStrip::ScrollBy(float amount)
{
    if (m_TotalHeight <= 0)
        return;
    m_Offset = ScrollLoop::ScrolledBy(m_Offset, m_TotalHeight, amount);
    RefreshImages();
}

void CScrollLoopStrip::RefreshImages()
{
    m_Images.Layout(*this, m_Offset, m_TotalHeight);
}

void CScrollLoopStrip::StartGlide()
{
    m_Gliding = true;
    SetNoInput(true);
    m_GlideTime = 0.0f;
    m_GlideStart = m_Offset;
}

void CScrollLoopStrip::PlaceAt(int32_t target)
{
    // A strip never stands outside its picture.
    m_Offset = ScrollLoop::Wrap(target, m_TotalHeight);
    RefreshImages();
}

bool CScrollLoopStrip::StepGlide(float frameTime, int32_t target, bool endsWithoutLoop)
{
    if (!m_Gliding)
        return false;
    m_GlideTime += frameTime;
    if (m_GlideTime >= ScrollLoop::kGlideSeconds || !(m_GlideTime >= 0.0f) ||
        (endsWithoutLoop && m_TotalHeight <= 0))
    {
        PlaceAt(target);
        m_Gliding = false;
        return true;
    }
    const int64_t next = ScrollLoop::GlidePoint(m_GlideStart, target, m_TotalHeight, m_GlideTime);
    ScrollBy(static_cast<float>(next - m_Offset));
    return false;
}

bool CScrollLoopStrip::ArmDrag(SDragGestureEventInfo& gesture)
{
    if (m_Gliding)
        return false;
    gesture.layer = kDefaultDragRenderGroup;
    m_SkipNextUpdate = true;
    return true;
}

bool CScrollLoopStrip::TakeArmingStep()
{
    if (!m_SkipNextUpdate)
        return false;
    m_SkipNextUpdate = false;
    return true;
}

void CScrollLoopStrip::OnLoad()
{
    CMinigameObject::OnLoad();
    // A saved offset from another height, or damaged, comes back into the loop.
    m_Offset = ScrollLoop::Wrap(m_Offset, m_TotalHeight);
    m_Images.SetTexture(*this, GetTextureName());
    RefreshImages();
}

void CScrollLoopStrip::Destroy()
{
    m_Images.SetTexture(*this, std::string());
    CMinigameObject::Destroy();
}

void CScrollLoopStrip::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    RefreshImages();
}

void CScrollLoopStrip::OnVisibilityChange()
{
    CMinigameObject::OnVisibilityChange();
    RefreshImages();
}

void CScrollLoopStrip::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}
} // namespace Tovra
