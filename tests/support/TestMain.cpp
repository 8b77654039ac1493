// The test programs' entry point: Google Test's, and a guard for runs that may skip nothing. On a machine
// that can run every test (the test command sets TOVRA_NO_SKIPS when Xvfb is there), a skipped test is a
// test that did not run, and a suite that passes with one hides it: such a run fails and names the test.
// A skip whose reason begins "this machine:" stays allowed, for what no set-up can give (one processor, a
// processor without the vector instructions a test compares against).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr const char* kMachineReason = "this machine:";

class CSkipGuard : public testing::EmptyTestEventListener
{
public:
    // The running test is noted as it starts: asking Google Test for it while a result is reported would
    // take the lock that the report holds.
    void OnTestStart(const testing::TestInfo& test) override
    {
        m_Current = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const testing::TestInfo&) override { m_Current = "(outside a test)"; }

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.skipped())
            return;
        const std::string reason = result.message() ? result.message() : "";
        if (reason.rfind(kMachineReason, 0) == 0)
            return;
        m_Skipped.push_back(m_Current + ": " + reason);
    }

    const std::vector<std::string>& Skipped() const { return m_Skipped; }

private:
    std::string m_Current = "(outside a test)";
    std::vector<std::string> m_Skipped;
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    auto* guard = new CSkipGuard;
    // The listener list owns and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(guard);
    const int result = RUN_ALL_TESTS();
    const char* noSkips = std::getenv("TOVRA_NO_SKIPS");
    if (noSkips == nullptr || *noSkips == '\0' || *noSkips == '0' || guard->Skipped().empty())
        return result;
    for (const std::string& skipped : guard->Skipped())
        std::fprintf(stderr, "Skipped where every test must run: %s\n", skipped.c_str());
    return result != 0 ? result : 1;
}
