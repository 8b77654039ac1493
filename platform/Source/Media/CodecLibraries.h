#pragma once
// The decoders' libraries that only some content needs (the WebM and Theora movies' video, the CAF sounds'
// AAC, the Ogg Vorbis sounds, the JPEG pictures): the engine opens each at its first use instead of having
// the loader map it at every start. A one-frame run of the demo, which decodes none of them, spent about a
// tenth of its processor time on three of them: mapping them, relocating them and asking them in every other
// library's symbol lookups.
//
// A decoder binds the functions it calls once (a function-local static, so any thread may be first) and keeps
// the table; a library or a function that cannot be found is logged once and leaves the table incomplete,
// and the decoder then fails to open its file as for a file it cannot read.

namespace Tovra
{
enum class ECodecLibrary
{
    Vpx,
    Theora,
    Faad,
    VorbisFile,
    Jpeg,
};

class CCodecLibrary
{
public:
    // Opens the library under the name the build found it by (the one a link would have recorded); it stays
    // loaded to the process's end, as a linked library does.
    explicit CCodecLibrary(ECodecLibrary library);

    template <class Function>
    void Bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(Find(name));
    }

    // The library opened and every Bind found its function.
    bool IsComplete() const { return m_Complete; }

    static const char* FileName(ECodecLibrary library);

    // A decoder's table of the library's functions, filled by bindAll(library, table) at the first call from
    // any thread; null when the library or one of the functions is missing. One call site for each table.
    template <class Table, class BindAll>
    static const Table* BoundOnce(ECodecLibrary which, BindAll bindAll)
    {
        static const Table* const bound = [&]() -> const Table*
        {
            static Table functions;
            CCodecLibrary library(which);
            bindAll(library, functions);
            return library.IsComplete() ? &functions : nullptr;
        }();
        return bound;
    }

private:
    void* Find(const char* name);

    const char* m_File;
    void* m_Handle = nullptr;
    bool m_Complete = false;
};
} // namespace Tovra
