// Console command lines from arbitrary bytes: each line of the input (at most 16) run through the console's
// command line reader with a scene of engine and game objects to stand on, its first object current, as a
// developer types them: navigation (cd, cdi, ls), properties (listp, getp, setp), removal (rm, rmi), the
// commands of every class ("sound::mute 3", "rtti.logcreated") and the reflected functions of the current
// object with arguments read from text. Nothing may crash or hang, whatever the line names or removes.
//
// The scene is made once; after an input whose lines could have changed it (a line that ran and is not one
// of those that leave the objects, see LeavesTheObjects) it is made anew, within the same input, so that
// inputs do not depend on one another and every input frees what it takes.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/RTTI/CRttiCmdLine.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ConsoleFuzzSupport.h"
#include "tests/fuzz/GameObjectFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kMaxLines = 16;

// The scene the console stands on: engine objects and game objects under one root. It is built once and
// kept as the bytes of its binary form; a scene made anew is read from them, which costs a fraction of
// building it (a fluid surface's mesh, for one, is made only with its own size).
const std::string& SceneBytes()
{
    static const std::string s_Bytes = []
    {
        Fuzz::SHierarchy scene("console");
        Fuzz::BuildSample(*scene.m_Hierarchy);
        Fuzz::BuildGameObjectSample(*scene.m_Hierarchy);
        std::shared_ptr<IStream> stream = MemoryStream::Create("console");
        scene->SaveToStream(StreamWriter::Create(stream, false));
        stream->Seek(0, SEEK_ORIGIN_BEGIN);
        std::shared_ptr<IStream> plain = DecompressStream(stream.get());
        return plain ? Fuzz::BytesOf(*plain) : std::string();
    }();
    return s_Bytes;
}

struct SConsoleScene
{
    SConsoleScene() : m_Scene("console")
    {
        const std::string& bytes = SceneBytes();
        m_Scene->LoadBinary(Fuzz::ReaderOn(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), true,
                            nullptr);
    }
    Fuzz::SHierarchy m_Scene;
};
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // What the console's help and tests type, over the sample's objects (named as the demo's are).
    return {
        "ls 3\ncd Scene\ncd Location\nls\ncd Chest\nlistp\ngetallp\ngetp Name\ncd ..\ncdi 0\n",
        "cd Scene\ncd Location\ncd Counter\nsetp Value 7\nsetp \"|General|Graphics\" Width \"1e30\"\n"
        "getp \"|General|Graphics\" Width\nSetAlpha 0.5\nHide\nShow\nSetPosition \"12,-3\"\n",
        "help\nhelp CScenario\nrtti.logcreated\nsound::mute 3\nsound::unmute\ndebug\nhelpers\n"
        "getgamespeed\nsetgamespeed 2\nlanguage de\nlanguage en\n",
        "cd Scene\nrmi 0\nls\nrm Location\ncd ..\nrm\nls 2\ncdm\ncdm \"1e30,-1e30\"\n",
        "cd A\nSetPosition \"nan,inf\"\nSetScale \"1e39,0\"\nSetRotation -1e30\nGetPosition\nGetChildCount\n"
        "::cd E\nexec::ls\nexec.getp\ncd \"\"\nsetp Name \"\\\"quoted\\\"\"\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    std::unique_ptr<SConsoleScene>& scene = Fuzz::RunWorld<SConsoleScene>();
    bool changed = false;
    {
        Fuzz::CConsoleFuzzScope console(scene->m_Scene->GetRoot());
        for (const std::string& line : Fuzz::ScriptLines(data, size, kMaxLines))
        {
            if (CRttiCmdLine::ExecuteCommand(line.c_str(), nullptr) && !Fuzz::LeavesTheObjects(line))
                changed = true;
        }
    }
    // "exit" asks the host to close the window through the event queue, which no host reads here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // "rm" may have taken the root itself.
    if (CHierarchyObject* rest = scene->m_Scene->GetRootPtr())
        Fuzz::CheckTree(*rest, *scene->m_Scene.m_Hierarchy, 0);
    if (changed)
    {
        scene.reset();
        scene = std::make_unique<SConsoleScene>();
    }
    return 0;
}
