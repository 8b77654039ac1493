/*
 * Creates curves of the one supported type, either empty inside a pack or from a stream. ReadCurve
 * leaves the stream at the end of the curve's data even when that data is bad, so the values after
 * it stay aligned; the curve it returns is not added to a pack.
 */
#include "core/Source/Curves/CCurveManager.h"

#include <algorithm>

#include "core/Source/Particles/CCatmulRomSpline.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
std::shared_ptr<CCatmulRomSpline> CCurveManager::CreateCurve(const std::string& pack, const std::string& name,
                                                             uint32_t type)
{
    if (type != CCatmulRomSpline::kType)
        return {};
    auto curve = std::make_shared<CCatmulRomSpline>(name);
    // The pack and the caller share the curve. No search for the name is made, so a repeated name
    // adds another entry.
    m_Packs[pack].push_back(curve);
    return curve;
}

std::shared_ptr<CCatmulRomSpline> CCurveManager::ReadCurve(const std::string& name, IStreamReader& reader)
{
    uint32_t type = 0;
    uint32_t size = 0;
    if (reader.Read(type) != 4 || reader.Read(size) != 4)
        return {};
    // The data may claim more than the stream holds; only what is there is read or skipped.
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (stream)
    {
        const uint32_t position = stream->Tell();
        // The min keeps the subtraction from wrapping when the position lies past the end.
        const uint32_t left = stream->GetSize() - std::min(stream->GetSize(), position);
        size = std::min(size, left);
    }
    if (type != CCatmulRomSpline::kType)
    {
        reader.Skip(size);
        return {};
    }
    const uint32_t start = stream ? stream->Tell() : 0;
    auto curve = std::make_shared<CCatmulRomSpline>();
    const bool whole = curve->ReadData(reader, size);
    // Whatever the data held, the next value starts right after it.
    if (stream)
    {
        // If ReadData refuses a 27-byte block after its 4-byte name length, the other 23 are
        // skipped here.
        const uint32_t used = stream->Tell() - start;
        if (used < size)
            reader.Skip(size - used);
    }
    if (!whole)
        return {};
    // An empty name keeps the one stored in the data.
    if (!name.empty())
        curve->SetName(name);
    return curve;
}
} // namespace Tovra
