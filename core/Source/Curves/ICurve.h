#pragma once
// A curve: a named function y = f(x) over a range of x, defined by knots and sampled either exactly or, in
// constant time, from a table of samples spaced evenly over the range.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

class ICurve
{
public:
    virtual ~ICurve() = default;

    virtual const std::string& GetName() const = 0;
    virtual std::string GetPackName() const = 0;
    virtual int32_t GetType() const = 0;
    virtual float GetMinX() const = 0;
    virtual float GetMaxX() const = 0;
    virtual float GetMinY() const = 0;
    virtual float GetMaxY() const = 0;
    // The exact value at x, from the knots.
    virtual float Sample(float x) const = 0;
    // The value at x read from the sample table: one division and one interpolation.
    virtual float SampleTable(float x) const = 0;
    virtual void BuildSampleTable(int32_t count) = 0;
    // Reads the record from the name on (the type and size are the reader's); false when the stream ends
    // inside it, which leaves the curve as it was.
    virtual bool Load(const std::shared_ptr<IStreamReader>& reader) = 0;
    // Writes the whole record, type and size first.
    virtual void Save(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual void AddKnot(const vec2& point) = 0;
    virtual void SetKnot(uint32_t index, const vec2& point, bool resort) = 0;
    virtual void DeleteKnot(uint32_t index) = 0;
    virtual const vec2& GetKnot(uint32_t index) const = 0;
    virtual int32_t GetKnotCount() const = 0;
    // Sorts the knots, recomputes the range and rebuilds the table; an adaptive rebuild grows the table from
    // the minimum count until it follows the knots within the tolerance (or reaches the maximum).
    virtual void Rebuild(bool adaptive) = 0;
};
} // namespace Tovra
