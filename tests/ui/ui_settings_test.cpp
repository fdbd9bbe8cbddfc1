// The three settings: read before the first frame without writing, toggled only while the panel
// is open, and each toggle's steps in their order (flip, store, mute, "Tap", pictures).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface_fixture.h"
#include "platform/sound.h"

namespace ui_test {
namespace {

// Checks how the sound, music and vibro settings travel between the save store, the UIManager's
// flags, the sound service and the toggle pictures. Stored lists the values a case puts in the
// store before the scene is built. JournalSound takes the place of the recording sound to catch
// the state in the middle of a toggle, and kToggles lets the same checks run over all three
// settings. A toggle acts only after OpenSetting has opened the panel, so the tests open it first
// or show that the press is ignored.
struct Stored {
    const char* key;
    int value;
};

// A missing key counts as on, while a stored value other than 1 counts as off, as the vibro 2 case
// shows.
TEST_F(InterfaceTest, SettingsAreReadBeforeTheFirstFrameAndNothingIsWritten) {
    const struct {
        const char* what;
        std::vector<Stored> stored;
        bool sound, music, vibro;
    } cases[] = {
        {"fresh store", {}, true, true, true},
        {"music 0", {{"music", 0}}, true, false, true},
        {"sound 0", {{"sound", 0}}, false, true, true},
        {"vibro 2 is not 1", {{"vibro", 2}}, true, true, false},
        {"all 1", {{"sound", 1}, {"music", 1}, {"vibro", 1}}, true, true, true},
        {"all 0", {{"sound", 0}, {"music", 0}, {"vibro", 0}}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        for (const Stored& s : c.stored)
            Data_LoaderController::SetInt(s.key, s.value);
        // A copy of the stored integers from before the scene exists, compared at the end to show
        // that starting up adds or changes none.
        const std::string integers =
            Data_LoaderController::SerializeDictionary(Data_LoaderController::integersDict);
        // The recorder is shared by all the cases, so calls from an earlier one must go.
        sound->Clear();
        Start();

        EXPECT_EQ(ui->isSound, c.sound);
        EXPECT_EQ(ui->isMusic, c.music);
        EXPECT_EQ(ui->isVibro, c.vibro);
        const std::pair<Toggle, bool> toggles[] = {
            {soundToggle, c.sound}, {musicToggle, c.music}, {vibroToggle, c.vibro}};
        for (const auto& [t, on] : toggles) {
            EXPECT_EQ(t.on->enabled(), on);
            EXPECT_EQ(t.off->enabled(), !on);
            EXPECT_TRUE(t.on->gameObject().activeSelf()) << "only the image is switched";
            EXPECT_TRUE(t.off->gameObject().activeSelf());
        }
        EXPECT_EQ(sound->effectsMuted(), !c.sound);
        EXPECT_EQ(sound->musicMuted(), !c.music);
        EXPECT_EQ(sound->Effects(), std::vector<std::string>{}) << "no Tap at start";
        // Falling back to a default must not create the key: only the keys this case stored may
        // exist.
        for (const char* key : {"sound", "music", "vibro"}) {
            bool stored = false;
            for (const Stored& s : c.stored)
                stored = stored || std::string(s.key) == key;
            EXPECT_EQ(Data_LoaderController::HasKey(key), stored) << key;
        }
        EXPECT_EQ(Data_LoaderController::SerializeDictionary(Data_LoaderController::integersDict),
                  integers);
    }
}

// A sound that notes each call together with what the store, the flag and the on-picture say at
// that moment, so the order of a toggle's steps can be read off.
class JournalSound final : public tc::Sound {
  public:
    explicit JournalSound(std::function<std::string()> state) : state_(std::move(state)) {}
    // Heard or silent follows the last MuteEffects call, which is how a Tap played before the mute
    // would be told from one played after it.
    void PlayEffect(std::string_view name) override {
        Note("play " + std::string(name) + (effectsMuted_ ? " (silent)" : " (heard)"));
    }
    void PlayMusic(std::string_view name) override { Note("music " + std::string(name)); }
    void MuteEffects(bool mute) override {
        effectsMuted_ = mute;
        Note(std::string("mute effects ") + (mute ? "yes" : "no"));
    }
    void MuteMusic(bool mute) override {
        musicMuted_ = mute;
        Note(std::string("mute music ") + (mute ? "yes" : "no"));
    }
    bool effectsMuted() const override { return effectsMuted_; }
    bool musicMuted() const override { return musicMuted_; }

    std::vector<std::string> journal;

  private:
    // The state is read at the moment of the call, so each entry holds what the steps before it
    // had already changed.
    void Note(const std::string& call) { journal.push_back(call + " | " + state_()); }
    std::function<std::string()> state_;
    bool effectsMuted_ = false, musicMuted_ = false;
};

// Member pointers name the flag and the pictures without an object, so the table can be built
// before any scene; a test applies them to its own manager and fixture.
struct ToggleCase {
    const char* key;
    void (*press)(UIManager&);
    bool UIManager::*flag;
    Toggle InterfaceTest::*pictures;
    const char* muteCall;  // the mute step's call, or nullptr for the haptics toggle
};

const ToggleCase kToggles[] = {
    {"sound", [](UIManager& u) { u.SoundSetting(); }, &UIManager::isSound,
     &InterfaceTest::soundToggle, "mute effects"},
    {"music", [](UIManager& u) { u.MusicSetting(); }, &UIManager::isMusic,
     &InterfaceTest::musicToggle, "mute music"},
    {"vibro", [](UIManager& u) { u.VibroSetting(); }, &UIManager::isVibro,
     &InterfaceTest::vibroToggle, nullptr},
};

TEST_F(InterfaceTest, EachToggleFlipsStoresMutesTapsThenShowsItsPicture) {
    for (const ToggleCase& c : kToggles) {
        SCOPED_TRACE(c.key);
        Launch();
        Build();
        // Taken after Build, which creates the pictures for this scene.
        const Toggle pictures = this->*c.pictures;
        auto journal = std::make_shared<JournalSound>([&] {
            const std::string stored = Data_LoaderController::HasKey(c.key)
                                           ? std::to_string(Data_LoaderController::GetInt(c.key))
                                           : "absent";
            return "stored " + stored + ", flag " + (ui->*c.flag ? "on" : "off") + ", on-picture " +
                   (pictures.on->enabled() ? "shown" : "hidden") + ", off-picture " +
                   (pictures.off->enabled() ? "shown" : "hidden");
        });
        // Replaces the sound Build installed before the first frame runs, so the manager starts
        // with the journal.
        world->UseServices({.sound = journal});
        Frame();
        ui->OpenSetting();
        // Drops what starting up and opening the panel noted, leaving only the calls of the press.
        journal->journal.clear();

        // Off: every step before the pictures sees the new flag and the stored value, and the
        // old pictures; switching sound effects off is therefore silent.
        c.press(*ui);
        const std::string offState = "stored 0, flag off, on-picture shown, off-picture hidden";
        std::vector<std::string> expected;
        if (c.muteCall)
            expected.push_back(std::string(c.muteCall) + " yes | " + offState);
        // For sound the journal reads "mute effects yes", then "play Tap (silent)"; for music the
        // Tap is heard, as only the music is muted; for vibro the Tap is the only entry.
        expected.push_back(std::string("play Tap (") +
                           (std::string(c.key) == "sound" ? "silent" : "heard") + ") | " +
                           offState);
        EXPECT_EQ(journal->journal, expected);
        EXPECT_FALSE(pictures.on->enabled());
        EXPECT_TRUE(pictures.off->enabled());

        journal->journal.clear();
        c.press(*ui);
        // The pictures are still those of the off state, since they change last. Sound is unmuted
        // before the Tap, so this time every toggle's Tap is heard.
        const std::string onState = "stored 1, flag on, on-picture hidden, off-picture shown";
        expected.clear();
        if (c.muteCall)
            expected.push_back(std::string(c.muteCall) + " no | " + onState);
        expected.push_back("play Tap (heard) | " + onState);
        EXPECT_EQ(journal->journal, expected);
        EXPECT_TRUE(pictures.on->enabled());
        EXPECT_FALSE(pictures.off->enabled());
        EXPECT_TRUE(Data_LoaderController::HasKey(c.key));
        for (const ToggleCase& other : kToggles) {
            // Both pointers come from the same table, so comparing addresses is enough to tell the
            // entries apart.
            if (other.key != c.key) {
                EXPECT_FALSE(Data_LoaderController::HasKey(other.key)) << other.key;
            }
        }
        // The record joins key and value with '&', as in "sound&1". No frame has run since the
        // press, so the toggle itself must have saved it.
        EXPECT_NE(prefs->GetString("SaveData").find(std::string(c.key) + "&1"), std::string::npos)
            << "saved at once: " << prefs->GetString("SaveData");
        // The journal's callback refers to locals of this pass, so the world that uses it is
        // dropped while they still exist.
        world.reset();
    }
}

// OpenSetting flips between open and closed, so two calls leave the panel closed again. The store
// is fresh, so the settings are on and an ignored press must leave them on.
TEST_F(InterfaceTest, TogglesAreIgnoredWhileThePanelIsClosed) {
    // Never opened, and opened then closed again.
    for (int openings : {0, 2}) {
        for (const ToggleCase& c : kToggles) {
            SCOPED_TRACE(std::string(c.key) + " after " + std::to_string(openings) + " presses");
            Launch();
            Start();
            for (int i = 0; i < openings; ++i)
                ui->OpenSetting();
            ASSERT_FALSE(ui->isOpenSetting);
            // Removes the calls made at start, so that an empty list afterwards speaks for the
            // press alone.
            sound->Clear();
            const std::string record = prefs->GetString("SaveData");
            c.press(*ui);
            EXPECT_TRUE(ui->*c.flag);
            EXPECT_TRUE((this->*c.pictures).on->enabled());
            EXPECT_FALSE((this->*c.pictures).off->enabled());
            EXPECT_FALSE(Data_LoaderController::HasKey(c.key));
            EXPECT_EQ(prefs->GetString("SaveData"), record);
            EXPECT_TRUE(sound->calls().empty()) << "nothing muted or played";
        }
    }
}

TEST_F(InterfaceTest, TheSettingsButtonSlidesThePanelInAndOut) {
    Start();
    auto* rect = panel->GetComponent<tc::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), kPanelClosed);

    Tap(kSettingsButton);
    EXPECT_TRUE(ui->isOpenSetting);
    EXPECT_FALSE(ui->isActive) << "a press on a control is no game press";
    // The slide lasts 0.5 s, so 0.6 s is enough for it to reach its end.
    Run(0.6f);
    EXPECT_EQ(rect->anchoredPosition(), kPanelOpen);
    ui->SoundSetting();
    EXPECT_FALSE(ui->isSound) << "the toggles work while it is open";

    Tap(kSettingsButton);
    EXPECT_FALSE(ui->isOpenSetting);
    Run(0.6f);
    EXPECT_EQ(rect->anchoredPosition(), kPanelClosed);
    // Sound was switched off while the panel was open; a toggle that still worked here would turn
    // it back on.
    ui->SoundSetting();
    EXPECT_FALSE(ui->isSound) << "and not once it is closed";
}

}  // namespace
}  // namespace ui_test
