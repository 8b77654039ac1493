#pragma once
// A window-less host for the feature pack's tests: a fixed client size, a network status the test switches,
// and message boxes answered from a script and remembered as "caption: text [button|button]".

#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Host/IHost.h"
#include "platform/Source/Network/INetworkStatus.h"

namespace Tovra::Test
{
class CSwitchedNetwork final : public INetworkStatus
{
public:
    bool IsConnected() override { return m_Connected; }
    bool m_Connected = false;
};

class CFeaturePackTestHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 800; }
    int GetClientHeight() const override { return 600; }
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return m_Network; }
    int ShowMessageBox(const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons) override
    {
        std::string shown = caption + ": " + text + " [";
        for (size_t i = 0; i < buttons.size(); ++i)
            shown += (i == 0 ? "" : "|") + buttons[i];
        m_Boxes.push_back(shown + "]");
        return m_Answer;
    }

    std::shared_ptr<CSwitchedNetwork> m_Network = std::make_shared<CSwitchedNetwork>();
    std::vector<std::string> m_Boxes;
    int m_Answer = 0;
};
} // namespace Tovra::Test
