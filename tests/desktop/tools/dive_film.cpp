// The film of a dive: the bot plays dives of every shipped location in a real window, and every
// few frames from the tap to the sale the frame is checked as a player would see it (the rules
// are in film_checks.h). Each broken frame is reported with its location, dive and moment; the
// exit code is 1 when any was found. With --sheet the first dive's frames are also written as
// one contact sheet.
//
//   dive_film --content DIR --size 360x640 [--dives N] [--every K] [--sheet FILE.png]
//             [--frames-dir DIR]
//
// It runs on the fixed 1/60 s step the window's bot runs on, so a run repeats frame for frame.
// Only the sampled frames are drawn, which keeps a run cheap. TIDECATCH_FILM_DIVES and
// TIDECATCH_FILM_EVERY override --dives and --every (a longer film by hand).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <stb/stb_image_write.h>
#include <CLI/CLI.hpp>

#include "app/bot/bot_player.h"
#include "app/game_host.h"
#include "core/data_loader_controller.h"
#include "desktop/desktop_front_end.h"
#include "dive/diver.h"
#include "engine/ui/simulated_input.h"
#include "film_checks.h"
#include "fish/level_setting.h"
#include "fish/setting_level_so.h"
#include "platform/camera.h"
#include "progression/level_manager.h"
#include "renderer/game_screen.h"
#include "renderer/gl.h"
#include "renderer/world_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The box around the ship, the rooms and the camera spots leaves this much room (units).
constexpr float kBoxMargin = 3.0f;
// A frame with less of itself on edges than this share shows one flat colour.
constexpr float kDetailFloor = 0.002f;
// No shape within this many units of the lens may cover more than this share of the picture.
constexpr float kLensNear = 2.5f;
constexpr float kLensShare = 0.12f;
// Printed lines per check and location; the count of the rest follows.
constexpr int kReportedPerCheck = 4;
// The capacity level the film plays at.
constexpr int kCapacityLevel = 5;
// A dive that has not come back to the ship after this long is stuck.
constexpr int kMaxDiveFrames = 60 * 120;

struct Options {
    std::string content;
    std::string size = "360x640";
    int dives = 1;
    int every = 4;
    std::string sheet;
    std::string framesDir;
    std::string dataDir;
    bool everyLine = false;
    std::string only;
    float detailFloor = kDetailFloor;
};

// The pixel size of the window's GL picture.
glm::ivec2 DrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    return {w, h};
}

struct Failure {
    std::string check;
    int count = 0;
};

class Film {
  public:
    Film(const Options& options, tc::desktop::DesktopFrontEnd& window, tc::app::GameHost& host)
        : options_(options), window_(window), host_(host), world_(host.world()) {}

    bool Prepare(std::string& error) {
        if (!world_.LastSceneError().empty()) {
            error = "broken content: " + world_.LastSceneError();
            return false;
        }
        const tc::Result ready = renderer_.Init();
        error = ready.error;
        return static_cast<bool>(ready);
    }

    // Plays `options_.dives` dives in the location at `index` of the location list.
    bool PlayLocation(const std::string& name, int index, std::string& error) {
        if (!GoTo(name, index, error))
            return false;
        const tc::film::Box spots = tc::film::CameraSpots(world_);
        tc::app::bot::BotPlayer bot(world_, host_.input(), {});
        bot.SetShopping(false);  // a purchase of the next location would leave this one
        auto* diver = world_.FindObjectOfType<Diver>();
        if (!diver) {
            error = "no diver in " + name;
            return false;
        }
        for (int dive = 1; dive <= options_.dives; ++dive) {
            // On the ship until the bot's tap starts the jump.
            int waited = 0;
            while (!diver->isJump()) {
                if (++waited > 60 * 30) {
                    error = name + ": the bot did not dive within 30 s";
                    return false;
                }
                Step(bot);
            }
            tc::film::Box box = tc::film::LocationBox(world_, kBoxMargin);
            box.Add(spots.Grown(kBoxMargin));
            const bool sheet = !options_.sheet.empty() && sheet_.empty() && dive == 1;
            for (int frame = 0; diver->isJump(); ++frame) {
                if (frame > kMaxDiveFrames) {
                    error = name + ": a dive did not end within 120 s";
                    return false;
                }
                if (frame % options_.every == 0)
                    Sample(name, dive, frame, box, sheet);
                Step(bot);
            }
            Sample(name, dive, -1, box, sheet);  // the frame of the sale
        }
        return true;
    }

    bool Finish(std::string& error) {
        if (!options_.sheet.empty() && !sheet_.Write(options_.sheet, 8, 48, error))
            return false;
        for (const Failure& f : failures_)
            if (f.count > kReportedPerCheck && !options_.everyLine)
                std::printf("%s: %d more frames like these\n", f.check.c_str(),
                            f.count - kReportedPerCheck);
        std::printf("film: %d frames sampled, %d broken\n", sampled_, broken_);
        return true;
    }
    bool anyBroken() const { return broken_ > 0; }

  private:
    bool GoTo(const std::string& name, int index, std::string& error) {
        Data_LoaderController::SetInt("levelLocation", index + 1);
        Data_LoaderController::SetInt("currentLevel", index);
        Data_LoaderController::SetInt("levelDepth", 0);
        // A catch of six fish: three rooms, so every dive moves on to the next room twice.
        Data_LoaderController::SetInt("levelCapacity", kCapacityLevel);
        world_.LoadScene(name);
        Frames(2);
        // The depth level at which the location's fish table starts, as a player arrives there.
        if (const auto* level = world_.FindObjectOfType<LevelSetting>(true);
            level && level->settingLevelSO) {
            Data_LoaderController::SetInt("levelDepth", level->settingLevelSO->minusLvl);
            world_.LoadScene(name);
            Frames(2);
        }
        if (!world_.LastSceneError().empty()) {
            error = "broken content: " + world_.LastSceneError();
            return false;
        }
        if (world_.ActiveSceneName() != name) {
            error = "the scene " + name + " did not load";
            return false;
        }
        Frames(30);
        return true;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_.Tick(kFrame);
    }
    void Step(tc::app::bot::BotPlayer& bot) {
        bot.BeforeFrame();
        world_.Tick(kFrame);
        ++frame_;
    }

    void Report(const std::string& check, const std::string& where, const std::string& what) {
        ++broken_;
        for (Failure& f : failures_)
            if (f.check == check) {
                if (++f.count <= kReportedPerCheck || options_.everyLine)
                    std::printf("%s %s: %s\n", where.c_str(), check.c_str(), what.c_str());
                return;
            }
        failures_.push_back({check, 1});
        std::printf("%s %s: %s\n", where.c_str(), check.c_str(), what.c_str());
    }

    void Sample(const std::string& name, int dive, int frame, const tc::film::Box& box,
                bool sheet) {
        ++sampled_;
        char where[160];
        if (frame >= 0)
            std::snprintf(where, sizeof where, "%s %s dive %d, %.2f s after the tap:", name.c_str(),
                          options_.size.c_str(), dive, frame * kFrame);
        else
            std::snprintf(where, sizeof where, "%s %s dive %d, at the sale:", name.c_str(),
                          options_.size.c_str(), dive);

        const tc::Camera* camera = world_.cameras().main();
        if (!camera) {
            Report("no camera", where, "the scene has no main camera");
            return;
        }
        const glm::vec3 p = camera->transform().position();
        char at[96];
        std::snprintf(at, sizeof at, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
        if (!box.Contains(p))
            Report("camera outside the location", where,
                   std::string("at ") + at + ", the box is " + box.Text());
        if (const tc::GameObject* solid = tc::film::ColliderAt(world_, p, camera->nearClipPlane)) {
            Report("camera inside a collider", where,
                   std::string("at ") + at + ", inside " + PathOf(*solid));
        }

        // The world alone, as the window draws it into the game's 9:16 picture.
        const glm::ivec2 drawable = DrawableSize();
        const tc::renderer::GameScreen screen = tc::renderer::GameScreen::Fit(drawable);
        tc::CameraView view = camera->view();
        view.screenSize = glm::vec2(screen.size);
        if (const auto cover = tc::film::ShapeInFrontOfLens(world_, view, kLensNear, kLensShare)) {
            char share[32];
            std::snprintf(share, sizeof share, "%.0f %%", cover->share * 100.0f);
            Report("shape in front of the lens", where,
                   PathOf(*cover->object) + " covers " + share + " of the picture");
        }
        glViewport(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
        renderer_.Draw(world_, screen.size);
        glDisable(GL_SCISSOR_TEST);
        const std::vector<unsigned char> picture = Read(screen.origin, screen.size);
        const float detail = tc::film::EdgeShare(picture, screen.size);
        if (detail < options_.detailFloor) {
            char what[96];
            std::snprintf(what, sizeof what, "one flat colour (%.2f %% of it on edges)",
                          detail * 100.0f);
            Report("flat picture", where, what);
        }

        // The whole frame, interface included, for the sheet and the frames folder.
        const bool keep = !options_.framesDir.empty();
        if (sheet || keep) {
            window_.DrawFrame(world_);
            const std::vector<unsigned char> full = Read(screen.origin, screen.size);
            if (sheet)
                sheet_.Add(full, screen.size);
            if (keep)
                WriteFrame(name, dive, frame, full, screen.size);
        }
    }

    std::vector<unsigned char> Read(glm::ivec2 origin, glm::ivec2 size) const {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x * size.y) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void WriteFrame(const std::string& name, int dive, int frame,
                    const std::vector<unsigned char>& rgba, glm::ivec2 size) {
        std::vector<unsigned char> flipped(rgba.size());
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        for (int y = 0; y < size.y; ++y)
            std::copy_n(&rgba[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                        &flipped[static_cast<std::size_t>(y) * row]);
        for (std::size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
        char file[256];
        std::snprintf(file, sizeof file, "%s/%s-%d-%04d.png", options_.framesDir.c_str(),
                      name.c_str(), dive, frame < 0 ? 9999 : frame);
        stbi_write_png(file, size.x, size.y, 4, flipped.data(), static_cast<int>(row));
    }

    static std::string PathOf(const tc::GameObject& object) {
        std::string path = object.name;
        for (const tc::Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        return path;
    }

    const Options& options_;
    tc::desktop::DesktopFrontEnd& window_;
    tc::app::GameHost& host_;
    tc::EngineWorld& world_;
    tc::renderer::WorldRenderer renderer_;
    tc::film::ContactSheet sheet_{2};
    std::vector<Failure> failures_;
    int sampled_ = 0;
    int broken_ = 0;
    long frame_ = 0;
};

bool ParseSize(const std::string& text, glm::ivec2& size) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 90 || h < 90 ||
        w > 4096 || h > 4096)
        return false;
    size = {w, h};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"The film of a dive: checks every few frames of the bot's dives in a window"};
    cli.add_option("--content", options.content, "The content folder")->required();
    cli.add_option("--size", options.size, "Window size, WIDTHxHEIGHT");
    cli.add_option("--dives", options.dives, "Dives per location")->check(CLI::Range(1, 100));
    cli.add_option("--every", options.every, "Check every this many frames")
        ->check(CLI::Range(1, 600));
    cli.add_option("--sheet", options.sheet, "Write the first dive's frames as a contact sheet");
    cli.add_option("--frames-dir", options.framesDir, "Write every sampled frame here");
    cli.add_option("--only", options.only, "Film this location alone");
    cli.add_option("--detail-floor", options.detailFloor,
                   "Share of the picture on edges below which a frame counts as one flat colour");
    cli.add_flag("--every-line", options.everyLine, "Report every broken frame");
    cli.add_option("--data-dir", options.dataDir, "Data folder of the game (a new one)")
        ->required();
    CLI11_PARSE(cli, argc, argv);
    // The longer film, by hand: more dives a location, more frames checked.
    if (const char* n = std::getenv("TIDECATCH_FILM_DIVES"); n && std::atoi(n) > 0)
        options.dives = std::min(std::atoi(n), 100);
    if (const char* n = std::getenv("TIDECATCH_FILM_EVERY"); n && std::atoi(n) > 0)
        options.every = std::min(std::atoi(n), 600);
    if (!options.sheet.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(options.sheet).parent_path(),
                                            ignored);
    }
    glm::ivec2 size;
    if (!ParseSize(options.size, size)) {
        std::fprintf(stderr, "dive_film: --size must be WIDTHxHEIGHT, 90 to 4096 each\n");
        return 2;
    }

    tc::desktop::DesktopFrontEnd window;
    if (const tc::Result opened = window.Open(size.x, size.y, false); !opened) {
        std::fprintf(stderr, "dive_film: %s\n", opened.error.c_str());
        return 1;
    }
    tc::app::AppOptions game;
    game.contentDir = options.content;
    game.dataDir = options.dataDir;
    game.seed = 1;
    game.reset = true;
    game.startTime = "06/01/2026 12:00:00";
    tc::app::GameHost host;
    if (const tc::Result set = host.SetUp(game); !set) {
        std::fprintf(stderr, "dive_film: %s\n", set.error.c_str());
        return 1;
    }
    if (const tc::Result ready = window.PrepareDrawing(options.content); !ready) {
        std::fprintf(stderr, "dive_film: %s\n", ready.error.c_str());
        return 1;
    }
    const glm::ivec2 drawable = DrawableSize();
    host.input().SetScreenSize(glm::vec2(tc::renderer::GameScreen::Fit(drawable).size));
    host.Launch();
    for (int i = 0; i < 3; ++i)
        host.world().Tick(kFrame);

    Film film(options, window, host);
    std::string error;
    if (!film.Prepare(error)) {
        std::fprintf(stderr, "dive_film: %s\n", error.c_str());
        return 1;
    }
    const auto* locations = host.world().FindObjectOfType<LevelManager>(true);
    if (!locations || locations->levelNames.empty()) {
        std::fprintf(stderr, "dive_film: the start-up scene names no locations\n");
        return 1;
    }
    const std::vector<std::string> names = locations->levelNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!options.only.empty() && names[i] != options.only)
            continue;
        if (!film.PlayLocation(names[i], static_cast<int>(i), error)) {
            std::fprintf(stderr, "dive_film: %s\n", error.c_str());
            return 1;
        }
    }
    if (!film.Finish(error)) {
        std::fprintf(stderr, "dive_film: %s\n", error.c_str());
        return 1;
    }
    return film.anyBroken() ? 1 : 0;
}
