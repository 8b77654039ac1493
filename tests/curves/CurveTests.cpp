// Curves and the curve manager: the spline's exact and table samples, knot edits and the adaptive rebuild,
// the curve record, and packs read from and written back to files through a real file system.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/Curves/CCurveManager.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
std::shared_ptr<CCatmulRomSpline> Spline(std::initializer_list<vec2> knots, const std::string& name = "curve")
{
    auto spline = std::make_shared<CCatmulRomSpline>(name, "pack");
    for (const vec2& knot : knots)
        spline->AddKnot(knot);
    return spline;
}

std::vector<vec2> Knots(const ICurve& curve)
{
    std::vector<vec2> knots;
    for (int32_t i = 0; i < curve.GetKnotCount(); ++i)
        knots.push_back(curve.GetKnot(static_cast<uint32_t>(i)));
    return knots;
}

std::string Bytes(const std::shared_ptr<IStream>& stream)
{
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::shared_ptr<IStreamReader> ReaderOf(const std::string& bytes)
{
    std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(
        reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, true,
        "curves");
    return StreamReader::Create(stream, false);
}

void PutU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)])) << (8 * i);
    return value;
}
} // namespace

// ---- The spline

TEST(CatmulRomSpline, SamplesThroughItsKnotsAndHoldsTheEnds)
{
    const auto spline = Spline({{0, 0}, {1, 1}, {2, 0}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float m_X;
        float m_Expected;
    } rows[] = {
        {0.5f, 0.5625f}, // p0 = p1 = the first knot, t = 0.5
        {1.0f, 1.0f},    // at a knot, its y
        {1.5f, 0.5625f},
        {-5.0f, 0.0f},
        {7.0f, 0.0f},
        {nan, 0.0f}, // a NaN stops the search at the first knot
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(spline->Sample(row.m_X), row.m_Expected) << row.m_X;
    EXPECT_EQ(spline->GetMinX(), 0.0f);
    EXPECT_EQ(spline->GetMaxX(), 2.0f);
    EXPECT_EQ(spline->GetMinY(), 0.0f);
    EXPECT_EQ(spline->GetMaxY(), 1.0f);
    // The table was built from the exact samples: ten entries, the last at max x itself.
    ASSERT_EQ(spline->GetSampleTable().size(), 10u);
    EXPECT_FLOAT_EQ(spline->GetSampleTable().back(), 0.0f);
    // At a sample's own x the table gives that sample; between two it interpolates them.
    const float fifth = 2.0f * 4.0f / 9.0f;
    EXPECT_NEAR(spline->SampleTable(fifth), spline->Sample(fifth), 1e-5f);
    const float between = 0.5f * (spline->GetSampleTable()[4] + spline->GetSampleTable()[5]);
    EXPECT_NEAR(spline->SampleTable(1.0f), between, 1e-5f);

    const auto single = Spline({{3, 7}});
    for (float x : {-1.0f, 3.0f, 100.0f})
    {
        EXPECT_EQ(single->Sample(x), 7.0f) << x;
        EXPECT_EQ(single->SampleTable(x), 7.0f) << x;
    }
}

TEST(CatmulRomSpline, TheTableAnswersItsEndsNearTheRangeAndInterpolatesBetween)
{
    auto spline = Spline({{0, 0}, {1, 10}});
    spline->BuildSampleTable(2);
    ASSERT_EQ(spline->GetSampleTable(), (std::vector<float>{0.0f, 10.0f}));
    EXPECT_EQ(spline->SampleTable(0.001f), 0.0f);
    EXPECT_EQ(spline->SampleTable(1.0f - 0.001f), 10.0f);
    EXPECT_FLOAT_EQ(spline->SampleTable(0.25f), 2.5f);
    // Below two entries the table is empty and answers 0; a NaN never reads outside a table.
    spline->BuildSampleTable(1);
    EXPECT_TRUE(spline->GetSampleTable().empty());
    EXPECT_EQ(spline->SampleTable(0.5f), 0.0f);
    spline->BuildSampleTable(5);
    EXPECT_EQ(spline->SampleTable(std::numeric_limits<float>::quiet_NaN()), spline->GetSampleTable().front());
    // A stale range (max below min, as a knot set without resorting may leave) stays inside the table too.
    spline->SetKnot(0, {5, 3}, false);
    spline->SetKnot(1, {4, 3}, false);
    EXPECT_TRUE(std::isfinite(spline->SampleTable(0.5f)));
}

// The table is built with a knot search carried from point to point; each entry must still be the exact
// sample at its point, whatever order the points and the knots come in.
TEST(CatmulRomSpline, EveryTableEntryIsTheExactSampleAtItsPoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<vec2> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({static_cast<float>(i) * 0.25f, static_cast<float>((i * 7) % 11)});
    struct SCase
    {
        const char* m_Name;
        std::vector<vec2> m_Knots;
        // Knots set in this order without resorting, after the sorted ones.
        std::vector<vec2> m_Unsorted;
    };
    const SCase cases[] = {
        {"rising", many, {}},
        {"knots on the sample points", {{0, 0}, {0.5f, 4}, {0.5f, 8}, {1, 2}}, {}},
        {"a knot without a number", {{0, 1}, {nan, 3}, {1, 5}, {2, 0}}, {}},
        {"unsorted knots", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{2.5f, 9}, {0.5f, -4}}},
        {"unsorted knots, the range taken from them backwards", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{9, 1}, {-2, 6}}},
        {"a range stored backwards", many, {}},
    };
    for (const SCase& row : cases)
    {
        std::shared_ptr<CCatmulRomSpline> spline = std::make_shared<CCatmulRomSpline>(row.m_Name, "pack");
        for (const vec2& knot : row.m_Knots)
            spline->AddKnot(knot);
        for (size_t i = 0; i < row.m_Unsorted.size(); ++i)
            spline->SetKnot(static_cast<uint32_t>(i), row.m_Unsorted[i], false);
        const std::string name = row.m_Name;
        if (name == "unsorted knots, the range taken from them backwards")
            spline->RecomputeRange();
        if (name == "a range stored backwards")
        {
            // The record's range fields (after type, size, the name's length and name, and the sample count)
            // swapped, as a damaged pack holds them: sorted knots sampled from the last down to the first.
            std::shared_ptr<IStream> stream = MemoryStream::Create("backwards");
            spline->Save(StreamWriter::Create(stream, false));
            std::string bytes = Bytes(stream);
            const size_t range = 16 + name.size();
            std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(range),
                             bytes.begin() + static_cast<std::ptrdiff_t>(range + 4),
                             bytes.begin() + static_cast<std::ptrdiff_t>(range + 4));
            CCurveManager manager;
            spline = std::dynamic_pointer_cast<CCatmulRomSpline>(manager.ReadCurve(ReaderOf(bytes), "pack.curves"));
            ASSERT_NE(spline, nullptr);
            ASSERT_GT(spline->GetMinX(), spline->GetMaxX());
        }
        for (int32_t count : {2, 3, 17, 301})
        {
            spline->BuildSampleTable(count);
            const std::vector<float>& table = spline->GetSampleTable();
            ASSERT_EQ(table.size(), static_cast<size_t>(count)) << row.m_Name;
            const float step = (spline->GetMaxX() - spline->GetMinX()) / static_cast<float>(count - 1);
            for (int32_t j = 0; j < count; ++j)
            {
                const float x = j + 1 == count ? spline->GetMaxX() : spline->GetMinX() + static_cast<float>(j) * step;
                const float exact = spline->Sample(x);
                if (std::isnan(exact))
                    EXPECT_TRUE(std::isnan(table[static_cast<size_t>(j)])) << row.m_Name << " " << count << " " << j;
                else
                    EXPECT_EQ(table[static_cast<size_t>(j)], exact) << row.m_Name << " " << count << " " << j;
            }
        }
    }
}

TEST(CatmulRomSpline, KnotEditsKeepTheKnotsSortedAndTheRangeCurrent)
{
    CCapturedLog log;
    auto spline = Spline({{1, 1}, {2, 4}, {3, 9}});
    spline->AddKnot({-1, 2});
    EXPECT_EQ(Knots(*spline), (std::vector<vec2>{{-1, 2}, {1, 1}, {2, 4}, {3, 9}}));
    EXPECT_EQ(spline->GetMinX(), -1.0f);

    // Past the end without resorting: the gap fills with (0, 0) and nothing else changes.
    auto grown = Spline({{1, 1}, {2, 4}, {3, 9}});
    grown->SetKnot(5, {0.5f, 6}, false);
    EXPECT_EQ(Knots(*grown), (std::vector<vec2>{{1, 1}, {2, 4}, {3, 9}, {0, 0}, {0, 0}, {0.5f, 6}}));
    EXPECT_EQ(grown->GetMinX(), 1.0f);
    EXPECT_EQ(grown->GetMaxY(), 9.0f);
    grown->SetKnot(0, {1, 1}, true);
    EXPECT_EQ(Knots(*grown).front(), (vec2{0, 0}));
    EXPECT_EQ(grown->GetMaxX(), 3.0f);

    spline->DeleteKnot(9);
    EXPECT_EQ(log.Count("Attempt to delete not existing node from curve: curve"), 1);
    EXPECT_EQ(spline->GetKnotCount(), 4);
    EXPECT_EQ(spline->GetKnot(9), (vec2{0, 0}));
    EXPECT_EQ(log.Count("Attempt to delete not existing node from curve: curve"), 2);

    // Deleting the only knot leaves an empty range and a table of the same size that answers 0.
    auto lone = Spline({{2, 5}});
    lone->DeleteKnot(0);
    EXPECT_EQ(lone->GetKnotCount(), 0);
    EXPECT_EQ(lone->GetMinX(), 0.0f);
    EXPECT_EQ(lone->GetMaxY(), 0.0f);
    EXPECT_EQ(lone->GetSampleTable(), std::vector<float>(10, 0.0f));
    EXPECT_EQ(lone->Sample(1.0f), 0.0f);
}

TEST(CatmulRomSpline, AnAdaptiveRebuildGrowsTheTableOnlyWhereTheSplineLeavesTheChords)
{
    // Two knots: the spline is the chord, ten samples do.
    auto straight = Spline({{0, 0}, {1, 1}});
    straight->Rebuild(true);
    EXPECT_EQ(straight->GetSampleTable().size(), 10u);
    // A peak: the spline passes 0.0625 above the chord midpoint whatever the table, so the rebuild runs up
    // to the maximum.
    auto peak = Spline({{0, 0}, {1, 1}, {2, 0}});
    peak->Rebuild(true);
    EXPECT_EQ(peak->GetSampleTable().size(), 150u);
    // Not adaptive: the count stays.
    peak->BuildSampleTable(4);
    peak->Rebuild(false);
    EXPECT_EQ(peak->GetSampleTable().size(), 4u);
}

TEST(Curve, TheAbstractCurveAnswersZeroAndSaysSo)
{
    CCapturedLog log;
    CCurve curve("abstract", "pack");
    EXPECT_EQ(curve.Sample(0.5f), 0.0f);
    EXPECT_EQ(log.Count("Attempt to sample abstract curve!"), 1);
    EXPECT_EQ(curve.GetType(), 0);
    EXPECT_EQ(curve.GetKnotCount(), 0);
}

// ---- The record

TEST(CurveRecord, ACurveIsWrittenWithTheFixedSizeFormulaAndReadBackWhole)
{
    auto spline = Spline({{0, 1}, {0.5f, 3}, {1, 2}}, "ab");
    std::shared_ptr<IStream> stream = MemoryStream::Create("record");
    spline->Save(StreamWriter::Create(stream, false));
    const std::string bytes = Bytes(stream);
    ASSERT_EQ(bytes.size(), 62u);
    EXPECT_EQ(GetU32(bytes, 0), 1u);
    EXPECT_EQ(GetU32(bytes, 4), 76u);
    EXPECT_EQ(bytes.substr(12, 2), "ab");
    EXPECT_EQ(GetU32(bytes, 14), 10u);

    CCurveManager manager;
    std::shared_ptr<ICurve> read = manager.ReadCurve(ReaderOf(bytes), "pack.curves");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "ab");
    EXPECT_EQ(read->GetPackName(), "pack.curves");
    EXPECT_EQ(Knots(*read), Knots(*spline));
    EXPECT_EQ(read->GetMaxY(), 3.0f);
    EXPECT_FLOAT_EQ(read->SampleTable(0.25f), spline->SampleTable(0.25f));
    // ReadCurve hands the curve out; only a pack file's loading files it.
    EXPECT_EQ(manager.GetCurveCount(), 0);
}

TEST(CurveRecord, DamagedRecordsAreRefusedWithoutReadingPastTheStream)
{
    auto spline = Spline({{0, 1}, {1, 2}}, "name");
    std::shared_ptr<IStream> stream = MemoryStream::Create("record");
    spline->Save(StreamWriter::Create(stream, false));
    const std::string whole = Bytes(stream);
    auto with = [&whole](size_t at, uint32_t value)
    {
        std::string bytes = whole;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    CCurveManager manager;
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
    } refused[] = {
        {"cut inside the knots", whole.substr(0, whole.size() - 3)},
        {"a name longer than the stream", with(8, 0x7FFFFFFF)},
        {"more knots than the stream holds", with(12 + 4 + 4 + 16, 0x20000000)},
        {"cut before the size", whole.substr(0, 6)},
    };
    for (const auto& row : refused)
        EXPECT_FALSE(manager.ReadCurve(ReaderOf(row.m_Bytes), "p")) << row.m_Name;

    // A huge sample count is only a table size: it is capped, not allocated.
    std::shared_ptr<ICurve> capped = manager.ReadCurve(ReaderOf(with(12 + 4, 0xFFFFFFFF)), "p");
    ASSERT_TRUE(capped);
    EXPECT_EQ(static_cast<CCatmulRomSpline&>(*capped).GetSampleTable().size(),
              CCatmulRomSpline::kMaxStoredSamples);

    // Another type is skipped by its size, so the next record is found.
    std::string other;
    PutU32(other, 7);
    PutU32(other, 3);
    other += "xyz";
    std::shared_ptr<IStreamReader> reader = ReaderOf(other + whole);
    EXPECT_FALSE(manager.ReadCurve(reader, "p"));
    std::shared_ptr<ICurve> next = manager.ReadCurve(reader, "p");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetName(), "name");
}

// ---- The manager and its packs

namespace
{
class CCurvesEnvironment final : public IFileSystemEnvironment
{
public:
    explicit CCurvesEnvironment(const std::string& root) : m_Config("/nonexistent/tovra-curves-test")
    {
        m_Config.SetString("FileSystem.RootPaths", root);
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }
    bool IsResourceKnown(const std::string&) override { return true; }

private:
    CConfig m_Config;
};

// A content folder with pack files, its file system and settings, and a manager over them.
struct SCurvePacks
{
    explicit SCurvePacks(const std::vector<std::pair<std::string, std::string>>& files)
        : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_Environment((m_Scratch.Path() / "Game").string()),
          m_Settings(std::make_shared<CConfig>("/nonexistent/tovra-curves-settings"))
    {
        std::filesystem::create_directories(Game());
        for (const auto& [name, bytes] : files)
        {
            std::ofstream out(Game() / name, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        m_Files = std::make_shared<CFileSystem>(&m_Environment);
        EXPECT_TRUE(m_Files->Initialize(true, false));
        m_Manager = std::make_shared<CCurveManager>(m_Files, m_Settings);
    }
    std::filesystem::path Game() const { return m_Scratch.Path() / "Game"; }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Game() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CScratchFolder m_Scratch;
    CCurvesEnvironment m_Environment;
    std::shared_ptr<CConfig> m_Settings;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CCurveManager> m_Manager;
};

// A pack file of splines named as given, each with two knots.
std::string PackFile(std::initializer_list<const char*> names)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create("pack");
    std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    writer->Write(static_cast<uint32_t>(names.size()));
    float y = 1.0f;
    for (const char* name : names)
    {
        Spline({{0, 0}, {1, y}}, name)->Save(writer);
        y += 1.0f;
    }
    return Bytes(stream);
}
} // namespace

// The names the packs setting gives are what a search for the pattern the setting's format is written in
// finds: the longest run of file-name characters ending in ".curves", searched again after each match.
TEST(CurveManager, PackNamesOfASettingAreTheMatchesOfItsNamePattern)
{
    const auto matches = [](const std::string& setting) {
        static const std::regex pattern(R"([^\\/:\*\?"<>\|]+[.]curves)");
        std::vector<std::string> names;
        for (auto it = std::sregex_iterator(setting.begin(), setting.end(), pattern); it != std::sregex_iterator();
             ++it)
            names.push_back(it->str());
        return names;
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"a.curves|b.curves", {"a.curves", "b.curves"}},
        {"a.curvesb.curves", {"a.curvesb.curves"}},
        {"a.curves.curvesX", {"a.curves.curves"}},
        {".curves|x.curves", {"x.curves"}},
        {"|.curves.curves", {".curves.curves"}},
        {"C:/Data/a.curves?b.curv", {"a.curves"}},
        {"a.CURVES", {}},
        {"", {}},
    };
    for (const auto& [setting, expected] : rows)
    {
        EXPECT_EQ(Tovra::CCurveManager::PackNamesOf(setting), expected) << setting;
        EXPECT_EQ(matches(setting), expected) << setting;
    }
    // Random settings over the characters that matter: separators, the suffix's letters, the dot.
    std::mt19937 random(7);
    const std::string alphabet = "ab.curves|/ :";
    for (int round = 0; round < 3000; ++round)
    {
        std::string setting;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            setting += random() % 3 == 0 ? std::string(".curves") : std::string(1, alphabet[random() % alphabet.size()]);
        ASSERT_EQ(Tovra::CCurveManager::PackNamesOf(setting), matches(setting)) << setting;
    }
}

TEST(CurveManager, LoadsTheEnginePackThenThePacksTheSettingNames)
{
    const struct
    {
        const char* m_Setting;
        std::vector<std::string> m_Packs;
        const char* m_NotFound;
    } rows[] = {
        {"a.curves|b.curves", {"engine.curves", "a.curves", "b.curves"}, nullptr},
        // A space is part of a name: the whole value is one file that does not exist.
        {"a.curves b.curves", {"engine.curves"}, "Curves package not found: a.curves b.curves"},
        // The path part is cut at the slash.
        {"Data/a.curves", {"engine.curves", "a.curves"}, nullptr},
        {"", {"engine.curves"}, nullptr},
    };
    for (const auto& row : rows)
    {
        SCurvePacks packs({{"engine.curves", PackFile({"fire"})},
                           {"a.curves", PackFile({"rise", "fall"})},
                           {"b.curves", PackFile({"wave"})}});
        packs.m_Settings->SetString("CurvePacks", row.m_Setting);
        CCapturedLog log;
        packs.m_Manager->Load();
        std::vector<std::string> loaded;
        for (size_t i = 0; i < packs.m_Manager->GetPackCount(); ++i)
            loaded.push_back(packs.m_Manager->GetPackName(i));
        EXPECT_EQ(loaded, row.m_Packs) << row.m_Setting;
        EXPECT_EQ(log.Count("Curves loading started"), 1) << row.m_Setting;
        EXPECT_EQ(log.Count("Curves loading from package: engine.curves started"), 1) << row.m_Setting;
        EXPECT_EQ(log.Count("Curves loading from package: engine.curves ended"), 1) << row.m_Setting;
        // Without packs named in the setting the closing line is not written.
        EXPECT_EQ(log.Count("Curves loading ended"), std::string(row.m_Setting).empty() ? 0 : 1)
            << row.m_Setting;
        if (row.m_NotFound)
        {
            EXPECT_EQ(log.Count(row.m_NotFound), 1) << row.m_Setting;
        }
    }
}

TEST(CurveManager, CurvesAreFoundByNameIgnoringCaseAndByIndexAcrossPacks)
{
    SCurvePacks packs({{"engine.curves", PackFile({"fire", "smoke"})}, {"a.curves", PackFile({"rise"})}});
    packs.m_Settings->SetString("CurvePacks", "a.curves");
    packs.m_Manager->Load();
    CCurveManager& manager = *packs.m_Manager;
    ASSERT_EQ(manager.GetCurveCount(), 3);
    ASSERT_TRUE(manager.GetCurve("FIRE"));
    EXPECT_EQ(manager.GetCurve("FIRE")->GetName(), "fire");
    EXPECT_EQ(manager.GetCurve(2u)->GetName(), "rise");
    EXPECT_EQ(manager.GetCurve(2u)->GetPackName(), "a.curves");
    CCapturedLog log;
    EXPECT_FALSE(manager.GetCurve(3u));
    EXPECT_EQ(log.Count("Attempt to get curve with invalid index"), 1);
    EXPECT_FALSE(manager.GetCurve("ice"));
    EXPECT_EQ(log.Count("Attempt to get curve with invalid name: ice"), 1);

    manager.DeleteCurve("SMOKE");
    EXPECT_EQ(log.Count("Curve deleted: SMOKE"), 1);
    EXPECT_EQ(manager.GetCurveCount(), 2);
    manager.DeleteCurve("smoke");
    EXPECT_EQ(log.Count("Curve smoke was not found and could not be deleted"), 1);

    EXPECT_FALSE(manager.CreateCurve("new.curves", "x", 0));
    EXPECT_EQ(manager.GetPackCount(), 2u);
    std::shared_ptr<ICurve> created = manager.CreateCurve("new.curves", "x", 1);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetMaxX(), 1.0f);
    EXPECT_EQ(manager.GetPackCount(), 3u);
    EXPECT_EQ(manager.GetCurve(2u), created);
}

TEST(CurveManager, APackIsWrittenBackToTheFileItWasReadFrom)
{
    const std::string original = PackFile({"glow", "fade"});
    SCurvePacks packs({{"engine.curves", PackFile({"fire"})}, {"Effects.curves", original}});
    packs.m_Settings->SetString("CurvePacks", "Effects.curves");
    packs.m_Manager->Load();
    // Listed under the lower-cased name; written back to the file as named, not to a lower-cased twin.
    EXPECT_EQ(packs.m_Manager->GetPackName(1), "effects.curves");
    packs.m_Manager->GetCurve("glow")->AddKnot({2, 5});
    packs.m_Manager->SaveAll();
    EXPECT_FALSE(std::filesystem::exists(packs.Game() / "effects.curves"));
    const std::string saved = packs.Read("Effects.curves");
    EXPECT_NE(saved, original);
    EXPECT_EQ(GetU32(saved, 0), 2u);
    // What was written reads back as it was held.
    SCurvePacks again({{"engine.curves", saved}});
    again.m_Manager->Load();
    ASSERT_TRUE(again.m_Manager->GetCurve("glow"));
    EXPECT_EQ(Knots(*again.m_Manager->GetCurve("glow")), (std::vector<vec2>{{0, 0}, {1, 1}, {2, 5}}));

    // A pack without curves is an empty file.
    packs.m_Manager->CreateCurve("empty.curves", "gone", 1);
    packs.m_Manager->DeleteCurve("gone");
    packs.m_Manager->ForceSave("empty.curves");
    ASSERT_TRUE(std::filesystem::exists(packs.Game() / "empty.curves"));
    EXPECT_EQ(packs.Read("empty.curves"), "");
}

TEST(CurveManager, SavingAPackNobodyHoldsWritesNothing)
{
    const std::string original = PackFile({"glow"});
    SCurvePacks packs({{"engine.curves", PackFile({"fire"})}, {"Effects.curves", original}});
    packs.m_Manager->Load();
    const size_t before = packs.m_Manager->GetPackCount();
    CCapturedLog log;
    // "Effects.curves" was never loaded (it is not in the setting), and packs are listed lower-cased: neither
    // name may clobber the file with an empty pack.
    for (const char* name : {"Effects.curves", "ENGINE.curves", "missing.curves"})
        packs.m_Manager->ForceSave(name);
    EXPECT_EQ(log.Count("Curves package not known, not saved: Effects.curves"), 1);
    EXPECT_EQ(log.Count("Curves package not known, not saved: missing.curves"), 1);
    EXPECT_EQ(log.CountLetter('w'), 3);
    EXPECT_EQ(packs.Read("Effects.curves"), original);
    EXPECT_FALSE(std::filesystem::exists(packs.Game() / "missing.curves"));
    EXPECT_FALSE(std::filesystem::exists(packs.Game() / "ENGINE.curves"));
    EXPECT_EQ(packs.m_Manager->GetPackCount(), before);
}

TEST(CurveManager, ADamagedPackKeepsTheCurvesBeforeTheDamage)
{
    const std::string good = PackFile({"one", "two"});
    // An unknown type after the first curve: the rest cannot be found, and no empty entry is added.
    std::string unknown = PackFile({"one"});
    unknown[0] = 2;
    PutU32(unknown, 9);
    PutU32(unknown, 4);
    unknown += "junk";
    // A count far beyond the file, and a file cut inside the second curve.
    std::string counted = good;
    counted[3] = '\x7f';
    const std::string cut = good.substr(0, good.size() - 5);
    for (const std::string& bytes : {unknown, counted, cut})
    {
        SCurvePacks packs({{"engine.curves", bytes}});
        CCapturedLog log;
        packs.m_Manager->Load();
        ASSERT_GE(packs.m_Manager->GetCurveCount(), 1);
        EXPECT_EQ(packs.m_Manager->GetCurve(0u)->GetName(), "one");
        for (int32_t i = 0; i < packs.m_Manager->GetCurveCount(); ++i)
            EXPECT_TRUE(packs.m_Manager->GetCurve(static_cast<uint32_t>(i)));
        EXPECT_EQ(log.CountLetter('w'), 1);
    }
    // An empty file holds no curves and makes no pack.
    SCurvePacks empty({{"engine.curves", std::string()}});
    empty.m_Manager->Load();
    EXPECT_EQ(empty.m_Manager->GetPackCount(), 0u);
}
} // namespace Tovra::Test
