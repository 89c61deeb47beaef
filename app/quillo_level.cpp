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

#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/CommandLine.h"
#include "app/GameIcon.h"
#include "content/GameContent.h"
#include "content/ContentData.h"
#include "content/levels/LevelTemplates.h"
#include "content/levels/ToolLevel.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/Difficulty.h"
#include "game/bot/DifficultyPlot.h"
#include "game/core/GameManager.h"
#include "game/level/LevelIdeas.h"
#include "game/level/LevelInfo.h"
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
#include "game/level/RunnerLevel.h"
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

// What one headless run of a level gave, and what the level is.
struct LevelRun {
    bool ended = false;
    bool lesson = false;
    bool water = false;
    Quillo::AutoPlayer::Run run;
};

// One run the check asks for: a level, who plays it and the seeds of the movers' starts and of the
// careless steering.
struct RunJob {
    int index = 0;
    bool randomSteering = false;
    unsigned moverSeed = 0;
    unsigned steerSeed = 0;
};

// Plays level `index` headless with the autoplay bot (or the careless random one), as a fresh player
// whose progress is at that level. `ended` stays false when the run did not end within the time limit.
LevelRun CheckLevel(const RunJob& job) {
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    Quillo::GameDatas::SavedDatas progress;
    progress.levelProgression = job.index;
    // Today's gift already taken: its popup would catch the bot's first slides.
    progress.lastDailyGiftDate = static_cast<std::uint32_t>(std::time(nullptr));
    Quillo::GameDatas::SavedDatas::SaveDatas(progress);
    LevelRun result;
    // The same movers' starts and the same looks on every check of a level, whatever was checked
    // before it, so a result can be looked into.
    engine::Random::InitState(job.moverSeed);
    engine::CosmeticRandom().InitState(job.moverSeed);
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
        bot->randomSteering = job.randomSteering;
        bot->randomSeed = job.steerSeed;
        // The check plays the levels: the run starts half a second after the level is in place,
        // whether or not the home screen is ready for the bot's slide by then.
        bot->startIfUnanswered = true;
        for (int frame = 0; frame < 60 * 180 && bot->runs().empty(); ++frame) world.Step(1.0 / 60.0);
        if (!bot->runs().empty()) {
            result.run = bot->runs().front();
            result.ended = true;
        }
        const Quillo::GameManager* gm = Quillo::GameManager::Instance();
        if (const Quillo::RunnerLevel* level = gm ? Quillo::RunnerLevel::Of(*gm) : nullptr) {
            result.water = level->theme == Quillo::Theme::Water;
            result.lesson = level->currentLevelInfo && level->currentLevelInfo->lesson;
        }
        world.Quit();
    }
    engine::io::Paths::ClearDataDirOverride();
    return result;
}

// A run as one line of JSON, so worker processes can hand it back.
nlohmann::json ToJson(const LevelRun& r) {
    auto hazards = nlohmann::json::array();
    for (const auto& h : r.run.hazards) hazards.push_back({h.kind, h.from, h.to, h.needed});
    auto walls = nlohmann::json::array();
    for (const auto& w : r.run.walls) walls.push_back({w.at, w.needed, w.tower});
    const auto& run = r.run;
    return {{"ended", r.ended}, {"lesson", r.lesson}, {"water", r.water}, {"won", run.won}, {"seconds", run.seconds},
            {"tower", run.largestTowerWeight}, {"coins", run.softCurrencyCollected}, {"keys", run.keysCollected},
            {"coinsAvailable", run.softCurrencyAvailable}, {"keysAvailable", run.keysAvailable},
            {"distance", run.distance}, {"end", run.end}, {"hazards", hazards}, {"closestTrap", run.closestTrap},
            {"walls", walls}, {"corrections", run.corrections}};
}

LevelRun FromJson(const nlohmann::json& j) {
    LevelRun r;
    auto& run = r.run;
    r.ended = j.at("ended").get<bool>();
    r.lesson = j.at("lesson").get<bool>();
    r.water = j.at("water").get<bool>();
    run.won = j.at("won").get<bool>();
    run.seconds = j.at("seconds").get<float>();
    run.largestTowerWeight = j.at("tower").get<float>();
    run.softCurrencyCollected = j.at("coins").get<int>();
    run.keysCollected = j.at("keys").get<int>();
    run.softCurrencyAvailable = j.at("coinsAvailable").get<int>();
    run.keysAvailable = j.at("keysAvailable").get<int>();
    run.distance = j.at("distance").get<float>();
    run.end = j.at("end").get<std::string>();
    for (const auto& h : j.at("hazards")) {
        run.hazards.push_back({h[0].get<std::string>(), h[1].get<float>(), h[2].get<float>(), h[3].get<float>()});
    }
    run.closestTrap = j.at("closestTrap").get<float>();
    for (const auto& w : j.at("walls")) run.walls.push_back({w[0].get<float>(), w[1].get<float>(), w[2].get<float>()});
    run.corrections = j.at("corrections").get<int>();
    return r;
}

// Plays every job, spread over `workers` child processes (each run builds a world of its own, and
// the engine keeps one world per process). Empty when a worker failed.
std::vector<LevelRun> PlayAll(const std::vector<RunJob>& jobs, int workers) {
    std::vector<LevelRun> results(jobs.size());
    workers = std::clamp(workers, 1, static_cast<int>(std::max<std::size_t>(1, jobs.size())));
    if (workers == 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i) results[i] = CheckLevel(jobs[i]);
        return results;
    }
    std::cout.flush();
    std::cerr.flush();
    engine::io::TempDir scratch;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            engine::Log::Error("quillo-level: cannot start a worker process");
            break;
        }
        if (pid == 0) {
            std::ofstream out(scratch.path() / fmt::format("worker{}.jsonl", w));
            for (std::size_t i = static_cast<std::size_t>(w); i < jobs.size(); i += static_cast<std::size_t>(workers)) {
                out << i << " " << ToJson(CheckLevel(jobs[i])).dump() << "\n";
            }
            out.flush();
            _exit(out ? 0 : 1);
        }
        children.push_back(pid);
    }
    bool ok = static_cast<int>(children.size()) == workers;
    for (const pid_t pid : children) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    if (!ok) {
        engine::Log::Error("quillo-level: a worker process failed");
        return {};
    }
    std::vector<bool> got(jobs.size(), false);
    for (int w = 0; w < workers; ++w) {
        std::ifstream in(scratch.path() / fmt::format("worker{}.jsonl", w));
        std::size_t i = 0;
        std::string line;
        while (in >> i && std::getline(in, line) && i < jobs.size()) {
            results[i] = FromJson(nlohmann::json::parse(line));
            got[i] = true;
        }
    }
    if (std::find(got.begin(), got.end(), false) != got.end()) {
        engine::Log::Error("quillo-level: a worker process left runs unplayed");
        return {};
    }
    return results;
}

// How many levels the catalogue holds.
int LevelCount() {
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    return content.assets ? static_cast<int>(content.assets->levels().size()) : 0;
}

using CheckOptions = Quillo::Cli::CheckOptions;

// Seconds a level lasts for the bot: long enough to be a level, short enough to be one idea.
constexpr float kShortestLevel = 9.0f;
constexpr float kLongestLevel = 25.0f;

// `only`: one level's index to check, or -1 for all of them.
int CheckAll(const CheckOptions& options, int levels, int only) {
    // Per level: the bot's run, then the random-steering runs. The first random run is the careless
    // player of old (its seeds kept); the others vary both the movers' starts and the steering.
    std::vector<RunJob> jobs;
    std::vector<int> checked;
    for (int i = 0; i < levels; ++i) {
        if (only >= 0 && i != only) continue;
        checked.push_back(i);
        const unsigned moverSeed = options.seed + static_cast<unsigned>(i);
        const unsigned steerSeed = 7919u * static_cast<unsigned>(i + 1);
        jobs.push_back({i, false, moverSeed, steerSeed});
        for (int k = 0; k < options.randomRuns; ++k) {
            const auto n = static_cast<unsigned>(k);
            jobs.push_back({i, true, moverSeed + 7717u * n, steerSeed + 104729u * n});
        }
    }
    const std::vector<LevelRun> played = PlayAll(jobs, options.jobs);
    if (played.size() != jobs.size()) return 1;

    auto list = nlohmann::ordered_json::array();
    std::vector<Quillo::Bot::CurvePoint> curve;
    std::vector<std::string> faults;
    std::cout << fmt::format("{:>5}  {:>6}  {:>8}  {:>12}  {:>7}  {:>5}  {:>7}  {:>6}  {:>6}  {}\n", "level", "bot",
                             "seconds", "tower weight", "coins", "keys", "random", "wins", "score",
                             "how the bot's run ended");
    const std::size_t perLevel = 1 + static_cast<std::size_t>(options.randomRuns);
    // What each level brings in is measured against the whole list, whichever levels are played.
    std::vector<std::shared_ptr<const Quillo::LevelInfo>> infos;
    for (int i = 0; i < levels; ++i) infos.push_back(Quillo::Content::Levels().Level(Quillo::Content::LevelRecord(i + 1)));
    const std::vector<Quillo::LevelIdeas> ideas = Quillo::IdeasByLevel(infos);
    for (std::size_t n = 0; n < checked.size(); ++n) {
        const int i = checked[n];
        const LevelRun& bot = played[n * perLevel];
        std::vector<Quillo::AutoPlayer::Run> randomRuns;
        int randomWins = 0;
        for (std::size_t k = 1; k < perLevel; ++k) {
            const LevelRun& r = played[n * perLevel + k];
            randomRuns.push_back(r.run);
            randomWins += r.ended && r.run.won ? 1 : 0;
        }
        const bool won = bot.ended && bot.run.won;
        // The careless player of old: it must lose every level but a lesson.
        const bool carelessWon = options.randomRuns > 0 && played[n * perLevel + 1].ended && played[n * perLevel + 1].run.won;
        const Quillo::AutoPlayer::Run& run = bot.run;
        if (!won) faults.push_back(fmt::format("level {}: the bot lost ({} at {:.0f})", i + 1, bot.ended ? run.end : "timeout", run.distance));
        if (carelessWon && !bot.lesson) faults.push_back(fmt::format("level {}: won by steering at random, and it is no lesson", i + 1));
        const std::vector<std::string>& introduced = ideas[static_cast<std::size_t>(i)].first;
        // A level teaches one thing at a time; only a lesson may show several at once.
        if (introduced.size() > 1 && !bot.lesson) {
            faults.push_back(fmt::format("level {}: brings in {} new ideas at once ({})", i + 1, introduced.size(),
                                         fmt::join(introduced, ", ")));
        }
        if (won && (run.seconds < kShortestLevel || run.seconds > kLongestLevel)) {
            faults.push_back(fmt::format("level {}: {:.1f} s long for the bot, not within {:.0f}-{:.0f} s", i + 1,
                                         run.seconds, kShortestLevel, kLongestLevel));
        }
        const auto outcomes = Quillo::Bot::HazardOutcomes(run.hazards, randomRuns);
        const Quillo::Bot::DifficultyScore score = Quillo::Bot::ScoreLevel(run, outcomes);
        const bool newTheme = n > 0 && checked[n - 1] == i - 1 && played[(n - 1) * perLevel].water != bot.water;
        curve.push_back({i + 1, score.score, newTheme, bot.water, bot.lesson});

        std::cout << fmt::format("{:>5}  {:>6}  {:>8.1f}  {:>12.1f}  {:>7}  {:>5}  {:>7}  {:>6}  {:>6.1f}  {} at {:.0f}{}{}\n",
                                 i + 1, won ? "won" : "lost", run.seconds, run.largestTowerWeight,
                                 fmt::format("{}/{}", run.softCurrencyCollected, run.softCurrencyAvailable),
                                 fmt::format("{}/{}", run.keysCollected, run.keysAvailable),
                                 carelessWon ? "won" : "lost", fmt::format("{}/{}", randomWins, options.randomRuns),
                                 score.score, bot.ended ? run.end : "timeout", run.distance, bot.lesson ? "  (lesson)" : "",
                                 introduced.empty() ? std::string() : fmt::format("  new: {}", fmt::join(introduced, ", ")));
        auto hazards = nlohmann::ordered_json::array();
        for (const auto& h : outcomes) {
            hazards.push_back({{"kind", h.hazard.kind}, {"at", h.hazard.from}, {"reached", h.reached}, {"survival", h.survival()}});
        }
        auto walls = nlohmann::ordered_json::array();
        for (const auto& w : run.walls) {
            nlohmann::ordered_json wall = {{"at", w.at}, {"needed", w.needed}, {"tower", nullptr}, {"excess", nullptr}};
            if (w.tower >= 0.0f) {
                wall["tower"] = w.tower;
                if (w.needed > 0.0f) wall["excess"] = (w.tower - w.needed) / w.needed;
            }
            walls.push_back(wall);
        }
        list.push_back({{"level", i + 1},
                        {"lesson", bot.lesson},
                        {"theme", bot.water ? "Water" : "City"},
                        {"bot", won ? "won" : "lost"},
                        {"seconds", run.seconds},
                        {"largestTowerWeight", run.largestTowerWeight},
                        {"softCurrencyCollected", run.softCurrencyCollected},
                        {"keysCollected", run.keysCollected},
                        {"softCurrencyAvailable", run.softCurrencyAvailable},
                        {"keysAvailable", run.keysAvailable},
                        {"ended", bot.ended},
                        {"end", run.end},
                        {"distance", run.distance},
                        {"random", carelessWon ? "won" : "lost"},
                        {"randomSeconds", options.randomRuns > 0 ? played[n * perLevel + 1].run.seconds : 0.0f},
                        {"score", score.score},
                        {"scoreParts", {{"random", score.random}, {"clearance", score.clearance}, {"walls", score.walls}, {"steering", score.steering}}},
                        {"randomRuns", options.randomRuns},
                        {"randomWins", randomWins},
                        {"hazards", hazards},
                        {"closestTrap", run.closestTrap >= 0.0f ? nlohmann::ordered_json(run.closestTrap) : nlohmann::ordered_json()},
                        {"walls", walls},
                        {"ideas", ideas[static_cast<std::size_t>(i)].shown},
                        {"introduces", introduced},
                        {"correctionsPerSecond", run.seconds > 0.0f ? static_cast<float>(run.corrections) / run.seconds : 0.0f}});
    }
    if (options.curve) {
        if (only >= 0) {
            faults.push_back("the curve rules need every level: drop --level");
        } else {
            for (const std::string& f : Quillo::Bot::CurveFaults(curve)) faults.push_back("difficulty curve: " + f);
        }
    }
    if (!options.jsonFile.empty()) {
        std::ofstream out(options.jsonFile);
        out << list.dump(2) << "\n";
        if (!out) {
            engine::Log::Error("quillo-level: cannot write " + options.jsonFile);
            return 1;
        }
    }
    if (!options.plotFile.empty() && !Quillo::Bot::WriteDifficultyPlot(options.plotFile, curve)) {
        engine::Log::Error("quillo-level: cannot write " + options.plotFile);
        return 1;
    }
    for (const std::string& f : faults) std::cerr << "quillo-level check: " << f << "\n";
    return faults.empty() ? 0 : 1;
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
    Quillo::Cli::LevelToolOptions opt;
    if (const auto exit = Quillo::Cli::ParseLevelTool(argc, argv, opt)) return *exit;
    using Command = Quillo::Cli::LevelToolOptions::Command;

    // The offscreen renderer needs neither a display nor a GPU; it must exist before the world.
    engine::Platform platform;
    if (opt.command == Command::Icons) {
        if (!StartOffscreen(platform, Quillo::App::kIconRenderSize, Quillo::App::kIconRenderSize)) return 1;
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        engine::World world;
        const bool ok = Quillo::App::WriteIconTheme(platform, opt.iconDir, opt.iconSizes);
        world.Quit();
        return ok ? 0 : 1;
    }

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const int levels = LevelCount();
    std::string error;
    const int index = opt.command == Command::Check
                          ? (opt.checkLevel ? Quillo::Cli::LevelIndexFromNumber(*opt.checkLevel, levels, error) : 0)
                          : Quillo::Cli::LevelIndexFromNumber(opt.level, levels, error);
    if (index < 0) {
        std::cerr << "quillo-level: " << error << "\n";
        return 2;
    }
    if (opt.command == Command::Check) {
        return CheckAll(opt.check, levels, opt.checkLevel ? index : -1);
    }

    if (opt.command == Command::Preview) {
        int width = 0, height = 0;
        if (!engine::Platform::ParseWindowSize(opt.window, width, height)) {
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
    const auto built = Quillo::Content::BuildToolLevel(content, index, opt.command == Command::Preview);
    if (!built.generator) return 1;
    const int result = opt.command == Command::Preview ? WritePreview(platform, built, opt.file, opt.runnerAt) : WriteObj(built, opt.file);
    world.Quit();
    return result;
}
