#pragma once
// What the sound decoders' fuzz targets share: one decoder run over the input as the audio system runs it.

#include <cstddef>
#include <cstdint>

namespace Tovra
{
class IDecoder;

namespace Fuzz
{
// Probes, opens and reads the input with a fresh instance of the decoder, in pieces of changing size, then
// seeks into the middle and reads again; every answer must stay within the sizes the decoder reported.
void DecodeSoundInput(IDecoder& prototype, const uint8_t* data, size_t size);
} // namespace Fuzz
} // namespace Tovra
