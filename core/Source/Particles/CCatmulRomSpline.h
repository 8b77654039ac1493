#pragma once
// A curve through knots, the one curve type the particle effects use (type 1). Only what the effect files
// need is here: knots kept sorted by x and the serialised form the curve manager reads back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

class CCatmulRomSpline
{
public:
    static constexpr uint32_t kType = 1;

    struct SKnot
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        bool operator==(const SKnot&) const = default;
    };

    explicit CCatmulRomSpline(std::string name = {}) : m_Name(std::move(name)) {}

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::vector<SKnot>& GetKnots() const { return m_Knots; }
    // Keeps the knots sorted by x; a knot at an x already present goes after it.
    void AddKnot(float x, float y);

    // The 4-byte type, the 4-byte size of the data, then the data: the name as a length-prefixed string,
    // the knot count and each knot's x and y.
    void WriteToStream(IStreamWriter& writer) const;
    // Reads the data part of the serialised form (after type and size) from exactly size bytes; false when
    // they do not hold a whole curve.
    bool ReadData(IStreamReader& reader, uint32_t size);

private:
    std::string m_Name;
    std::vector<SKnot> m_Knots;
};
} // namespace Tovra
