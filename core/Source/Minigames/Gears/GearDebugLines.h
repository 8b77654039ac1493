#pragma once
// What a gear-train puzzle shows of its layout while its file is inspected: each gear's reach, and the put-down
// areas' outlines, in green debug lines. Nothing is drawn in play.

namespace Tovra
{
class CHierarchyObject2D;

namespace GearDebugLines
{
// Two rings round the gear's absolute position: its radius, and three quarters of it.
void DrawGearRings(CHierarchyObject2D& gear, float radius);
// The area's box round its absolute position, its size taken from the screen into its scene.
void DrawAreaOutline(CHierarchyObject2D& area);
} // namespace GearDebugLines
} // namespace Tovra
