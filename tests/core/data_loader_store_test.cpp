/*
 * Checks the save store on sound data: the exact text of the record after sets, and the values
 * read back after a restart. Init comes first in these tests, then sets go to the table of their
 * type and rewrite the record, and Relaunch loads that text again. Most expectations compare the
 * whole record, so they also fix the order of entries and the way numbers are written. The last
 * test stands apart and looks only at the launch hooks.
 */
#include <string>

#include "save_store_fixture.h"

using DL = Data_LoaderController;

namespace {

// The first-launch test asks for each of these through every getter, whatever type the game stores
// it as.
constexpr const char* kGameKeys[] = {"money",
                                     "gameTime",
                                     "levelDepth",
                                     "levelEarning",
                                     "levelCapacity",
                                     "levelLocation",
                                     "lastEarningUpgrade",
                                     "currentLevel",
                                     "level_number",
                                     "sound",
                                     "music",
                                     "vibro"};

// With nothing stored, Init writes a record of four empty members, and a get answers zero, false
// or empty text without logging anything.
TEST_F(SaveStoreTest, FirstLaunchWritesTheEmptyRecordAndEveryGetIsItsDefault) {
    DL::Init();
    EXPECT_EQ(Record(), R"({"s":"","i":"","f":"","d":""})");
    for (const char* key : kGameKeys) {
        EXPECT_FALSE(DL::HasKey(key)) << key;
        EXPECT_EQ(DL::GetInt(key), 0) << key;
        EXPECT_EQ(DL::GetFloat(key), 0.0f) << key;
        EXPECT_EQ(DL::GetDouble(key), 0.0) << key;
        EXPECT_EQ(DL::GetString(key), "") << key;
        EXPECT_FALSE(DL::GetBool(key)) << key;
    }
    EXPECT_TRUE(log.lines().empty());
}

// A float without a fraction is written without a decimal point: 110.0f becomes "110".
TEST_F(SaveStoreTest, StartingMoneyRecord) {
    DL::Init();
    DL::SetFloat("money", 110.0f);
    EXPECT_EQ(Record(), R"({"s":"","i":"","f":"money&110","d":""})");
}

// An entry's place is part of the record's text. Setting keyA again changes 1 to 7 where it
// stands, while the new keyC goes to the end.
TEST_F(SaveStoreTest, ReplacingKeepsThePlaceAndANewKeyIsAppended) {
    DL::Init();
    DL::SetInt("keyA", 1);
    DL::SetInt("keyB", 2);
    EXPECT_EQ(Record(), R"({"s":"","i":"keyA&1|keyB&2","f":"","d":""})");
    DL::SetInt("keyA", 7);
    EXPECT_EQ(Record(), R"({"s":"","i":"keyA&7|keyB&2","f":"","d":""})");
    DL::SetInt("keyC", -3);
    EXPECT_EQ(Record(), R"({"s":"","i":"keyA&7|keyB&2|keyC&-3","f":"","d":""})");

    // A loaded table has the record's order, and a replace after reload keeps it too.
    Relaunch();
    DL::SetInt("keyB", 5);
    EXPECT_EQ(Record(), R"({"s":"","i":"keyA&7|keyB&5|keyC&-3","f":"","d":""})");
}

// Uses values that are easily lost on the way through text: an empty string, quotes and a
// backslash, a two-byte UTF-8 character, the smallest int, and fractions that must read back as
// exactly the same number.
TEST_F(SaveStoreTest, EveryTableSurvivesARestart) {
    DL::Init();
    DL::SetString("gameTime", "03/07/2026 09:05:00");
    DL::SetString("empty", "");
    DL::SetString("quoted", "say \"hi\" \\ \xC3\xA9");
    DL::SetInt("levelDepth", 12);
    // Written as a subtraction because 2147483648 doesn't fit an int, so the literal with a minus
    // sign would have a wider type.
    DL::SetInt("negative", -2147483647 - 1);
    DL::SetFloat("money", 6661.34f);
    DL::SetDouble("precise", 0.1);
    EXPECT_EQ(Record(),
              "{\"s\":\"gameTime&03/07/2026 09:05:00|empty&|quoted&say \\\"hi\\\" \\\\ \xC3\xA9\","
              "\"i\":\"levelDepth&12|negative&-2147483648\",\"f\":\"money&6661.34\","
              "\"d\":\"precise&0.1\"}");

    Relaunch();
    EXPECT_EQ(DL::GetString("gameTime"), "03/07/2026 09:05:00");
    // A get returns empty text for an absent key too, so only HasKey shows that the entry "empty&"
    // was kept.
    EXPECT_TRUE(DL::HasKey("empty"));
    EXPECT_EQ(DL::GetString("empty"), "");
    EXPECT_EQ(DL::GetString("quoted"), "say \"hi\" \\ \xC3\xA9");
    EXPECT_EQ(DL::GetInt("levelDepth"), 12);
    EXPECT_EQ(DL::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(DL::GetFloat("money"), 6661.34f);
    EXPECT_EQ(DL::GetDouble("precise"), 0.1);
    EXPECT_TRUE(log.lines().empty());
}

// Booleans share the table of whole numbers: true is stored as 1 and false as 0, and reading gives
// true for exactly 1. So 2 and -1 read as false, unlike in a C++ conversion.
TEST_F(SaveStoreTest, BooleansAreWholeNumbersAndOnlyOneIsTrue) {
    DL::Init();
    DL::SetBool("sound", true);
    EXPECT_EQ(DL::GetInt("sound"), 1);
    EXPECT_TRUE(DL::GetBool("sound"));
    EXPECT_TRUE(DL::HasKey("sound"));
    DL::SetBool("music", false);
    EXPECT_EQ(DL::GetInt("music"), 0);
    EXPECT_FALSE(DL::GetBool("music"));

    struct Case {
        int stored;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        DL::SetInt("vibro", c.stored);
        EXPECT_EQ(DL::GetBool("vibro"), c.expected) << c.stored;
    }
    // The loop's last value, -1, is still in the record: reading it as a boolean doesn't change
    // what is stored.
    EXPECT_EQ(Record(), R"({"s":"","i":"sound&1|music&0|vibro&-1","f":"","d":""})");
}

// A getter looks only in the table of its own type and doesn't convert: "single" holds 2.5, yet
// GetInt answers 0 and not 2. HasKey therefore doesn't tell which getter will find the value.
TEST_F(SaveStoreTest, HasKeySeesEveryTableButAGetOnlyItsOwn) {
    DL::Init();
    DL::SetInt("whole", 4);
    DL::SetFloat("single", 2.5f);
    DL::SetDouble("double", 3.25);
    DL::SetString("text", "x");
    for (const char* key : {"whole", "single", "double", "text"}) {
        EXPECT_TRUE(DL::HasKey(key)) << key;
    }
    EXPECT_FALSE(DL::HasKey("Whole"));  // exact, case-sensitive

    EXPECT_EQ(DL::GetFloat("whole"), 0.0f);
    EXPECT_EQ(DL::GetDouble("whole"), 0.0);
    EXPECT_EQ(DL::GetString("whole"), "");
    EXPECT_EQ(DL::GetInt("single"), 0);
    EXPECT_EQ(DL::GetDouble("single"), 0.0);
    EXPECT_EQ(DL::GetFloat("double"), 0.0f);
    EXPECT_EQ(DL::GetInt("text"), 0);
}

// The same key may stand in the four tables at once, and a set in one leaves the other three as
// they were, also across a restart.
TEST_F(SaveStoreTest, OneKeyInSeveralTablesKeepsSeparateValues) {
    DL::Init();
    DL::SetInt("k", 1);
    DL::SetFloat("k", 2.5f);
    DL::SetString("k", "three");
    DL::SetDouble("k", 4.75);
    Relaunch();
    EXPECT_EQ(DL::GetInt("k"), 1);
    EXPECT_EQ(DL::GetFloat("k"), 2.5f);
    EXPECT_EQ(DL::GetString("k"), "three");
    EXPECT_EQ(DL::GetDouble("k"), 4.75);
}

TEST_F(SaveStoreTest, EverySetRewritesTheRecordAtOnce) {
    DL::Init();
    // Taken after Init, whose writing of the empty record would otherwise be counted with the
    // sets.
    const int before = prefs.writes();
    DL::SetInt("a", 1);
    DL::SetFloat("b", 1.0f);
    DL::SetDouble("c", 1.0);
    DL::SetString("d", "1");
    DL::SetBool("e", true);
    // Five sets make five writes, so a set is in the store when it returns and doesn't wait for a
    // later save.
    EXPECT_EQ(prefs.writes() - before, 5);
}

TEST_F(SaveStoreTest, ALaunchOnAnExistingRecordDoesNotRewriteIt) {
    prefs.SetString("SaveData", R"({"s":"","i":"level_number&3","f":"","d":""})");
    // Read after the test has stored its own record, so that only a write by Init could change the
    // count.
    const int before = prefs.writes();
    DL::Init();
    EXPECT_EQ(prefs.writes(), before);
    EXPECT_EQ(DL::GetInt("level_number"), 3);
}

// "&" and "|" separate entries; storing them would damage the record on the next load.
TEST_F(SaveStoreTest, SeparatorsInKeysOrTextValuesAreRefused) {
    DL::Init();
    DL::SetInt("ok", 1);
    const std::string before = Record();
    DL::SetInt("a&b", 1);
    DL::SetFloat("a|b", 1.0f);
    DL::SetDouble("&", 1.0);
    DL::SetString("text", "x|y");
    DL::SetString("text", "x&y");
    DL::SetBool("|", true);
    EXPECT_EQ(Record(), before);
    EXPECT_FALSE(DL::HasKey("text"));
    // One error for each of the six refused calls, whether the separator is in the key or in the
    // text value.
    EXPECT_EQ(log.Messages(tc::LogLevel::Error).size(), 6u);
}

}  // namespace

#include <algorithm>

#include "platform/launch_hooks.h"

namespace {

// Needs no save store, so it uses plain TEST. It checks only that the hook is registered under
// this name and doesn't run it.
TEST(SaveStoreLaunch, InitIsALaunchHook) {
    const auto names = tc::GlobalLaunchHooks().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Data_LoaderController::Init"), names.end());
}

}  // namespace
