#pragma once
// The shared base of every concrete stream: byte access through Read and Write, the end test and copying.

#include "platform/Source/IO/IStream.h"

namespace Tovra
{
class BaseStream : public IStream
{
public:
    int32_t ReadByte() override;
    int32_t WriteByte(int32_t value) override;
    bool IsEof() override;
    bool CopyTo(IStream& destination) override;
    bool CopyFragmentTo(IStream& destination, uint32_t count) override;
};
} // namespace Tovra
