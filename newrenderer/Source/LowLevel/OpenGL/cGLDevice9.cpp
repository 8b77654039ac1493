/*
 * Presents a Direct3D 9 style device on top of an OpenGL 3.3 core context. State calls mostly
 * store values; a draw turns the stage states into a generated fragment program and sends OpenGL
 * what differs from m_Sent, the record of what the context was last given. Small draws are
 * transformed on the processor and gathered into one batch, which FlushBatch sends, and a clear
 * may wait because the batch after it can make it needless. Code that uses OpenGL outside the
 * device has to go through NoteOutsideWork, or m_Sent no longer matches the context. Create comes
 * first, draws belong between BeginScene and EndScene, and Present shows the finished surface.
 */
#include "newrenderer/Source/LowLevel/OpenGL/cGLDevice9.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
using namespace D3D9;

namespace
{
// The attribute locations are a contract with SendLayout, which puts position at 0, diffuse at 2
// and the coordinate pairs at 4 and 5. Locations 1 and 3 carry the normal and specular colour,
// which this program does not read. The varying names must match the inputs that CompileProgram
// writes into its fragment source.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_Position;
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
    // Batched vertices arrive transformed (four components, identity transform); others give three and w = 1.
    vec4 position = u_Transform * a_Position;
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

// The fragment code of one combination of stage states: the Direct3D 9 cascade unrolled, each stage reading
// only what its operation needs. The arithmetic is the same for every combination, so any two programs give
// the same colour for the same states.
const char* GLStageArgument(uint32_t argument, std::string& constant)
{
    // The result is a GLSL name for pasting into the source. For a constant it points into the
    // caller's string, so that string has to outlive its use. Texture arguments, like others not
    // listed, take the default and read this stage's texel.
    switch (argument)
    {
    case D3DTA_DIFFUSE:
        return "v_Diffuse";
    case D3DTA_CURRENT:
        return "current";
    case D3DTA_CONSTANT:
        return constant.c_str();
    default:
        return "texel";
    }
}

// Gives a whole vec4 expression to which CompileProgram appends .rgb or .a. The outer parentheses
// are needed for that, since the suffix would otherwise bind to the last operand alone. Operations
// not listed multiply, and FragmentAlphaIsOne treats them the same way; a new operation has to be
// added in both.
std::string GLStageOperation(uint32_t operation, const std::string& first, const std::string& second)
{
    switch (operation)
    {
    case D3DTOP_SELECTARG1:
        return first;
    case D3DTOP_SELECTARG2:
        return second;
    case D3DTOP_ADD:
        return "(" + first + " + " + second + ")";
    case D3DTOP_SUBTRACT:
        return "(" + first + " - " + second + ")";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "(" + first + " * texel.a + " + second + " * (1.0 - texel.a))";
    default:
        return "(" + first + " * " + second + ")";
    }
}

// The text compares "value", the fragment's alpha as an integer from 0 to 255, with the reference
// uniform. Null means that no test is needed: it stands for "always pass" and for numbers not
// listed, and the shortcut checks use it in that sense too.
const char* GLAlphaComparison(uint32_t function)
{
    switch (function)
    {
    case D3DCMP_NEVER:
        return "false";
    case D3DCMP_LESS:
        return "value < u_AlphaRef";
    case D3DCMP_EQUAL:
        return "value == u_AlphaRef";
    case D3DCMP_LESSEQUAL:
        return "value <= u_AlphaRef";
    case D3DCMP_GREATER:
        return "value > u_AlphaRef";
    case D3DCMP_NOTEQUAL:
        return "value != u_AlphaRef";
    case D3DCMP_GREATEREQUAL:
        return "value >= u_AlphaRef";
    default:
        return nullptr;
    }
}

// Returns 0 after logging when the source does not compile, with the shader object already
// deleted. Otherwise the caller owns the returned name.
uint32_t CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        // The buffer starts zeroed and the driver is offered one byte less than its size, so the
        // logged text is terminated even when it is cut off.
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
        TV_RENDERER_LOG_ERROR("Can't compile the device shader: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// ApplyDrawState sends these factors and BlendingChangesResult reasons about them, so both see the
// same answer for a target without alpha. There, a destination-alpha source factor becomes GL_ONE
// and can even let blending be switched off.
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

// Zero and other unlisted values mean addition, which is also the one equation that
// BlendingChangesResult can simplify.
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

// Reorders packed A, R, G, B into the R, G, B, A order OpenGL takes. For example 0x80FF0000 gives
// 1, 0, 0 and 128 / 255, about 0.502.
void ArgbToFloats(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    return type == D3DPT_LINELIST ? GL_LINES : GL_TRIANGLES;
}

// Has to agree with PrimitiveMode: two vertices for a line, three for anything else, as lists
// without shared vertices. Two triangles therefore take six vertices, the count that the quad
// checks look for.
uint32_t VerticesOf(D3DPRIMITIVETYPE type, uint32_t primitiveCount)
{
    return primitiveCount * (type == D3DPT_LINELIST ? 2u : 3u);
}
} // namespace

uint32_t CDefaultDeviceStatus::GetAdapterCount()
{
    // SDL reports failure as a negative number, which would turn into a huge count if it were cast
    // unchecked.
    const int displays = SDL_GetNumVideoDisplays();
    return displays > 0 ? static_cast<uint32_t>(displays) : 0u;
}

std::string CDefaultDeviceStatus::GetAdapterName(uint32_t adapter)
{
    const char* name = SDL_GetDisplayName(static_cast<int>(adapter));
    return name ? name : "";
}

cGLDevice9::cGLDevice9() : m_Status(std::make_shared<CDefaultDeviceStatus>())
{
    // The states a fresh Direct3D 9 device starts with.
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        // Stage 0 starts by multiplying texture and current colour and taking alpha from the
        // texture. The later stages start disabled, and the first disabled colour operation ends
        // the cascade, so one stage runs until a caller enables more.
        uint32_t* states = m_StageStates[stage];
        states[STAGE_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[STAGE_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[STAGE_COLORARG1] = D3DTA_TEXTURE;
        states[STAGE_COLORARG2] = D3DTA_CURRENT;
        states[STAGE_ALPHAARG1] = D3DTA_TEXTURE;
        states[STAGE_ALPHAARG2] = D3DTA_CURRENT;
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
    // With this culling and the lighting set below, neither the replaced clear nor the texel copy
    // can apply: both ask for no culling, and the copy also asks for lighting off. Callers have to
    // set those states before the shortcuts take effect.
    m_RenderStates[RS_CULLMODE] = D3DCULL_CCW;
    m_RenderStates[RS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[RS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderStates[RS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderStates[RS_BLENDOP] = D3DBLENDOP_ADD;
    m_RenderStates[RS_BLENDFACTOR] = 0xFFFFFFFFu;
    m_RenderStates[RS_LIGHTING] = 1;
    m_RenderStates[RS_COLORVERTEX] = 1;
}

cGLDevice9::~cGLDevice9()
{
    Destroy();
}

void cGLDevice9::SetStatusHook(const std::shared_ptr<ID3D9DeviceStatus>& hook)
{
    // A null hook puts the default status back instead of leaving the device without one.
    m_Status = hook ? hook : std::make_shared<CDefaultDeviceStatus>();
}

namespace
{
// The device whose context is current; resource code reaches it through NoteOutsideWork.
cGLDevice9* s_CurrentGLDevice = nullptr;

// More than this many vertices in one draw go straight to OpenGL, transformed there.
constexpr uint32_t kMaxBatchedDrawVertices = 4096;
// A batch is sent when it would grow past this many vertices.
constexpr uint32_t kMaxBatchVertices = 65536;

// Used twice: as the reference that IsTranslation compares with, and as the transform for batched
// draws, whose vertices are already in clip space when they reach the vertex program.
const matrix4 kIdentityTransform = matrix4::Identity();

// Four floats in one register where the target has such registers (SSE2 on x86-64), four scalars elsewhere.
typedef float SFloat4 __attribute__((vector_size(16)));

// A view that only moves: the identity but for the translation row.
bool IsTranslation(const matrix4& view)
{
    // Elements 0 to 11 are the first three rows and 12 to 14 the movement, which may be anything.
    // Element 15 must be exactly 1 for Translated to give the full product. The comparison is
    // exact, so a view with the slightest scale or rotation takes the general path.
    for (int32_t index = 0; index < 12; ++index)
        if (view.m[index] != kIdentityTransform.m[index])
            return false;
    return view.m[15] == 1.0f;
}

// The world times a view that only moves, with the values of the full product: every term it leaves out is
// a product with 0, and a product with 1 is the factor itself.
matrix4 Translated(const matrix4& world, const matrix4& view)
{
    // Each row gains its w times the movement, and the fourth column stays because the view's own
    // is 0, 0, 0, 1. A world whose last row is (10, 20, 0, 1) under a view moving by (-0.5, -0.5,
    // 0) ends in (9.5, 19.5, 0, 1); rows with w = 0 keep their values.
    matrix4 result = world;
    for (int32_t row = 0; row < 4; ++row)
    {
        const float w = world.m[row * 4 + 3];
        for (int32_t column = 0; column < 3; ++column)
            result.m[row * 4 + column] = world.m[row * 4 + column] + w * view.m[12 + column];
    }
    return result;
}
} // namespace

// A device that already has a context returns true at once and keeps its first window, whichever
// window is passed. The window is borrowed, not owned, and has to outlive the context because
// Destroy makes it current again.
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
    // SDL reads these attributes when the context is created, so they must be set before
    // SDL_GL_CreateContext; setting them later would not change this context.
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
    m_Context = context;
    m_Window = window;
    // Every OpenGL call below acts on the current context, so this must come before the first of
    // them. s_CurrentGLDevice is set along with it so that the static notes from resource code
    // find this device.
    SDL_GL_MakeCurrent(window, context);
    s_CurrentGLDevice = this;

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_MaxTextureSize = value;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &value);
    // At least one render target is reported even if the driver answers zero.
    m_MaxRenderTargets = value > 0 ? value : 1;
    m_HasS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    const auto text = [](GLenum name)
    {
        // glGetString gives null on an error, and building a std::string from null is undefined,
        // hence the test.
        const GLubyte* bytes = glGetString(name);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
    };
    m_RendererName = text(GL_RENDERER);
    m_VersionText = text(GL_VERSION);
    m_VendorName = text(GL_VENDOR);

    // The vertex stage is shared by every program; the first program is made now so that a driver that
    // cannot run them fails here rather than at the first draw.
    if (!BuildVertexShader() || !ProgramForState())
    {
        // Destroy releases the context and whichever shader objects were made, so a failed Create
        // leaves no context behind and can be tried again.
        Destroy();
        return false;
    }
    // The core profile draws nothing without a bound vertex array object. This one stays bound
    // while the device lives and holds both the attribute layout and the index buffer binding that
    // m_Sent mirrors.
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_BatchBuffer);
    glGenFramebuffers(1, &m_CopyFramebuffer);
    // Sampler objects stay bound to their texture units and override the filter and wrap
    // parameters stored in the textures. ApplyDrawState can then change sampling by altering the
    // sampler, without touching the texture.
    glGenSamplers(kStages, m_Samplers);
    for (int32_t stage = 0; stage < kStages; ++stage)
        glBindSampler(static_cast<GLuint>(stage), m_Samplers[stage]);
    // Rows are read and written without padding. With OpenGL's default of 4, a row whose byte
    // count is no multiple of four would be taken as longer than it is.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Compiling the first program already recorded it in m_Sent. Starting from an empty record
    // makes the first draw send its whole state.
    m_Sent = SSentState();
    // An unset or empty variable, or one beginning with 0, leaves counting off: "1" turns it on
    // and "01" does not. With it on, each Present that gets as far as its count logs the totals
    // and starts them again.
    if (const char* counts = std::getenv("TOVRA_GL_COUNTS"); counts && *counts && *counts != '0')
    {
        SetCounting(true);
        m_LogCounts = true;
    }
    return CheckGL();
}

bool cGLDevice9::BuildVertexShader()
{
    m_VertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    return m_VertexShader != 0;
}

size_t cGLDevice9::SProgramKeyHash::operator()(const SProgramKey& key) const
{
    // Each word is mixed in before the multiplication, so the same words in another order hash
    // differently. The product wraps in 64 bits, which is defined for unsigned numbers, and keys
    // that collide are still told apart by comparison.
    uint64_t hash = 1469598103934665603ull;
    for (const uint32_t word : key.words)
        hash = (hash ^ word) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

// Packs what the generated source depends on into words, two for each stage and one for the alpha
// test. Values that travel as uniforms, such as the stage constant and the alpha reference, stay
// out, so changing them needs no new program. Filling stops at the first disabled stage, and
// CompileProgram takes the zero word there as the end.
cGLDevice9::SProgramKey cGLDevice9::MakeProgramKey() const
{
    SProgramKey key;
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        const uint32_t* states = m_StageStates[stage];
        if (states[STAGE_COLOROP] == D3DTOP_DISABLE)
            break;
        // The low 16 bits hold the index of the coordinate set. Index 1 picks the second set and
        // every other index the first.
        const uint32_t coords = (states[STAGE_TEXCOORDINDEX] & 0xFFFF) == 1 ? 1u : 0u;
        const uint32_t textured = m_Textures[stage].name != 0 ? 1u : 0u;
        // Bit 18 is set for each active stage, so its word cannot be zero and be mistaken for the
        // end. With Direct3D's numbering, a textured stage that modulates colour (4) and selects
        // the first argument for alpha (2) gives 0x50204; texture and current as arguments in both
        // pairs give 0x1212 in the second word.
        key.words[stage * 2] = (states[STAGE_COLOROP] & 0xFF) | (states[STAGE_ALPHAOP] & 0xFF) << 8 |
                               textured << 16 | coords << 17 | 1u << 18;
        key.words[stage * 2 + 1] = (states[STAGE_COLORARG1] & 0xF) | (states[STAGE_COLORARG2] & 0xF) << 4 |
                                   (states[STAGE_ALPHAARG1] & 0xF) << 8 | (states[STAGE_ALPHAARG2] & 0xF) << 12;
    }
    // Zero stands for "test off", which works because Direct3D's comparison functions count from
    // 1. Switching the test off therefore leads to the same key whatever function is stored.
    key.words[kStages * 2] = m_RenderStates[RS_ALPHATESTENABLE] != 0 ? m_RenderStates[RS_ALPHAFUNC] : 0u;
    return key;
}

// Looks the program up by key only after a state in the key has changed. On failure the dirty flag
// stays set, so the next draw tries again, and null tells that draw to fail. m_CurrentProgram
// points into m_Programs, so an entry must stay where it is while it is current.
cGLDevice9::SProgram* cGLDevice9::ProgramForState()
{
    if (!m_ProgramDirty && m_CurrentProgram)
        return m_CurrentProgram;
    const SProgramKey key = MakeProgramKey();
    auto found = m_Programs.find(key);
    SProgram* program = found != m_Programs.end() ? &found->second : CompileProgram(key);
    if (program)
    {
        m_CurrentProgram = program;
        m_ProgramDirty = false;
    }
    return program;
}

// Writes one block of code for each active stage. For the starting states with a texture bound,
// the body samples u_Texture0, sets result.rgb to (texel * current).rgb and result.a to texel.a,
// and outputs the result. The program enters m_Programs only once it has linked, so a key that
// failed is compiled again when it is next asked for.
cGLDevice9::SProgram* cGLDevice9::CompileProgram(const SProgramKey& key)
{
    std::string source = "#version 330 core\n"
                         "in vec4 v_Diffuse;\nin vec2 v_Coords0;\nin vec2 v_Coords1;\n"
                         "uniform int u_AlphaRef;\nout vec4 o_Color;\n";
    std::string body = "void main()\n{\n    vec4 current = v_Diffuse;\n    vec4 texel;\n    vec4 result;\n";
    int32_t stages = 0;
    for (int32_t stage = 0; stage < kStages; ++stage, ++stages)
    {
        // The first zero word ends the cascade, and the loop counter then holds how many stages
        // run. That count is stored with the program and limits which textures and constants
        // ApplyDrawState sends.
        const uint32_t word = key.words[stage * 2];
        if (word == 0)
            break;
        const uint32_t arguments = key.words[stage * 2 + 1];
        const std::string number = std::to_string(stage);
        std::string constant = "u_Constant" + number;
        source += "uniform vec4 " + constant + ";\n";
        // A stage without a texture reads white.
        if ((word >> 16) & 1)
        {
            source += "uniform sampler2D u_Texture" + number + ";\n";
            body += "    texel = texture(u_Texture" + number + ((word >> 17) & 1 ? ", v_Coords1);\n" : ", v_Coords0);\n");
        }
        else
            body += "    texel = vec4(1.0);\n";
        const uint32_t colorOp = word & 0xFF;
        const uint32_t alphaOp = (word >> 8) & 0xFF;
        body += "    result.rgb = " +
                GLStageOperation(colorOp, GLStageArgument(arguments & 0xF, constant),
                                 GLStageArgument((arguments >> 4) & 0xF, constant)) +
                ".rgb;\n";
        // A disabled alpha operation does not end the stage: colour is still computed while alpha
        // passes through unchanged.
        if (alphaOp == D3DTOP_DISABLE)
            body += "    result.a = current.a;\n";
        else
            body += "    result.a = " +
                    GLStageOperation(alphaOp, GLStageArgument((arguments >> 8) & 0xF, constant),
                                     GLStageArgument((arguments >> 12) & 0xF, constant)) +
                    ".a;\n";
        // Each stage saturates its result for the next. The last one's is left to the target: every target
        // has 8-bit unsigned normalised channels, whose writes and blending clamp the fragment's colour to
        // 0..1 themselves, and the alpha test clamps what it compares (llvmpipe would run the clamp for every
        // fragment).
        const bool last = stage + 1 == kStages || key.words[(stage + 1) * 2] == 0;
        body += last ? "    current = result;\n" : "    current = clamp(result, 0.0, 1.0);\n";
    }
    if (const char* comparison = key.words[kStages * 2] != 0 ? GLAlphaComparison(key.words[kStages * 2]) : nullptr)
    {
        // Alpha is rounded to the nearest of 256 steps before the test, so that it compares as a
        // whole number with the reference. An alpha of 0.5 becomes floor(127.5 + 0.5) = 128, which
        // passes "greater or equal" against 128.
        body += "    int value = int(floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5));\n";
        body += std::string("    if (!(") + comparison + "))\n        discard;\n";
    }
    body += "    o_Color = current;\n}\n";
    source += body;

    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, source.c_str());
    if (!fragment)
        return nullptr;
    // The vertex shader is detached after linking because the other programs share it and Destroy
    // deletes it. The fragment shader is only marked by its deletion while it is still attached,
    // and goes away with the program.
    const GLuint name = glCreateProgram();
    glAttachShader(name, m_VertexShader);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    glDetachShader(name, m_VertexShader);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char text[2048] = {};
        glGetProgramInfoLog(name, sizeof(text) - 1, nullptr, text);
        TV_RENDERER_LOG_ERROR("Can't link the device shader: %s", text);
        glDeleteProgram(name);
        return nullptr;
    }
    ++m_ProgramCompileCount;
    SProgram& program = m_Programs[key];
    program.name = name;
    program.stages = stages;
    // glUniform1i acts on the program in use, so it has to be current before the samplers are
    // assigned. Recording it in m_Sent keeps the next ApplyDrawState from believing that the
    // former program is still bound.
    glUseProgram(name);
    m_Sent.program = name;
    // A uniform the compiler dropped has location -1. ApplyDrawState tests alphaRef and the
    // constants for that, and OpenGL ignores a glUniform call to -1 for the rest.
    const auto at = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
    program.transform = at("u_Transform");
    program.pixelOffset = at("u_PixelOffset");
    program.lighting = at("u_Lighting");
    program.ambient = at("u_Ambient");
    program.hasDiffuse = at("u_HasDiffuse");
    program.alphaRef = at("u_AlphaRef");
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        const std::string number = std::to_string(stage);
        program.constants[stage] = at(("u_Constant" + number).c_str());
        // Stage n reads texture unit n. The assignment is kept in the program, so it is made once
        // here and not for each draw.
        const GLint sampler = at(("u_Texture" + number).c_str());
        if (sampler >= 0)
            glUniform1i(sampler, stage);
    }
    return &program;
}

// The context is made current first, since the deletions act on whichever context is current. A
// call without a context returns at once, so the destructor can follow an explicit Destroy.
void cGLDevice9::Destroy()
{
    if (!m_Context)
        return;
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    // Gathered vertices and a waiting clear are dropped rather than sent, as their target goes
    // away with the context.
    m_BatchVertexCount = 0;
    m_ClearPending = false;
    for (auto& entry : m_Programs)
        glDeleteProgram(entry.second.name);
    m_Programs.clear();
    m_CurrentProgram = nullptr;
    m_ProgramDirty = true;
    if (m_VertexShader)
        glDeleteShader(m_VertexShader);
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
    if (m_BatchBuffer)
        glDeleteBuffers(1, &m_BatchBuffer);
    if (m_CopyFramebuffer)
        glDeleteFramebuffers(1, &m_CopyFramebuffer);
    glDeleteSamplers(kStages, m_Samplers);
    m_VertexShader = 0;
    m_VertexArray = 0;
    m_BatchBuffer = 0;
    m_CopyFramebuffer = 0;
    m_BatchBufferBytes = 0;
    std::memset(m_Samplers, 0, sizeof(m_Samplers));
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    m_Window = nullptr;
    if (s_CurrentGLDevice == this)
        s_CurrentGLDevice = nullptr;
}

bool cGLDevice9::MakeCurrent(SDL_Window* window)
{
    return m_Context && SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_Context)) == 0;
}

// OpenGL can hold several error flags and hands out one at a time, so they are read until none is
// left. The bound of 16 ends the loop even if errors keep being reported. An error left by earlier
// work counts too, so false does not prove that the latest call failed.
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

// The setters record before they compare with the stored value, so a call that changes nothing
// still appears in the list.
void cGLDevice9::Record(const char* call)
{
    if (m_Recording)
        m_Calls.emplace_back(call);
}

// Called by resource code around its own OpenGL work. The batch goes first, while the textures it
// samples still hold the old contents; it also takes a waiting clear with it if there is one. The
// separate clear matters when no vertices are waiting.
void cGLDevice9::NoteOutsideWork()
{
    cGLDevice9* device = s_CurrentGLDevice;
    if (!device || !device->m_Context)
        return;
    device->FlushBatch();
    // Resource work may read the target (as a texture or a copy).
    device->SendPendingClear();
    // Bindings may be altered by the work that follows, so everything is treated as unknown and
    // the next draw sends it again. This must come after the flush, which fills m_Sent itself.
    device->m_Sent = SSentState();
}

// The stages hold copies of the texture handles, so a change in the texture's contents has to be
// carried into them. The gathered batch must go out before the flag changes, because
// FragmentAlphaIsOne reads the flag at flush time to decide about blending. An unchanged flag does
// not disturb the batch.
void cGLDevice9::NoteTextureAlpha(uint32_t texture, bool alphaOne)
{
    cGLDevice9* device = s_CurrentGLDevice;
    if (!device || texture == 0)
        return;
    for (SGLTextureHandle& slot : device->m_Textures)
        if (slot.name == texture && slot.alphaOne != alphaOne)
        {
            device->BeforeStateChange();
            slot.alphaOne = alphaOne;
        }
}

// Returning early for an equal value is what lets draws pile up in one batch while callers repeat
// their states. FlushBatch draws with the states as they then stand, so BeforeStateChange has to
// run before the new value is written.
HRESULT cGLDevice9::SetRenderState(ERenderStateKind kind, uint32_t value)
{
    if (kind < 0 || kind >= RENDER_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetRenderState");
    if (m_RenderStates[kind] == value)
        return D3D_OK;
    BeforeStateChange();
    m_RenderStates[kind] = value;
    // Of the render states, these two alone enter the program key. The others reach OpenGL as
    // uniforms or fixed state when a draw is sent.
    if (kind == RS_ALPHATESTENABLE || kind == RS_ALPHAFUNC)
        m_ProgramDirty = true;
    return D3D_OK;
}

HRESULT cGLDevice9::SetTextureStageState(int32_t stage, EStageStateKind kind, uint32_t value)
{
    if (stage < 0 || stage >= kStages || kind < 0 || kind >= STAGE_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetTextureStageState");
    if (m_StageStates[stage][kind] == value)
        return D3D_OK;
    BeforeStateChange();
    m_StageStates[stage][kind] = value;
    // The stage constant is a uniform; the other stage states shape the generated source.
    if (kind != STAGE_CONSTANT)
        m_ProgramDirty = true;
    return D3D_OK;
}

HRESULT cGLDevice9::SetSamplerState(int32_t stage, ESamplerStateKind kind, uint32_t value)
{
    if (stage < 0 || stage >= kStages || kind < 0 || kind >= SAMPLER_STATE_KIND_COUNT)
        return D3DERR_INVALIDCALL;
    Record("SetSamplerState");
    ChangeState(m_SamplerStates[stage][kind], value);
    return D3D_OK;
}

// Null empties the stage, which then reads as white. The whole handle is compared, not just the
// name, since a texture can keep its name while flags such as alphaOne change and steer the
// blending and copy shortcuts.
HRESULT cGLDevice9::SetTexture(int32_t stage, const SGLTextureHandle* texture)
{
    if (stage < 0 || stage >= kStages)
        return D3DERR_INVALIDCALL;
    Record("SetTexture");
    const SGLTextureHandle handle = texture ? *texture : SGLTextureHandle();
    SGLTextureHandle& slot = m_Textures[stage];
    if (slot.name == handle.name && slot.width == handle.width && slot.height == handle.height &&
        slot.alphaOne == handle.alphaOne && slot.copyable == handle.copyable &&
        slot.alphaReadsOne == handle.alphaReadsOne && slot.levels == handle.levels)
        return D3D_OK;
    BeforeStateChange();
    // The key records whether a stage is textured, not by which texture, so swapping one texture
    // for another keeps the program.
    if ((slot.name != 0) != (handle.name != 0))
        m_ProgramDirty = true;
    slot = handle;
    return D3D_OK;
}

// Storing a matrix only marks the product as stale, so setting all three costs one multiplication
// at the next draw that needs it. The view is classified here, once, because many worlds usually
// follow under the same view.
HRESULT cGLDevice9::SetTransform(D3DTRANSFORMSTATETYPE kind, const matrix4& matrix)
{
    Record("SetTransform");
    // Batched vertices are transformed as they are gathered, so a new transform sends nothing.
    switch (kind)
    {
    case D3DTS_WORLD:
        m_World = matrix;
        m_CombinedDirty = true;
        return D3D_OK;
    case D3DTS_VIEW:
        m_View = matrix;
        m_ViewIsTranslation = IsTranslation(matrix);
        m_CombinedDirty = true;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_Projection = matrix;
        m_CombinedDirty = true;
        return D3D_OK;
    }
    return D3DERR_INVALIDCALL;
}

const matrix4& cGLDevice9::GetTransform(D3DTRANSFORMSTATETYPE kind) const
{
    return kind == D3DTS_WORLD ? m_World : kind == D3DTS_VIEW ? m_View : m_Projection;
}

const matrix4& cGLDevice9::CombinedTransform()
{
    if (m_CombinedDirty)
    {
        // Each sprite has a world of its own under the same view, which mostly only moves by the half-pixel
        // offset: the world is then moved as the full product would move it, without its other terms.
        m_Combined = MatrixMultiply(m_ViewIsTranslation ? Translated(m_World, m_View)
                                                        : MatrixMultiply(m_World, m_View),
                                    m_Projection);
        m_CombinedDirty = false;
    }
    return m_Combined;
}

HRESULT cGLDevice9::SetViewport(const D3DVIEWPORT9& viewport)
{
    Record("SetViewport");
    // ApplyDrawState divides by both sides to get the pixel offset, so an empty viewport is
    // refused and the former one stays.
    if (viewport.Width == 0 || viewport.Height == 0)
        return D3DERR_INVALIDCALL;
    if (std::memcmp(&viewport, &m_Viewport, sizeof(viewport)) != 0)
    {
        BeforeStateChange();
        m_Viewport = viewport;
    }
    return D3D_OK;
}

HRESULT cGLDevice9::SetMaterialAmbient(const color& ambient)
{
    Record("SetMaterial");
    ChangeState(m_MaterialAmbient, ambient);
    return D3D_OK;
}

// No flush is needed: the batch keeps its own copy of the vertex format, and AppendToBatch sends
// it when a draw with another format or stride arrives.
HRESULT cGLDevice9::SetFVF(uint32_t fvf)
{
    Record("SetFVF");
    m_FVF = fvf;
    return D3D_OK;
}

// A stride of 0 makes the draw calls refuse to run. The batched draws take this stride but read
// the vertices from the memory passed to them, not from this buffer.
HRESULT cGLDevice9::SetStreamSource(uint32_t buffer, uint32_t stride)
{
    Record("SetStreamSource");
    m_VertexBuffer = buffer;
    m_Stride = stride;
    return D3D_OK;
}

HRESULT cGLDevice9::SetIndices(uint32_t buffer, uint32_t indexWidth)
{
    Record("SetIndices");
    m_IndexBuffer = buffer;
    m_IndexWidth = indexWidth;
    return D3D_OK;
}

// OpenGL may give a deleted buffer's name to a new one, so a binding kept here could silently
// refer to different contents. With the binding cleared, unbatched draws are refused until a
// buffer is set again.
void cGLDevice9::ForgetBuffer(uint32_t buffer)
{
    if (buffer == 0)
        return;
    if (m_VertexBuffer == buffer)
    {
        m_VertexBuffer = 0;
        m_Stride = 0;
    }
    if (m_IndexBuffer == buffer)
        m_IndexBuffer = 0;
}

HRESULT cGLDevice9::SetRenderTarget(const SGLSurface& surface)
{
    Record("SetRenderTarget");
    if (!surface.framebuffer)
        return D3DERR_INVALIDCALL;
    // Both the batch and the waiting clear are sent to whatever m_Target is at that time, so they
    // have to go out before it is replaced.
    BeforeStateChange();
    // The old target may be drawn from next: its clear must be in it.
    SendPendingClear();
    m_Target = surface;
    // A new target gets a viewport over all of it.
    m_Viewport = {0,    0,   static_cast<uint32_t>(surface.width), static_cast<uint32_t>(surface.height),
                  0.0f, 1.0f};
    return D3D_OK;
}

// The clear is noted rather than done, so that FlushBatch can drop it when the first quad drawn
// afterwards covers the viewport whole. Without pixel shortcuts it is carried out at once.
HRESULT cGLDevice9::Clear(uint32_t argb)
{
    Record("Clear");
    if (!m_Context || !m_Target.framebuffer)
        return D3DERR_INVALIDCALL;
    // Vertices gathered before the clear lie below it and must reach the target first.
    FlushBatch();
    // A second clear of the same viewport before any draw replaces the first.
    if (m_ClearPending && std::memcmp(&m_PendingClearViewport, &m_Viewport, sizeof(m_Viewport)) != 0)
        SendPendingClear();
    m_ClearPending = true;
    // The viewport is stored with the colour because it may change before the clear is sent, and
    // the clear belongs to the one that was set when it was asked for.
    m_PendingClearColour = argb;
    m_PendingClearViewport = m_Viewport;
    if (m_Counting)
        ++m_Counts.clears;
    if (!m_PixelShortcuts)
        SendPendingClear();
    return CheckGL() ? D3D_OK : E_FAIL;
}

// Has to run before anything reads the target, replaces it or draws to it without replacing the
// cleared pixels. The flag is dropped first, so the clear is sent once.
void cGLDevice9::SendPendingClear()
{
    if (!m_ClearPending)
        return;
    m_ClearPending = false;
    ClearNow(m_PendingClearColour, m_PendingClearViewport);
}

void cGLDevice9::ClearNow(uint32_t argb, const D3DVIEWPORT9& viewport)
{
    if (m_Sent.framebuffer != m_Target.framebuffer)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Target.framebuffer);
        m_Sent.framebuffer = m_Target.framebuffer;
    }
    if (!DrawsPixels())
        return;
    // Direct3D clears the viewport, not the whole surface.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor rectangle, hence the detour. Y needs no
    // flipping since the target's rows run from the top. The test is disabled again below because
    // draws and copies expect no scissor and m_Sent does not track it.
    glScissor(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y), static_cast<GLsizei>(viewport.Width),
              static_cast<GLsizei>(viewport.Height));
    float colour[4];
    ArgbToFloats(argb, colour);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (m_Counting)
        m_Counts.clearedPixels += uint64_t{viewport.Width} * viewport.Height;
}

// Scenes do not nest: a second BeginScene without EndScene between is refused, and the draw calls
// check the same flag.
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
    // The target may be read as a texture after the scene, so the waiting work is sent here. The
    // clear needs a call of its own for a scene that cleared without drawing.
    FlushBatch();
    SendPendingClear();
    m_InScene = false;
    glFlush();
    return D3D_OK;
}

// Fields follow each other in the order of the flexible vertex format, and the offset grows as
// they are added. A vertex with position, diffuse and one coordinate pair has offsets 0, 12 and 16
// in 24 bytes; batched, the position takes 16 bytes, so they are 0, 16 and 20 in 28.
void cGLDevice9::SendLayout(bool batched)
{
    const uint32_t buffer = batched ? m_BatchBuffer : m_VertexBuffer;
    const uint32_t fvf = batched ? m_BatchFVF : m_FVF;
    const uint32_t stride = batched ? m_BatchStride : m_Stride;
    if (m_Sent.layoutBuffer == buffer && m_Sent.layoutFVF == fvf && m_Sent.layoutStride == stride &&
        m_Sent.layoutBatched == batched)
        return;
    m_Sent.layoutBuffer = buffer;
    m_Sent.layoutFVF = fvf;
    m_Sent.layoutStride = stride;
    m_Sent.layoutBatched = batched;

    // Vertex layout from the flexible vertex format; batched positions carry w.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    uintptr_t offset = 0;
    // Attributes of the former layout are switched off first; one left on would go on reading from
    // a buffer that may since have been deleted or be too short.
    for (GLuint location = 0; location < 6; ++location)
        glDisableVertexAttribArray(location);
    const auto attribute = [&](GLuint location, GLint size, GLenum type, GLboolean normalised, uint32_t bytes)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalised, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    if (fvf & D3DFVF_XYZ)
        attribute(0, batched ? 4 : 3, GL_FLOAT, GL_FALSE, batched ? 16 : 12);
    if (fvf & D3DFVF_NORMAL)
        attribute(1, 3, GL_FLOAT, GL_FALSE, 12);
    // The colour bytes lie in memory as B, G, R, A, and GL_BGRA has OpenGL swap them while
    // fetching. Normal and specular are set up although the program ignores them, because their
    // bytes move the offset of what follows.
    if (fvf & D3DFVF_DIFFUSE)
        attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    if (fvf & D3DFVF_SPECULAR)
        attribute(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    if (fvf & (D3DFVF_TEX1 | D3DFVF_TEX2))
        attribute(4, 2, GL_FLOAT, GL_FALSE, 8);
    if (fvf & D3DFVF_TEX2)
        attribute(5, 2, GL_FLOAT, GL_FALSE, 8);
}

// Brings OpenGL to the stored states, sending only what differs from m_Sent or from what the
// program last received. It uses m_CurrentProgram unchecked, so ProgramForState must have
// succeeded before. With batched set, format, stride and buffer come from the batch and not from
// the latest setters.
void cGLDevice9::ApplyDrawState(bool batched)
{
    if (m_Sent.framebuffer != m_Target.framebuffer)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Target.framebuffer);
        m_Sent.framebuffer = m_Target.framebuffer;
    }
    const int32_t viewport[4] = {static_cast<int32_t>(m_Viewport.X), static_cast<int32_t>(m_Viewport.Y),
                                 static_cast<int32_t>(m_Viewport.Width), static_cast<int32_t>(m_Viewport.Height)};
    if (std::memcmp(viewport, m_Sent.viewport, sizeof(viewport)) != 0)
    {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        std::memcpy(m_Sent.viewport, viewport, sizeof(viewport));
    }
    SProgram* program = m_CurrentProgram;
    if (program->name != m_Sent.program)
    {
        glUseProgram(program->name);
        m_Sent.program = program->name;
    }

    // Uniforms, each only when it differs from what this program was last given.
    const matrix4& transform = batched ? kIdentityTransform : CombinedTransform();
    // Uniform values belong to a program and survive switching to another, so each program keeps
    // its own record. On its first use that record means nothing yet and the comparisons marked
    // with this flag are passed over.
    const bool fresh = !program->sentAnything;
    program->sentAnything = true;
    if (fresh || std::memcmp(program->sentTransform, transform.m, sizeof(program->sentTransform)) != 0)
    {
        // The matrix is stored by rows for row vectors. Passed untransposed, its rows become GLSL
        // columns, so the program's matrix times column vector gives the same sums as Direct3D's
        // row vector times matrix.
        glUniformMatrix4fv(program->transform, 1, GL_FALSE, transform.m);
        std::memcpy(program->sentTransform, transform.m, sizeof(program->sentTransform));
    }
    // Clip space spans 2 units over the viewport's width, so 1 / width is half a pixel: at 800
    // pixels it is 0.00125, and a whole pixel is 0.0025.
    const float pixelOffset[2] = {1.0f / static_cast<float>(m_Viewport.Width),
                                  1.0f / static_cast<float>(m_Viewport.Height)};
    if (fresh || std::memcmp(pixelOffset, program->sentPixelOffset, sizeof(pixelOffset)) != 0)
    {
        glUniform2f(program->pixelOffset, pixelOffset[0], pixelOffset[1]);
        std::memcpy(program->sentPixelOffset, pixelOffset, sizeof(pixelOffset));
    }
    const int32_t lighting = m_RenderStates[RS_LIGHTING] != 0 ? 1 : 0;
    if (lighting != program->sentLighting)
    {
        glUniform1i(program->lighting, lighting);
        program->sentLighting = lighting;
    }
    float ambient[4];
    ArgbToFloats(m_RenderStates[RS_AMBIENT], ambient);
    ambient[0] *= m_MaterialAmbient.r;
    ambient[1] *= m_MaterialAmbient.g;
    ambient[2] *= m_MaterialAmbient.b;
    ambient[3] *= m_MaterialAmbient.a;
    if (fresh || std::memcmp(ambient, program->sentAmbient, sizeof(ambient)) != 0)
    {
        glUniform4f(program->ambient, ambient[0], ambient[1], ambient[2], ambient[3]);
        std::memcpy(program->sentAmbient, ambient, sizeof(ambient));
    }
    const uint32_t fvf = batched ? m_BatchFVF : m_FVF;
    // Vertex colour counts only if the format has it and the state allows it. Otherwise the
    // program uses white, and FragmentAlphaIsOne follows the same condition.
    const int32_t hasDiffuse = (fvf & D3DFVF_DIFFUSE) != 0 && m_RenderStates[RS_COLORVERTEX] != 0 ? 1 : 0;
    if (hasDiffuse != program->sentHasDiffuse)
    {
        glUniform1i(program->hasDiffuse, hasDiffuse);
        program->sentHasDiffuse = hasDiffuse;
    }
    if (program->alphaRef >= 0)
    {
        const int32_t alphaRef = static_cast<int32_t>(m_RenderStates[RS_ALPHAREF] & 0xFF);
        if (alphaRef != program->sentAlphaRef)
        {
            glUniform1i(program->alphaRef, alphaRef);
            program->sentAlphaRef = alphaRef;
        }
    }

    // Only the stages the program runs need their texture and sampler.
    for (int32_t stage = 0; stage < program->stages; ++stage)
    {
        // The location is -1 when no argument of the stage reads the constant, and then there is
        // nothing to send.
        if (program->constants[stage] >= 0)
        {
            const uint32_t constant = m_StageStates[stage][STAGE_CONSTANT];
            if (fresh || constant != program->sentConstants[stage])
            {
                float colour[4];
                ArgbToFloats(constant, colour);
                glUniform4fv(program->constants[stage], 1, colour);
                program->sentConstants[stage] = constant;
            }
        }
        // The program for an empty stage reads white without sampling, so the unit may keep
        // whatever texture it had.
        const uint32_t texture = m_Textures[stage].name;
        if (texture == 0)
            continue;
        if (m_Sent.textures[stage] != texture)
        {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
            glBindTexture(GL_TEXTURE_2D, texture);
            m_Sent.textures[stage] = texture;
        }
        const uint32_t* samplers = m_SamplerStates[stage];
        const auto wrap = [](uint32_t address)
        { return address == D3DTADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
        // Filters from linear upwards, anisotropic among them, count as linear. Without a mip
        // filter the plain minification filter is used, which reads the base level alone; linear
        // minification with a point mip filter gives GL_LINEAR_MIPMAP_NEAREST.
        const bool linearMin = samplers[SAMPLER_MINFILTER] >= D3DTEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (samplers[SAMPLER_MIPFILTER] == D3DTEXF_POINT)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (samplers[SAMPLER_MIPFILTER] >= D3DTEXF_LINEAR)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        const int32_t parameters[4] = {wrap(samplers[SAMPLER_ADDRESSU]), wrap(samplers[SAMPLER_ADDRESSV]),
                                       minFilter,
                                       samplers[SAMPLER_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST};
        static constexpr GLenum kNames[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                             GL_TEXTURE_MAG_FILTER};
        int32_t* sent = m_Sent.samplerParameters[stage];
        for (int32_t index = 0; index < 4; ++index)
            if (!m_Sent.samplersKnown || sent[index] != parameters[index])
            {
                glSamplerParameteri(m_Samplers[stage], kNames[index], parameters[index]);
                sent[index] = parameters[index];
            }
    }
    // After a reset the stored parameters are stale. The loop above has replaced those of the
    // stages it drew with, and the others get -1, which equals no OpenGL value and so forces a
    // send later.
    if (!m_Sent.samplersKnown)
    {
        // Samplers of stages not drawn with keep "unknown" values, so they are sent when first used.
        for (int32_t stage = 0; stage < kStages; ++stage)
            if (stage >= program->stages || m_Textures[stage].name == 0)
                std::fill(m_Sent.samplerParameters[stage], m_Sent.samplerParameters[stage] + 4, -1);
        m_Sent.samplersKnown = true;
    }

    const int32_t blend = BlendingChangesResult(batched) ? 1 : 0;
    if (blend != m_Sent.blend)
    {
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        m_Sent.blend = blend;
    }
    // Factors, equation and constant colour have no effect while blending is off, so they are left
    // alone then. m_Sent still describes what OpenGL holds, and the next blended draw compares
    // against it.
    if (blend)
    {
        const GLenum source = BlendFactor(m_RenderStates[RS_SRCBLEND], m_Target.opaque);
        const GLenum destination = BlendFactor(m_RenderStates[RS_DESTBLEND], m_Target.opaque);
        if (source != m_Sent.blendSource || destination != m_Sent.blendDestination)
        {
            glBlendFunc(source, destination);
            m_Sent.blendSource = source;
            m_Sent.blendDestination = destination;
        }
        const GLenum equation = BlendEquation(m_RenderStates[RS_BLENDOP]);
        if (equation != m_Sent.blendEquation)
        {
            glBlendEquation(equation);
            m_Sent.blendEquation = equation;
        }
        if (!m_Sent.blendColourKnown || m_Sent.blendColour != m_RenderStates[RS_BLENDFACTOR])
        {
            float factor[4];
            ArgbToFloats(m_RenderStates[RS_BLENDFACTOR], factor);
            glBlendColor(factor[0], factor[1], factor[2], factor[3]);
            m_Sent.blendColour = m_RenderStates[RS_BLENDFACTOR];
            m_Sent.blendColourKnown = true;
        }
    }

    // Rows run from the top, so a triangle Direct3D sees clockwise is counter-clockwise to OpenGL.
    const int32_t cull = static_cast<int32_t>(m_RenderStates[RS_CULLMODE]);
    if (cull != m_Sent.cull)
    {
        switch (m_RenderStates[RS_CULLMODE])
        {
        // Clockwise triangles are OpenGL's front faces here, so culling them means culling
        // GL_FRONT, and culling counter-clockwise ones means GL_BACK.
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
        m_Sent.cull = cull;
    }
    const uint32_t fill = m_RenderStates[RS_FILLMODE];
    const GLenum polygonMode = fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
    if (polygonMode != m_Sent.polygonMode)
    {
        glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
        m_Sent.polygonMode = polygonMode;
    }
    // Draws cover each other in the order they are sent, without a depth test, so the setting is
    // needed just once after each reset of m_Sent.
    if (!m_Sent.depthKnown)
    {
        glDisable(GL_DEPTH_TEST);
        m_Sent.depthKnown = true;
    }

    SendLayout(batched);
    // Batched draws run through glDrawArrays and need no indices. The binding is part of the
    // vertex array object, which stays bound.
    if (!batched && m_IndexBuffer != m_Sent.indexBuffer)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        m_Sent.indexBuffer = m_IndexBuffer;
    }
}

// Gives a careful answer: true means that alpha is surely 1, false merely that it is not known to
// be. A wrong false costs a needless blend, while a wrong true would change pixels, so this
// cascade has to follow the generated program whenever that changes.
bool cGLDevice9::FragmentAlphaIsOne(bool batched) const
{
    // Alpha through the stage cascade as the fragment program computes it: each value is known to be 1 or
    // not; values are never negative, so a sum with a 1 is 1 after the clamp.
    const uint32_t fvf = batched ? m_BatchFVF : m_FVF;
    const bool vertexDiffuse = (fvf & D3DFVF_DIFFUSE) != 0 && m_RenderStates[RS_COLORVERTEX] != 0;
    // Unbatched vertices lie in OpenGL buffers the device does not read.
    const bool diffuseOne = !vertexDiffuse || (batched && m_BatchDiffuseAlphaOne);
    bool current = diffuseOne;
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        const uint32_t* states = m_StageStates[stage];
        if (states[STAGE_COLOROP] == D3DTOP_DISABLE)
            break;
        // An empty stage reads white, so its alpha is 1. Otherwise the texture's own flag decides,
        // which NoteTextureAlpha keeps up to date.
        const bool texelOne = m_Textures[stage].name == 0 || m_Textures[stage].alphaOne;
        const auto argument = [&](uint32_t value)
        {
            switch (value & 0xF)
            {
            case D3DTA_DIFFUSE:
                return diffuseOne;
            case D3DTA_CURRENT:
                return current;
            case D3DTA_CONSTANT:
                return (states[STAGE_CONSTANT] >> 24) == 0xFF;
            default:
                return texelOne;
            }
        };
        const bool first = argument(states[STAGE_ALPHAARG1]);
        const bool second = argument(states[STAGE_ALPHAARG2]);
        switch (states[STAGE_ALPHAOP] & 0xFF)
        {
        // Alpha passes through a stage whose alpha operation is disabled, so what was known stays
        // known.
        case D3DTOP_DISABLE:
            break;
        case D3DTOP_SELECTARG1:
            current = first;
            break;
        case D3DTOP_SELECTARG2:
            current = second;
            break;
        case D3DTOP_ADD:
            current = first || second;
            break;
        case D3DTOP_SUBTRACT:
        // One minus one is 0. A texture-alpha blend of two ones would come to one, but is given up
        // here, which costs no more than blending.
        case D3DTOP_BLENDTEXTUREALPHA:
            current = false;
            break;
        default:
            // Every other operation multiplies.
            current = first && second;
            break;
        }
    }
    return current;
}

// True means that the draw has to be blended. The usual pair of source alpha and inverse source
// alpha gives source * a + target * (1 - a), which with a = 1 is the source itself, so a draw
// known to have alpha 1 can overwrite instead.
bool cGLDevice9::BlendingChangesResult(bool batched) const
{
    if (m_RenderStates[RS_ALPHABLENDENABLE] == 0)
        return false;
    // Minimum, maximum and the subtractions are not reduced to a plain write even where factors or
    // alpha would suggest it, so they go on blending.
    if (!m_PixelShortcuts || BlendEquation(m_RenderStates[RS_BLENDOP]) != GL_FUNC_ADD)
        return true;
    const GLenum source = BlendFactor(m_RenderStates[RS_SRCBLEND], m_Target.opaque);
    const GLenum destination = BlendFactor(m_RenderStates[RS_DESTBLEND], m_Target.opaque);
    if (source == GL_ONE && destination == GL_ZERO)
        return false;
    // With alpha 1 the source-alpha factors are one and zero too.
    const bool sourceIsOne = source == GL_ONE || source == GL_SRC_ALPHA;
    const bool destinationIsZero = destination == GL_ZERO || destination == GL_ONE_MINUS_SRC_ALPHA;
    return !(sourceIsOne && destinationIsZero && FragmentAlphaIsOne(batched));
}

// Works out whether the first six vertices form an upright rectangle and, if so, where it lies in
// viewport pixels and which corner each vertex is. On false the quad may be partly filled and must
// not be used.
bool cGLDevice9::FirstQuadOfBatch(uint32_t vertexCount, SBatchQuad& quad) const
{
    if (m_BatchType != D3DPT_TRIANGLELIST || vertexCount < 6)
        return false;
    const float width = static_cast<float>(m_Viewport.Width);
    const float height = static_cast<float>(m_Viewport.Height);
    float x[6];
    float y[6];
    for (uint32_t nth = 0; nth < 6; ++nth)
    {
        float clip[4];
        std::memcpy(clip, m_BatchBytes.data() + size_t{nth} * m_BatchStride, sizeof(clip));
        // Written so that a NaN fails as well as a w of zero or below, for which the division has
        // no meaning on screen.
        if (!(clip[3] > 0.0f))
            return false;
        // The same mapping as the vertex program's, half-pixel shift included. In an 800 pixel
        // wide viewport a clip x of -1 lands at 0.5, and one of -1.00125, half a pixel further
        // left, lands at 0.
        x[nth] = (clip[0] / clip[3] + 1.0f) * 0.5f * width + 0.5f;
        y[nth] = (1.0f - clip[1] / clip[3]) * 0.5f * height + 0.5f;
    }
    quad.left = *std::min_element(x, x + 6);
    quad.right = *std::max_element(x, x + 6);
    quad.top = *std::min_element(y, y + 6);
    quad.bottom = *std::max_element(y, y + 6);
    // A half leaves out one corner; the two halves of a rectangle leave out opposite corners.
    int32_t leftOut[2] = {};
    for (int32_t triangle = 0; triangle < 2; ++triangle)
    {
        int32_t seen = 0;
        for (int32_t corner = 0; corner < 3; ++corner)
        {
            const uint32_t nth = static_cast<uint32_t>(triangle * 3 + corner);
            const bool atLeft = x[nth] == quad.left;
            const bool atTop = y[nth] == quad.top;
            if ((!atLeft && x[nth] != quad.right) || (!atTop && y[nth] != quad.bottom))
                return false;
            // Bit 0 says right and bit 1 says bottom, so corners 0 to 3 are top left, top right,
            // bottom left and bottom right. The test above compares exactly: a vertex has to lie
            // on a side to the last bit.
            quad.corners[nth] = (atLeft ? 0 : 1) | (atTop ? 0 : 2);
            seen |= 1 << quad.corners[nth];
        }
        if (__builtin_popcount(static_cast<unsigned>(seen)) != 3)
            return false;
        // Three corners seen leave one bit of four. Corners 0, 1, 2 give the mask 7 and leave out
        // 3; corners 1, 2, 3 give 14 and leave out 0. Opposite corners differ in both bits, so 3 ^
        // 0 and 1 ^ 2 are both 3, while neighbours give 1 or 2. A rectangle without width or
        // height fails on the count of corners.
        leftOut[triangle] = __builtin_ctz(static_cast<unsigned>(seen ^ 0xF));
    }
    return (leftOut[0] ^ leftOut[1]) == 3;
}

// Meaningful only while a clear is pending, since it reads the pending clear's viewport. Just the
// first quad is looked at: if it replaces every pixel, whatever the rest of the batch draws lies
// on top of it and cannot need the clear.
bool cGLDevice9::BatchCoversViewport(uint32_t vertexCount) const
{
    // The draw must replace every channel of every pixel it touches: no blending, no discarded fragments, no
    // culled or unfilled triangles, and the clear's own viewport.
    if (BlendingChangesResult(true) || m_BatchType != D3DPT_TRIANGLELIST || vertexCount < 6)
        return false;
    // A test that passes every fragment discards nothing, so it does not stand in the way.
    if (m_RenderStates[RS_ALPHATESTENABLE] != 0 && GLAlphaComparison(m_RenderStates[RS_ALPHAFUNC]) != nullptr)
        return false;
    if (m_RenderStates[RS_CULLMODE] != D3DCULL_NONE || m_RenderStates[RS_FILLMODE] != D3DFILL_SOLID)
        return false;
    if (std::memcmp(&m_PendingClearViewport, &m_Viewport, sizeof(m_Viewport)) != 0)
        return false;
    SBatchQuad quad;
    if (!FirstQuadOfBatch(vertexCount, quad))
        return false;
    // Every pixel centre (i + 0.5) inside: left and top edges through a centre take it, as Direct3D's fill
    // rule has them do, right and bottom edges do not.
    const float width = static_cast<float>(m_Viewport.Width);
    const float height = static_cast<float>(m_Viewport.Height);
    // At a width of 800 the last pixel centre is 799.5: a right edge at 800 takes it, one at
    // exactly 799.5 does not, so the comparison there is strict. On the left, an edge at 0.5 still
    // takes the first centre.
    return quad.left <= 0.5f && quad.top <= 0.5f && quad.right > width - 0.5f && quad.bottom > height - 0.5f;
}

namespace
{
// Positions and texel coordinates of a copied draw must be whole within this: a texel centre this far from a
// pixel centre still filters to the texel's own bytes.
constexpr float kCopyTolerance = 1.0f / 2048.0f;

// The range test also turns away NaN and keeps the rounding inside what an int32_t holds. With a
// tolerance of 1 / 2048, about 0.00049, 12.0004 counts as 12 and 12.001 is refused.
bool NearWhole(float value, int32_t& whole)
{
    if (!(std::fabs(value) < 65536.0f))
        return false;
    whole = static_cast<int32_t>(std::lround(value));
    return std::fabs(value - static_cast<float>(whole)) <= kCopyTolerance;
}

// Whether a stage operation gives the texel itself: selecting it, or multiplying it by an argument that is
// known to be 1. Arguments are read as the fragment program reads them (the low four bits).
bool StageGivesTexel(uint32_t operation, uint32_t first, uint32_t second, bool diffuseOne, bool constantOne)
{
    // Mirrors GLStageArgument, where whatever is neither diffuse, current nor constant reads the
    // texel. The two must stay in step, or a copy would stand in for a draw of another colour.
    const auto isTexel = [](uint32_t argument)
    {
        const uint32_t kind = argument & 0xF;
        return kind != D3DTA_DIFFUSE && kind != D3DTA_CURRENT && kind != D3DTA_CONSTANT;
    };
    // On the first stage the current colour is the diffuse one.
    const auto isOne = [&](uint32_t argument)
    {
        const uint32_t kind = argument & 0xF;
        return kind == D3DTA_CONSTANT ? constantOne
                                      : (kind == D3DTA_DIFFUSE || kind == D3DTA_CURRENT) && diffuseOne;
    };
    // Multiplication may have the texel on either side. Other operations count as no copy, a
    // disabled alpha operation among them, because alpha would then come from the vertex and not
    // from the texture.
    switch (operation & 0xFF)
    {
    case D3DTOP_SELECTARG1:
        return isTexel(first);
    case D3DTOP_SELECTARG2:
        return isTexel(second);
    case D3DTOP_MODULATE:
        return (isTexel(first) && isOne(second)) || (isOne(first) && isTexel(second));
    default:
        return false;
    }
}
} // namespace

// Decides whether a batch of exactly one quad puts texels on the target unchanged, so that
// FlushBatch can copy a rectangle instead of running the fragment program. Each test removes one
// way in which the draw could differ from a copy. The copy's fields may be half written when the
// answer is false and count only when it is true.
bool cGLDevice9::BatchIsTexelCopy(uint32_t vertexCount, STexelCopy& copy) const
{
    if (!m_PixelShortcuts || vertexCount != 6 || m_BatchType != D3DPT_TRIANGLELIST ||
        m_CopyFramebuffer == 0 || !m_CurrentProgram || m_CurrentProgram->stages != 1)
        return false;
    // The texels must be what sampling reads and lie elsewhere than the target.
    const SGLTextureHandle& texture = m_Textures[0];
    // A copy moves the stored alpha bytes, while sampling such a texture gives alpha 1, so that
    // case is allowed only where the target's alpha does not matter. Reading and writing the same
    // texture in one copy is also ruled out.
    if (texture.name == 0 || !texture.copyable || (texture.alphaReadsOne && !m_Target.opaque) ||
        texture.name == m_Target.texture || texture.width <= 0 || texture.height <= 0)
        return false;
    const uint32_t* stage = m_StageStates[0];
    // One level read, coordinates of the first set, no light, every fragment kept and written as it comes.
    if ((m_SamplerStates[0][SAMPLER_MIPFILTER] != D3DTEXF_NONE && texture.levels != 1) ||
        (stage[STAGE_TEXCOORDINDEX] & 0xFFFF) == 1 || m_RenderStates[RS_LIGHTING] != 0 ||
        m_RenderStates[RS_CULLMODE] != D3DCULL_NONE || m_RenderStates[RS_FILLMODE] != D3DFILL_SOLID ||
        BlendingChangesResult(true))
        return false;
    if (m_RenderStates[RS_ALPHATESTENABLE] != 0 && GLAlphaComparison(m_RenderStates[RS_ALPHAFUNC]) != nullptr)
        return false;

    // Where the diffuse colour and the first coordinates lie in a gathered vertex (after the clip position).
    const uint32_t fvf = m_BatchFVF;
    if ((fvf & (D3DFVF_TEX1 | D3DFVF_TEX2)) == 0)
        return false;
    // A gathered vertex begins with a 16 byte position. With diffuse and one coordinate pair the
    // colour is at 16 and the coordinates at 20, ending at 28, the batch's stride; a normal moves
    // both by 12.
    const size_t diffuseAt = 16 + ((fvf & D3DFVF_NORMAL) != 0 ? 12 : 0);
    const size_t coordsAt =
        diffuseAt + ((fvf & D3DFVF_DIFFUSE) != 0 ? 4 : 0) + ((fvf & D3DFVF_SPECULAR) != 0 ? 4 : 0);
    if (coordsAt + 8 > m_BatchStride)
        return false;
    const bool vertexDiffuse = (fvf & D3DFVF_DIFFUSE) != 0 && m_RenderStates[RS_COLORVERTEX] != 0;
    // The six colours are combined with AND, so a bit survives only if every vertex has it. One
    // vertex of 0x80FFFFFF among white ones leaves 0x80FFFFFF: the colour part is still all ones,
    // the alpha is not.
    uint32_t diffuse = 0xFFFFFFFFu;
    for (uint32_t nth = 0; nth < 6 && vertexDiffuse; ++nth)
    {
        uint32_t colour = 0;
        std::memcpy(&colour, m_BatchBytes.data() + size_t{nth} * m_BatchStride + diffuseAt, sizeof(colour));
        diffuse &= colour;
    }
    const uint32_t constant = stage[STAGE_CONSTANT];
    // Colour and alpha are judged apart. A stage that multiplies colour by diffuse but selects
    // alpha from the texture still copies when the vertices are white with a lower alpha.
    if (!StageGivesTexel(stage[STAGE_COLOROP], stage[STAGE_COLORARG1], stage[STAGE_COLORARG2],
                         (diffuse & 0xFFFFFFu) == 0xFFFFFFu, (constant & 0xFFFFFFu) == 0xFFFFFFu) ||
        !StageGivesTexel(stage[STAGE_ALPHAOP], stage[STAGE_ALPHAARG1], stage[STAGE_ALPHAARG2],
                         (diffuse >> 24) == 0xFF, (constant >> 24) == 0xFF))
        return false;

    // An upright rectangle in the depth range, without perspective.
    SBatchQuad quad;
    if (!FirstQuadOfBatch(vertexCount, quad))
        return false;
    float u[2] = {};
    float v[2] = {};
    bool seenU[2] = {};
    bool seenV[2] = {};
    for (uint32_t nth = 0; nth < 6; ++nth)
    {
        const uint8_t* vertex = m_BatchBytes.data() + size_t{nth} * m_BatchStride;
        float clip[4];
        float coords[2];
        std::memcpy(clip, vertex, sizeof(clip));
        std::memcpy(coords, vertex + coordsAt, sizeof(coords));
        // A w other than 1 could bend the coordinates across the quad, and a depth outside 0 to 1
        // would be clipped away, so neither can be shown as a plain rectangle copy.
        if (clip[3] != 1.0f || !(clip[2] >= 0.0f && clip[2] <= 1.0f))
            return false;
        // Each side of the rectangle has one coordinate: no rotation, no skew.
        const int32_t side = quad.corners[nth] & 1;
        const int32_t row = quad.corners[nth] >> 1;
        // The first vertex on a side sets its coordinate and the others there must match it
        // exactly. The two triangles touch all four corners, so both entries of u and of v are
        // filled after the loop.
        if ((seenU[side] && u[side] != coords[0]) || (seenV[row] && v[row] != coords[1]))
            return false;
        u[side] = coords[0];
        v[row] = coords[1];
        seenU[side] = seenV[row] = true;
    }
    // Texel edges on pixel edges, one texel a pixel, not mirrored.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t texelLeft = 0;
    int32_t texelTop = 0;
    int32_t texelRight = 0;
    int32_t texelBottom = 0;
    // Coordinates are scaled to texels before the test. For a 64 texel wide texture, u from 0 to 1
    // gives the edges 0 and 64, which matches a quad from x = 100 to x = 164.
    if (!NearWhole(quad.left, left) || !NearWhole(quad.top, top) || !NearWhole(quad.right, right) ||
        !NearWhole(quad.bottom, bottom) || !NearWhole(u[0] * static_cast<float>(texture.width), texelLeft) ||
        !NearWhole(u[1] * static_cast<float>(texture.width), texelRight) ||
        !NearWhole(v[0] * static_cast<float>(texture.height), texelTop) ||
        !NearWhole(v[1] * static_cast<float>(texture.height), texelBottom))
        return false;
    // Equal widths and heights mean one texel for each pixel. A mirrored quad has its right texel
    // left of its left one, a negative width that cannot equal the positive one on screen.
    if (right - left != texelRight - texelLeft || bottom - top != texelBottom - texelTop || right <= left ||
        bottom <= top)
        return false;
    // The pixels inside the viewport and the target, and their texels inside the texture.
    const int32_t viewportX = static_cast<int32_t>(m_Viewport.X);
    const int32_t viewportY = static_cast<int32_t>(m_Viewport.Y);
    // Positions here count from the viewport's corner, so the target's own edges are shifted by
    // the viewport's place. Clipping is done by hand because a blit ignores the viewport.
    const int32_t x0 = std::max({left, 0, -viewportX});
    const int32_t y0 = std::max({top, 0, -viewportY});
    const int32_t x1 = std::min({right, static_cast<int32_t>(m_Viewport.Width), m_Target.width - viewportX});
    const int32_t y1 =
        std::min({bottom, static_cast<int32_t>(m_Viewport.Height), m_Target.height - viewportY});
    // Nothing would be visible; the ordinary draw handles that case and touches no pixel either.
    if (x1 <= x0 || y1 <= y0)
        return false;
    // The texels move by as much as was clipped. A 64 pixel quad starting at x = -10, with texels
    // from 0, is cut to x = 0 and a width of 54, and its source then starts at texel 10.
    copy.sourceX = texelLeft + (x0 - left);
    copy.sourceY = texelTop + (y0 - top);
    copy.width = x1 - x0;
    copy.height = y1 - y0;
    // Outside the texture, sampling would repeat or stretch the edge, which a copy cannot do, so
    // such draws stay with the fragment program.
    if (copy.sourceX < 0 || copy.sourceY < 0 || copy.sourceX + copy.width > texture.width ||
        copy.sourceY + copy.height > texture.height)
        return false;
    copy.targetX = viewportX + x0;
    copy.targetY = viewportY + y0;
    return true;
}

// The texture is attached to a spare framebuffer as the read side and blitted to the target.
// Program, viewport and blend state are neither needed nor touched, so m_Sent stays true; the read
// binding is not tracked there and is set wherever it is used.
void cGLDevice9::CopyTexels(const STexelCopy& copy)
{
    if (!DrawsPixels())
        return;
    // Texture rows and target rows both run from the top.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_CopyFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Textures[0].name, 0);
    if (m_Sent.framebuffer != m_Target.framebuffer)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Target.framebuffer);
        m_Sent.framebuffer = m_Target.framebuffer;
    }
    glBlitFramebuffer(copy.sourceX, copy.sourceY, copy.sourceX + copy.width, copy.sourceY + copy.height,
                      copy.targetX, copy.targetY, copy.targetX + copy.width, copy.targetY + copy.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The framebuffer keeps no hold on the texture, which may be deleted next.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

// Draws straight from the OpenGL buffer, with the vertex program doing the transform. Drawing
// nothing counts as success, but only after the checks on scene, buffer and target.
HRESULT cGLDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    Record("DrawPrimitive");
    if (!m_Context || !m_InScene || !m_VertexBuffer || !m_Target.framebuffer || m_Stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    // Earlier draws must land first, and they need the program that is still current;
    // ProgramForState below may replace it.
    FlushBatch();
    if (!ProgramForState())
        return E_FAIL;
    SendPendingClear();
    ApplyDrawState(false);
    if (DrawsPixels())
        glDrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex),
                     static_cast<GLsizei>(VerticesOf(type, primitiveCount)));
    ++m_DrawCallCount;
    CountDraw(0, m_Sent.blend == 1);
    return CheckGL() ? D3D_OK : E_FAIL;
}

// The two unnamed numbers are not used: OpenGL finds the vertices from the indices alone. As in
// DrawPrimitive, the batch and the clear go out before the draw.
HRESULT cGLDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t, uint32_t, uint32_t startIndex,
                                         uint32_t primitiveCount)
{
    Record("DrawIndexedPrimitive");
    if (!m_Context || !m_InScene || !m_VertexBuffer || !m_IndexBuffer || !m_Target.framebuffer ||
        m_Stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    FlushBatch();
    if (!ProgramForState())
        return E_FAIL;
    SendPendingClear();
    ApplyDrawState(false);
    // With an index buffer bound, the last argument is a byte offset and not an address: index 6
    // of 16-bit indices starts at byte 12. It is widened before the multiplication so that large
    // offsets do not wrap.
    if (DrawsPixels())
        glDrawElements(PrimitiveMode(type), static_cast<GLsizei>(VerticesOf(type, primitiveCount)),
                       m_IndexWidth == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t{startIndex} * m_IndexWidth));
    ++m_DrawCallCount;
    CountDraw(0, m_Sent.blend == 1);
    return CheckGL() ? D3D_OK : E_FAIL;
}

// A gathered vertex starts with three floats of position, so the format must have one and the
// stride must hold its 12 bytes. CombinedTransform is applied to each vertex on the processor,
// which is why the count is limited.
bool cGLDevice9::CanBatch(uint32_t vertexCount) const
{
    return m_Context && (m_FVF & D3DFVF_XYZ) != 0 && m_Stride >= 12 && vertexCount <= kMaxBatchedDrawVertices;
}

// With batching off, draws still pass through AppendToBatch, which then flushes after each one.
// The transform and the layout are thus the same in both modes.
void cGLDevice9::SetBatching(bool on)
{
    FlushBatch();
    m_Batching = on;
}

// Both the batch and the clear were gathered under the old setting, and a clear must not stay
// pending once shortcuts are off.
void cGLDevice9::SetPixelShortcuts(bool on)
{
    FlushBatch();
    SendPendingClear();
    m_PixelShortcuts = on;
}

// Checks the whole draw first, then transforms its vertices and adds them to the batch with
// indices resolved, so draws from different buffers can share one glDrawArrays. False means that
// the draw would read outside the given memory, and then the batch is left as it was.
bool cGLDevice9::AppendToBatch(D3DPRIMITIVETYPE type, const uint8_t* vertices, size_t vertexBytes,
                               const uint8_t* indices, size_t indexCount, uint32_t first, uint32_t primitiveCount)
{
    const uint32_t count = VerticesOf(type, primitiveCount);
    const size_t stride = m_Stride;
    // The vertex the draw's nth vertex is.
    const uint32_t indexWidth = m_IndexWidth;
    // Without indices the vertices simply follow on from the first one. The index is copied out
    // bytewise because the memory is given as bytes with no promise of alignment.
    const auto vertexAt = [indices, first, indexWidth](uint32_t nth) -> uint32_t
    {
        if (!indices)
            return first + nth;
        const uint8_t* at = indices + (uint64_t{first} + nth) * indexWidth;
        if (indexWidth == 4)
        {
            uint32_t wide = 0;
            std::memcpy(&wide, at, 4);
            return wide;
        }
        uint16_t narrow = 0;
        std::memcpy(&narrow, at, 2);
        return narrow;
    };
    // Every vertex the draw reads must lie in the buffer; nothing is gathered from a draw that fails.
    if (indices)
    {
        // Added in 64 bits: in 32 bits a start near the upper limit plus the count could wrap to a
        // small number and pass the test.
        if (uint64_t{first} + count > indexCount)
            return false;
        const uint64_t vertexLimit = vertexBytes / stride;
        for (uint32_t nth = 0; nth < count; ++nth)
            if (vertexAt(nth) >= vertexLimit)
                return false;
    }
    else if ((uint64_t{first} + count) * stride > vertexBytes)
        return false;

    // The position grows from three floats to four, so a 24 byte vertex takes 28 bytes in the
    // batch. One batch holds one format, stride and primitive type; a difference, or too many
    // vertices, sends what was gathered so far.
    const uint32_t batchStride = m_Stride + 4;
    if (m_BatchVertexCount != 0 &&
        (m_BatchFVF != m_FVF || m_BatchStride != batchStride || m_BatchType != type ||
         m_BatchVertexCount + count > kMaxBatchVertices))
        FlushBatch();
    // Reset only after the flush above, which still needs the old batch's value to decide about
    // blending. The same holds for the format, stride and type written below.
    if (m_BatchVertexCount == 0)
        m_BatchDiffuseAlphaOne = true;
    m_BatchFVF = m_FVF;
    m_BatchStride = batchStride;
    m_BatchType = type;
    // Where the diffuse colour's alpha byte lies in a source vertex (B, G, R, A after the position and normal).
    const size_t diffuseAlpha = (m_FVF & D3DFVF_NORMAL) != 0 ? 12 + 12 + 3 : 12 + 3;
    // The alpha byte is at 15, or at 27 after a normal. The stride test keeps the read inside the
    // vertex when the format promises a colour that the stride has no room for.
    const bool hasDiffuse = (m_FVF & D3DFVF_DIFFUSE) != 0 && diffuseAlpha < stride;
    uint8_t alphas = 0xFF;
    const size_t used = size_t{m_BatchVertexCount} * batchStride;
    const size_t needed = used + size_t{count} * batchStride;
    // The memory at least doubles when it grows and is not shrunk after a flush. Its size
    // therefore says nothing about the batch; m_BatchVertexCount tells how much of it is in use.
    if (m_BatchBytes.size() < needed)
        m_BatchBytes.resize(std::max(needed, m_BatchBytes.size() * 2));

    // The four columns of a clip position at once, each summed in the order of the scalar product (x, y, z,
    // translation), so every lane rounds as the single-float expression would.
    SFloat4 rows[4];
    // The transform is taken here, while the draw is gathered. Each draw in a batch can therefore
    // have its own world matrix, and SetTransform need not flush.
    std::memcpy(rows, CombinedTransform().m, sizeof(rows));
    uint8_t* out = m_BatchBytes.data() + used;
    for (uint32_t nth = 0; nth < count; ++nth, out += batchStride)
    {
        const uint8_t* source = vertices + size_t{vertexAt(nth)} * stride;
        float position[3];
        std::memcpy(position, source, sizeof(position));
        // A row vector times the matrix: each coordinate scales its row and the last row adds the
        // translation, w being 1 for these vertices.
        const SFloat4 clip = position[0] * rows[0] + position[1] * rows[1] + position[2] * rows[2] + rows[3];
        std::memcpy(out, &clip, sizeof(clip));
        // The sprites' vertex (colour and one coordinate pair after the position) is copied inline.
        if (stride == 24)
            std::memcpy(out + sizeof(clip), source + 12, 12);
        else
            std::memcpy(out + sizeof(clip), source + 12, stride - 12);
        if (hasDiffuse)
            alphas &= source[diffuseAlpha];
    }
    // One vertex with an alpha below 255 marks the whole batch as not known to be opaque, since
    // blending is switched for the batch and not for single draws.
    m_BatchDiffuseAlphaOne = m_BatchDiffuseAlphaOne && alphas == 0xFF;
    m_BatchVertexCount += count;
    if (!m_Batching)
        FlushBatch();
    return true;
}

// The vertices come from memory, so no buffer has to be bound, but the stride and format set
// before still describe them. The program is settled before gathering, because FlushBatch drops a
// batch that has none. D3D_OK means that the draw was gathered; an OpenGL error may only show in a
// later call.
HRESULT cGLDevice9::DrawPrimitiveBatched(D3DPRIMITIVETYPE type, const uint8_t* vertices, size_t vertexBytes,
                                         uint32_t startVertex, uint32_t primitiveCount)
{
    Record("DrawPrimitive");
    if (!m_Context || !m_InScene || !vertices || !m_Target.framebuffer || m_Stride < 12)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    if (!ProgramForState())
        return E_FAIL;
    return AppendToBatch(type, vertices, vertexBytes, nullptr, 0, startVertex, primitiveCount) ? D3D_OK
                                                                                                : D3DERR_INVALIDCALL;
}

// As DrawPrimitiveBatched, with indices: indexCount is a number of indices, not bytes, and their
// width is the one given to SetIndices.
HRESULT cGLDevice9::DrawIndexedPrimitiveBatched(D3DPRIMITIVETYPE type, const uint8_t* vertices,
                                                size_t vertexBytes, const uint8_t* indices, size_t indexCount,
                                                uint32_t startIndex, uint32_t primitiveCount)
{
    Record("DrawIndexedPrimitive");
    if (!m_Context || !m_InScene || !vertices || !indices || !m_Target.framebuffer || m_Stride < 12)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    if (!ProgramForState())
        return E_FAIL;
    return AppendToBatch(type, vertices, vertexBytes, indices, indexCount, startIndex, primitiveCount)
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

// Sends the gathered vertices in the cheapest way that gives the same pixels. A pending clear is
// first dropped or done, then the batch is copied if it is a plain texel copy, and drawn
// otherwise. It uses the current states, so it has to be called before a state that matters to the
// draw changes.
void cGLDevice9::FlushBatch()
{
    if (m_BatchVertexCount == 0)
        return;
    const uint32_t count = m_BatchVertexCount;
    // Emptied before anything else, so a nested call finds nothing to send, and a batch without
    // context, target or program is discarded. The bytes stay in m_BatchBytes for the checks and
    // the count below.
    m_BatchVertexCount = 0;
    if (!m_Context || !m_Target.framebuffer || !m_CurrentProgram)
        return;
    if (m_ClearPending)
    {
        // Pixels the first quad replaces whole need no clear before it.
        if (BatchCoversViewport(count))
        {
            m_ClearPending = false;
            if (m_Counting)
                ++m_Counts.clearsReplaced;
        }
        else
            SendPendingClear();
    }
    ++m_DrawCallCount;
    if (STexelCopy copy; BatchIsTexelCopy(count, copy))
    {
        CopyTexels(copy);
        if (m_Counting)
            ++m_Counts.copiedDraws;
        CountDraw(count, false);
        return;
    }
    ApplyDrawState(true);
    const size_t bytes = size_t{count} * m_BatchStride;
    // Bound again although ApplyDrawState may have done so: SendLayout returns early for an
    // unchanged layout, and another buffer could be bound by then. A new store keeps the buffer's
    // name, so the attribute pointers stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, m_BatchBuffer);
    // The store is written over in place: OpenGL keeps the write after the draws that read the old vertices,
    // which Mesa's rasteriser has taken by the time a draw returns, while a fresh store for each batch cost
    // it a cleared allocation of the whole store.
    if (bytes > m_BatchBufferBytes)
    {
        m_BatchBufferBytes = std::max(bytes, m_BatchBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_BatchBufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_BatchBytes.data());
    if (DrawsPixels())
        glDrawArrays(PrimitiveMode(m_BatchType), 0, static_cast<GLsizei>(count));
    CountDraw(count, m_Sent.blend == 1);
}

// Adds one draw to the work counts. A vertex count of 0 marks an unbatched draw, whose vertices
// are not in memory here, and its area is noted as unknown, as is that of lines. A quad of 100 by
// 50 pixels counts two triangles of 2500, or 5000 pixels; overlapping triangles count twice.
void cGLDevice9::CountDraw(uint32_t vertexCount, bool blended)
{
    if (!m_Counting)
        return;
    ++m_Counts.draws;
    m_Counts.blendedDraws += blended ? 1u : 0u;
    if (vertexCount == 0 || m_BatchType != D3DPT_TRIANGLELIST)
    {
        ++m_Counts.drawsOfUnknownArea;
        return;
    }
    // Each triangle's area inside the viewport; clamping the corners is exact for the axis-aligned quads
    // sprites are made of and close enough for the rest.
    const float width = static_cast<float>(m_Viewport.Width);
    const float height = static_cast<float>(m_Viewport.Height);
    double area = 0.0;
    for (uint32_t first = 0; first + 3 <= vertexCount; first += 3)
    {
        float corner[3][2];
        bool visible = true;
        for (uint32_t nth = 0; nth < 3; ++nth)
        {
            float clip[4];
            std::memcpy(clip, m_BatchBytes.data() + size_t{first + nth} * m_BatchStride, sizeof(clip));
            if (clip[3] <= 0.0f)
                visible = false;
            // Dividing by 1 just avoids a division by zero; a triangle with such a corner is left
            // out of the sum anyway.
            const float w = clip[3] > 0.0f ? clip[3] : 1.0f;
            // Viewport pixels with the vertex program's half-pixel shift.
            corner[nth][0] = std::clamp((clip[0] / w + 1.0f) * 0.5f * width + 0.5f, 0.0f, width);
            corner[nth][1] = std::clamp((1.0f - clip[1] / w) * 0.5f * height + 0.5f, 0.0f, height);
        }
        if (visible)
            area += std::fabs((corner[1][0] - corner[0][0]) * (corner[2][1] - corner[0][1]) -
                              (corner[2][0] - corner[0][0]) * (corner[1][1] - corner[0][1])) *
                    0.5;
    }
    // Rounded once for the whole draw, so the halves of an odd-sized quad do not each add an
    // error.
    const uint64_t pixels = static_cast<uint64_t>(std::llround(area));
    m_Counts.drawnPixels += pixels;
    m_Counts.blendedPixels += blended ? pixels : 0u;
}

// Static, so that resource code can report uploads without holding the device; nothing is counted
// without a current device or with counting off.
void cGLDevice9::NoteUpload(uint64_t bytes)
{
    cGLDevice9* device = s_CurrentGLDevice;
    if (!device || !device->m_Counting)
        return;
    ++device->m_Counts.uploads;
    device->m_Counts.uploadedBytes += bytes;
}

// Puts the finished surface on a window by blitting it to the window's own framebuffer and
// swapping. Another window than the device's borrows the same context for the length of the call,
// and the device's window is made current again at the end.
HRESULT cGLDevice9::Present(const SGLSurface& surface, SDL_Window* window)
{
    Record("Present");
    if (!m_Context || !surface.framebuffer || !window)
        return D3DERR_INVALIDCALL;
    FlushBatch();
    SendPendingClear();
    if (window != m_Window && !MakeCurrent(window))
        return D3DERR_INVALIDCALL;
    int width = 0;
    int height = 0;
    // The size in pixels, which can be larger than the window's size in screen units on a
    // high-density display.
    SDL_GL_GetDrawableSize(window, &width, &height);
    // Nothing was drawn to show.
    if (m_PixelsSkipped)
        width = height = 0;
    else
    {
        // The destination runs from height to 0, which turns the picture over. At equal sizes the
        // copy is exact; otherwise it is stretched with linear filtering. Recording framebuffer 0
        // in m_Sent makes the next draw bind its target again.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m_Sent.framebuffer = 0;
        const bool sameSize = width == surface.width && height == surface.height;
        // The window's rows run from the bottom.
        glBlitFramebuffer(0, 0, surface.width, surface.height, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(window);
    }
    // A present without pixels still counts, with an area of 0. The totals start over only when
    // they are logged; otherwise they go on growing.
    if (m_Counting)
    {
        ++m_Counts.presents;
        m_Counts.presentedPixels += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        if (m_LogCounts)
        {
            const SGLWorkCounts& counts = m_Counts;
            TV_RENDERER_LOG_INFO(
                "Frame work: %u clears (%u replaced by draws) of %" PRIu64 " pixels, %u draws (%u blended, %u "
                "copied, %u of unknown area) of %" PRIu64 " pixels (%" PRIu64 " blended), %u presents of %" PRIu64
                " pixels, %u uploads of %" PRIu64 " bytes",
                counts.clears, counts.clearsReplaced, counts.clearedPixels, counts.draws, counts.blendedDraws,
                counts.copiedDraws, counts.drawsOfUnknownArea, counts.drawnPixels, counts.blendedPixels,
                counts.presents, counts.presentedPixels, counts.uploads, counts.uploadedBytes);
            m_Counts = SGLWorkCounts();
        }
    }
    if (window != m_Window)
    {
        MakeCurrent(m_Window);
        // Another window's context state is its own: nothing sent before is known to hold.
        m_Sent = SSentState();
    }
    return CheckGL() ? D3D_OK : E_FAIL;
}

// While this is on, Present neither blits nor swaps. The waiting batch and clear were asked for
// under the old setting, so they are sent before it changes.
void cGLDevice9::SetPixelsSkipped(bool skipped)
{
    if (skipped == m_PixelsSkipped)
        return;
    // What was gathered before belongs to the target it was gathered for.
    FlushBatch();
    SendPendingClear();
    m_PixelsSkipped = skipped;
}

// An interval of 1 waits for the display's refresh and 0 swaps at once. A refusal by the driver
// comes back as E_FAIL.
HRESULT cGLDevice9::SetSwapInterval(bool vsync)
{
    if (!m_Context)
        return D3DERR_INVALIDCALL;
    return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 ? D3D_OK : E_FAIL;
}

// Fills the caller's memory with B, G, R, A rows without gaps, top row first because targets keep
// their rows that way. It needs width * height * 4 bytes: 131072 for a surface of 256 by 128.
// Waiting work is sent first so that the picture holds it.
bool cGLDevice9::ReadSurface(const SGLSurface& surface, uint8_t* pixels)
{
    if (!m_Context || !surface.framebuffer || !pixels)
        return false;
    FlushBatch();
    SendPendingClear();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
    glReadPixels(0, 0, surface.width, surface.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // The stored alpha of such a surface means nothing, so it is replaced with 255, matching how
    // blending reads the target.
    if (surface.opaque)
    {
        const size_t count = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
        for (size_t index = 0; index < count; ++index)
            pixels[index * 4 + 3] = 0xFF;
    }
    return CheckGL();
}
} // namespace Tovra
