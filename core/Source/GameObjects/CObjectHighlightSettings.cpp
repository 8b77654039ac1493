/*
 * Holds highlight settings in four groups and publishes the object that holds them through two
 * statics, a weak pointer and a raw one. Initialize sets both, and the destructor takes the raw
 * one back, so the object is published from its initialization and not from its construction.
 */
#include "core/Source/GameObjects/CObjectHighlightSettings.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CObjectHighlightSettings, 0)

std::weak_ptr<CObjectHighlightSettings> CObjectHighlightSettings::s_Instance;
// Owns nothing and, unlike the weak pointer, cannot tell that its object is gone, which is why the
// destructor has to clear it.
const CObjectHighlightSettings* CObjectHighlightSettings::s_InstancePtr = nullptr;

bool CObjectHighlightSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CObjectHighlightSettings;
    // The same four names in each group, told apart by the group.
    type->AddField(CreateField("ActiveElement", "Enabled", &C::m_AEEnabled));
    type->AddField(CreateField("ActiveElement", "Intensity", &C::m_AEIntensity));
    type->AddField(CreateField("ActiveElement", "FadeIn Time", &C::m_AEFadeIn));
    type->AddField(CreateField("ActiveElement", "FadeOut Time", &C::m_AEFadeOut));
    type->AddField(CreateField("PasiveElement", "Enabled", &C::m_PEEnabled));
    type->AddField(CreateField("PasiveElement", "Intensity", &C::m_PEIntensity));
    type->AddField(CreateField("PasiveElement", "FadeIn Time", &C::m_PEFadeIn));
    type->AddField(CreateField("PasiveElement", "FadeOut Time", &C::m_PEFadeOut));
    type->AddField(CreateField("ZoomSwitcher", "Enabled", &C::m_ZSEnabled));
    type->AddField(CreateField("ZoomSwitcher", "Intensity", &C::m_ZSIntensity));
    type->AddField(CreateField("ZoomSwitcher", "FadeIn Time", &C::m_ZSFadeIn));
    type->AddField(CreateField("ZoomSwitcher", "FadeOut Time", &C::m_ZSFadeOut));
    type->AddField(CreateField("MinigameObject", "Enabled", &C::m_MGEnabled));
    type->AddField(CreateField("MinigameObject", "Intensity", &C::m_MGIntensity));
    return true;
}

CObjectHighlightSettings::~CObjectHighlightSettings()
{
    // A later instance may have taken the pointer over; the comparison keeps the end of the older
    // one from clearing it.
    if (s_InstancePtr == this)
        s_InstancePtr = nullptr;
}

void CObjectHighlightSettings::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    // A second instance is logged but not refused: the assignments below make it the current one.
    if (GetInstance())
        TV_LOG_ERROR(1, "%s", "Instance of ObjectHighlightSettings already exist");
    s_Instance = GetSelfAs<CObjectHighlightSettings>();
    // Stays null when the weak pointer got no object, so that both statics agree.
    s_InstancePtr = s_Instance.expired() ? nullptr : this;
}
} // namespace Tovra
