#pragma once
// Where the content check of reflected objects reports what content should change: deprecated values,
// settings that contradict each other. A report is a message, the object's path, a flag word (0 for plain
// findings) and the object.

#include <cstdint>
#include <string>

namespace Tovra
{
class CRttiClass;

class IContentErrorReporter
{
public:
    virtual ~IContentErrorReporter() = default;
    virtual void Report(const std::string& message, const std::string& path, uint32_t flags,
                        CRttiClass* object) = 0;
};
} // namespace Tovra
