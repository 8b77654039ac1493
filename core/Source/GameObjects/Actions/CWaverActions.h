#pragma once
// The actions that switch effect objects from event lists: a waver on or off with a queued change of its
// frequency and amplitude, a fader on or off with a new fade range and damping, and the resolution at which
// a 2-D scene renders into its named render texture.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CFader;
class CWaverBase;

class CTriggerWaverAction : public CActionLogic
{
    TV_RTTI_CLASS(CTriggerWaverAction, CActionLogic)

public:
    reference_ptr<CWaverBase> m_Waver;
    bool m_Activate = true;
    bool m_ChangeAmplitude = false;
    bool m_ChangeFrequency = false;
    bool m_ClearChanges = false;
    float m_Amplitude = 0.0f;
    float m_Frequency = 0.0f;
    float m_ChangeTime = 0.0f;
    float m_ChangeDelay = 0.0f;

protected:
    bool DoFireAction() override;
};

class CTriggerFaderAction : public CActionLogic
{
    TV_RTTI_CLASS(CTriggerFaderAction, CActionLogic)

public:
    bool m_Activate = true;
    reference_ptr<CFader> m_Fader;
    bool m_SetDamping = false;
    float m_DampingTime = 0.0f;
    bool m_SetFade = false;
    float m_MinimumFade = 0.0f;
    float m_MaximumFade = 0.0f;

protected:
    bool DoFireAction() override;
};

// Gives the first scene of the action's hierarchy whose render texture has exactly this name a new downscale.
class CRenderToTextureAction : public CActionLogic
{
    TV_RTTI_CLASS(CRenderToTextureAction, CActionLogic)

public:
    int32_t m_Downscale = 1;
    std::string m_TextureName;

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
