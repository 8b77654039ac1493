#pragma once
// What every curve holds: its name and pack, its range, the sample table and the settings of the adaptive
// rebuild. Only a subclass knows how to sample; the base answers 0 and says so.

#include <vector>

#include "core/Source/Curves/ICurve.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
class CCurve : public ICurve
{
public:
    CCurve(std::string name, std::string packName);

    const std::string& GetName() const override { return m_Name; }
    std::string GetPackName() const override { return m_PackName; }
    int32_t GetType() const override { return 0; }
    float GetMinX() const override { return m_MinX; }
    float GetMaxX() const override { return m_MaxX; }
    float GetMinY() const override { return m_MinY; }
    float GetMaxY() const override { return m_MaxY; }
    float Sample(float x) const override;
    float SampleTable(float x) const override;
    void BuildSampleTable(int32_t count) override;
    bool Load(const std::shared_ptr<IStreamReader>&) override { return true; }
    void Save(const std::shared_ptr<IStreamWriter>&) override {}
    void AddKnot(const vec2&) override {}
    void SetKnot(uint32_t, const vec2&, bool) override {}
    void DeleteKnot(uint32_t) override {}
    const vec2& GetKnot(uint32_t index) const override;
    int32_t GetKnotCount() const override { return 0; }
    void Rebuild(bool) override {}

    const std::vector<float>& GetSampleTable() const { return m_Table; }

    // What a table lookup reads, taken once by a caller that looks the same curve up many times in a row
    // (an emitter's curves over all its particles): each lookup is then no call through the interface.
    // It points into the table, so it holds only until the table is rebuilt.
    struct STableView
    {
        const float* m_Table = nullptr;
        size_t m_Count = 0;
        float m_MinX = 0.0f;
        float m_MaxX = 1.0f;

        float Sample(float x) const
        {
            // An empty table (a count below 2 was asked for) has nothing to read.
            if (m_Count == 0)
                return 0.0f;
            if (static_cast<double>(m_MinX) + static_cast<double>(0.001f) >= static_cast<double>(x))
                return m_Table[0];
            if (x >= m_MaxX - 0.001f)
                return m_Table[m_Count - 1];
            const float offset = x - m_MinX;
            const float position = static_cast<float>(static_cast<double>(m_Count - 1) *
                                                      static_cast<double>(offset) /
                                                      static_cast<double>(m_MaxX - m_MinX));
            // A stale or stored range (max below min) or a NaN puts the position outside the table: the
            // ends hold.
            if (!(position > 0.0f))
                return m_Table[0];
            if (!(position < static_cast<float>(m_Count - 1)))
                return m_Table[m_Count - 1];
            const auto index = static_cast<size_t>(position);
            const float fraction = position - static_cast<float>(index);
            return (1.0f - fraction) * m_Table[index] + fraction * m_Table[index + 1];
        }
    };
    STableView GetTableView() const { return {m_Table.data(), m_Table.size(), m_MinX, m_MaxX}; }

protected:
    // Where a search for the previous table point ended, and that point.
    struct SSampleCursor
    {
        size_t m_Index = 0;
        float m_Previous = 0.0f;
    };
    // Sample(x) for the table's points, which mostly come in rising order: a subclass may carry the cursor
    // (fresh at the first point) from one point to the next instead of searching from the start each time.
    virtual float SampleOnward(float x, SSampleCursor& cursor) const;

    // The point a knot query out of range answers.
    static const vec2 s_NoKnot;

    std::string m_Name;
    std::string m_PackName;
    float m_MinX = 0.0f;
    float m_MaxX = 1.0f;
    float m_MinY = 0.0f;
    float m_MaxY = 1.0f;
    std::vector<float> m_Table;
    mutable CriticalSection m_Lock;
    float m_Tolerance = 0.05f;
    int32_t m_MaxSampleCount = 150;
    int32_t m_MinSampleCount = 10;
};
} // namespace Tovra
