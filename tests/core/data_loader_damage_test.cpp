/*
 * Loads broken save records and checks what survives in the four tables, that the broken text is
 * copied aside, and that one launch logs one error line however many faults it finds. A table of
 * cases covers single kinds of damage, and the tests after it cover several faults in one record,
 * damage on successive launches, and records cut short. The loader's tables are static, so a
 * second load within a test has to go through Relaunch or ForgetTables to start like a new launch.
 * The record has to be in prefs before the load, and the log is cleared wherever a later count
 * must cover only one load.
 */
#include <string>

#include "save_store_fixture.h"
#include "test_names.h"

using DL = Data_LoaderController;

namespace {

// The four tables after a load, as table texts: a compact picture of what was kept.
std::string Tables() {
    // The order s, i, f, d is fixed, because the expected texts in the cases are compared with
    // this whole string, empty tables included.
    return "s=" + DL::SerializeDictionary(DL::stringsDict) +
           " i=" + DL::SerializeDictionary(DL::integersDict) +
           " f=" + DL::SerializeDictionary(DL::floatsDict) +
           " d=" + DL::SerializeDictionary(DL::doubleDict);
}

// One broken record with its expected outcome. The kept text is compared exactly, while problem
// needs only to occur somewhere in the error message.
struct DamageCase {
    const char* name;
    const char* record;
    const char* kept;     // Tables() after the load
    const char* problem;  // a phrase the one error line must hold
};

// GoogleTest finds this by its name and argument type, and so prints the case's name in place of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// How much is lost depends on where the fault lies. Text that isn't a JSON object leaves the four
// tables empty, a missing or wrongly typed member empties only its own table, and a bad entry is
// dropped while its neighbours stay: "a&2147483648|b&-1" keeps b, since the first number is one
// above the largest int. Duplicates differ by level: a repeated member takes the last text, but a
// repeated key keeps the first value. Entries are counted from 1 in the messages, and an empty one
// counts too, so "a&1||c&3|" reports entry 2.
const DamageCase kDamage[] = {
    {"cut short", R"({"s":"","i":"levelDepth&3")", "s= i= f= d=", "not valid JSON"},
    {"empty text", "", "s= i= f= d=", "not valid JSON"},
    {"not UTF-8", "{\"s\":\"a&\xFF\",\"i\":\"\",\"f\":\"\",\"d\":\"\"}",
     "s= i= f= d=", "not valid JSON"},
    {"not an object", R"(["s","i"])", "s= i= f= d=", "not a JSON object but array"},
    {"missing member", R"({"s":"","f":"money&110","d":""})",
     "s= i= f=money&110 d=", R"(member "i" is missing)"},
    {"member not a string", R"({"s":"","i":5,"f":"money&110","d":""})",
     "s= i= f=money&110 d=", R"(member "i" is number, not a string)"},
    {"null member", R"({"s":null,"i":"a&1","f":"","d":""})",
     "s= i=a&1 f= d=", R"(member "s" is null, not a string)"},
    {"unknown member", R"({"s":"","i":"a&1","f":"","d":"","x":"b&2"})",
     "s= i=a&1 f= d=", R"(unknown member "x")"},
    {"repeated member", R"({"s":"","i":"a&1","i":"b&2","f":"","d":""})",
     "s= i=b&2 f= d=", R"(member "i" appears more than once)"},
    {"entry without &", R"({"s":"","i":"a&1|b|c&3","f":"","d":""})",
     "s= i=a&1|c&3 f= d=", R"(member "i": entry 2 "b" has no "&")"},
    {"empty entry", R"({"s":"","i":"a&1||c&3|","f":"","d":""})",
     "s= i=a&1|c&3 f= d=", R"(entry 2 "" has no "&")"},
    {"repeated key", R"({"s":"","i":"a&1|b&2|a&3","f":"","d":""})",
     "s= i=a&1|b&2 f= d=", R"(entry 3 "a&3" repeats the key "a"; the first was kept)"},
    {"float not a number", R"({"s":"","i":"","f":"money&abc|x&1.5","d":""})",
     "s= i= f=x&1.5 d=", R"("abc" is not a single-precision number)"},
    {"float with a comma", R"({"s":"","i":"","f":"money&110,5","d":""})",
     "s= i= f= d=", R"("110,5" is not a single-precision number)"},
    {"whole number too large", R"({"s":"","i":"a&2147483648|b&-1","f":"","d":""})",
     "s= i=b&-1 f= d=", R"("2147483648" is not a whole number)"},
    {"whole number with a fraction", R"({"s":"","i":"sound&1.0","f":"","d":""})",
     "s= i= f= d=", R"("1.0" is not a whole number)"},
    {"double not a number", R"({"s":"","i":"","f":"","d":"x&1e"})",
     "s= i= f= d=", R"("1e" is not a double-precision number)"},
    {"control character in an entry", R"({"s":"a\nb\u0001","i":"","f":"","d":""})",
     "s= i= f= d=", R"(entry 1 "a\nb\u0001" has no "&")"},
    {"extra & in text", R"({"s":"a&b&c|d&e","i":"","f":"","d":""})", "s=a&b|d&e i= f= d=",
     R"(entry 1 "a&b&c" has more than one "&"; read it as key "a" with value "b")"},
    // Numbers the game itself can never reach: each key's owner registers its range.
    {"a depth level of the largest int",
     R"({"s":"","i":"levelDepth&2147483647|levelCapacity&2","f":"","d":""})",
     "s= i=levelCapacity&2 f= d=", R"("2147483647" is outside the range the game can reach)"},
    {"a capacity level of millions", R"({"s":"","i":"levelCapacity&5000000","f":"","d":""})",
     "s= i= f= d=", "is outside the range the game can reach (0 to "},
    {"a negative earning level", R"({"s":"","i":"levelEarning&-1","f":"","d":""})",
     "s= i= f= d=", R"("-1" is outside the range)"},
    {"a location past the last", R"({"s":"","i":"levelLocation&5","f":"","d":""})",
     "s= i= f= d=", "(0 to 4)"},
    {"a location index below the first", R"({"s":"","i":"currentLevel&-1","f":"","d":""})",
     "s= i= f= d=", "(0 to 3)"},
    {"a switch neither on nor off", R"({"s":"","i":"sound&7|music&1","f":"","d":""})",
     "s= i=music&1 f= d=", R"("7" is outside the range the game can reach (0 to 1))"},
    {"a negative dive count", R"({"s":"","i":"level_number&-5","f":"","d":""})",
     "s= i= f= d=", R"("-5" is outside the range)"},
    {"money far below zero", R"({"s":"","i":"","f":"money&-1E+38","d":""})",
     "s= i= f= d=", R"("-1E+38" is outside the range)"},
    {"a negative earning rate", R"({"s":"","i":"","f":"lastEarningUpgrade&-5","d":""})",
     "s= i= f= d=", R"("-5" is outside the range)"},
};

// Gives the save-store fixture a DamageCase parameter; the tests with a single fixed scenario use
// the base fixture directly.
class SaveStoreDamage : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Follows one damaged record through two launches. The first load must keep what it can, copy the
// original text and leave the record itself alone. The set that follows writes a new record from
// the tables, and the second launch must read that one without a complaint.
TEST_P(SaveStoreDamage, LoadsWhatItCanKeepsTheOriginalAndLogsOneError) {
    const DamageCase& c = GetParam();
    prefs.SetString("SaveData", c.record);
    DL::Init();

    EXPECT_EQ(Tables(), c.kept);
    EXPECT_EQ(prefs.GetString("SaveData.damaged"), c.record);
    EXPECT_EQ(Record(), c.record) << "the load itself must not rewrite the record";
    // This must stop the test on a wrong count, because the checks below read lines()[0].
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, tc::LogLevel::Error);
    EXPECT_NE(log.lines()[0].message.find(c.problem), std::string::npos) << log.lines()[0].message;
    // The message has to name the key of the copy, so that whoever reads the log can find the
    // original text.
    EXPECT_NE(log.lines()[0].message.find("\"SaveData.damaged\""), std::string::npos);

    // The next set rewrites the record from what was loaded; the copy stays.
    DL::SetInt("level_number", 1);
    EXPECT_EQ(prefs.GetString("SaveData.damaged"), c.record);
    // Without this the error of the first load would still be in the log and fail the check after
    // the relaunch.
    log.Clear();
    Relaunch();
    EXPECT_TRUE(log.lines().empty()) << "a rewritten record is sound again";
    // This holds for the negative dive count as well: its level_number&-5 was dropped at the load,
    // so the set stored 1 as a new entry.
    EXPECT_EQ(DL::GetInt("level_number"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveStoreDamage, ::testing::ValuesIn(kDamage),
                         tc::test::CaseName());

// Four faults in three members: "x" has no "&", "z" is no whole number, "b" has no "&", and d is a
// number. Only c&1 is left, which shows that the load goes on past a fault to the remaining
// members.
TEST_F(SaveStoreTest, SeveralFaultsMakeOneErrorLine) {
    prefs.SetString("SaveData", R"({"s":"x","i":"a&z|b","f":"c&1","d":5})");
    DL::Init();
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& m = log.lines()[0].message;
    for (const char* part : {R"(member "d" is number)", R"(entry 1 "x" has no "&")",
                             R"("z" is not a whole number)", R"(entry 2 "b" has no "&")"}) {
        // Each phrase is searched for on its own, so the order of the faults within the line is
        // left open.
        EXPECT_NE(m.find(part), std::string::npos) << part << " in " << m;
    }
    EXPECT_EQ(Tables(), "s= i= f=c&1 d=");
}

// Copies are told apart by their text. The first record takes "SaveData.damaged", a different one
// takes the next numbered key, and a text that is already kept gets no further copy.
TEST_F(SaveStoreTest, AnEarlierKeptCopyIsNeverOverwritten) {
    const std::string first = R"({"s":"","i":"a&x","f":"","d":""})";
    const std::string second = R"({"s":"","i":"b&y","f":"","d":""})";
    prefs.SetString("SaveData", first);
    DL::Init();
    prefs.SetString("SaveData", second);
    Relaunch();
    prefs.SetString("SaveData", first);  // the same damage again is kept once
    Relaunch();
    EXPECT_EQ(prefs.GetString("SaveData.damaged"), first);
    EXPECT_EQ(prefs.GetString("SaveData.damaged.2"), second);
    EXPECT_FALSE(prefs.HasKey("SaveData.damaged.3"));
    const auto errors = log.Messages(tc::LogLevel::Error);
    // Three loads give three errors: the repeated damage is still reported even though it adds no
    // copy.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[1].find("\"SaveData.damaged.2\""), std::string::npos) << errors[1];
}

// Every way of cutting a sound record short (a half-written file, say) is survived: no crash, no
// exception, and exactly one error.
TEST_F(SaveStoreTest, EveryTruncationOfARecordIsSurvived) {
    // Holds entries in all four tables, so the cuts fall inside keys, numbers, separators and JSON
    // punctuation alike.
    const std::string full = R"({"s":"gameTime&03/07/2026 09:05:00","i":"levelDepth&3|sound&1",)"
                             R"("f":"money&1.234568E+07|lastEarningUpgrade&6.18","d":"x&-1E-05"})";
    // Runs from the empty text up to one character short of the whole. The closing brace is the
    // last character, so each of these cuts is invalid JSON, and the full record is left out
    // because it is sound.
    for (std::size_t n = 0; n < full.size(); ++n) {
        // Tables and log are both reset for each length, so that every cut is loaded as by a new
        // launch and its error is counted alone.
        ForgetTables();
        log.Clear();
        prefs.SetString("SaveData", full.substr(0, n));
        EXPECT_NO_THROW(DL::Init()) << n;
        EXPECT_EQ(log.lines().size(), 1u) << n;
    }
}

}  // namespace
