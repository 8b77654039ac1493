#pragma once
// A scrolling area chart of integer samples, one filled area per series, over a translucent banded
// background.

#include <cstdint>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class IGfxChart2D : public virtual IGfxObject2D
{
public:
    virtual bool Setup(uint32_t seriesCount, uint32_t sampleCount) = 0;
    virtual bool SetValue(uint32_t series, int32_t value) = 0;
    virtual bool Advance(uint32_t count) = 0;
    virtual bool IsStacked() = 0;
    virtual bool SetStacked(bool stacked) = 0;
    virtual color& GetSeriesColor(uint32_t series) = 0;
    virtual bool SetSeriesColor(uint32_t series, const color& value) = 0;
    virtual int32_t GetMinValue() = 0;
    virtual bool SetMinValue(int32_t value) = 0;
    virtual int32_t GetMaxValue() = 0;
    virtual bool SetMaxValue(int32_t value) = 0;
    virtual uint32_t GetGridBands() = 0;
    virtual bool SetGridBands(uint32_t bands) = 0;
    virtual float GetWidth() = 0;
    virtual bool SetWidth(float width) = 0;
    virtual float GetHeight() = 0;
    virtual bool SetHeight(float height) = 0;
};
} // namespace Tovra
