#pragma once
// What reflection needs of the layers above it, declared here and answered by the engine root at the time
// of the question: reflection never calls up to the root. The environment is null while no root runs, and
// every question then has its empty answer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CRttiClass;
class IFileSystem;

class IReflectionEnvironment
{
public:
    virtual ~IReflectionEnvironment() = default;
    // Among per-resource-group values: the index of the first candidate group active on the running device,
    // or -1.
    virtual int32_t FindResourceGroup(const std::vector<std::string>& candidates) = 0;
    // The game's file system, which the console's alias file is read from; null without one.
    virtual IFileSystem* GetFileSystem() = 0;
    // The object whose own functions a console line without a class tries first; null for none.
    virtual std::shared_ptr<CRttiClass> GetConsoleObject() = 0;
};

struct SReflectionServices
{
    IReflectionEnvironment* m_Environment = nullptr;
};

SReflectionServices& ReflectionServices();
} // namespace Tovra
