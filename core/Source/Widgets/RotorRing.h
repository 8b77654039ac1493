#pragma once
// The arithmetic both rings of elements share (the rotor and the carousel): where an element stands from the
// ring position, which element is drawn over which, the poses ("keys") an element takes from the front to
// the back, and the perspective placement of an element's quads between two keys.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
// One pose on the ring: the centre's offset, then opacity, turn about the vertical axis (radians), scale,
// and the opacities of the darkening image, of the over image (a factor) and of the glow.
struct SRingKey
{
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    float angle = 0.0f;
    float size = 1.0f;
    float shadow = 0.0f;
    float over = 1.0f;
    float glow = 1.0f;
};

struct SRingGeometry
{
    float radius = 100.0f;
    float deviationDegrees = 10.0f;
    float offsetFromCenter = 0.0f;
    float farSizePercent = 30.0f;
    float farOverPercent = 50.0f;
    float farShadowPercent = 30.0f;
};

// The ring's own move: a smooth step to a slot, an eased fling by whole elements, or the opening animation
// that grows the elements from the intro pose after a delay.
struct SRingMotion
{
    enum EKind : uint8_t
    {
        SNAP = 0,
        OPENING = 1,
        FLING = 2,
    };

    bool active = false;
    uint8_t kind = SNAP;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    float from = 0.0f;
    float to = 0.0f;

    // Each answers whether a move was running already (the ring then keeps its element widgets as they are).
    // A snap takes the switch time per element of distance to the slot's nearest ring position.
    bool StartSnap(float position, float offset, float switchTime);
    bool StartFling(float position, int32_t count, float switchTime);
    bool StartOpening(float position, float moveTime, float delayTime);
    void Stop() { *this = SRingMotion{}; }
    // The progress so far, at least 0; from 1 on the move is over.
    float Progress() const;
    // Advances by the frame and answers the progress; from 1 on the move is no longer active.
    float Advance(float frameTime);
    // Where a snap or a fling has brought the ring at that progress.
    float PositionAt(float progress) const;

private:
    bool Start(uint8_t newKind, float newDuration, float newDelay, float newFrom, float newTo);
};

namespace Ring
{
// Side rows beyond this are not drawn: a huge count would otherwise ask for billions of slots.
inline constexpr uint32_t kMaxRows = 64;

uint32_t CappedRows(uint32_t rows);
// The smallest multiple of the element count above 2 rows + 2 (0 without elements).
uint32_t SlotCount(uint32_t elements, uint32_t rows);
// Shortest signed distance from the position to the index around a ring of count slots; half a ring away
// keeps the sign of index - position.
float CircularOffset(float index, float position, uint32_t count);
// The front slot highest; of two at the same distance the right one above the left one.
int32_t DepthRank(float offset, uint32_t count);
// Wraps into [0, count); an empty ring gives 0. False (position untouched) for a value that is not finite.
bool WrapPosition(float& position, uint32_t count);
// rows + 2 keys, key 0 the front; the intro key is the pose the opening animation grows elements from.
void BuildKeys(const SRingGeometry& geometry, uint32_t rows, std::vector<SRingKey>& keys, SRingKey& intro);
SRingKey LerpKey(const SRingKey& a, const SRingKey& b, float weight);
// sin(t pi / 2).
float EaseOut(float t);
// -1, 0 or 1.
float SideOf(float offset);

// The unit quad's placement for a pose: turned by side x angle, one unit in front of the viewer under a
// quarter-turn perspective, scaled by the pose's size.
matrix4 PoseMatrix(const SRingKey& key, float side);
// A drawable of that size centred at the pose's point (x mirrored by the side) of a widget of that size.
matrix4 QuadMatrix(const matrix4& pose, const vec2& quadSize, const SRingKey& key, float side,
                   const vec2& widgetSize);
// The unit square's corners (0,0), (1,0), (0,1), (1,1) through the matrix, divided by w.
std::array<vec2, 4> QuadCorners(const matrix4& matrix);
// Inside the triangles (c0, c1, c2) or (c2, c1, c3).
bool QuadContains(const std::array<vec2, 4>& corners, const vec2& point);
} // namespace Ring
} // namespace Tovra
