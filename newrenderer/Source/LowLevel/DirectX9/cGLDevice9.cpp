/*
 * Draws Direct3D 9 style fixed-function calls through one OpenGL 3.3 core context. The setters
 * only store what they are given; each draw call then has ApplyDrawState turn the whole stored
 * state into uniforms, samplers, blending, culling and a vertex layout for a single shader
 * program. Create has to succeed before clearing, drawing, presenting or reading back, and draws
 * also need a scene opened with BeginScene, a target and a vertex buffer. Rendering goes to
 * framebuffers whose row 0 is the top row, and Present turns the picture over when it copies it to
 * a window. Failures come back as Direct3D result codes or false, with glGetError drained by
 * CheckGL after the GL work.
 */
#include "newrenderer/Source/LowLevel/DirectX9/cGLDevice9.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
using namespace D3D9;

namespace
{
// The attribute locations are a contract with the layout code in ApplyDrawState; 1 and 3 are left
// for normal and specular, which this shader does not read. The pixel offset is multiplied by w so
// that it is still half a pixel after the perspective divide. The depth line maps 0..w to -w..w:
// with w = 1, a depth of 0 becomes -1 and a depth of 1 stays 1.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 a_Diffuse;
layout(location = 4) in vec2 a_Coords0;
layout(location = 5) in vec2 a_Coords1;
uniform mat4 u_Transform;
uniform vec2 u_PixelOffset;
uniform bool u_Lighting;
uniform vec4 u_Ambient;
uniform bool u_HasDiffuse;
out vec4 v_Diffuse;
out vec2 v_Coords0;
out vec2 v_Coords1;
void main()
{
    vec4 position = u_Transform * vec4(a_Position, 1.0);
    // Direct3D puts pixel centres on whole coordinates, OpenGL half a pixel further: shift right and down.
    position.x += u_PixelOffset.x * position.w;
    position.y -= u_PixelOffset.y * position.w;
    // Targets keep their rows from the top, as Direct3D surfaces do.
    position.y = -position.y;
    // Direct3D clips depth to 0..w.
    position.z = position.z * 2.0 - position.w;
    gl_Position = position;
    vec4 diffuse = u_HasDiffuse ? a_Diffuse : vec4(1.0);
    // Lighting without lights leaves the global ambient light times the material's ambient colour.
    v_Diffuse = u_Lighting ? vec4(clamp(u_Ambient.rgb, 0.0, 1.0), diffuse.a) : diffuse;
    v_Coords0 = a_Coords0;
    v_Coords1 = a_Coords1;
}
)";

// Operations, arguments and compare functions arrive as plain Direct3D enumerator values, so the
// numbers compared here must stay equal to those constants. The stages are unrolled by a macro
// instead of a loop because GLSL 3.30 accepts only constant expressions as indices into a sampler
// array. Each stage's result is clamped to 0..1 before the next one reads it as current. The alpha
// test rounds to a byte first: an alpha of 0.5 becomes 128, which passes "greater or equal"
// against a reference of 128.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 v_Diffuse;
in vec2 v_Coords0;
in vec2 v_Coords1;
uniform sampler2D u_Texture[8];
uniform int u_ColorOp[8];
uniform int u_AlphaOp[8];
uniform int u_ColorArg1[8];
uniform int u_ColorArg2[8];
uniform int u_AlphaArg1[8];
uniform int u_AlphaArg2[8];
uniform vec4 u_Constant[8];
uniform int u_HasTexture[8];
uniform int u_CoordIndex[8];
uniform bool u_AlphaTest;
uniform int u_AlphaFunc;
uniform int u_AlphaRef;
out vec4 o_Color;

vec4 Argument(int argument, vec4 texel, vec4 current, vec4 constant)
{
    if (argument == 0)
        return v_Diffuse;
    if (argument == 1)
        return current;
    if (argument == 6)
        return constant;
    return texel;
}

vec4 Operate(int operation, vec4 first, vec4 second, float texelAlpha)
{
    if (operation == 2)
        return first;
    if (operation == 3)
        return second;
    if (operation == 7)
        return first + second;
    if (operation == 10)
        return first - second;
    if (operation == 13)
        return first * texelAlpha + second * (1.0 - texelAlpha);
    return first * second;
}

vec4 RunStage(int stage, vec4 texel, vec4 current)
{
    vec4 constant = u_Constant[stage];
    vec4 result;
    result.rgb = Operate(u_ColorOp[stage], Argument(u_ColorArg1[stage], texel, current, constant),
                         Argument(u_ColorArg2[stage], texel, current, constant), texel.a).rgb;
    if (u_AlphaOp[stage] == 1)
        result.a = current.a;
    else
        result.a = Operate(u_AlphaOp[stage], Argument(u_AlphaArg1[stage], texel, current, constant),
                           Argument(u_AlphaArg2[stage], texel, current, constant), texel.a).a;
    return clamp(result, 0.0, 1.0);
}

bool PassesAlphaTest(float alpha)
{
    int value = int(floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5));
    if (u_AlphaFunc == 1) return false;
    if (u_AlphaFunc == 2) return value < u_AlphaRef;
    if (u_AlphaFunc == 3) return value == u_AlphaRef;
    if (u_AlphaFunc == 4) return value <= u_AlphaRef;
    if (u_AlphaFunc == 5) return value > u_AlphaRef;
    if (u_AlphaFunc == 6) return value != u_AlphaRef;
    if (u_AlphaFunc == 7) return value >= u_AlphaRef;
    return true;
}

// A disabled stage ends the cascade; a stage without a texture reads white.
#define STAGE(n)                                                                                          \
    if (running)                                                                                           \
    {                                                                                                     \
        if (u_ColorOp[n] == 1)                                                                            \
            running = false;                                                                               \
        else                                                                                              \
        {                                                                                                 \
            vec2 coords = u_CoordIndex[n] == 1 ? v_Coords1 : v_Coords0;                                  \
            vec4 texel = u_HasTexture[n] != 0 ? texture(u_Texture[n], coords) : vec4(1.0);                \
            current = RunStage(n, texel, current);                                                        \
        }                                                                                                 \
    }

void main()
{
    vec4 current = v_Diffuse;
    bool running = true;
    STAGE(0) STAGE(1) STAGE(2) STAGE(3) STAGE(4) STAGE(5) STAGE(6) STAGE(7)
    if (u_AlphaTest && !PassesAlphaTest(current.a))
        discard;
    o_Color = current;
}
)";

// Returns the shader's name, or 0 after logging the compiler's message; a failed shader is deleted
// here, so the caller only has to clean up names that are not 0.
uint32_t CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        // Zero-filled and passed one byte short, so the text is terminated even if the driver
        // writes nothing.
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
        TV_RENDERER_LOG_ERROR("Can't compile the device shader: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Translates a blend factor for the target in use. Since the destination alpha factors depend on
// whether the target counts as opaque, the translation is made at draw time and not when the
// render state is set. Values without a case blend as ONE.
GLenum BlendFactor(uint32_t factor, bool opaqueTarget)
{
    switch (factor)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    // A target without alpha reads as alpha 1.
    case D3DBLEND_DESTALPHA:
        return opaqueTarget ? GL_ONE : GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return opaqueTarget ? GL_ZERO : GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum BlendEquation(uint32_t operation)
{
    switch (operation)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Splits a packed 0xAARRGGBB colour into red, green, blue, alpha order: 0x80FF0000 gives 1, 0, 0
// and about 0.502.
void ArgbToFloats(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

// Row-major product a * b. With Direct3D's row vectors the left matrix acts first, so the order of
// the arguments matters.
matrix4 Multiply(const matrix4& a, const matrix4& b)
{
    matrix4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    return result;
}

// Line lists and triangle lists are the two kinds told apart; any type other than a line list is
// drawn as triangles, and VerticesOf counts by the same rule.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    return type == D3DPT_LINELIST ? GL_LINES : GL_TRIANGLES;
}

// Two triangles need 6 vertices, two lines need 4. For indexed draws the same number is the count
// of indices.
uint32_t VerticesOf(D3DPRIMITIVETYPE type, uint32_t primitiveCount)
{
    return primitiveCount * (type == D3DPT_LINELIST ? 2u : 3u);
}
} // namespace

// Each SDL display counts as one adapter. SDL reports failure as a negative number, which becomes
// 0 adapters here instead of a huge unsigned count.
uint32_t CDefaultDeviceStatus::GetAdapterCount()
{
    const int displays = SDL_GetNumVideoDisplays();
    return displays > 0 ? static_cast<uint32_t>(displays) : 0u;
}

std::string CDefaultDeviceStatus::GetAdapterName(uint32_t adapter)
{
    // SDL answers null for an index that names no display; building a string from null is
    // undefined, so that case becomes an empty name.
    const char* name = SDL_GetDisplayName(static_cast<int>(adapter));
    return name ? name : "";
}

// Fills the stored state only and makes no GL call, so a device can be constructed before there is
// a window or context. Stage 0 starts enabled and the others disabled, which ends the shader's
// cascade after the first stage.
cGLDevice9::cGLDevice9() : m_Status(std::make_shared<CDefaultDeviceStatus>())
{
    // The states a fresh Direct3D 9 device starts with.
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        uint32_t* states = m_StageStates[stage];
        states[STAGE_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[STAGE_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[STAGE_COLORARG1] = D3DTA_TEXTURE;
        states[STAGE_COLORARG2] = D3DTA_CURRENT;
        states[STAGE_ALPHAARG1] = D3DTA_TEXTURE;
        states[STAGE_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with its own number as coordinate set. The shader uses the second set
        // for the value 1 and the first set for any other value, so stage 2 reads the first set
        // until told otherwise.
        states[STAGE_TEXCOORDINDEX] = static_cast<uint32_t>(stage);
        states[STAGE_CONSTANT] = 0xFFFFFFFFu;
        uint32_t* samplers = m_SamplerStates[stage];
        samplers[SAMPLER_ADDRESSU] = D3DTADDRESS_WRAP;
        samplers[SAMPLER_ADDRESSV] = D3DTADDRESS_WRAP;
        samplers[SAMPLER_MINFILTER] = D3DTEXF_POINT;
        samplers[SAMPLER_MAGFILTER] = D3DTEXF_POINT;
        samplers[SAMPLER_MIPFILTER] = D3DTEXF_NONE;
    }
    m_RenderStates[RS_ZENABLE] = 0;
    m_RenderStates[RS_ZWRITEENABLE] = 1;
    m_RenderStates[RS_FILLMODE] = D3DFILL_SOLID;
    m_RenderStates[RS_CULLMODE] = D3DCULL_CCW;
    m_RenderStates[RS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[RS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderStates[RS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderStates[RS_BLENDOP] = D3DBLENDOP_ADD;
    m_RenderStates[RS_BLENDFACTOR] = 0xFFFFFFFFu;
    // While lighting is on, the shader replaces the vertex colour's red, green and blue with the
    // ambient product and keeps only its alpha; content that wants its vertex colours has to
    // switch this off.
    m_RenderStates[RS_LIGHTING] = 1;
    m_RenderStates[RS_COLORVERTEX] = 1;
}

cGLDevice9::~cGLDevice9()
{
    Destroy();
}

// A null hook brings the default status back, so m_Status is not left empty.
void cGLDevice9::SetStatusHook(const std::shared_ptr<ID3D9DeviceStatus>& hook)
{
    m_Status = hook ? hook : std::make_shared<CDefaultDeviceStatus>();
}

// Makes the context, reads the driver's limits and names, then builds the program and the objects
// shared by all draws. A device that already has a context answers true and keeps its first
// window, whatever window is passed.
bool cGLDevice9::Create(SDL_Window* window)
{
    if (m_Context)
        return true;
    if (!window)
        return false;
    // The host makes its window for OpenGL; re-making a native window under the host's feet would lose its
    // placement and input focus, so a window without OpenGL is refused.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
    {
        TV_RENDERER_LOG_ERROR("The window has no OpenGL support");
        return false;
    }
    // SDL applies these attributes when a context is created, so they have to be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        TV_RENDERER_LOG_ERROR("Can't create an OpenGL 3.3 context: %s", SDL_GetError());
        return false;
    }
    // Stored before anything else can fail, because Destroy does nothing without m_Context and is
    // what releases the context if the program can't be built.
    m_Context = context;
    m_Window = window;
    SDL_GL_MakeCurrent(window, context);

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_MaxTextureSize = value;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &value);
    // At least one render target is reported even if the query gives nothing.
    m_MaxRenderTargets = value > 0 ? value : 1;
    m_HasS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    const auto text = [](GLenum name)
    {
        const GLubyte* bytes = glGetString(name);
        // glGetString returns null on an error; the name is then left empty.
        return bytes ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
    };
    m_RendererName = text(GL_RENDERER);
    m_VersionText = text(GL_VERSION);
    m_VendorName = text(GL_VENDOR);

    if (!BuildProgram())
    {
        Destroy();
        return false;
    }
    // A core profile refuses to draw without a bound vertex array. This single one is reused, and
    // its layout is rewritten by each draw.
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenSamplers(kStages, m_Samplers);
    // Rows are packed without padding in both directions: a row of three one-byte pixels takes 3
    // bytes, not the 4 of OpenGL's default alignment. This is context state, so code that changes
    // it must put it back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return CheckGL();
}

// Compiles and links the program, then looks up its uniform locations once so that draws need no
// lookups by name. Expects the context to be current. On failure m_Program is 0 again and no
// shader object is left behind.
bool cGLDevice9::BuildProgram()
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
    {
        if (vertex)
            glDeleteShader(vertex);
        if (fragment)
            glDeleteShader(fragment);
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    // The shaders are still attached, so OpenGL only marks them here and frees them together with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char text[2048] = {};
        glGetProgramInfoLog(m_Program, sizeof(text) - 1, nullptr, text);
        TV_RENDERER_LOG_ERROR("Can't link the device shader: %s", text);
        glDeleteProgram(m_Program);
        m_Program = 0;
        return false;
    }
    // glUniform calls act on the program in use, so it has to be selected before the sampler units
    // are set below.
    glUseProgram(m_Program);
    const auto at = [this](const char* name) { return glGetUniformLocation(m_Program, name); };
    m_Uniforms.transform = at("u_Transform");
    m_Uniforms.pixelOffset = at("u_PixelOffset");
    m_Uniforms.lighting = at("u_Lighting");
    m_Uniforms.ambient = at("u_Ambient");
    m_Uniforms.hasDiffuse = at("u_HasDiffuse");
    // The bare name of an array gives the location of its first element; ApplyDrawState uploads
    // all eight stages from there in one call.
    m_Uniforms.colorOp = at("u_ColorOp");
    m_Uniforms.alphaOp = at("u_AlphaOp");
    m_Uniforms.colorArg1 = at("u_ColorArg1");
    m_Uniforms.colorArg2 = at("u_ColorArg2");
    m_Uniforms.alphaArg1 = at("u_AlphaArg1");
    m_Uniforms.alphaArg2 = at("u_AlphaArg2");
    m_Uniforms.constant = at("u_Constant");
    m_Uniforms.hasTexture = at("u_HasTexture");
    m_Uniforms.coordIndex = at("u_CoordIndex");
    m_Uniforms.alphaTest = at("u_AlphaTest");
    m_Uniforms.alphaFunc = at("u_AlphaFunc");
    m_Uniforms.alphaRef = at("u_AlphaRef");
    // Stage n samples texture unit n for good. The program keeps these values, so draws only
    // change what is bound to the units.
    const GLint units[kStages] = {0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(at("u_Texture"), kStages, units);
    return true;
}

// Releases the GL objects and then the context; without a context it returns at once, so a second
// call or a device that was not created does no harm. The deletes act on the current context,
// which is why this one is made current first.
void cGLDevice9::Destroy()
{
    if (!m_Context)
        return;
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    if (m_Program)
        glDeleteProgram(m_Program);
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
    // After a failed BuildProgram the names are still 0 if the samplers were not generated, and
    // OpenGL ignores zeros here.
    glDeleteSamplers(kStages, m_Samplers);
    m_Program = 0;
    m_VertexArray = 0;
    std::memset(m_Samplers, 0, sizeof(m_Samplers));
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    m_Window = nullptr;
}

// Makes the device's one context draw to the given window; false without a context or when SDL
// refuses. It does not change m_Window, the window that Present returns to.
bool cGLDevice9::MakeCurrent(SDL_Window* window)
{
    return m_Context && SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_Context)) == 0;
}

// Empties the error queue, so an error is not blamed on a later call. It also reports errors left
// by GL calls made elsewhere since the last check. The loop is bounded because glGetError can go
// on returning an error, for example when no usable context is current.
bool cGLDevice9::CheckGL() const
{
    bool good = true;
    for (int guard = 0; guard < 16; ++guard)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        good = false;
    }
    return good;
}

// Notes the call's name while recording is on. The render, stage, sampler and texture setters
// record after their range check, so a refused call leaves no entry; the other recording calls do
// so first, and a refused one still shows up.
void cGLDevice9::Record(const char* call)
{
    if (m_Recording)
        m_Calls.emplace_back(call);
}

// Stores the raw value without looking at it; it is interpreted at the next draw. The range check
// protects the array the kind indexes.
HRESULT cGLDevice9::SetRenderState(ERenderStateKind kind, uint32_t value)
{
    if (kind < 0 || kind >= RENDER_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetRenderState");
    m_RenderStates[kind] = value;
    return D3D_OK;
}

HRESULT cGLDevice9::SetTextureStageState(int32_t stage, EStageStateKind kind, uint32_t value)
{
    if (stage < 0 || stage >= kStages || kind < 0 || kind >= STAGE_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetTextureStageState");
    m_StageStates[stage][kind] = value;
    return D3D_OK;
}

HRESULT cGLDevice9::SetSamplerState(int32_t stage, ESamplerStateKind kind, uint32_t value)
{
    if (stage < 0 || stage >= kStages || kind < 0 || kind >= SAMPLER_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetSamplerState");
    m_SamplerStates[stage][kind] = value;
    return D3D_OK;
}

// Keeps a copy of the handle, so the caller's handle object need not outlive the call. Null resets
// the stage to a default handle; a stage whose texture name is 0 reads white in the shader.
HRESULT cGLDevice9::SetTexture(int32_t stage, const SGLTextureHandle* texture)
{
    if (stage < 0 || stage >= kStages)
        return D3DERR_INVALIDCALL;
    Record("SetTexture");
    m_Textures[stage] = texture ? *texture : SGLTextureHandle();
    return D3D_OK;
}

// The three matrices are kept apart and multiplied at each draw, so they can be set in any order.
HRESULT cGLDevice9::SetTransform(D3DTRANSFORMSTATETYPE kind, const matrix4& matrix)
{
    Record("SetTransform");
    switch (kind)
    {
    case D3DTS_WORLD:
        m_World = matrix;
        return D3D_OK;
    case D3DTS_VIEW:
        m_View = matrix;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_Projection = matrix;
        return D3D_OK;
    }
    return D3DERR_INVALIDCALL;
}

// Any kind other than world and view answers with the projection.
const matrix4& cGLDevice9::GetTransform(D3DTRANSFORMSTATETYPE kind) const
{
    return kind == D3DTS_WORLD ? m_World : kind == D3DTS_VIEW ? m_View : m_Projection;
}

HRESULT cGLDevice9::SetViewport(const D3DVIEWPORT9& viewport)
{
    Record("SetViewport");
    // An empty viewport is refused and the old one stays: ApplyDrawState divides by both sizes to
    // find half a pixel.
    if (viewport.Width == 0 || viewport.Height == 0)
        return D3DERR_INVALIDCALL;
    m_Viewport = viewport;
    return D3D_OK;
}

// Multiplied channel by channel with the RS_AMBIENT render state at draw time; it shows only while
// lighting is on.
HRESULT cGLDevice9::SetMaterialAmbient(const color& ambient)
{
    Record("SetMaterial");
    m_MaterialAmbient = ambient;
    return D3D_OK;
}

HRESULT cGLDevice9::SetFVF(uint32_t fvf)
{
    Record("SetFVF");
    m_FVF = fvf;
    return D3D_OK;
}

// Only the buffer name and the bytes per vertex are kept. The draw calls refuse a buffer of 0 or a
// stride of 0.
HRESULT cGLDevice9::SetStreamSource(uint32_t buffer, uint32_t stride)
{
    Record("SetStreamSource");
    m_VertexBuffer = buffer;
    m_Stride = stride;
    return D3D_OK;
}

// indexWidth is in bytes: 4 means 32-bit indices, and any other value is drawn as 16-bit.
HRESULT cGLDevice9::SetIndices(uint32_t buffer, uint32_t indexWidth)
{
    Record("SetIndices");
    m_IndexBuffer = buffer;
    m_IndexWidth = indexWidth;
    return D3D_OK;
}

HRESULT cGLDevice9::SetRenderTarget(const SGLSurface& surface)
{
    Record("SetRenderTarget");
    // Framebuffer 0 is the window itself, which can't be a target; the window is reached through
    // Present. A refused surface leaves the old target and viewport in place.
    if (!surface.framebuffer)
        return D3DERR_INVALIDCALL;
    m_Target = surface;
    // A new target gets a viewport over all of it.
    m_Viewport = {0,    0,   static_cast<uint32_t>(surface.width), static_cast<uint32_t>(surface.height),
                  0.0f, 1.0f};
    return D3D_OK;
}

// Needs a context and a target but no open scene, and uses the viewport stored at that moment.
HRESULT cGLDevice9::Clear(uint32_t argb)
{
    Record("Clear");
    if (!m_Context || !m_Target.framebuffer)
        return D3DERR_INVALIDCALL;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Target.framebuffer);
    // Direct3D clears the viewport, not the whole surface.
    glEnable(GL_SCISSOR_TEST);
    // The viewport's Y counts from the top and so do the target's rows, so no flip is needed as it
    // would be for a window.
    glScissor(static_cast<GLint>(m_Viewport.X), static_cast<GLint>(m_Viewport.Y),
              static_cast<GLsizei>(m_Viewport.Width), static_cast<GLsizei>(m_Viewport.Height));
    float colour[4];
    ArgbToFloats(argb, colour);
    // A colour mask left by other code would keep channels from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor would also cut later draws and the blit in Present, so it is switched off again.
    glDisable(GL_SCISSOR_TEST);
    return CheckGL() ? D3D_OK : E_FAIL;
}

// Scenes don't nest: a second BeginScene before EndScene is refused, as is a draw outside a scene.
HRESULT cGLDevice9::BeginScene()
{
    Record("BeginScene");
    if (!m_Context || m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT cGLDevice9::EndScene()
{
    Record("EndScene");
    if (!m_InScene)
        return D3DERR_INVALIDCALL;
    m_InScene = false;
    // Hands the queued commands to the driver without waiting for them to finish.
    glFlush();
    return D3D_OK;
}

// Sends the complete stored state before every draw and assumes nothing about what other GL code
// has left bound. The draw calls have already checked the context, target, vertex buffer and
// stride.
void cGLDevice9::ApplyDrawState(uint32_t)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Target.framebuffer);
    glViewport(static_cast<GLint>(m_Viewport.X), static_cast<GLint>(m_Viewport.Y),
               static_cast<GLsizei>(m_Viewport.Width), static_cast<GLsizei>(m_Viewport.Height));
    glUseProgram(m_Program);
    glBindVertexArray(m_VertexArray);

    // World acts first, then view, then projection. The product is uploaded untransposed: OpenGL
    // reads the row-major numbers as columns, so the shader's matrix times column vector equals
    // Direct3D's row vector times matrix.
    const matrix4 transform = Multiply(Multiply(m_World, m_View), m_Projection);
    glUniformMatrix4fv(m_Uniforms.transform, 1, GL_FALSE, transform.m);
    // Clip space is 2 wide, so a pixel is 2 / width and half a pixel 1 / width: for a width of
    // 800, 0.0025 and 0.00125.
    glUniform2f(m_Uniforms.pixelOffset, 1.0f / static_cast<float>(m_Viewport.Width),
                1.0f / static_cast<float>(m_Viewport.Height));
    glUniform1i(m_Uniforms.lighting, m_RenderStates[RS_LIGHTING] != 0);
    float ambient[4];
    ArgbToFloats(m_RenderStates[RS_AMBIENT], ambient);
    glUniform4f(m_Uniforms.ambient, ambient[0] * m_MaterialAmbient.r, ambient[1] * m_MaterialAmbient.g,
                ambient[2] * m_MaterialAmbient.b, ambient[3] * m_MaterialAmbient.a);
    // Vertex colours count only if the format holds them and the state asks for them; otherwise
    // the shader takes white, alpha included.
    glUniform1i(m_Uniforms.hasDiffuse, (m_FVF & D3DFVF_DIFFUSE) != 0 && m_RenderStates[RS_COLORVERTEX] != 0);

    GLint colorOp[kStages], alphaOp[kStages], colorArg1[kStages], colorArg2[kStages];
    GLint alphaArg1[kStages], alphaArg2[kStages], hasTexture[kStages], coordIndex[kStages];
    float constants[kStages * 4];
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        const uint32_t* states = m_StageStates[stage];
        colorOp[stage] = static_cast<GLint>(states[STAGE_COLOROP]);
        alphaOp[stage] = static_cast<GLint>(states[STAGE_ALPHAOP]);
        // The low four bits of an argument name its source, and that is what Argument in the
        // shader compares.
        colorArg1[stage] = static_cast<GLint>(states[STAGE_COLORARG1] & 0xF);
        colorArg2[stage] = static_cast<GLint>(states[STAGE_COLORARG2] & 0xF);
        alphaArg1[stage] = static_cast<GLint>(states[STAGE_ALPHAARG1] & 0xF);
        alphaArg2[stage] = static_cast<GLint>(states[STAGE_ALPHAARG2] & 0xF);
        coordIndex[stage] = static_cast<GLint>(states[STAGE_TEXCOORDINDEX] & 0xFFFF);
        ArgbToFloats(states[STAGE_CONSTANT], constants + stage * 4);
        hasTexture[stage] = m_Textures[stage].name != 0;

        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        glBindTexture(GL_TEXTURE_2D, m_Textures[stage].name);
        // Filtering and wrapping live in sampler objects, one per stage, and not in the textures,
        // so one texture can be bound to two stages with different settings.
        const uint32_t* samplers = m_SamplerStates[stage];
        const GLuint sampler = m_Samplers[stage];
        const auto wrap = [](uint32_t address)
        { return address == D3DTADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap(samplers[SAMPLER_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap(samplers[SAMPLER_ADDRESSV]));
        // Comparing with "at least linear" sends the higher filter kinds, such as anisotropic, to
        // linear as well.
        const bool linearMin = samplers[SAMPLER_MINFILTER] >= D3DTEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        // Without a mip filter the plain GL filter stays. OpenGL treats a texture with missing mip
        // levels as incomplete under a mipmap filter, so one with a single level depends on this.
        // Linear within a level and point between levels gives GL_LINEAR_MIPMAP_NEAREST.
        if (samplers[SAMPLER_MIPFILTER] == D3DTEXF_POINT)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (samplers[SAMPLER_MIPFILTER] >= D3DTEXF_LINEAR)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            samplers[SAMPLER_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glBindSampler(static_cast<GLuint>(stage), sampler);
    }
    // Leaves unit 0 active, so a later glBindTexture elsewhere does not land on the last stage's
    // unit.
    glActiveTexture(GL_TEXTURE0);
    glUniform1iv(m_Uniforms.colorOp, kStages, colorOp);
    glUniform1iv(m_Uniforms.alphaOp, kStages, alphaOp);
    glUniform1iv(m_Uniforms.colorArg1, kStages, colorArg1);
    glUniform1iv(m_Uniforms.colorArg2, kStages, colorArg2);
    glUniform1iv(m_Uniforms.alphaArg1, kStages, alphaArg1);
    glUniform1iv(m_Uniforms.alphaArg2, kStages, alphaArg2);
    glUniform1iv(m_Uniforms.hasTexture, kStages, hasTexture);
    glUniform1iv(m_Uniforms.coordIndex, kStages, coordIndex);
    glUniform4fv(m_Uniforms.constant, kStages, constants);
    glUniform1i(m_Uniforms.alphaTest, m_RenderStates[RS_ALPHATESTENABLE] != 0);
    glUniform1i(m_Uniforms.alphaFunc, static_cast<GLint>(m_RenderStates[RS_ALPHAFUNC]));
    // The reference is compared as a byte, matching the 0..255 value the shader makes of the
    // alpha.
    glUniform1i(m_Uniforms.alphaRef, static_cast<GLint>(m_RenderStates[RS_ALPHAREF] & 0xFF));

    if (m_RenderStates[RS_ALPHABLENDENABLE] != 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(m_RenderStates[RS_SRCBLEND], m_Target.opaque),
                    BlendFactor(m_RenderStates[RS_DESTBLEND], m_Target.opaque));
        glBlendEquation(BlendEquation(m_RenderStates[RS_BLENDOP]));
        float factor[4];
        ArgbToFloats(m_RenderStates[RS_BLENDFACTOR], factor);
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    }
    else
        glDisable(GL_BLEND);

    // Rows run from the top, so a triangle Direct3D sees clockwise is counter-clockwise to OpenGL.
    switch (m_RenderStates[RS_CULLMODE])
    {
    // Culling clockwise faces therefore means dropping OpenGL's front faces, and culling
    // counter-clockwise ones its back faces.
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
    const uint32_t fill = m_RenderStates[RS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                     : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                 : GL_FILL);
    glDisable(GL_DEPTH_TEST);

    // Vertex layout from the flexible vertex format.
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // This binding is part of the vertex array, so it must come after glBindVertexArray. It is 0
    // for unindexed use without an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    const GLsizei stride = static_cast<GLsizei>(m_Stride);
    uintptr_t offset = 0;
    // An attribute left enabled by the previous format would go on reading its old buffer.
    for (GLuint location = 0; location < 6; ++location)
        glDisableVertexAttribArray(location);
    // Adds one element at the running offset and moves past it. glVertexAttribPointer remembers
    // the buffer bound at that moment, so the vertex buffer has to be bound already. The calls
    // below must keep the order in which the format lays out its elements: position, colour and
    // one coordinate pair start at bytes 0, 12 and 16 of a 24-byte vertex.
    const auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalised, uint32_t bytes)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalised, stride,
                              reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    if (m_FVF & D3DFVF_XYZ)
        attribute(0, 3, GL_FLOAT, GL_FALSE, 12);
    // The shader reads neither the normal nor the specular colour, but the offset has to step over
    // them to reach what follows.
    if (m_FVF & D3DFVF_NORMAL)
        attribute(1, 3, GL_FLOAT, GL_FALSE, 12);
    // A 0xAARRGGBB value lies in little-endian memory as blue, green, red, alpha; GL_BGRA puts the
    // channels back in order, and normalising maps 0..255 to 0..1.
    if (m_FVF & D3DFVF_DIFFUSE)
        attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    if (m_FVF & D3DFVF_SPECULAR)
        attribute(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    // A format with two coordinate sets has the first one too, so either flag adds it.
    if (m_FVF & (D3DFVF_TEX1 | D3DFVF_TEX2))
        attribute(4, 2, GL_FLOAT, GL_FALSE, 8);
    if (m_FVF & D3DFVF_TEX2)
        attribute(5, 2, GL_FLOAT, GL_FALSE, 8);
}

// An empty draw succeeds without touching GL, but only after the checks, so it still fails outside
// a scene or without a buffer.
HRESULT cGLDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    Record("DrawPrimitive");
    if (!m_Context || !m_InScene || !m_VertexBuffer || !m_Target.framebuffer || m_Stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    ApplyDrawState(primitiveCount);
    glDrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex),
                 static_cast<GLsizei>(VerticesOf(type, primitiveCount)));
    return CheckGL() ? D3D_OK : E_FAIL;
}

// Works like DrawPrimitive with an index buffer as a further condition. The two unnamed arguments
// are not used, and the indices count from the start of the bound vertex buffer.
HRESULT cGLDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t, uint32_t, uint32_t startIndex,
                                         uint32_t primitiveCount)
{
    Record("DrawIndexedPrimitive");
    if (!m_Context || !m_InScene || !m_VertexBuffer || !m_IndexBuffer || !m_Target.framebuffer ||
        m_Stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    ApplyDrawState(primitiveCount);
    // With an index buffer bound, the last argument is a byte offset into it, not an address:
    // start index 6 with 2-byte indices gives 12.
    glDrawElements(PrimitiveMode(type), static_cast<GLsizei>(VerticesOf(type, primitiveCount)),
                   m_IndexWidth == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(uintptr_t{startIndex} * m_IndexWidth));
    return CheckGL() ? D3D_OK : E_FAIL;
}

// Copies a finished surface to the window and swaps. The window may differ from the device's own;
// the context is then moved to it for the copy and moved back afterwards.
HRESULT cGLDevice9::Present(const SGLSurface& surface, SDL_Window* window)
{
    Record("Present");
    if (!m_Context || !surface.framebuffer || !window)
        return D3DERR_INVALIDCALL;
    if (window != m_Window && !MakeCurrent(window))
        return D3DERR_INVALIDCALL;
    int width = 0;
    int height = 0;
    // The size in pixels, which on high-density displays can be larger than the window's size.
    SDL_GL_GetDrawableSize(window, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An unscaled copy keeps exact pixels; any other size is smoothed. Swapping the two target
    // heights in the blit puts surface row 0 at the window's top edge.
    const bool sameSize = width == surface.width && height == surface.height;
    // The window's rows run from the bottom.
    glBlitFramebuffer(0, 0, surface.width, surface.height, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    if (window != m_Window)
        MakeCurrent(m_Window);
    return CheckGL() ? D3D_OK : E_FAIL;
}

// The interval applies to the current context: 1 waits for the vertical retrace, 0 swaps at once.
// A driver that refuses gives E_FAIL.
HRESULT cGLDevice9::SetSwapInterval(bool vsync)
{
    if (!m_Context)
        return D3DERR_INVALIDCALL;
    return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 ? D3D_OK : E_FAIL;
}

// Fills pixels with blue, green, red, alpha bytes, top row first, without padding. The caller
// provides width * height * 4 bytes: 8192 for a surface of 64 by 32. The call waits until earlier
// drawing to the surface is done.
bool cGLDevice9::ReadSurface(const SGLSurface& surface, uint8_t* pixels)
{
    if (!m_Context || !surface.framebuffer || !pixels)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
    glReadPixels(0, 0, surface.width, surface.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // The stored alpha of an opaque surface means nothing, so it is overwritten with 255, matching
    // how blending treats such a target.
    if (surface.opaque)
    {
        const size_t count = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
        for (size_t index = 0; index < count; ++index)
            pixels[index * 4 + 3] = 0xFF;
    }
    return CheckGL();
}
} // namespace Tovra
