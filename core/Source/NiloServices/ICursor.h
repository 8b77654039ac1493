#pragma once
// The mouse cursor as the engine root sees it: named cursors requested with priorities. Until the cursor
// system exists, `CCursor` keeps the request of the highest priority.

#include <cstdint>
#include <map>
#include <string>

namespace Tovra
{
class ICursor
{
public:
    virtual ~ICursor() = default;

    // "system" shows the system cursor; the empty name withdraws the request of that priority.
    virtual void SetCursor(int32_t priority, const std::string& name) = 0;
    // The name requested with the highest priority; empty when none.
    virtual std::string GetCurrentCursor() const = 0;
};

class CCursor : public ICursor
{
public:
    void SetCursor(int32_t priority, const std::string& name) override
    {
        if (name.empty())
            m_Requests.erase(priority);
        else
            m_Requests[priority] = name;
    }
    std::string GetCurrentCursor() const override
    {
        return m_Requests.empty() ? std::string() : m_Requests.rbegin()->second;
    }

private:
    std::map<int32_t, std::string> m_Requests;
};
} // namespace Tovra
