#pragma once
// The input service as the engine root and the host see it: it takes the platform's low-level input source
// and queues what the source reports for the next input update. The update turns the pointer events into
// drag and pinch gestures and hands them to the listeners registered with its widgets input manager; keys,
// taps and widget hit testing are not recognised yet.

#include "core/Source/NiloMath.h"

#include <memory>

namespace Tovra
{
class CWidgetsInputManager;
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
    // Takes the queued events ("Update Input") and delivers the gestures they make; answers how many events
    // there were.
    virtual uint32_t Update() = 0;
    // The manager gesture listeners register with; the same object for the service's whole life.
    virtual std::shared_ptr<CWidgetsInputManager> GetWidgetsInputManager() const = 0;
};
} // namespace Tovra
