#pragma once
// For tests that compare a copy of a subtree with another made another way: the copy's objects in the walk's
// order, and a value's text with the copy's own identifiers told apart from everything else (an object of the
// copy by its place in the copy, one outside by its name), since every copy gets identifiers of its own.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra::Test
{
inline void CollectSubtree(CHierarchyObject& object, std::vector<CHierarchyObject*>& objects)
{
    objects.push_back(&object);
    for (CHierarchyObject* child : object.GetChildren())
        CollectSubtree(*child, objects);
}

// Every identifier's text in the value, put as "#<place of its object in the copy>" or as the name of the
// object it names outside the copy ("<unknown>" for one that names nothing).
inline std::string WithoutIdentifiers(std::string text, const std::vector<CHierarchyObject*>& objects,
                                      CHierarchy& h)
{
    for (size_t at = 0; (at = text.find(':', at)) != std::string::npos;)
    {
        size_t begin = at;
        while (begin > 0 &&
               (std::isdigit(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '-'))
            --begin;
        size_t end = begin;
        int colons = 0;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == ':'))
            colons += text[end++] == ':' ? 1 : 0;
        if (colons != 10)
        {
            at = end;
            continue;
        }
        const NILO_GUID guid = ParseGuid(text.substr(begin, end - begin).c_str());
        std::string named = "<unknown>";
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const NILO_GUID& own = objects[i]->GetGuid();
            if (own.Data1 == guid.Data1 && own.Data2 == guid.Data2 && own.Data3 == guid.Data3 &&
                std::equal(own.Data4, own.Data4 + 8, guid.Data4))
                named = "#" + std::to_string(i);
        }
        if (named == "<unknown>")
        {
            NILO_GUID local = guid;
            local.Instance = h.GetInstanceTag();
            if (std::shared_ptr<CHierarchyObject> outside = h.FindObjectByGuid(local))
                named = outside->GetName();
        }
        text.replace(begin, end - begin, named);
        at = begin + named.size();
    }
    return text;
}
} // namespace Tovra::Test
