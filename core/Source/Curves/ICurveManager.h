#pragma once
// The process-wide store of curves, kept in named packs (one binary ".curves" file each).

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class ICurve;
class IStreamReader;

class ICurveManager
{
public:
    virtual ~ICurveManager() = default;

    // A new empty curve of the type (1, the Catmull-Rom spline, is the only one) in the pack, made when
    // missing; none for another type.
    virtual std::shared_ptr<ICurve> CreateCurve(const std::string& pack, const std::string& name,
                                                int32_t type) = 0;
    // The engine's own pack, then every pack the "CurvePacks" setting names.
    virtual void Load() = 0;
    virtual void ForceSave(const std::string& pack) = 0;
    virtual void SaveAll() = 0;
    virtual std::shared_ptr<ICurve> GetCurve(uint32_t index) = 0;
    // The first curve of that name, ignoring ASCII case.
    virtual std::shared_ptr<ICurve> GetCurve(const std::string& name) = 0;
    virtual int32_t GetCurveCount() = 0;
    // One record: the curve for type 1, none for a type skipped by its size or a record the stream ends in.
    virtual std::shared_ptr<ICurve> ReadCurve(const std::shared_ptr<IStreamReader>& reader,
                                              const std::string& pack) = 0;
    virtual void DeleteCurve(const std::string& name) = 0;
};
} // namespace Tovra
