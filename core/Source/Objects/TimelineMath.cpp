/*
 * Orders timed actions by end, shapes a fraction with two easing curves and evaluates key arrays
 * between entries i and i + 1. The array functions check no index and return true unconditionally,
 * so the caller must pass an i that has a successor.
 */
#include "core/Source/Objects/TimelineMath.h"

#include <cmath>
#include <cstring>

#include "core/Source/Objects/CAction.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
bool ActionEndsBefore(const CAction* a, const CAction* b)
{
    // Summing in double keeps a short duration on a large offset: in float, 16777216 + 1 rounds
    // back to 16777216. Equal ends give false both ways, as a strict sort order needs.
    const double endA = static_cast<double>(a->GetTimeOffset()) + static_cast<double>(a->GetDuration());
    const double endB = static_cast<double>(b->GetTimeOffset()) + static_cast<double>(b->GetDuration());
    return endB > endA;
}

float EaseInCosine(float x)
{
    // A quarter turn maps 0 to 0 and 1 to 1 with a slow start: 0.5 gives 1 - 0.7071, about 0.293.
    const float angle = x * 1.5707964f;
    const float cosine = std::cos(angle);
    return 1.0f - cosine;
}

float EaseOvershoot(float x)
{
    const double d = 1.0 - static_cast<double>(x);
    const double xd = x;
    // The sine term is 0 at x = 0 and its weight p is 0 at x = 1, so the ends stay exact while the
    // middle may pass 1: x = 0.5 gives about 1.05. Above 1, pow would get a negative base and
    // return NaN.
    const double argument = static_cast<double>(3.1415927f) * xd * (2.5 * xd * xd * xd + static_cast<double>(0.2f));
    const float s = std::sin(static_cast<float>(argument));
    const float p = static_cast<float>(std::pow(static_cast<double>(static_cast<float>(d)), static_cast<double>(2.2f)));
    const double result = (xd + static_cast<double>(p) * s) * (1.0 + static_cast<double>(1.2f) * d);
    return static_cast<float>(result);
}

bool LerpVec2Entry(const vec2* values, uint32_t i, float t, vec2& out)
{
    out = TimelineDetail::Lerp(values[i], values[i + 1], t);
    return true;
}

bool LerpVec3Entry(const vec3* values, uint32_t i, float t, vec3& out)
{
    out = TimelineDetail::Lerp(values[i], values[i + 1], t);
    return true;
}

bool LerpColorEntry(const color* values, uint32_t i, float t, color& out)
{
    out = TimelineDetail::Lerp(values[i], values[i + 1], t);
    return true;
}

bool SplineFloatEntry(const float* values, uint32_t count, uint32_t i, float t, float& out)
{
    const float p1 = values[i];
    const float p2 = values[i + 1];
    // At either end of the array the missing outer neighbour is replaced by the segment's own key.
    // The count must be at least 2, since count - 2 is unsigned.
    const float p0 = i != 0 ? values[i - 1] : p1;
    const float p3 = i < count - 2 ? values[i + 2] : p2;
    out = CatmullRomInterpolate(p0, p1, p2, p3, t);
    return true;
}

float ParseFloatOrDefault(const char* text, float fallback)
{
    if (text == nullptr)
        return fallback;
    float value = 0.0f;
    return ParseFloat(text, std::strlen(text), value) ? value : fallback;
}

int32_t GetFieldValueKind(const CClassField& field)
{
    const int32_t kind = field.GetEditorKind();
    if (field.GetTypeId() == kTypeIdString)
        return kValueKindString;
    return kind;
}
} // namespace Tovra
