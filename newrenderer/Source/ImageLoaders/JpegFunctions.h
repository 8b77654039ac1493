#pragma once
// libjpeg's functions, for the picture decoder and the wallpaper writer: bound when the process first reads
// or writes a JPEG picture (platform/Source/Media/CodecLibraries.h), not by the loader at every start.

#include <cstdio>

#include <jpeglib.h>

namespace Tovra
{
struct SJpegFunctions
{
    decltype(&jpeg_std_error) m_StdError = nullptr;
    decltype(&jpeg_CreateDecompress) m_CreateDecompress = nullptr;
    decltype(&jpeg_mem_src) m_MemorySource = nullptr;
    decltype(&jpeg_read_header) m_ReadHeader = nullptr;
    decltype(&jpeg_start_decompress) m_StartDecompress = nullptr;
    decltype(&jpeg_read_scanlines) m_ReadScanlines = nullptr;
    decltype(&jpeg_finish_decompress) m_FinishDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) m_DestroyDecompress = nullptr;
    decltype(&jpeg_CreateCompress) m_CreateCompress = nullptr;
    decltype(&jpeg_mem_dest) m_MemoryDestination = nullptr;
    decltype(&jpeg_set_defaults) m_SetDefaults = nullptr;
    decltype(&jpeg_set_quality) m_SetQuality = nullptr;
    decltype(&jpeg_start_compress) m_StartCompress = nullptr;
    decltype(&jpeg_write_scanlines) m_WriteScanlines = nullptr;
    decltype(&jpeg_finish_compress) m_FinishCompress = nullptr;
    decltype(&jpeg_destroy_compress) m_DestroyCompress = nullptr;
};

// Null when the library or one of its functions is missing (logged once): no JPEG picture is read or written
// then.
const SJpegFunctions* JpegFunctions();
} // namespace Tovra
