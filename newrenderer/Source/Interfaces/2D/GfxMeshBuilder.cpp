#include "newrenderer/Source/Interfaces/2D/GfxMeshBuilder.h"

#include <algorithm>

namespace Tovra
{
namespace
{
// An update's pairs from its cursor on, as many as the array still holds; the rest are dropped, as the
// single writes drop them.
void UpdatePairs(std::vector<float>& pairs, uint32_t& cursor, const float* u, const float* v, uint32_t count)
{
    const size_t held = pairs.size() / 2;
    const size_t room = cursor < held ? held - cursor : 0;
    const size_t written = std::min<size_t>(count, room);
    float* out = pairs.data() + static_cast<size_t>(cursor) * 2u;
    for (size_t i = 0; i < written; ++i)
    {
        out[2 * i] = u[i];
        out[2 * i + 1] = v[i];
    }
    cursor += static_cast<uint32_t>(written);
}

// A build's pairs, appended.
void AppendPairs(std::vector<float>& pairs, const float* u, const float* v, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        pairs.push_back(u[i]);
        pairs.push_back(v[i]);
    }
}
} // namespace

bool SGfxMeshBuilder::Begin(int32_t type)
{
    if (building || updating)
        return false;
    if (type == 1 || type == 2)
        primitiveType = type;
    ClearArrays();
    building = true;
    return true;
}

bool SGfxMeshBuilder::End()
{
    if (!building || updating)
        return false;
    if (colours.empty() || colours.size() == positions.size())
    {
        building = false;
        dirty = true;
        return true;
    }
    ClearArrays();
    return false;
}

bool SGfxMeshBuilder::BeginUpdate()
{
    if (building || updating)
        return false;
    positionCursor = indexCursor = colourCursor = texCoordCursor = texCoord2Cursor = 0;
    updating = true;
    return true;
}

void SGfxMeshBuilder::Reserve(int32_t type, uint32_t vertexCount, uint32_t primitives)
{
    primitiveType = type;
    const uint32_t indexCount = primitives * (type == 1 ? 3u : 2u);
    if (positions.size() < vertexCount)
        positions.resize(vertexCount, vec3{});
    if (colours.size() < vertexCount)
        colours.resize(vertexCount, kOpaqueWhite);
    if (texCoords.size() < vertexCount * 2u)
        texCoords.resize(vertexCount * 2u, 0.0f);
    if (hasSecondSet && texCoords2.size() < vertexCount * 2u)
        texCoords2.resize(vertexCount * 2u, 0.0f);
    if (indices.size() < indexCount)
    {
        indices.resize(indexCount, 0);
        ++indexEdits;
    }
}

void SGfxMeshBuilder::ClearArrays()
{
    positions.clear();
    colours.clear();
    indices.clear();
    texCoords.clear();
    texCoords2.clear();
    primitiveCount = 0;
    ++indexEdits;
}

void SGfxMeshBuilder::AddVertex(const vec3& position)
{
    if (building)
        positions.push_back(position);
    else if (updating && positionCursor < positions.size())
        positions[positionCursor++] = position;
}

void SGfxMeshBuilder::AddColor(const color& value)
{
    if (building)
        colours.push_back(value);
    else if (updating && colourCursor < colours.size())
        colours[colourCursor++] = value;
}

void SGfxMeshBuilder::AddTexCoord(float u, float v)
{
    if (building)
    {
        texCoords.push_back(u);
        texCoords.push_back(v);
    }
    else if (updating && texCoordCursor * 2u < texCoords.size())
    {
        texCoords[texCoordCursor * 2u] = u;
        texCoords[texCoordCursor * 2u + 1] = v;
        ++texCoordCursor;
    }
}

void SGfxMeshBuilder::AddVertices(const float* x, const float* y, const float* z, uint32_t count)
{
    if (updating && !building)
    {
        // The writes past the end that AddVertex would ignore are not made.
        const size_t room = positionCursor < positions.size() ? positions.size() - positionCursor : 0;
        const size_t written = std::min<size_t>(count, room);
        vec3* out = positions.data() + positionCursor;
        for (size_t i = 0; i < written; ++i)
            out[i] = vec3{x[i], y[i], z[i]};
        positionCursor += static_cast<uint32_t>(written);
        return;
    }
    if (!building)
        return;
    for (uint32_t i = 0; i < count; ++i)
        positions.push_back(vec3{x[i], y[i], z[i]});
}

void SGfxMeshBuilder::AddTexCoords(const float* u, const float* v, uint32_t count)
{
    if (updating && !building)
        UpdatePairs(texCoords, texCoordCursor, u, v, count);
    else if (building)
        AppendPairs(texCoords, u, v, count);
}

void SGfxMeshBuilder::AddTexCoords2(const float* u, const float* v, uint32_t count)
{
    if (updating && !building)
        UpdatePairs(texCoords2, texCoord2Cursor, u, v, count);
    else if (building)
        AppendPairs(texCoords2, u, v, count);
}

void SGfxMeshBuilder::AddColors(const color& value, uint32_t count)
{
    if (building)
    {
        colours.insert(colours.end(), count, value);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        AddColor(value);
}

void SGfxMeshBuilder::AddIndices(const uint16_t* values, uint32_t count)
{
    if (building)
    {
        ++indexEdits;
        indices.insert(indices.end(), values, values + count);
        RecountPrimitives();
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        AddIndex(values[i]);
}

void SGfxMeshBuilder::AddTexCoord2(float u, float v)
{
    if (building)
    {
        texCoords2.push_back(u);
        texCoords2.push_back(v);
    }
    else if (updating && texCoord2Cursor * 2u < texCoords2.size())
    {
        texCoords2[texCoord2Cursor * 2u] = u;
        texCoords2[texCoord2Cursor * 2u + 1] = v;
        ++texCoord2Cursor;
    }
}

void SGfxMeshBuilder::RecountPrimitives()
{
    primitiveCount = static_cast<uint32_t>(indices.size()) / (primitiveType == 1 ? 3u : 2u);
}

void SGfxMeshBuilder::AddIndex(uint16_t index)
{
    ++indexEdits;
    if (building)
    {
        indices.push_back(index);
        RecountPrimitives();
    }
    else if (updating && indexCursor < indices.size())
        indices[indexCursor++] = index;
}

void SGfxMeshBuilder::AddTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    ++indexEdits;
    if (building)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        RecountPrimitives();
    }
    else if (updating && indexCursor + 2 < indices.size())
    {
        indices[indexCursor++] = a;
        indices[indexCursor++] = b;
        indices[indexCursor++] = c;
    }
}

bool SGfxMeshBuilder::CompleteArrays()
{
    const size_t count = positions.size();
    if (colours.empty())
        colours.assign(count, kOpaqueWhite);
    if (texCoords.empty())
        texCoords.assign(count * 2, 0.0f);
    if (hasSecondSet && texCoords2.empty())
        texCoords2.assign(count * 2, 0.0f);
    return colours.size() == count && texCoords.size() == count * 2 &&
           (!hasSecondSet || texCoords2.size() == count * 2);
}
} // namespace Tovra
