#pragma once
// The host a test program's started services run under: no window, a client area of 1024 by 768.

#include "platform/Source/Host/IHost.h"

namespace Tovra::Test
{
class CTestHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};
} // namespace Tovra::Test
