/*
 * Fills the effect and music tables in two passes: recipes from the content's sound list first,
 * then the built-in sound for each known name still absent. A missing or partly broken list
 * therefore still leaves every name in EffectNames and MusicNames with an entry.
 */
#include "desktop/game_sounds.h"

#include <optional>
#include <string_view>

#include "desktop/sound_list.h"
#include "desktop/synth.h"
#include "engine/content/content_files.h"
#include "platform/log.h"

namespace tc::desktop {

GameSounds SynthesizeGameSounds(const ContentFiles& content, Log& log) {
    SoundList list;
    if (const std::optional<std::string> text = content.Read(kSoundListFile)) {
        std::vector<std::string> problems;
        list = ReadSoundList(*text, problems);
        for (const std::string& problem : problems)
            log.Error("broken content: " + problem);
    } else {
        log.Error(std::string("broken content: missing ") + kSoundListFile +
                  ": the game's own sounds play");
    }
    GameSounds sounds;
    // emplace keeps the first entry, so of two recipes with one name the earlier plays.
    for (const EffectRecipe& recipe : list.effects)
        sounds.effects.emplace(recipe.name, SynthesizeEffect(recipe));
    for (const MusicRecipe& recipe : list.music)
        sounds.music.emplace(recipe.name, SynthesizeMusic(recipe));
    // Has to follow the list's recipes, because only names still absent are filled in.
    for (std::string_view name : EffectNames()) {
        if (!sounds.effects.count(name))
            sounds.effects.emplace(std::string(name), SynthesizeEffect(name));
    }
    for (std::string_view name : MusicNames()) {
        if (!sounds.music.count(name))
            sounds.music.emplace(std::string(name), SynthesizeMusic(name));
    }
    return sounds;
}

}  // namespace tc::desktop
