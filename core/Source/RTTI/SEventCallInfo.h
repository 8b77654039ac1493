#pragma once
// The call information every reflected call receives as element 0 of its argument array: the object that
// raised the event (empty when the console or code calls).

#include <memory>

namespace Tovra
{
class CRttiClass;

struct SEventCallInfo
{
    std::shared_ptr<CRttiClass> m_Sender;
};
} // namespace Tovra
