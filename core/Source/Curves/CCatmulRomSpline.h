#pragma once
// The engine's one concrete curve (type 1): a uniform Catmull-Rom spline through knots kept sorted by x.

#include "core/Source/Curves/CCurve.h"

namespace Tovra
{
class CCatmulRomSpline : public CCurve
{
public:
    static constexpr int32_t kType = 1;
    // The record's size field counts the name as 28 bytes and the table not at all; readers skip unknown
    // records by it, so writers keep the formula.
    static constexpr uint32_t kRecordSizeBase = 52;
    // A stored sample count is only a table size to rebuild: a damaged one must not ask for gigabytes.
    static constexpr uint32_t kMaxStoredSamples = 8192;

    // An empty curve by name: range 0 to 1 in both axes, ten zero samples.
    CCatmulRomSpline(std::string name, std::string packName);
    // A curve to be read from a stream: no name and an empty table until Load.
    explicit CCatmulRomSpline(std::string packName);

    int32_t GetType() const override { return kType; }
    float Sample(float x) const override;
    bool Load(const std::shared_ptr<IStreamReader>& reader) override;
    void Save(const std::shared_ptr<IStreamWriter>& writer) override;
    void AddKnot(const vec2& point) override;
    void SetKnot(uint32_t index, const vec2& point, bool resort) override;
    void DeleteKnot(uint32_t index) override;
    const vec2& GetKnot(uint32_t index) const override;
    int32_t GetKnotCount() const override { return static_cast<int32_t>(m_Knots.size()); }
    void Rebuild(bool adaptive) override;

    void RecomputeRange();
    const std::vector<vec2>& GetKnots() const { return m_Knots; }

protected:
    float SampleOnward(float x, SSampleCursor& cursor) const override;

private:
    void SortKnots();
    // The spline at x, its knot search begun at `from` (every knot before it lies below x); `from` ends at
    // the first knot not below x.
    float SampleFrom(float x, size_t& from) const;

    std::vector<vec2> m_Knots;
};
} // namespace Tovra
