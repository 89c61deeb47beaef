// quillo-level: tools for level designers.
//   quillo-level obj N FILE      builds level N of the catalogue headless and writes its road pieces, walls,
//                                platforms and slopes as one Wavefront OBJ file (one object per piece)
//   quillo-level preview N FILE  builds level N with its scenery and renders it offscreen, from above and
//                                at a three-quarter angle, side by side into one PNG; with --runner-at D,
//                                what the player sees at spline distance D instead
//   quillo-level check           lets the bot and a random-steering bot play every level headless
// Levels are numbered from 1 on the command line and in the output, as the game shows them.
//   quillo-level icons DIR       renders the game's icon offscreen into DIR/hicolor/<N>x<N>/apps/quillo.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/GameIcon.h"
#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/player/AutoPlayer.h"
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/RunnerLevel.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/track/BezierSpline.h"
#include "game/track/PlaneGenerator.h"
#include "game/track/TubeMesh.h"

namespace {

int WriteObj(const Quillo::Content::ToolLevel& built, const std::string& file) {
    std::ofstream out(file);
    if (!out) {
        engine::Log::Error("quillo-level: cannot write " + file);
        return 1;
    }
    out << "# Quillo level export\n";
    std::size_t base = 1, pieces = 0, vertices = 0, triangles = 0;
    for (auto* filter : built.root->GetComponentsInChildren<engine::MeshFilter>()) {
        if (!filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
        const engine::Mesh& mesh = *filter->sharedMesh;
        engine::GameObject* go = filter->gameObject();
        out << "o " << go->name() << "_" << pieces << "\n";
        for (const auto& v : mesh.vertices) {
            const glm::vec3 w = go->transform()->TransformPoint(v);
            // OBJ is right-handed: mirror Z so the track reads the same way in modelling tools.
            out << fmt::format("v {:.4f} {:.4f} {:.4f}\n", w.x, w.y, -w.z);
        }
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                out << "f " << base + tris[i] << " " << base + tris[i + 1] << " " << base + tris[i + 2] << "\n";
            }
            triangles += tris.size() / 3;
        }
        base += mesh.vertices.size();
        vertices += mesh.vertices.size();
        ++pieces;
    }
    const BezierSpline* spline = built.generator->m_spline.get();
    std::cout << fmt::format("spline length {:.1f}, {} pieces, {} vertices, {} triangles, built in {:.2f} ms\n",
                             spline ? spline->TotalLength() : 0.0f, pieces, vertices, triangles, built.buildMs);
    return 0;
}

// Corners of the world boxes of everything the level draws but its ground plane, which reaches far
// past the rest.
std::vector<glm::vec3> LevelPoints(const Quillo::Content::ToolLevel& built) {
    const auto* level = built.root->GetComponent<Quillo::RunnerLevel>();
    const engine::GameObject* ground = level && level->plane ? level->plane->gameObject() : nullptr;
    std::vector<glm::vec3> points;
    for (auto* r : built.root->GetComponentsInChildren<engine::Renderer>()) {
        if (!r->renderMesh() || r->gameObject() == ground) continue;
        const engine::Bounds b = r->worldBounds();
        for (int i = 0; i < 8; ++i) points.push_back(b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    }
    return points;
}

engine::Camera* AddCamera(const char* name, const glm::vec4& rect) {
    auto* cam = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    cam->rect = rect;
    cam->depthTextureMode = true;  // the water's shore colour
    return cam;
}

// What the player sees at spline distance `dist`: the run camera's height, distance and pitch, with
// the theme's fog.
void PlaceRunnerCamera(const Quillo::Content::ToolLevel& built, float dist) {
    const BezierSpline& spline = *built.generator->GetComponent<BezierSpline>();
    const glm::vec3 d = spline.GetDirectionFromDist(dist);
    const glm::vec3 forward = engine::Vec3::Normalized({d.x, 0.0f, d.z});
    engine::Camera* cam = AddCamera("RunnerCamera", {0.0f, 0.0f, 1.0f, 1.0f});
    cam->farClipPlane = 400.0f;
    const glm::vec3 eye = spline.GetPointInWorldFromdist(dist) + glm::vec3(0, 6.5f, 0) - forward * 10.0f;
    cam->transform()->SetPositionAndRotation(eye, engine::Quat::LookRotation(forward) * engine::Quat::Euler(26.0f, 0, 0));
}

int WritePreview(engine::Platform& platform, const Quillo::Content::ToolLevel& built, const std::string& file,
                 std::optional<float> runnerAt) {
    const auto* level = built.root->GetComponent<Quillo::RunnerLevel>();
    const Quillo::GameAssets* assets = Quillo::ApplicationManager::assets();
    if (const Quillo::ThemeProfile* theme = assets ? assets->theme() : nullptr) Quillo::ThemeManager::Apply(*theme);
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    if (runnerAt) {
        PlaceRunnerCamera(built, *runnerAt);
        const bool ok = platform.RenderFramesToPng(engine::World::Get(), 2, file);
        if (!ok) engine::Log::Error("quillo-level: could not write " + file);
        return ok ? 0 : 1;
    }

    // The spline itself as a thin red tube: it shows the runner's path across holes and under decks.
    engine::GameObject* path = engine::GameObject::Create("SplineTube", built.generator->transform());
    path->AddComponent<engine::MeshFilter>();
    auto* tube = path->AddComponent<TubeMesh>();
    tube->Reset();
    tube->m_spline = built.generator->GetComponent<BezierSpline>();
    tube->m_radius = 0.25f;
    tube->m_definition = 6;
    tube->GenerateMesh();
    auto* pathRenderer = path->AddComponent<engine::MeshRenderer>();
    pathRenderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shaders::Unlit, "SplineTube"));

    const std::vector<glm::vec3> points = LevelPoints(built);
    if (points.empty()) {
        engine::Log::Error("quillo-level: the level draws nothing");
        return 1;
    }
    glm::vec3 lo = points.front(), hi = points.front();
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::ivec2 size = platform.drawableSize();
    const float aspect = 0.5f * static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y));

    // Left: straight down, +Z up the image, the whole level in view.
    engine::Camera* top = AddCamera("TopCamera", {0.0f, 0.0f, 0.5f, 1.0f});
    top->orthographic = true;
    top->orthographicSize = std::max(half.z, half.x / aspect) * 1.04f + 2.0f;
    const float topHeight = hi.y + 50.0f;
    top->transform()->SetPositionAndRotation({c.x, topHeight, c.z}, engine::Quat::Euler(90.0f, 0.0f, 0.0f));
    top->farClipPlane = topHeight - lo.y + 100.0f;

    // Right: from behind the start and to its left, 15 degrees off the level's overall direction,
    // looking down 35 degrees. In view space, the camera sits at the middle of the level's spread and
    // backs off until every point is inside the frustum.
    engine::Camera* angled = AddCamera("AngledCamera", {0.5f, 0.0f, 0.5f, 1.0f});
    angled->fieldOfView = 40.0f;
    const BezierSpline& spline = *built.generator->GetComponent<BezierSpline>();
    const glm::vec3 run = spline.GetPointInWorldFromdist(spline.TotalLength()) - spline.GetPointInWorldFromdist(0.0f);
    const float heading = glm::degrees(std::atan2(run.x, run.z));
    const glm::quat look = engine::Quat::Euler(35.0f, heading + 15.0f, 0.0f);
    const float tanV = std::tan(glm::radians(angled->fieldOfView * 0.5f)) * 0.97f;
    const float tanH = tanV * aspect;
    const glm::quat toView = glm::inverse(look);
    glm::vec3 vlo(1e30f), vhi(-1e30f);
    for (const auto& p : points) {
        vlo = glm::min(vlo, toView * p);
        vhi = glm::max(vhi, toView * p);
    }
    const glm::vec2 centre = (glm::vec2(vlo) + glm::vec2(vhi)) * 0.5f;
    float eyeZ = 1e30f, farthest = 0;
    for (const auto& p : points) {
        const glm::vec3 v = toView * p;
        eyeZ = std::min(eyeZ, v.z - std::max(std::abs(v.x - centre.x) / tanH, std::abs(v.y - centre.y) / tanV));
    }
    const glm::vec3 eye = look * glm::vec3(centre, eyeZ);
    for (const auto& p : points) farthest = std::max(farthest, glm::length(p - eye));
    angled->transform()->SetPositionAndRotation(eye, look);
    angled->farClipPlane = farthest + 1000.0f;

    // Fog only past the level, where it fades the ground plane's far edge into the horizon.
    const float topReach = glm::length(glm::vec3(top->orthographicSize * aspect, topHeight - lo.y, top->orthographicSize));
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = std::max(farthest, topReach) + 10.0f;
    engine::RenderSettings::fogEndDistance = engine::RenderSettings::fogStartDistance + 300.0f;

    if (!platform.RenderFramesToPng(engine::World::Get(), 2, file)) {
        engine::Log::Error("quillo-level: could not write " + file);
        return 1;
    }
    std::cout << fmt::format("level {} ({}): {} decorations, scattered in {:.2f} ms; track built in {:.2f} ms; wrote {}\n",
                             built.root->name(), level && level->theme == Quillo::Theme::Water ? "Water" : "City",
                             built.decorations, built.enviroMs, built.buildMs, file);
    return 0;
}

}  // namespace

// What one headless run of a level gave, and what the level held for the taking.
struct LevelRun {
    bool ended = false;
    Quillo::AutoPlayer::Run run;
};

// Plays level `index` headless with the autoplay bot (or the careless random one), as a fresh player
// whose progress is at that level. `ended` stays false when the run did not end within the time limit.
LevelRun CheckLevel(int index, bool randomSteering, unsigned seed) {
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    Quillo::GameDatas::SavedDatas progress;
    progress.levelProgression = index;
    // Today's gift already taken: its popup would catch the bot's first slides.
    progress.lastDailyGiftDate = static_cast<std::uint32_t>(std::time(nullptr));
    Quillo::GameDatas::SavedDatas::SaveDatas(progress);
    LevelRun result;
    // The same movers' starts and the same looks on every check of a level, whatever was checked
    // before it, so a result can be looked into.
    engine::Random::InitState(seed + static_cast<unsigned>(index));
    engine::CosmeticRandom().InitState(seed + static_cast<unsigned>(index));
    {
        Quillo::Content::GameContent content;
        engine::World world;
        content.Load();
        content.RegisterScenes();
        engine::RenderSystem::Get().enabled = false;  // nothing is shown
        world.LoadSceneImmediate("InitScene");
        engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
        go->DontDestroyOnLoad();
        auto* bot = go->AddComponent<Quillo::AutoPlayer>();
        bot->randomSteering = randomSteering;
        bot->randomSeed = 7919u * static_cast<unsigned>(index + 1);
        // The check plays the levels: the run starts half a second after the level is in place,
        // whether or not the home screen is ready for the bot's slide by then.
        bot->startIfUnanswered = true;
        for (int frame = 0; frame < 60 * 180 && bot->runs().empty(); ++frame) world.Step(1.0 / 60.0);
        if (!bot->runs().empty()) {
            result.run = bot->runs().front();
            result.ended = true;
        }
        world.Quit();
    }
    engine::io::Paths::ClearDataDirOverride();
    return result;
}

// How many levels the catalogue holds.
int LevelCount() {
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    return content.assets ? static_cast<int>(content.assets->levels().size()) : 0;
}

int CheckAll(const std::string& jsonFile, int levels, int only, unsigned seed) {
    auto list = nlohmann::ordered_json::array();
    int failures = 0;
    std::cout << fmt::format("{:>5}  {:>6}  {:>8}  {:>12}  {:>7}  {:>5}  {:>7}  {}\n", "level", "bot", "seconds",
                             "tower weight", "coins", "keys", "random", "how the bot's run ended");
    for (int i = 0; i < levels; ++i) {
        if (only >= 0 && i != only) continue;
        const LevelRun played = CheckLevel(i, false, seed);
        const LevelRun careless = CheckLevel(i, true, seed);
        const bool won = played.ended && played.run.won;
        const bool randomWon = careless.ended && careless.run.won;
        // A level fails the check when the bot loses it, or when steering at random wins it too.
        failures += (won && !randomWon) ? 0 : 1;
        const Quillo::AutoPlayer::Run& run = played.run;
        std::cout << fmt::format("{:>5}  {:>6}  {:>8.1f}  {:>12.1f}  {:>7}  {:>5}  {:>7}  {} at {:.0f}\n", i + 1,
                                 won ? "won" : "lost", run.seconds, run.largestTowerWeight,
                                 fmt::format("{}/{}", run.softCurrencyCollected, run.softCurrencyAvailable),
                                 fmt::format("{}/{}", run.keysCollected, run.keysAvailable), randomWon ? "won" : "lost",
                                 played.ended ? run.end : "timeout", run.distance);
        list.push_back({{"level", i + 1},
                        {"bot", won ? "won" : "lost"},
                        {"seconds", run.seconds},
                        {"largestTowerWeight", run.largestTowerWeight},
                        {"softCurrencyCollected", run.softCurrencyCollected},
                        {"keysCollected", run.keysCollected},
                        {"softCurrencyAvailable", run.softCurrencyAvailable},
                        {"keysAvailable", run.keysAvailable},
                        {"ended", played.ended},
                        {"end", run.end},
                        {"distance", run.distance},
                        {"random", randomWon ? "won" : "lost"},
                        {"randomSeconds", careless.run.seconds}});
    }
    if (!jsonFile.empty()) {
        std::ofstream out(jsonFile);
        out << list.dump(2) << "\n";
        if (!out) {
            engine::Log::Error("quillo-level: cannot write " + jsonFile);
            return 1;
        }
    }
    return failures == 0 ? 0 : 1;
}

namespace {

// The offscreen renderer needs neither a display nor a GPU; it must exist before the world.
bool StartOffscreen(engine::Platform& platform, int width, int height) {
    engine::PlatformConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.videoDriver = "offscreen";
    config.audio = false;
    config.highDpi = false;
    config.resizable = false;
    if (platform.Init(config)) return true;
    std::cerr << "quillo-level: the offscreen renderer could not start (see the log above)\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillo-level - tools for Quillo's level designers"};
    cli.require_subcommand(1);
    long long level = 0;
    std::string file;
    auto* obj = cli.add_subcommand("obj", "Write level N's track as a Wavefront OBJ file");
    obj->add_option("N", level, "Level number (the first level is 1)")->required()->check(Quillo::Cli::WholeNumberFrom(1));
    obj->add_option("FILE", file, "Output .obj file")->required();
    std::string window = "1800x1000";
    auto* preview = cli.add_subcommand("preview", "Render level N with its scenery from above and at an angle into a PNG");
    preview->add_option("N", level, "Level number (the first level is 1)")->required()->check(Quillo::Cli::WholeNumberFrom(1));
    preview->add_option("FILE", file, "Output .png file")->required();
    preview->add_option("--size", window, "Image size WxH (default 1800x1000, 540x960 with --runner-at)");
    std::optional<float> runnerAt;
    preview->add_option("--runner-at", runnerAt, "Show instead what the player sees at this spline distance");
    std::string jsonFile;
    auto* check = cli.add_subcommand("check", "Let the bot and a random-steering bot play every level headless; exit 1 if the bot loses one or the random one wins one");
    check->add_option("--json", jsonFile, "Also write the results as a JSON list");
    std::optional<long long> onlyLevel;
    check->add_option("--level", onlyLevel, "Check only level N (the first level is 1)")->check(Quillo::Cli::WholeNumberFrom(1));
    unsigned checkSeed = 1000;
    check->add_option("--seed", checkSeed, "Seed of the movers' random starts (default 1000, plus the level's place in the catalogue)")
        ->check(Quillo::Cli::WholeNumberFrom(0, std::numeric_limits<unsigned>::max()));
    std::string iconDir;
    std::vector<int> iconSizes{16, 24, 32, 48, 64, 128, 256, 512};
    auto* icons = cli.add_subcommand("icons", "Render the game's icon into DIR/hicolor/<N>x<N>/apps/quillo.png");
    icons->add_option("DIR", iconDir, "Icon theme folder (the hicolor folder goes under it)")->required();
    icons->add_option("--sizes", iconSizes, "Icon sizes in pixels (default 16 24 32 48 64 128 256 512)")
        ->check(CLI::Range(1, Quillo::App::kIconRenderSize));
    CLI11_PARSE(cli, argc, argv);

    // The offscreen renderer needs neither a display nor a GPU; it must exist before the world.
    engine::Platform platform;
    if (icons->parsed()) {
        if (!StartOffscreen(platform, Quillo::App::kIconRenderSize, Quillo::App::kIconRenderSize)) return 1;
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        engine::World world;
        const bool ok = Quillo::App::WriteIconTheme(platform, iconDir, iconSizes);
        world.Quit();
        return ok ? 0 : 1;
    }

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const int levels = LevelCount();
    std::string error;
    const int index = check->parsed() ? (onlyLevel ? Quillo::Cli::LevelIndexFromNumber(*onlyLevel, levels, error) : 0)
                                      : Quillo::Cli::LevelIndexFromNumber(level, levels, error);
    if (index < 0) {
        std::cerr << "quillo-level: " << error << "\n";
        return 2;
    }
    if (check->parsed()) return CheckAll(jsonFile, levels, onlyLevel ? index : -1, checkSeed);
    if (runnerAt && preview->count("--size") == 0) window = "540x960";

    if (preview->parsed()) {
        int width = 0, height = 0;
        if (!engine::Platform::ParseWindowSize(window, width, height)) {
            std::cerr << "quillo-level: --size wants WxH, e.g. 1800x1000\n";
            return 2;
        }
        if (!StartOffscreen(platform, width, height)) return 1;
    }

    // Nothing the tool does may touch a player's save or settings.
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    const auto built = Quillo::Content::BuildToolLevel(content, index, preview->parsed());
    if (!built.generator) return 1;
    const int result = preview->parsed() ? WritePreview(platform, built, file, runnerAt) : WriteObj(built, file);
    world.Quit();
    return result;
}
