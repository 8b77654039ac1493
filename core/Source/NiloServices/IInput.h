#pragma once
// The input service as the engine root and the host see it: it takes the platform's low-level input source
// and queues what the source reports for the next input update. Until the input system exists, the queue only
// keeps the pointer position and counts the events.

#include "core/Source/NiloMath.h"

#include <memory>

namespace Tovra
{
class ILowLevelInputSource;

class IInput
{
public:
    virtual ~IInput() = default;

    // Makes and initialises the input service.
    static std::shared_ptr<IInput> Create();

    // Replaces the source (the old one loses its listener), keeps the new one weakly and installs the
    // service's event queue as its listener.
    virtual void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    virtual std::shared_ptr<ILowLevelInputSource> GetLowLevelSource() const = 0;
    virtual vec2 GetPointerPosition() const = 0;
    // Takes the queued events ("Update Input"); answers how many there were.
    virtual uint32_t Update() = 0;
};
} // namespace Tovra
