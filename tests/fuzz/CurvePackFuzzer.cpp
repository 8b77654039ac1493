// A curve pack read from arbitrary bytes: the curves before any damage are kept, every count is held to the
// bytes there are, sampling never reads outside the knots or the table, and a pack written back reads back
// to the same curves.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/Curves/CCurveManager.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
std::string PackBytes(CCurveManager& manager)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create("pack");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    const int32_t count = manager.GetCurveCount();
    if (count > 0)
    {
        writer->Write(static_cast<uint32_t>(count));
        for (int32_t i = 0; i < count; ++i)
            manager.GetCurve(static_cast<uint32_t>(i))->Save(writer);
    }
    return Fuzz::BytesOf(*stream);
}

std::string SeedPack(const std::vector<std::vector<vec2>>& curves, uint32_t samples)
{
    CCurveManager manager;
    int index = 0;
    for (const std::vector<vec2>& knots : curves)
    {
        std::shared_ptr<ICurve> curve = manager.CreateCurve("seed.curves", "c" + std::to_string(index++), 1);
        curve->BuildSampleTable(static_cast<int32_t>(samples));
        for (const vec2& knot : knots)
            curve->AddKnot(knot);
    }
    return PackBytes(manager);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        SeedPack({{{0, 0}, {1, 1}, {2, 0}}}, 10),
        SeedPack({{{0, 0.6f}, {0.3f, 1}, {0.6f, 0.75f}, {1, 0.6f}}, {{5, 5}}, {}}, 32),
        SeedPack({{{-1, 3}, {4, -2}}}, 2),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    CCurveManager manager;
    manager.ReadPack(Fuzz::ReaderOn(data, size), "fuzz.curves");
    const int32_t count = manager.GetCurveCount();
    // The smallest record is 36 bytes.
    TV_FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) * 36 <= size, "a pack never holds more curves "
                                                                         "than its bytes can");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<ICurve> curve = manager.GetCurve(static_cast<uint32_t>(i));
        TV_FUZZ_CHECK(curve != nullptr, "a pack holds no empty entries");
        const auto& spline = static_cast<const CCatmulRomSpline&>(*curve);
        TV_FUZZ_CHECK(spline.GetSampleTable().size() <= CCatmulRomSpline::kMaxStoredSamples,
                      "a stored sample count is capped");
        for (const float x : {nan, -inf, inf, curve->GetMinX(), curve->GetMaxX(), 0.0f, 0.5f, 1e30f})
        {
            (void)curve->Sample(x);
            (void)curve->SampleTable(x);
        }
    }
    // What was read writes back and reads back to the same bytes.
    const std::string written = PackBytes(manager);
    CCurveManager again;
    again.ReadPack(Fuzz::ReaderOn(reinterpret_cast<const uint8_t*>(written.data()), written.size()), "again");
    TV_FUZZ_CHECK(again.GetCurveCount() == count, "a written pack reads back to as many curves");
    TV_FUZZ_CHECK(PackBytes(again) == written, "a written pack reads back to the same bytes");
    // Edits and rebuilds on what was read stay inside the knots. Each edit rebuilds the table at its size,
    // and a stored size of thousands cost most of the input four times over while reaching nothing a few
    // dozen samples do not.
    if (count > 0)
    {
        std::shared_ptr<ICurve> curve = manager.GetCurve(0u);
        const auto& spline = static_cast<const CCatmulRomSpline&>(*curve);
        curve->BuildSampleTable(static_cast<int32_t>(std::min<size_t>(spline.GetSampleTable().size(), 48)));
        curve->Rebuild(false);
        curve->AddKnot({0.25f, 0.5f});
        curve->DeleteKnot(0);
        curve->SetKnot(3, {nan, 1.0f}, true);
        (void)curve->Sample(0.3f);
        (void)curve->SampleTable(0.3f);
    }
    return 0;
}
