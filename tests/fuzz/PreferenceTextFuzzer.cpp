// The preference values' read-back: any text either is a value of the type or is not, and every value the
// store writes reads back as itself (a float to the six digits it is written with).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {"true",       "T",    "fals",        "1",           "0",     "yes", "0x1F",
            "0X7fffffff", "0x1G", "-2147483648", "99999999999", "12abc", "0.1", "1.23457e+06",
            "-1e3",       "inf",  "nan",         "1e99",        " +2.5", ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool flag = false;
    if (ParsePreferenceBool(text, flag))
    {
        bool back = !flag;
        TV_FUZZ_CHECK(ParsePreferenceBool(PreferenceText(flag), back) && back == flag,
                      "a bool did not read back");
    }
    int number = 0;
    if (ParsePreferenceInt(text, number))
    {
        int back = ~number;
        TV_FUZZ_CHECK(ParsePreferenceInt(PreferenceText(number), back) && back == number,
                      "an int did not read back");
    }
    float value = 0.0f;
    if (ParsePreferenceFloat(text, value) && std::isfinite(value))
    {
        float back = 0.0f;
        TV_FUZZ_CHECK(ParsePreferenceFloat(PreferenceText(value), back), "a float's text did not parse");
        const float tolerance = std::fabs(value) * 1e-5f + 1e-37f;
        TV_FUZZ_CHECK(std::fabs(back - value) <= tolerance || (back == 0.0f && std::fabs(value) < 1e-37f),
                      "a float did not read back to six digits");
    }
    return 0;
}
