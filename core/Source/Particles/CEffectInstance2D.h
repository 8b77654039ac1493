#pragma once
// The shared, in-memory form of one particle effect: its header values and its emitters, read once from the
// effect file or written by the editor objects, and played by every effect object of that name. The
// revision counter grows with every change the editor objects make, so playing objects rebuild their state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Particles/EmitterDescriptor.h"

namespace Tovra
{
class IStreamReader;

class CEffectInstance2D
{
public:
    // The first word of a file that carries a version: the bytes v, 0x37, 0xFF, 0xFF.
    static constexpr uint32_t kVersionMark = 0xFFFF3700u;
    // Versions below this store the legacy emitter layout; from the current one on, Inertia Percent too.
    static constexpr uint32_t kFirstCurrentLayout = 2;
    static constexpr uint32_t kCurrentVersion = 3;

    float m_OffsetStartTime = 0.0f;
    vec2 m_GenMapSize{0.0f, 0.0f};
    std::string m_GenMap;
    std::vector<SEmitterDescriptor> m_Emitters;
    std::string m_Name;
    uint32_t m_Revision = 1;

    // The whole file: header, emitter count, emitters. False for bytes that end early or hold an impossible
    // count; the effect then has no emitters.
    bool Read(const std::shared_ptr<IStreamReader>& reader);
    // The header; answers the file's version.
    bool ReadHeader(CEffectFileReader& reader, uint32_t& version);

    size_t GetEmitterCount() const { return m_Emitters.size(); }
    // Null past the end.
    SEmitterDescriptor* GetEmitter(size_t index) { return index < m_Emitters.size() ? &m_Emitters[index] : nullptr; }
    void AddEmitter();
    void RemoveEmitter(size_t index);
    // The record at from goes before the record now at to, counted after it left its place.
    void MoveEmitter(size_t from, size_t to);
    void RaiseRevision() { ++m_Revision; }
};
} // namespace Tovra
