#pragma once
// The common interface of the renderer's named resources (images and fonts).

namespace Tovra
{
class IGfxResource
{
public:
    virtual ~IGfxResource() = default;
};
} // namespace Tovra
