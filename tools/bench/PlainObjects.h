#pragma once
// The baseline of the load benchmarks: what a loader without reflection, registry or events would make of
// each scene object of a file - a plain C++ object with its fields set, linked to its parent.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tovra::Bench
{
struct SPlainObject
{
    std::string m_Name;
    std::string m_ClassName;
    uint8_t m_Guid[16] = {};
    float m_X = 0.0f;
    float m_Y = 0.0f;
    bool m_Hidden = false;
    SPlainObject* m_Parent = nullptr;
    std::vector<SPlainObject*> m_Children;
};

using PlainObjects = std::vector<std::unique_ptr<SPlainObject>>;

inline SPlainObject* NewPlainObject(PlainObjects& objects, SPlainObject* parent)
{
    objects.push_back(std::make_unique<SPlainObject>());
    SPlainObject* object = objects.back().get();
    object->m_Parent = parent;
    if (parent != nullptr)
        parent->m_Children.push_back(object);
    return object;
}

// The benchmarks' tree shape from a count alone (a group every groupEvery objects, the rest in the latest
// group; every third one placed), identifiers copied from the 80 bytes at guidSource.
inline void CreatePlainTree(int count, int groupEvery, const uint8_t* guidSource, PlainObjects& objects)
{
    objects.reserve(objects.size() + static_cast<size_t>(count));
    SPlainObject* group = nullptr;
    for (int i = 0; i < count; ++i)
    {
        SPlainObject* object = NewPlainObject(objects, i % groupEvery == 0 ? nullptr : group);
        object->m_Name = "object" + std::to_string(i);
        object->m_ClassName = i % 3 == 2 ? "CHierarchyObject2D" : "CHierarchyObject";
        std::memcpy(object->m_Guid, guidSource + (i % 64), 16);
        if (i % 3 == 2)
        {
            object->m_X = static_cast<float>(i % 1024);
            object->m_Y = static_cast<float>(i / 1024);
        }
        if (i % groupEvery == 0)
            group = object;
    }
}
} // namespace Tovra::Bench
