#include "core/Source/Widgets/CFader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/WidgetGeometry.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFader, 0)
TV_RTTI_IMPLEMENT(CThunderFader, 0)

namespace
{
constexpr float kFaderPi = 3.1415927f;

// The alpha goes to the panel's colour; red, green and blue stay as they are.
void SetPanelAlpha(CPanel& panel, float alpha)
{
    color value = panel.GetColor();
    value.a = alpha;
    panel.SetColor(value);
}

// Clamps the named field's value to [0, 1] in place; true when the field is one of those named.
bool ClampUnitField(const CClassField* field, std::initializer_list<std::pair<const char*, float*>> fields)
{
    for (const auto& [name, value] : fields)
    {
        if (field->GetName() == name)
        {
            *value = std::clamp(*value, 0.0f, 1.0f);
            return true;
        }
    }
    return false;
}

// The faders' own stream: a lightning draws at every change of its state while its location is shown, which
// would shift every later draw of the game, and the C runtime's generator, which they drew from before, no
// seed reached, so two runs of one script flickered apart.
float FaderRandom01()
{
    return RandomFloat01(ERandomStream::Fader);
}

// A value drawn uniformly from [low, high] in steps of a ten-thousandth of the range.
float RandomBetween(float low, float high)
{
    return low + (high - low) * FaderRandom01();
}
} // namespace

// ---- CFader ------------------------------------------------------------------------------------------------

CFader::CFader()
{
    m_BoolFields |= kActiveBit;
}

void CFader::SetActive(bool active)
{
    m_BoolFields = active ? (m_BoolFields | kActiveBit) : (m_BoolFields & ~kActiveBit);
}

void CFader::SetDefaultNoInput()
{
    if (GetTypeInfo()->GetName() == "CFader")
        SetNoInput(true);
}

void CFader::ComputeAmplitudeMultiplier()
{
    m_AmplitudeMultiplier = 1.0f / (m_Randomize * m_Randomize + m_Randomize + 1.0f);
}

void CFader::OnLoad()
{
    CPanel::OnLoad();
    m_PhaseA = FaderRandom01() * 2.0f * kFaderPi;
    m_PhaseB = FaderRandom01() * 2.0f * kFaderPi;
    // A value stored in the file is not trusted: the multiplier follows "Randomize".
    ComputeAmplitudeMultiplier();
}

void CFader::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (field != nullptr &&
        ClampUnitField(field, {{"Min Fade", &m_MinFade}, {"Max Fade", &m_MaxFade}, {"Randomize", &m_Randomize}}))
        ComputeAmplitudeMultiplier();
}

void CFader::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (IsInEditor() || !IsActive() || m_Frequency == 0.0f)
        return;
    float amplitude = m_MaxFade - m_MinFade;
    if (m_DampingTime != 0.0f)
    {
        // Once the swing has died out the alpha keeps its last value for good.
        if (m_DampingTime < m_Time)
            return;
        amplitude = (1.0f - m_Time / m_DampingTime) * amplitude;
    }
    if (amplitude <= 0.0f)
        return;
    m_Time += frameTime;
    const float f = (m_Time * m_Frequency + m_PhaseShift) * kFaderPi * 2.0f;
    const float s = std::sin(f) + m_Randomize * std::sin(m_PhaseA + 0.5f * f) +
                    m_Randomize * m_Randomize * std::sin(m_PhaseB + 0.33333f * f);
    SetPanelAlpha(*this, (s * m_AmplitudeMultiplier + 1.0f) * 0.5f * amplitude + m_MinFade);
}

bool CFader::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Min Fade", &CFader::m_MinFade));
    type->AddField(CreateField("", "Max Fade", &CFader::m_MaxFade));
    type->AddField(CreateField("", "Randomize", &CFader::m_Randomize));
    type->AddField(CreateField("", "Frequency", &CFader::m_Frequency));
    type->AddField(CreateField("", "Phase shift", &CFader::m_PhaseShift));
    type->AddField(CreateField("", "Damping time", &CFader::m_DampingTime));
    type->AddField(CreateFlagField("", "Active", &CFader::m_BoolFields, kActiveBit));
    type->AddField(CreateField("", "Ampl Multipler", &CFader::m_AmplitudeMultiplier)) |
        FieldFlags(kFieldReadOnly);
    return true;
}

// ---- CThunderFader -----------------------------------------------------------------------------------------

CThunderFader::CThunderFader()
{
    m_BoolFields |= kActiveBit;
}

void CThunderFader::SetActive(bool active)
{
    m_BoolFields = active ? (m_BoolFields | kActiveBit) : (m_BoolFields & ~kActiveBit);
}

void CThunderFader::SetDefaultNoInput()
{
    if (GetTypeInfo()->GetName() == "CThunderFader")
        SetNoInput(true);
}

void CThunderFader::OnLoad()
{
    CPanel::OnLoad();
    m_State = STATE_DARK;
    m_Duration = RandomBetween(m_MinTimeDown, m_MaxTimeDown);
    m_Remaining = m_Duration;
}

void CThunderFader::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (field != nullptr)
        ClampUnitField(field,
                       {{"Min Fade", &m_MinFade}, {"Max Fade", &m_MaxFade}, {"Chance to Repeat", &m_ChanceToRepeat}});
}

float CThunderFader::StartPhase(int32_t state, float overshoot)
{
    float low = 0.0f;
    float high = 0.0f;
    switch (state)
    {
    case STATE_DARK:
        low = m_MinTimeDown;
        high = m_MaxTimeDown;
        break;
    case STATE_BRIGHT:
        low = m_MinTimeUp;
        high = m_MaxTimeUp;
        break;
    case STATE_RISING:
    case STATE_FALLING:
        low = m_MinTransitionTime;
        high = m_MaxTransitionTime;
        break;
    default:
        return -1.0f;
    }
    m_State = state;
    m_Duration = RandomBetween(low, high);
    m_Remaining = m_Duration - overshoot;
    // A transition drawn with no length is over at once: it shows where it ends.
    const float progress = m_Duration > 0.0f ? 1.0f - m_Remaining / m_Duration : 1.0f;
    switch (state)
    {
    case STATE_DARK:
        return m_MinFade;
    case STATE_BRIGHT:
        return m_MaxFade;
    case STATE_RISING:
        return m_MinFade + (m_MaxFade - m_MinFade) * progress;
    default:
        return m_MaxFade + (m_MinFade - m_MaxFade) * progress;
    }
}

bool CThunderFader::RepeatsFlash(float chance, float draw)
{
    const float half = chance * 0.5f;
    return 0.5f - half < draw && draw <= 0.5f + half;
}

void CThunderFader::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (IsInEditor() || !IsActive())
        return;
    float alpha = GetColor().a;
    // At most one state change a frame: the overshoot is carried into the next state.
    const bool ends = frameTime >= m_Remaining;
    const float overshoot = frameTime - m_Remaining;
    switch (m_State)
    {
    case STATE_DARK:
        if (ends)
            alpha = StartPhase(STATE_RISING, overshoot);
        else
        {
            m_Remaining -= frameTime;
            alpha = m_MinFade;
        }
        break;
    case STATE_BRIGHT:
        if (ends)
            alpha = StartPhase(STATE_FALLING, overshoot);
        else
        {
            m_Remaining -= frameTime;
            alpha = m_MaxFade;
        }
        break;
    case STATE_RISING:
        if (ends)
            alpha = StartPhase(STATE_BRIGHT, overshoot);
        else
        {
            m_Remaining -= frameTime;
            alpha = m_MinFade + (1.0f - m_Remaining / m_Duration) * (m_MaxFade - m_MinFade);
        }
        break;
    case STATE_FALLING:
        if (ends)
        {
            const bool repeat = RepeatsFlash(m_ChanceToRepeat, FaderRandom01());
            alpha = StartPhase(repeat ? STATE_RISING : STATE_DARK, overshoot);
        }
        else
        {
            m_Remaining -= frameTime;
            alpha = m_MaxFade - (1.0f - m_Remaining / m_Duration) * (m_MaxFade - m_MinFade);
        }
        break;
    default:
        break;
    }
    SetPanelAlpha(*this, alpha);
}

bool CThunderFader::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Min Fade", &CThunderFader::m_MinFade));
    type->AddField(CreateField("", "Max Fade", &CThunderFader::m_MaxFade));
    type->AddField(CreateField("", "Min Time Down", &CThunderFader::m_MinTimeDown));
    type->AddField(CreateField("", "Max Time Down", &CThunderFader::m_MaxTimeDown));
    type->AddField(CreateField("", "Min Time Up", &CThunderFader::m_MinTimeUp));
    type->AddField(CreateField("", "Max Time Up", &CThunderFader::m_MaxTimeUp));
    type->AddField(CreateField("", "Min Transition Time", &CThunderFader::m_MinTransitionTime));
    type->AddField(CreateField("", "Max Transition Time", &CThunderFader::m_MaxTransitionTime));
    type->AddField(CreateField("", "Chance to Repeat", &CThunderFader::m_ChanceToRepeat));
    type->AddField(CreateFlagField("", "Active", &CThunderFader::m_BoolFields, kActiveBit));
    return true;
}
} // namespace Tovra
