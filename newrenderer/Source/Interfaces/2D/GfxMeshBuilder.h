#pragma once
// The caller-built mesh shared by the custom and animated mesh drawables: building (Begin … End) appends
// and so defines the array sizes; updating (BeginUpdate … EndUpdate) overwrites existing elements in order
// without changing any size, so per-frame deformation needs no allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
struct SGfxMeshBuilder
{
    // With secondSet the mesh keeps a second set of texture coordinates.
    explicit SGfxMeshBuilder(bool secondSet) : hasSecondSet(secondSet) {}

    bool Begin(int32_t type);
    // False when not building; a colour count that is neither 0 nor the vertex count empties the mesh.
    bool End();
    bool BeginUpdate();
    void Reserve(int32_t type, uint32_t vertexCount, uint32_t primitiveCount);
    void ClearArrays();
    void AddVertex(const vec3& position);
    void AddColor(const color& value);
    void AddTexCoord(float u, float v);
    void AddTexCoord2(float u, float v);
    // AddVertex and AddTexCoord for each of count elements; an update writes them in one pass.
    void AddVertices(const float* x, const float* y, const float* z, uint32_t count);
    void AddTexCoords(const float* u, const float* v, uint32_t count);
    void AddTexCoords2(const float* u, const float* v, uint32_t count);
    void AddColors(const color& value, uint32_t count);
    void AddIndices(const uint16_t* values, uint32_t count);
    void AddIndex(uint16_t index);
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
    void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
    {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    // Fills empty colour and coordinate arrays with their defaults; false when a size does not match.
    bool CompleteArrays();
    void RecountPrimitives();

    bool hasSecondSet;
    int32_t primitiveType = 1;
    std::vector<vec3> positions;
    std::vector<color> colours;
    std::vector<uint16_t> indices;
    std::vector<float> texCoords;
    std::vector<float> texCoords2;
    bool updating = false;
    bool building = false;
    bool dirty = false;
    uint32_t positionCursor = 0;
    uint32_t indexCursor = 0;
    uint32_t colourCursor = 0;
    uint32_t texCoordCursor = 0;
    uint32_t texCoord2Cursor = 0;
    uint32_t primitiveCount = 0;
    // Counts the changes to the indices (a build, a clear, a resize, an index written): an upload that
    // finds the count it wrote last leaves the index range alone.
    uint32_t indexEdits = 0;
};
} // namespace Tovra
