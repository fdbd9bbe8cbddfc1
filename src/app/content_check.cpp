#include "app/content_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/content_rules.h"
#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_file_source.h"
#include "engine/world/engine_world.h"
#include "platform/log.h"

namespace tc::app {
namespace {

namespace fs = std::filesystem;

struct FolderListing {
    std::vector<std::string> json;      // content paths of every .json file
    std::vector<std::string> pictures;  // content paths of every ui/*.png file
};

// Every content file under the folder, as content paths, in a fixed order. A folder that
// cannot be read is a problem of its own (nothing under it is checked); links to folders are
// not followed, links to files are read (and refused there when they lead out of the folder).
FolderListing ListFolder(const std::string& root, std::vector<std::string>& problems) {
    FolderListing out;
    std::vector<fs::path> folders = {fs::path(root)};
    while (!folders.empty()) {
        const fs::path folder = folders.back();
        folders.pop_back();
        std::error_code ec;
        fs::directory_iterator it(folder, fs::directory_options::none, ec), end;
        const std::string shown = OnOneLine(folder.string());
        if (ec) {
            problems.push_back(shown + ": cannot read this folder: " + ec.message());
            continue;
        }
        for (; it != end; it.increment(ec)) {
            if (ec) {
                problems.push_back(shown + ": cannot read this folder: " + ec.message());
                break;
            }
            std::error_code typeError;
            const bool isLink = it->is_symlink(typeError);
            if (!isLink && it->is_directory(typeError)) {
                folders.push_back(it->path());
                continue;
            }
            const std::string extension = it->path().extension().string();
            if (extension != ".json" && extension != ".png")
                continue;
            const std::string path = fs::relative(it->path(), root).generic_string();
            if (const Result valid = CheckContentPath(path); !valid) {
                problems.push_back(OnOneLine(path) + ": " + OnOneLine(valid.error));
                continue;
            }
            if (extension == ".json")
                out.json.push_back(path);
            else if (path.rfind("ui/", 0) == 0)
                out.pictures.push_back(path);
        }
    }
    std::sort(out.json.begin(), out.json.end());
    std::sort(out.pictures.begin(), out.pictures.end());
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A problem message without where its file was referenced from, so the same fault reached from
// several scenes is listed once.
std::string WithoutReferencedFrom(const std::string& message) {
    const std::size_t at = message.find(" (referenced from ");
    return at == std::string::npos ? message : message.substr(0, at);
}

class Checker {
  public:
    explicit Checker(const std::string& root)
        : files_(std::make_shared<DiskContentFiles>(root)), loader_(world_, files_) {
        loader_.SetKeepGoing(true);
    }

    ContentReport Run(const std::string& root) {
        const FolderListing listing = ListFolder(root, report_.problems);
        std::vector<std::string> scenes, prefabs, assets, pictures;
        for (const std::string& p : listing.json) {
            if (p == kSoundsFile)
                continue;
            if (StartsWith(p, "scenes/"))
                scenes.push_back(p);
            else if (StartsWith(p, "prefabs/"))
                prefabs.push_back(p);
            else if (StartsWith(p, "ui/"))
                pictures.push_back(p);
            else
                assets.push_back(p);
        }
        for (const std::string& p : scenes)
            CheckScene(p);
        // Prefabs the scenes used as instances were read there, in their place; reading them
        // alone would take their references out to the scene for faults.
        for (const std::string& p : prefabs) {
            if (loader_.InstancedPrefabs().count(p) || loader_.CachedPrefab(p))
                continue;
            if (const ResultOf<GameObject*> prefab = loader_.LoadPrefab(p); !prefab)
                Add(prefab.error);
        }
        for (const std::string& p : assets) {
            if (loader_.CachedAsset(p))
                continue;
            if (const ResultOf<std::shared_ptr<const Asset>> asset = loader_.LoadAsset(p); !asset)
                Add(asset.error);
        }
        for (const std::string& p : pictures)
            for (std::string& problem : CheckPicture(p, *files_))
                Add(problem);
        for (const std::string& p : listing.pictures)
            for (std::string& problem : CheckPictureFile(p, *files_))
                Add(problem);
        for (std::string& problem : CheckSounds(*files_))
            Add(problem);
        report_.scenes = static_cast<int>(scenes.size());
        report_.prefabs = static_cast<int>(prefabs.size());
        report_.assets = static_cast<int>(assets.size());
        return report_;
    }

  private:
    void Add(const std::string& message) {
        if (seen_.insert(WithoutReferencedFrom(message)).second)
            report_.problems.push_back(message);
    }

    // Builds the scene with no lifecycle call, checks what its components hold against the
    // whole folder, then takes it down again.
    void CheckScene(const std::string& path) {
        EngineWorld::ActivationBatch quiet(world_);
        const ResultOf<std::vector<GameObject*>> loaded = loader_.LoadScene(path);
        if (!loaded) {
            for (const ContentError& e : loader_.lastErrors())
                Add(e.Message());
            return;
        }
        for (std::string& problem : CheckSceneRules(path, loaded.value, *files_))
            Add(problem);
        for (GameObject* root : loaded.value)
            if (root->IsAlive())
                world_.DestroyImmediate(*root);
    }

    EngineWorld world_;
    std::shared_ptr<DiskContentFiles> files_;
    ContentLoader loader_;
    ContentReport report_;
    std::set<std::string> seen_;
};

}  // namespace

ContentReport CheckContent(const std::string& contentDir) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        ContentReport report;
        report.problems.push_back(contentDir + ": not a content folder");
        return report;
    }
    Checker checker(contentDir);
    return checker.Run(contentDir);
}

int RunContentCheck(const std::string& contentDir) {
    const ContentReport report = CheckContent(contentDir);
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "tidecatch: broken content: %s\n", problem.c_str());
    if (!report.problems.empty()) {
        std::fprintf(stderr, "tidecatch: %zu content problem%s in %s\n", report.problems.size(),
                     report.problems.size() == 1 ? "" : "s", contentDir.c_str());
        return 2;
    }
    std::printf("content OK: %d scenes, %d prefabs, %d assets in %s\n", report.scenes,
                report.prefabs, report.assets, contentDir.c_str());
    return 0;
}

}  // namespace tc::app
