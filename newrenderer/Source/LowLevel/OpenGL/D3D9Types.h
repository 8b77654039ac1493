/*
 * Gives the back end Direct3D 9's result codes, state values and records under their own names and
 * numbers, without the Windows headers. The numbers matter: the renderer's tables list these
 * enumerators, and some of its setters reach them by adding one to their own mode. Device calls
 * answer with an HRESULT, which SUCCEEDED sorts into good and bad by its sign.
 */
#pragma once
// The Direct3D 9 values the back end speaks in. The back end keeps its device in these terms so that its
// translation tables, its state mirror and its device-loss handling read as they would on Direct3D; the
// OpenGL device below turns them into OpenGL state at each draw.

#include <cstdint>

namespace Tovra::D3D9
{
// Results of device calls.
using HRESULT = int32_t;
// Success is zero and the failures have the top bit set, so as signed 32-bit numbers they are
// negative; the casts from unsigned literals keep that bit pattern.
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// The values jump from 10 to 14, so a factor counted from zero can't be turned into one of these
// by adding one; the renderer goes through a table instead.
enum D3DBLEND : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_BLENDFACTOR = 14,
    D3DBLEND_INVBLENDFACTOR = 15,
};

enum D3DCMPFUNC : uint32_t
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DTEXTUREADDRESS : uint32_t
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE : uint32_t
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DCULL : uint32_t
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

// Must stay consecutive from 1, because DoSetDrawMode adds one to its mode: mode 2 becomes
// D3DFILL_SOLID.
enum D3DFILLMODE : uint32_t
{
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};

// Consecutive from 1 for the same reason: DoSetBlendOp adds one, so operation 0 is ADD and 4 is
// MAX.
enum D3DBLENDOP : uint32_t
{
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

enum D3DTEXTUREOP : uint32_t
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_ADD = 7,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDTEXTUREALPHA = 13,
};

enum D3DTA : uint32_t
{
    D3DTA_DIFFUSE = 0,
    D3DTA_CURRENT = 1,
    D3DTA_TEXTURE = 2,
    D3DTA_CONSTANT = 6,
};

// Bit flags to be joined with OR: position, diffuse colour and one texture coordinate set give
// 0x002 | 0x040 | 0x100 = 0x142.
enum D3DFVF : uint32_t
{
    D3DFVF_XYZ = 0x002,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEX1 = 0x100,
    D3DFVF_TEX2 = 0x200,
};

enum D3DFORMAT : uint32_t
{
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_A8 = 28,
    D3DFMT_D24S8 = 75,
    D3DFMT_DXT1 = 0x31545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum D3DPRIMITIVETYPE : uint32_t
{
    D3DPT_LINELIST = 2,
    D3DPT_TRIANGLELIST = 4,
};

enum D3DTRANSFORMSTATETYPE : uint32_t
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

inline constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x1;
inline constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
inline constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
inline constexpr uint32_t D3DDEVTYPE_HAL = 1;
inline constexpr uint32_t D3DDEVTYPE_REF = 2;

// The presentation record every reset is made with.
struct D3DPRESENT_PARAMETERS
{
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    uint32_t BackBufferFormat = 0;
    uint32_t BackBufferCount = 0;
    void* hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    uint32_t AutoDepthStencilFormat = 0;
    uint32_t PresentationInterval = 0;
};

// The default depth range is the full 0 to 1, so code that sets just the rectangle leaves depth
// unscaled.
struct D3DVIEWPORT9
{
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

// Tests the sign, not equality with D3D_OK, so a positive code would count as success too.
inline bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}
} // namespace Tovra::D3D9
