#pragma once
// Screenshots of what the renderer drew: a render target's picture read back through the target itself and
// saved as a PNG file (8-bit RGBA, rows from the top). Only a back end that keeps its pictures can answer;
// the null back end draws nothing and is refused with a reason.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
class cRenderTarget;

// The target's pixels as 32-bit B, G, R, A values, rows from the top; false with a reason.
bool ReadRenderTargetPixels(cRenderTarget& target, std::vector<uint32_t>& pixels, int32_t& width,
                            int32_t& height, std::string& error);

// Writes B, G, R, A pixels as a PNG file; false with a reason. The file is written beside its final name
// and renamed over it, so a failed write never leaves half a picture under that name.
bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                  std::string& error);

// The current low-level renderer's main render target (the game window's back buffer) saved as a PNG file.
bool SaveBackBufferPng(const std::string& path, std::string& error);
} // namespace Tovra
