// A real save, damaged every way a disk or a hand can damage it, opened the way the game opens
// it (the preferences file on disk, then the save store's launch hook). Whatever the damage:
// nothing throws, the game goes on from the newest state that reads whole (the file's, else the
// backup's), the damaged original is kept (as a file aside or under "SaveData.damaged"), the
// backup is never lost, at most one line is logged and one is logged whenever the loaded state
// is not what the file says, and the store works normally afterwards.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/fake_file_system.h"
#include "engine/services/file_prefs.h"
#include "engine/services/manual_clock.h"
#include "engine/services/prefs_paths.h"

namespace {

using tc::CapturingLog;
using tc::FilePrefs;

using prefs_paths::kBak;
using prefs_paths::kFolder;
using prefs_paths::kMain;
using prefs_paths::kTmp;

// The four tables as one comparable text.
std::string Tables() {
    VaultStoreData r;
    r.s = Data_LoaderController::SerializeDictionary(Data_LoaderController::stringsDict);
    r.i = Data_LoaderController::SerializeDictionary(Data_LoaderController::integersDict);
    r.f = Data_LoaderController::SerializeDictionary(Data_LoaderController::floatsDict);
    r.d = Data_LoaderController::SerializeDictionary(Data_LoaderController::doubleDict);
    return r.ToJson();
}

void ForgetTables() {
    Data_LoaderController::stringsDict = {};
    Data_LoaderController::integersDict = {};
    Data_LoaderController::floatsDict = {};
    Data_LoaderController::doubleDict = {};
}

FilePrefs::CheckedKey RecordCheck() {
    return {std::string(Data_LoaderController::kRecordKey), &Data_LoaderController::CheckRecord};
}

// Opens the folder as a new process would; the store stays registered until the next Open.
struct Opened {
    CapturingLog log;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    std::optional<FilePrefs> prefs;
    Opened(FakeFileSystem& fs) {
        prefs.emplace(kFolder, fs, clock, log, RecordCheck());
        Data_LoaderController::SetPreferences(&*prefs);
        Data_LoaderController::SetLog(&log);
        ForgetTables();
        Data_LoaderController::Init();
    }
    ~Opened() {
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
    }
};

// The tables a record text gives when it reads whole; nullopt otherwise.
std::optional<std::string> SoundReading(const std::string& record) {
    if (Data_LoaderController::CheckRecord(record) != tc::ValueHealth::Sound)
        return std::nullopt;
    const auto json = nlohmann::ordered_json::parse(record);
    VaultStoreData r;
    using D = Data_LoaderController;
    r.s =
        D::SerializeDictionary(D::DeserializeDictionary<std::string>(json["s"].get<std::string>()));
    r.i = D::SerializeDictionary(D::DeserializeDictionary<int>(json["i"].get<std::string>()));
    r.f = D::SerializeDictionary(D::DeserializeDictionary<float>(json["f"].get<std::string>()));
    r.d = D::SerializeDictionary(D::DeserializeDictionary<double>(json["d"].get<std::string>()));
    return r.ToJson();
}

// What prefs.json says, read the way its format is documented: the record's text, if any.
std::optional<std::string> RecordIn(const std::string& file) {
    const auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    auto it = json.find("SaveData");
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

bool OnDisk(const FakeFileSystem& fs, const std::string& bytes) {
    for (const std::string& p : fs.Paths()) {
        if (fs.Contents(p) == bytes)
            return true;
    }
    return false;
}

// The damaged record's text kept by the save store under "SaveData.damaged" (or a numbered one).
bool KeptUnderKey(const FakeFileSystem& fs, const std::string& record) {
    const auto file = fs.Contents(kMain);
    const auto json = file ? nlohmann::json::parse(*file, nullptr, false) : nlohmann::json();
    if (!json.is_object())
        return false;
    for (const auto& [key, value] : json.items()) {
        if (key.rfind(Data_LoaderController::kDamagedKey, 0) == 0 && value == record)
            return true;
    }
    return false;
}

class SaveDamageTable : public ::testing::Test {
  protected:
    // A save as the game leaves it after some play: prefs.json and the .bak it replaced.
    void SetUp() override {
        FakeFileSystem fs;
        {
            Opened game(fs);
            Data_LoaderController::SetFloat("money", 110.0f);
            Data_LoaderController::SetInt("levelDepth", 2);
            Data_LoaderController::SetInt("levelEarning", 1);
            Data_LoaderController::SetFloat("lastEarningUpgrade", 6.18f);
            Data_LoaderController::SetString("gameTime", "03/07/2026 09:05:00");
            Data_LoaderController::SetFloat("money", 537.5f);
            Data_LoaderController::SetInt("level_number", 12);
            mainState = Tables();
        }
        main = *fs.Contents(kMain);
        bak = *fs.Contents(kBak);
        bakState = SoundReading(*RecordIn(bak));
        ASSERT_TRUE(bakState);
        ASSERT_NE(*bakState, mainState);
    }

    // Opens the damaged file, with or without the backup, and checks every rule.
    void Try(const std::string& damaged, bool withBackup, const std::string& what) {
        SCOPED_TRACE(what + (withBackup ? ", with the backup" : ", without a backup"));
        ++tried;
        FakeFileSystem fs;
        fs.Put(kMain, damaged);
        if (withBackup)
            fs.Put(kBak, bak);

        std::string loaded;
        std::vector<std::string> errors;
        try {
            Opened game(fs);
            loaded = Tables();
            errors = game.log.Messages(tc::LogLevel::Error);
        } catch (...) {
            ADD_FAILURE() << "opening threw";
            return;
        }

        const std::optional<std::string> record = RecordIn(damaged);
        const std::optional<std::string> asWritten = record ? SoundReading(*record) : std::nullopt;
        if (asWritten) {
            // The file still reads whole (a flip into another valid state cannot be told apart):
            // it is loaded as it is, without a word.
            EXPECT_EQ(loaded, *asWritten);
            EXPECT_TRUE(errors.empty()) << errors[0];
        } else {
            if (withBackup) {
                EXPECT_EQ(loaded, *bakState) << "not the backup's state";
            }
            EXPECT_EQ(errors.size(), 1u);
            EXPECT_TRUE(OnDisk(fs, damaged) || (record && KeptUnderKey(fs, *record)))
                << "the damaged original is gone";
        }
        if (withBackup) {
            EXPECT_TRUE(OnDisk(fs, bak)) << "the backup is gone";
        }

        // And the store goes on as usual: a set, a power cut, a clean start with it all.
        {
            Opened game(fs);
            Data_LoaderController::SetInt("level_number", 99);
            fs.PowerCut();
            Opened again(fs);
            EXPECT_TRUE(again.log.lines().empty()) << again.log.lines()[0].message;
            EXPECT_EQ(Data_LoaderController::GetInt("level_number"), 99);
            ForgetTables();
        }
    }

    std::string main, bak, mainState;
    std::optional<std::string> bakState;
    int tried = 0;
};

TEST_F(SaveDamageTable, TruncatedAtEveryByte) {
    for (std::size_t n = 0; n < main.size(); ++n) {
        for (bool withBackup : {true, false}) {
            Try(main.substr(0, n), withBackup, "cut to " + std::to_string(n) + " bytes");
            if (HasFailure())
                return;
        }
    }
    RecordProperty("damaged_files_tried", tried);
}

TEST_F(SaveDamageTable, EverySingleBitFlipped) {
    for (std::size_t byte = 0; byte < main.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = main;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            for (bool withBackup : {true, false}) {
                Try(flipped, withBackup,
                    "byte " + std::to_string(byte) + " bit " + std::to_string(bit));
                if (HasFailure())
                    return;
            }
        }
    }
    RecordProperty("damaged_files_tried", tried);
}

TEST_F(SaveDamageTable, HandMadeDamage) {
    const std::string s = "{\"s\":\"\",\"i\":\"levelDepth&2\",\"f\":\"money&537.5\",\"d\":\"\"}";
    auto file = [](const std::string& saveData) { return "{\"SaveData\": " + saveData + "}"; };
    auto text = [](const std::string& record) { return nlohmann::json(record).dump(); };
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only spaces", "   \n"},
        {"not JSON", "SaveData=money&110"},
        {"a JSON array", "[\"SaveData\"]"},
        {"a JSON text", "\"SaveData\""},
        {"the record is a number", file("5")},
        {"the record is an object", file(s)},
        {"the record is null", file("null")},
        {"the record's member is a number",
         file(text("{\"s\":\"\",\"i\":5,\"f\":\"\",\"d\":\"\"}"))},
        {"the record lacks \"f\"", file(text("{\"s\":\"\",\"i\":\"levelDepth&2\",\"d\":\"\"}"))},
        {"the record is empty", file(text(""))},
        {"the record is {}", file(text("{}"))},
        {"no record", "{\"other\": \"x\"}"},
        {"an entry without &",
         file(text("{\"s\":\"\",\"i\":\"levelDepth2\",\"f\":\"\",\"d\":\"\"}"))},
        {"a value that is not a number",
         file(text("{\"s\":\"\",\"i\":\"levelDepth&two\",\"f\":\"\",\"d\":\"\"}"))},
        {"a repeated key", file(text("{\"s\":\"\",\"i\":\"a&1|a&2\",\"f\":\"\",\"d\":\"\"}"))},
        {"bytes that are not UTF-8", file("\"\xff\xfe\"")},
        {"a NUL byte", std::string("{\"SaveData\": \"\0\"}", 17)},
    };
    for (const Case& c : cases) {
        for (bool withBackup : {true, false}) {
            Try(c.bytes, withBackup, c.name);
        }
    }
    RecordProperty("damaged_files_tried", tried);
}

}  // namespace
