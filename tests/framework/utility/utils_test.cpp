// The framework's small helpers: enumeration parsing, time stamps against a pinned clock, numeric
// character references, shuffled cycles, weighted draws, the hand-over buffer and rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_services/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/languages.hpp"
#include "framework/utility/buffer_manager.hpp"
#include "framework/utility/random_list.hpp"
#include "framework/utility/weighted_random.hpp"

namespace {

using Lang = Languages::Language;
using Zorv::Utils;

TEST(Utils, ToEnumMatchesMemberNamesIgnoringCase) {
    struct Case {
        const char* text;
        Lang fallback;
        Lang expected;
    };
    // Where a match is expected the fallback is a different member, so a returned fallback cannot
    // pass as a match. "None" is a declared member too and is not treated as a failed parse.
    const Case cases[] = {
        {"russian", Lang::English, Lang::Russian},  {"RUSSIAN", Lang::English, Lang::Russian},
        {"English", Lang::Russian, Lang::English},  {"", Lang::German, Lang::German},
        {"Klingon", Lang::German, Lang::German},    {"None", Lang::English, Lang::None},
        {" russian", Lang::English, Lang::English},  // no trimming: not a member name
        {"30", Lang::English, Lang::English},        // numbers are no names
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToEnum(c.text, c.fallback), c.expected) << c.text;
}

TEST(Utils, EnumerationHelpersNameAndDrawDeclaredMembers) {
    std::set<std::string> names;
    Utils::Add(names, Lang::Russian);
    // The same helper takes members of unrelated enumerations and stores their names as text.
    Utils::Add(names, Zorv::Scenes::GameMap);
    EXPECT_EQ(names, (std::set<std::string>{"Russian", "GameMap"}));

    // Every draw is a declared member (never the gaps 4 and 31), and all of them come up.
    std::set<Zorv::Scenes> seen;
    for (int i = 0; i < 2000; ++i) {
        Zorv::Scenes s = Utils::GetRandomEnum<Zorv::Scenes>();
        // EnumName gives an empty text for a value that is not declared, which makes it the test
        // for a gap.
        ASSERT_FALSE(Zorv::EnumName(s).empty()) << static_cast<int>(s);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), Zorv::EnumInfo<Zorv::Scenes>::Members().size());
}

class TimeStamps : public ::testing::Test {
protected:
    // The clock overrides are global and outlive the fixture unless they are cleared here.
    void TearDown() override {
        engine::Clock::ClearNowOverride();
        engine::Clock::ClearTimeZoneOverride();
    }
    engine::testing::Harness h;
};

TEST_F(TimeStamps, HasTimePassedAfterTheDelayOnly) {
    constexpr std::int64_t hour = 60 * 60 * 1000;
    engine::Clock::SetNowForTests(1'700'000'000'000);
    EXPECT_TRUE(Utils::HasTimePassed("Reward", 1, true)) << "nothing stored: the default";
    // Asking with both defaults shows that without a stamp the answer is the caller's third
    // argument.
    EXPECT_FALSE(Utils::HasTimePassed("Reward", 1, false));

    Utils::SetCurrentTimeToPref("Reward");
    struct Case {
        std::int64_t later;
        bool expected;
    };
    // The delay has to be exceeded: exactly 24 hours is still false, and one millisecond more is
    // true.
    const Case cases[] = {{0, false}, {23 * hour, false}, {24 * hour, false}, {24 * hour + 1, true}, {25 * hour, true}};
    for (const Case& c : cases) {
        engine::Clock::SetNowForTests(1'700'000'000'000 + c.later);
        EXPECT_EQ(Utils::HasTimePassed("Reward", 1, false), c.expected) << c.later / hour << " h";
        // The plain number counts days, so 1 has to agree with a duration of 24 hours in each
        // case.
        EXPECT_EQ(Utils::HasTimePassed("Reward", std::chrono::hours(24), false), c.expected);
    }
    engine::Clock::SetNowForTests(1'700'000'000'000 + 25 * hour);
    // After 25 of 48 hours the answer is false although the default is true, so it comes from the
    // stamp.
    EXPECT_FALSE(Utils::HasTimePassed("Reward", 2, true));

    // Stamps at the clock's ends: the deadline lies past the end, never reached, without overflow.
    engine::Prefs::SetString("Reward", "9223372036854775807");
    EXPECT_FALSE(Utils::HasTimePassed("Reward", 1, true));
    engine::Prefs::SetString("Reward", "-9223372036854775808");
    EXPECT_TRUE(Utils::HasTimePassed("Reward", 1, false));
    // The stamp is the smallest 64-bit value, so taking a day away would overflow in the other
    // direction; the deadline has to count as passed.
    EXPECT_TRUE(Utils::HasTimePassed("Reward", -1, false)) << "a negative delay before the clock's start";

    // A stamp counts only if the whole text is a number. "12abc" starts with digits but is treated
    // like a missing stamp, so both defaults come back.
    for (const char* damaged : {"yesterday", "12abc", " "}) {
        engine::Prefs::SetString("Reward", damaged);
        EXPECT_TRUE(Utils::HasTimePassed("Reward", 1, true)) << damaged;
        EXPECT_FALSE(Utils::HasTimePassed("Reward", 1, false)) << damaged;
    }
}

TEST_F(TimeStamps, StampSurvivesATimeZoneChange) {
    constexpr std::int64_t hour = 60 * 60 * 1000;
    ASSERT_TRUE(engine::Clock::SetTimeZoneForTests("Europe/Berlin"));
    engine::Clock::SetNowForTests(1'700'000'000'000);
    Utils::SetCurrentTimeToPref("Stamp");
    ASSERT_TRUE(engine::Clock::SetTimeZoneForTests("America/New_York"));
    engine::Clock::SetNowForTests(1'700'000'000'000 + 23 * hour);
    // Between writing and reading 23 hours pass, one short of the delay. The default is true, so
    // false shows that the stamp was still read correctly in the other zone.
    EXPECT_FALSE(Utils::HasTimePassed("Stamp", 1, true));
}

TEST(Utils, UnencodeHtmlRemovesNumericReferencesAndStopsAtAnUnclosedOne) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // References are removed, not decoded: "&#65;" would be the letter A but leaves nothing. What
    // stands between "&#" and the ";" is not checked, so "&#;" goes as well, while named
    // references such as "&amp;" do not start with "&#" and stay.
    const Case cases[] = {
        {"a&#1234;b&#x4A;c", "abc"},
        {"&#65;&#66;", ""},
        {"plain text", "plain text"},
        {"x&#1;y&#z", "xy&#z"},            // no ';' after the second: the rest stays
        {"a&#12", "a&#12"},
        {"&#&#59;;", ";"},                 // removal up to the first ';', then search again
        {"&amp; stays", "&amp; stays"},
        {"&#;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::UnencodeHtml(c.text), c.expected) << c.text;
}

TEST(Utils, CalcMultiplierIsDistancePerSecond) {
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(0.f, 10.f, 0.5f), 20.f);
    // The distance has no sign, so going down from 10 to 0 gives the same rate as going up.
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(10.f, 0.f, 0.5f), 20.f);
    // A duration of zero gives 0 instead of a division by zero, so callers have to treat 0 as "no
    // rate".
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(0.f, 10.f, 0.f), 0.f);
    // The vector (3, 4) has length 5, and 5 over 2 seconds is 2.5.
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(engine::Vector2(0, 0), engine::Vector2(3, 4), 2.f), 2.5f);
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(engine::Vector3(1, 1, 1), engine::Vector3(1, 1, 3), 0.5f), 4.f);
    EXPECT_FLOAT_EQ(Utils::CalcMultiplier(engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0), 0.f), 0.f);
}

TEST(Utils, ListHelpers) {
    EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{}, 5), std::vector<int>{5});
    EXPECT_EQ(Utils::CopyAndAddToEnd(std::vector<int>{1, 2}, 3), (std::vector<int>{1, 2, 3}));
    // The length comes first, then one line per element with its index, a colon and a tab; the
    // last line ends with a line break too.
    EXPECT_EQ(Utils::ConvertToString(std::vector<std::string>{"a", "b"}), "Length = 2\n0:\ta\n1:\tb\n");
    EXPECT_EQ(Utils::ConvertToString(std::vector<int>{}), "Length = 0\n");

    engine::Random::InitState(3);
    // Sizes 0 and 1 are the edges at which there is nothing to swap.
    for (int n : {0, 1, 2, 7}) {
        std::vector<int> list(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
        std::vector<int> shuffled = list;
        Utils::ShuffleThis(shuffled);
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        // Sorting undoes the order, so equality shows that the shuffle neither lost nor doubled an
        // element. The new order itself is not checked, since it may by chance be the old one.
        EXPECT_EQ(sorted, list) << n;
    }
}

TEST(Utils, RandomElementOfAnEmptyListLogsAndGivesTheDefault) {
    engine::testing::Harness h;
    // The default is a value-initialised element, here an empty string.
    EXPECT_EQ(Utils::GetRandomElement(std::vector<std::string>{}), "");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "GetRandomElement of an empty list"));
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[Utils::GetRandomElement(std::vector<int>{4, 5, 6})];
    EXPECT_EQ(counts.size(), 3u);
    // The spread of such a count is about 26 (the square root of 3000 x 1/3 x 2/3), so a tolerance
    // of 150 leaves room for chance but still catches a favoured element.
    for (auto [value, count] : counts) EXPECT_NEAR(count, 1000, 150) << value;
}

TEST(RandomList, DealsEachElementOncePerCycle) {
    engine::Random::InitState(11);
    Zorv::Utility::RandomList<std::string> list({"a", "b", "c"});
    std::vector<std::string> cycle;
    // The first Get shuffles the list in place, which is why the expectations below compare with
    // list[] after the cycle. Get moves its index on before it reads, so three elements are dealt
    // from positions 1, 2 and 0.
    for (int i = 0; i < 3; ++i) cycle.push_back(list.Get());
    // After the shuffle the element at position 1 comes first and the one at position 0 last.
    EXPECT_EQ(cycle.front(), list[1]);
    EXPECT_EQ(cycle.back(), list[0]);
    std::vector<std::string> sorted = cycle;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"}));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Get(), cycle[static_cast<std::size_t>(i)]) << round;
    // Holds the size of the list at its last shuffle, which later calls compare with the current
    // size.
    EXPECT_EQ(list.last_shuffled, 3);
}

TEST(RandomList, ReshufflesOnlyAfterABigSizeChangeOrWhenForced) {
    engine::Random::InitState(5);
    Zorv::Utility::RandomList<int> list({1, 2, 3, 4});
    list.Get();
    // Copied after the first Get, because that call is the one that shuffles.
    const std::vector<int> order(list.begin(), list.end());
    list.push_back(5);  // one more: no reshuffle, the cycle goes on over five
    list.Get();
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), order);
    // Still the size at the shuffle, 4, and not the present 5. The next push makes the difference
    // 2, which is enough for a new shuffle.
    EXPECT_EQ(list.last_shuffled, 4);
    list.push_back(6);  // two more than at the shuffle: a new shuffle, index back to the start
    list.Get();
    EXPECT_EQ(list.last_shuffled, 6);
    // The new shuffle puts the index back to 0 and the same Get moves it on to 1.
    EXPECT_EQ(list.index(), 1);
    list.ForceShuffle();
    // The mark lies at least 3 away from any possible size, so the next Get sees a big change and
    // shuffles again.
    EXPECT_EQ(list.last_shuffled, -3);
    list.Get();
    EXPECT_EQ(list.last_shuffled, 6);
    EXPECT_EQ(list.index(), 1);

    // The argument does not create elements. Get on the empty list gives the default value and
    // returns without shuffling, so the mark stays at -3.
    Zorv::Utility::RandomList<int> empty(8);
    EXPECT_EQ(empty.Get(), 0);
    EXPECT_EQ(empty.last_shuffled, -3);
}

// The index of the first lookup at or above the needle: what the binary search must agree with.
int LinearReference(float needle, const std::vector<float>& lookups) {
    for (std::size_t i = 0; i < lookups.size(); ++i)
        if (lookups[i] >= needle) return static_cast<int>(i);
    // A needle above all lookups gives the size, one past the last valid index.
    return static_cast<int>(lookups.size());
}

TEST(WeightedRandom, LookupsAreRunningShares) {
    std::vector<float> lookups = Zorv::WeightedRandom::CalcLookups({1.f, 1.f, 2.f});
    ASSERT_EQ(lookups.size(), 3u);
    // The weights 1, 1 and 2 sum to 4, so the running sums 1, 2 and 4 become 0.25, 0.5 and 1. The
    // share of an index is the gap to the lookup before it.
    EXPECT_FLOAT_EQ(lookups[0], 0.25f);
    EXPECT_FLOAT_EQ(lookups[1], 0.5f);
    EXPECT_FLOAT_EQ(lookups[2], 1.f);
    // A total that is not positive cannot be divided into shares, so the result is empty: here 0,
    // and below 1 - 2 = -1.
    EXPECT_TRUE(Zorv::WeightedRandom::CalcLookups({0.f, 0.f}).empty());
    EXPECT_TRUE(Zorv::WeightedRandom::CalcLookups({1.f, -2.f}).empty());
}

TEST(WeightedRandom, BinarySearchAgreesWithALinearWalk) {
    const std::vector<std::vector<float>> weightSets = {
        {1.f, 1.f}, {1.f, 1.f, 2.f}, {5.f, 1.f, 1.f, 1.f}, {1.f, 2.f, 3.f, 4.f, 5.f}, {0.1f, 9.f, 0.1f, 3.f, 0.5f, 2.f}};
    for (const std::vector<float>& weights : weightSets) {
        std::vector<float> lookups = Zorv::WeightedRandom::CalcLookups(weights);
        for (int step = 0; step <= 1000; ++step) {
            float needle = static_cast<float>(step) / 1000.f;
            // Needles equal to a lookup are left out, so agreement is required just for the
            // others. With the lookups 0.25, 0.5 and 1 the needle 0.5 is skipped and 0.501 must
            // give index 2.
            if (std::find(lookups.begin(), lookups.end(), needle) != lookups.end()) continue;
            EXPECT_EQ(Zorv::WeightedRandom::binary_search(needle, lookups), LinearReference(needle, lookups))
                << "needle " << needle << " over " << weights.size() << " weights";
        }
    }
    // With a single lookup the search gives 0 without comparing, where LinearReference would give
    // 1 for this needle. An empty list gives 0 as well, so callers must test for it themselves.
    EXPECT_EQ(Zorv::WeightedRandom::binary_search(0.7f, {0.4f}), 0);
    EXPECT_EQ(Zorv::WeightedRandom::binary_search(0.7f, {}), 0);
    // A needle above a last lookup that rounding left under 1 passes the end of the raw search...
    EXPECT_EQ(Zorv::WeightedRandom::binary_search(1.f, {0.3f, 0.9999f}), 2);
}

TEST(WeightedRandom, DrawsFollowTheWeights) {
    engine::Random::InitState(21);
    int twos = 0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        int index = Zorv::WeightedRandom::RandomW({1.f, 1.f, 2.f});
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 2);
        if (index == 2) ++twos;
    }
    // Index 2 has weight 2 of 4, hence one half. The spread over 20000 draws is about 0.0035, so
    // 0.02 is a wide margin.
    EXPECT_NEAR(static_cast<double>(twos) / draws, 0.5, 0.02);

    // ...but a draw never does.
    for (int i = 0; i < 500; ++i) {
        // Takes finished lookups, not weights. The result has to be kept within the list even when
        // the random needle lies above 0.9999.
        int index = Zorv::WeightedRandom::PrecalculatedRandomW({0.3f, 0.9999f});
        ASSERT_TRUE(index == 0 || index == 1) << index;
    }
    struct Case {
        std::vector<float> weights;
        int expected;
    };
    // A result of -1 means that nothing can be drawn: no weights, a sum of zero, or a negative sum
    // such as -1 + 0.5. A single positive weight gives index 0.
    const Case impossible[] = {{{}, -1}, {{0.f}, -1}, {{0.f, 0.f, 0.f}, -1}, {{-1.f, 0.5f}, -1}, {{3.f}, 0}};
    for (const Case& c : impossible) EXPECT_EQ(Zorv::WeightedRandom::RandomW(c.weights), c.expected) << c.weights.size();
    EXPECT_EQ(Zorv::WeightedRandom::PrecalculatedRandomW({}), -1);
}

TEST(BufferManager, HandsOverValuesOfTheirOwnType) {
    Zorv::BufferManager::SetVar("ship", 3);
    // Passed as std::string because the lookup below asks for exactly that type.
    Zorv::BufferManager::SetVar("name", std::string("Orbiter"));
    EXPECT_EQ(Zorv::BufferManager::GetVar<int>("ship"), 3);
    EXPECT_EQ(Zorv::BufferManager::GetVar<std::string>("name"), "Orbiter");
    // The stored int is not converted to float; a request for another type gets the caller's
    // default, as if the name were missing.
    EXPECT_EQ(Zorv::BufferManager::GetVar<float>("ship", -1.f), -1.f) << "a value of another type";
    EXPECT_EQ(Zorv::BufferManager::GetVar<int>("missing", 7), 7);
    Zorv::BufferManager::SetVar("ship", 4);
    EXPECT_EQ(Zorv::BufferManager::GetVar<int>("ship"), 4);
    Zorv::BufferManager::RemoveVar("ship");
    // One value is still stored, so the table stays; removing the last one drops it.
    EXPECT_TRUE(Zorv::BufferManager::exists());
    Zorv::BufferManager::RemoveVar("name");
    EXPECT_FALSE(Zorv::BufferManager::exists()) << "dropped when empty";
    // Reading without a table gives the default and does not fail.
    EXPECT_EQ(Zorv::BufferManager::GetVar<int>("ship", 9), 9);
    Zorv::BufferManager::RemoveVar("ship");  // no table: nothing happens
}

}  // namespace
