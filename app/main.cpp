// quillo: the game, in a window. With --headless it runs without one on a virtual clock of exactly
// 1/60 s a frame (and renders offscreen only for --screenshot).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "content/ContentData.h"
#include "content/GameContent.h"
#include "content/ui/MenuPictures.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/PlatformUiBridge.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/core/RewardLog.h"
#include "game/bot/AutoPlayer.h"
#include "game/meta/GDPRPopup.h"
#include "game/meta/OfflineEarningPopup.h"
#include "game/meta/RatingPopup.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/ShopTabBtn.h"
#include "game/screens/MainPanel.h"
#include "game/bot/ScreenPilot.h"
#include "game/ui/ASceneManager.h"
#include "game/ui/AUIManager.h"
#include "game/ui/AUIPopup.h"
#include "game/ui/AUIPanel.h"
#include "game/utils/ClassName.h"
#include "game/ui/PushButton.h"

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
void OnSignal(int) { g_stopSignal = 1; }

using Options = Quillo::Cli::GameOptions;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Frames of one kind (in the menu, in a run): swap-to-swap times and what each frame drew.
struct FrameSeries {
    std::vector<double> ms;
    std::vector<double> drawCalls, uiDrawCalls, triangles, hiddenByUi;
    std::vector<double> cpuMs;  // the process's CPU time, every thread (the driver's too), per frame

    nlohmann::ordered_json Json() const {
        nlohmann::ordered_json j;
        j["frames"] = ms.size();
        j["msMedian"] = Median(ms);
        j["msP99"] = Percentile(ms, 0.99);
        j["cpuMsMedian"] = Median(cpuMs);
        j["fps"] = ms.empty() || Median(ms) <= 0 ? 0.0 : 1000.0 / Median(ms);
        j["drawCallsMedian"] = Median(drawCalls);
        j["drawCallsMax"] = drawCalls.empty() ? 0.0 : *std::max_element(drawCalls.begin(), drawCalls.end());
        j["uiDrawCallsMedian"] = Median(uiDrawCalls);
        j["trianglesMedian"] = Median(triangles);
        j["drawsHiddenByUiMedian"] = Median(hiddenByUi);
        return j;
    }
};

// Kilobytes of a "VmHWM:"-style line of /proc/self/status (0 where there is none).
long ProcStatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = key;
    while (std::getline(in, line)) {
        if (line.compare(0, k.size(), k) == 0) return std::strtol(line.c_str() + k.size(), nullptr, 10);
    }
    return 0;
}

// Nanoseconds on the wall clock; the measuring script passes its own reading at launch
// (QUILLO_LAUNCH_NS) so the start-up figure includes loading the program.
long long WallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Milliseconds of CPU the whole process has used so far, all its threads together. A frame's share
// is steadier than its wall time where other work shares the machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool IsUnder(const engine::Transform* t, const engine::Transform* ancestor) {
    for (; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

// The menu answers a player: a level is loaded, the game waits in the menu, and a press on a button
// of what is in front (the open popup, such as the daily gift, or else the current panel) reaches
// that button (no cover or fade in front of it).
bool MenuInteractive() {
    const Quillo::GameManager* gm = Quillo::GameManager::Instance();
    if (!gm || !gm->currentLevel() || gm->inLoading() || gm->gameState() != Quillo::GameManager::GameState::InMenu) return false;
    auto* scene = Quillo::Scene::ASceneManager::currentSceneManager();
    auto* ui = scene ? scene->UI() : nullptr;
    if (!ui) return false;
    const engine::Component* front = ui->activePopup();
    if (!front) front = ui->currentPanel();
    if (!front) return false;
    for (Quillo::UI::PushButton* button : front->GetComponentsInChildren<Quillo::UI::PushButton>()) {
        if (!button->IsInteractable()) continue;
        auto* rect = button->GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        const engine::ui::Rect r = rect->GetScreenRect();
        engine::ui::Graphic* hit = engine::ui::EventSystem::Get().RaycastTopmost({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        if (hit && IsUnder(hit->transform(), button->transform())) return true;
    }
    return false;
}

// --shop: presses the home screen's shop button once the menu answers, then the tab asked for, the
// way a player gets there. Returns the next step (2 when done).
int StepTowardShopTab(int step, int tabIndex) {
    auto* scene = Quillo::Scene::ASceneManager::currentSceneManager();
    auto* ui = scene ? scene->UI() : nullptr;
    if (!ui) return step;
    using Quillo::Scene::MainScene::UI::ScreenPilot;
    if (step == 0) {
        auto* home = dynamic_cast<Quillo::Scene::MainScene::UI::MainPanel*>(ui->currentPanel());
        return home && MenuInteractive() && ScreenPilot::Tap(home->m_shopBtn.get()) ? 1 : 0;
    }
    auto* shop = dynamic_cast<Quillo::Scene::MainScene::UI::ShopPanel*>(ui->currentPanel());
    if (step != 1 || !shop || !shop->CanClick() || shop->isShowing()) return step;
    if (shop->currentTabIndex() == tabIndex) return 2;
    const auto& tabs = shop->tabBtns();
    return static_cast<std::size_t>(tabIndex) < tabs.size() && tabs[static_cast<std::size_t>(tabIndex)] &&
                   ScreenPilot::Tap(tabs[static_cast<std::size_t>(tabIndex)]->m_pushBtn.get())
               ? 2
               : 1;
}

// --popup: the named popup over the home screen, opened as its caller would open it. The offline
// earnings have no caller in this build: they show a sample gain. False when nothing has that name.
bool OpenNamedPopup(const std::string& request) {
    auto* scene = Quillo::Scene::ASceneManager::currentSceneManager();
    Quillo::UI::AUIManager* ui = scene ? scene->UI() : nullptr;
    if (!ui) return false;
    const std::string name = request.substr(0, request.find(':'));
    const bool rateStep = request.ends_with(":rate");
    for (const auto& [type, popup] : ui->popups()) {
        const std::string full = Quillo::Utils::FullClassName(type);
        if (full != name && !full.ends_with("." + name)) continue;
        if (auto* oe = dynamic_cast<Quillo::Scene::MainScene::UI::OfflineEarningPopup*>(popup.get())) oe->SetValue(1500);
        ui->OpenPopup(popup.get());
        if (auto* rating = dynamic_cast<Quillo::Scene::MainScene::UI::RatingPopup*>(popup.get()); rating && rateStep) {
            rating->OpenRatePanel();
        }
        return true;
    }
    if (auto* gdpr = ui->GetComponentInChildren<Quillo::UI::GDPRPopup>(true); gdpr && name == "GDPRPopup") {
        gdpr->gameObject()->SetActive(true);
        return true;
    }
    return false;
}

// What the statistics report about the game, read before the world goes.
struct GameFacts {
    int levelIndex = -1;
    std::string currentPanel;
    bool autoplay = false;
    int levelsWon = 0, levelsLost = 0;
    std::vector<Quillo::AutoPlayer::Run> runs;
    std::vector<std::string> panelsOpened;
    std::uint64_t softCurrency = 0;
    std::vector<Quillo::RewardLog::Payout> payouts;
    std::vector<Quillo::RewardLog::Item> items;
    std::vector<Quillo::RewardLog::Purchase> purchases;
    struct Equipped {
        int type = 0, index = -1;
        std::string name;
    };
    std::vector<Equipped> equipped;
};

GameFacts ReadGameFacts(const Quillo::AutoPlayer* bot, std::vector<std::string> panelsOpened) {
    GameFacts f;
    f.panelsOpened = std::move(panelsOpened);
    const Quillo::GameManager* gm = Quillo::GameManager::Instance();
    f.levelIndex = gm && gm->currentLevel() ? gm->currentLevelIndex() : -1;
    if (auto* scene = Quillo::Scene::ASceneManager::currentSceneManager()) {
        if (auto* ui = scene->UI(); ui && ui->currentPanel()) f.currentPanel = Quillo::Utils::FullClassName(ui->currentPanel()->GetType());
    }
    if (Quillo::GameDatas* datas = Quillo::ApplicationManager::datas()) {
        f.softCurrency = datas->softCurrency();
        const auto& saved = datas->unlockableContentDataArray();
        for (std::size_t t = 0; t < saved.size(); ++t) {
            const auto* content = datas->GetCurrentUnlockableContent(static_cast<Quillo::UnlockableContentType>(t));
            f.equipped.push_back({static_cast<int>(t), saved[t].currentUnlockableContentID, content ? content->name : ""});
        }
    }
    f.purchases = Quillo::RewardLog::purchases();
    f.payouts = Quillo::RewardLog::payouts();
    f.items = Quillo::RewardLog::items();
    if (bot) {
        f.autoplay = true;
        f.levelsWon = bot->levelsWon();
        f.levelsLost = bot->levelsLost();
        f.runs = bot->runs();
    }
    return f;
}

// Figures for the measuring script (scripts/bench-frame).
struct Measures {
    FrameSeries menu, run;
    double firstInteractiveMs = -1;  // launch (or main) to the first frame the menu answers a press
    double firstFrameMs = -1;        // launch (or main) to the end of the first frame
    std::vector<double> physicsUs, renderUs, botUs, logicUs;  // headless split, per frame
    std::vector<double> rssAfterLevelMb;                      // a tour: resident memory after each level
    std::vector<double> heapAfterLevelMb;                     // and the bytes malloc has handed out
    int levelsVisited = 0;
};

bool WriteStats(const std::string& path, long long frames, double wallSeconds, const std::vector<double>& updateMs,
                const GameFacts& facts, const Measures& m) {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["wallSeconds"] = wallSeconds;
    j["updateMsMedian"] = Median(updateMs);
    j["updateMsMax"] = updateMs.empty() ? 0.0 : *std::max_element(updateMs.begin(), updateMs.end());
    j["levelIndex"] = facts.levelIndex;
    j["currentPanel"] = facts.currentPanel;
    j["panelsOpened"] = facts.panelsOpened;
    j["firstFrameMs"] = m.firstFrameMs;
    j["firstInteractiveMs"] = m.firstInteractiveMs;
    j["peakRssMb"] = static_cast<double>(ProcStatusKb("VmHWM:")) / 1024.0;
    if (!m.menu.ms.empty()) j["menu"] = m.menu.Json();
    if (!m.run.ms.empty()) j["run"] = m.run.Json();
    if (!m.physicsUs.empty()) {
        j["frameUsMedian"] = {{"physics", Median(m.physicsUs)}, {"logic", Median(m.logicUs)}, {"bot", Median(m.botUs)},
                              {"render", Median(m.renderUs)}};
    }
    if (m.levelsVisited > 0) {
        j["levelsVisited"] = m.levelsVisited;
        j["rssAfterLevelMb"] = m.rssAfterLevelMb;
        j["heapAfterLevelMb"] = m.heapAfterLevelMb;
    }
    // Every reward granted, in order; a won run's own payout is the win panel's payout of its round.
    auto payouts = nlohmann::ordered_json::array();
    std::uint64_t total = 0;
    for (const auto& p : facts.payouts) {
        payouts.push_back({{"source", Quillo::RewardLog::Name(p.source)}, {"amount", p.amount}, {"multiplier", p.multiplier},
                           {"round", p.round}, {"levelDone", p.levelDone}});
        total += p.amount;
    }
    auto items = nlohmann::ordered_json::array();
    for (const auto& i : facts.items) {
        items.push_back({{"source", Quillo::RewardLog::Name(i.source)}, {"name", i.name}, {"type", static_cast<int>(i.type)},
                         {"index", i.index}, {"round", i.round}});
    }
    if (facts.autoplay) {
        j["levelsWon"] = facts.levelsWon;
        j["levelsLost"] = facts.levelsLost;
        auto runs = nlohmann::ordered_json::array();
        int round = 0;
        for (const auto& r : facts.runs) {
            // Numbered from 1, as the game shows it.
            runs.push_back({{"level", r.levelIndex + 1},
                            {"result", r.won ? "won" : "lost"},
                            {"seconds", r.seconds},
                            {"largestTowerWeight", r.largestTowerWeight},
                            {"softCurrencyCollected", r.softCurrencyCollected},
                            {"keysCollected", r.keysCollected},
                            {"end", r.end},
                            {"reviveUsed", r.revives > 0},
                            {"exit", r.exit}});
            if (!r.won) continue;
            ++round;
            auto& run = runs.back();
            for (const auto& p : facts.payouts) {
                if (p.source != Quillo::RewardLog::Source::WinPanel || p.round != round) continue;
                run["payout"] = p.amount;
                run["multiplier"] = p.multiplier;
                run["keysHeld"] = p.keysHeld;
            }
            auto unlocked = nlohmann::ordered_json::array();
            for (const auto& i : facts.items) {
                if (i.round == round) unlocked.push_back(i.name);
            }
            run["itemsUnlocked"] = std::move(unlocked);
        }
        j["runs"] = std::move(runs);
    }
    j["payouts"] = std::move(payouts);
    j["payoutTotal"] = total;
    j["itemsUnlocked"] = std::move(items);
    j["softCurrency"] = facts.softCurrency;
    // What the shop sold (the payouts less these account for the balance) and what is worn at exit.
    auto purchases = nlohmann::ordered_json::array();
    std::uint64_t spent = 0;
    for (const auto& p : facts.purchases) {
        purchases.push_back({{"name", p.name}, {"type", static_cast<int>(p.type)}, {"index", p.index}, {"price", p.price}, {"round", p.round}});
        spent += p.price;
    }
    j["shopPurchases"] = std::move(purchases);
    j["shopSpent"] = spent;
    auto equipped = nlohmann::ordered_json::array();
    for (const auto& e : facts.equipped) equipped.push_back({{"type", e.type}, {"index", e.index}, {"name", e.name}});
    j["equipped"] = std::move(equipped);
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const char* launchEnv = std::getenv("QUILLO_LAUNCH_NS");
    const long long launchNs = launchEnv ? std::atoll(launchEnv) : WallNs();
    Options opt;
    if (const auto exit = Quillo::Cli::ParseGame(argc, argv, opt)) return *exit;

    engine::PlatformConfig platformConfig;
    if (!engine::Platform::ParseWindowSize(opt.window, platformConfig.width, platformConfig.height)) {
        std::cerr << "quillo: --window wants WxH, e.g. 540x960\n";
        return 2;
    }
    // A screenshot needs the renderer; headless it goes through SDL's offscreen driver (no display).
    const bool useRenderer = !opt.headless || !opt.screenshot.empty();
    platformConfig.renderScale = opt.renderScale;
    if (!opt.screenshot.empty() && !opt.frames) opt.frames = 60;
    if (opt.headless) {
        platformConfig.hidden = true;
        platformConfig.videoDriver = "offscreen";
        platformConfig.audio = false;
    }

    // Fonts, UI sprites and the home screen's pictures are made on worker threads while the window opens.
    if (useRenderer) {
        engine::ui::Font::PreloadDefaults();
        Quillo::Content::MenuPictures::PaintAhead();
    }
    if (!opt.dataDir.empty()) engine::io::Paths::SetDataDirOverride(opt.dataDir);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Platform platform;
    if (useRenderer && !platform.Init(platformConfig)) {
        std::cerr << "quillo: could not open a window with OpenGL 3.3 or OpenGL ES 3.0 (see the log above)\n";
        return 1;
    }

    // Recording needs the device even headless; the mixer runs in real time, so the frames follow it.
    engine::AudioOutput& audio = engine::AudioOutput::Main();
    engine::WavRecorder recorder;
    const bool recording = !opt.recordAudio.empty();
    if (recording && !audio.isOpen()) audio.Open();

    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
    engine::Log::Info("quillo - data assets from " + Quillo::Content::DataDir());
    content.Load();
    if (opt.level) {
        std::string error;
        const int index = Quillo::Cli::LevelIndexFromNumber(*opt.level, static_cast<int>(content.assets->levels().size()), error);
        if (index < 0) {
            std::cerr << "quillo: --level: " << error << "\n";
            return 2;
        }
        Quillo::GameManager::SetSessionLevel(index);
    }
    if (opt.shopTab && *opt.shopTab > static_cast<long long>(content.assets->unlockableContentInfoArray.size())) {
        std::cerr << "quillo: --shop: there are " << content.assets->unlockableContentInfoArray.size() << " tabs\n";
        return 2;
    }
    content.RegisterScenes();
    engine::ui::PlatformUiBridge::Install();
    std::vector<std::string> panelsOpened;
    engine::Subscription shownSubscription = Quillo::UI::AUIManager::onScreenShown.Subscribe(
        [&panelsOpened](std::type_index type) { panelsOpened.push_back(Quillo::Utils::FullClassName(type)); });
    // Nothing is shown: build no draw lists.
    if (!useRenderer) engine::RenderSystem::Get().enabled = false;
    world.LoadSceneImmediate("InitScene");
    engine::Ref<Quillo::AutoPlayer> bot;
    if (opt.autoplay) {
        engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
        go->DontDestroyOnLoad();
        bot = go->AddComponent<Quillo::AutoPlayer>();
        bot->randomSteering = opt.autoplayMode == "random";
        if (opt.seed) bot->randomSeed = static_cast<unsigned>(*opt.seed);
        auto* pilot = go->AddComponent<Quillo::Scene::MainScene::UI::ScreenPilot>();
        pilot->m_autoPlayer = bot;
        if (opt.seed) pilot->SetSeed(*opt.seed);
    }

    // The recording starts with the first frame, so that frame n sits at n / 60 s into the file.
    if (recording && !recorder.Start(audio, opt.recordAudio)) {
        std::cerr << "quillo: cannot record audio into " << opt.recordAudio << " (see the log above)\n";
        world.Quit();
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<double> updateMs;
    long long frames = 0;
    Measures measures;
    const bool measuring = !opt.statsFile.empty();
    engine::FrameProfile::SetEnabled(measuring && !useRenderer);
    auto lastSwap = std::chrono::steady_clock::now();
    double lastCpuMs = ProcessCpuMs();
    int tourLevel = -1, tourShown = 0;
    int shopStep = opt.shopTab ? 0 : 2;
    bool popupOpened = false;
    // Headless runs use a virtual clock of exactly 1/60 s per frame; a window runs on real time
    // unless asked for the virtual one.
    const double fixedDelta = opt.headless || opt.virtualClock ? 1.0 / 60.0 : 0.0;
    while (!world.quitRequested() && !g_stopSignal && (!opt.frames || frames < *opt.frames)) {
        const bool last = opt.frames && frames + 1 == *opt.frames;
        if (last && !opt.screenshot.empty()) platform.RequestScreenshot(opt.screenshot);
        if (opt.uncapped) {
            engine::Time::SetTargetFrameRate(-1);
            engine::Time::SetVSyncCount(0);
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (useRenderer) {
            platform.RunFrame(world, fixedDelta);
        } else {
            world.Step(fixedDelta);
        }
        const auto t1 = std::chrono::steady_clock::now();
        updateMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frames;
        if (recording) {
            recorder.Flush();
            if (fixedDelta > 0) std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(frames * fixedDelta));
        }
        if (measuring) {
            const double sinceLaunch = static_cast<double>(WallNs() - launchNs) / 1e6;
            if (measures.firstFrameMs < 0) measures.firstFrameMs = sinceLaunch;
            if (measures.firstInteractiveMs < 0 && MenuInteractive()) measures.firstInteractiveMs = sinceLaunch;
            // The frame loop presents once per frame, so loop-to-loop is swap-to-swap.
            const double swapMs = std::chrono::duration<double, std::milli>(t1 - lastSwap).count();
            const double cpuNow = ProcessCpuMs();
            const double cpuMs = cpuNow - lastCpuMs;
            lastCpuMs = cpuNow;
            const Quillo::GameManager* gm = Quillo::GameManager::Instance();
            FrameSeries* series = nullptr;
            if (gm && gm->currentLevel() && !gm->inLoading() && frames > 1) {
                if (gm->gameState() == Quillo::GameManager::GameState::InGame) series = &measures.run;
                else if (gm->gameState() == Quillo::GameManager::GameState::InMenu && measures.firstInteractiveMs >= 0)
                    series = &measures.menu;
            }
            if (series && useRenderer) {
                const engine::RenderStats& rs = engine::RenderSystem::Get().stats();
                series->ms.push_back(swapMs);
                series->cpuMs.push_back(cpuMs);
                series->drawCalls.push_back(rs.drawCalls);
                series->uiDrawCalls.push_back(rs.overlayDrawCalls);
                series->triangles.push_back(rs.triangles);
                series->hiddenByUi.push_back(rs.hiddenByUi);
            }
            if (!useRenderer) {
                const auto t = engine::FrameProfile::TakeFrame();
                auto us = [&t](engine::ProfileSection s) { return static_cast<double>(t[static_cast<int>(s)]) / 1e3; };
                const double physics = us(engine::ProfileSection::Physics), render = us(engine::ProfileSection::Render),
                             bot = us(engine::ProfileSection::Bot);
                if (series || opt.autoplay) {
                    measures.physicsUs.push_back(physics);
                    measures.renderUs.push_back(render);
                    measures.botUs.push_back(bot);
                    measures.logicUs.push_back(std::max(0.0, us(engine::ProfileSection::Frame) - physics - render - bot));
                }
            }
        }
        lastSwap = t1;
        if (shopStep < 2) shopStep = StepTowardShopTab(shopStep, static_cast<int>(*opt.shopTab - 1));
        if (!opt.popup.empty() && !popupOpened && MenuInteractive()) {
            popupOpened = true;
            if (!OpenNamedPopup(opt.popup)) {
                std::cerr << "quillo: no popup named " << opt.popup << "\n";
                world.Quit();
                return 2;
            }
        }
        if (opt.tourFrames > 0) {
            // A tour: each level in turn, shown for a while, then the next; quits after the last.
            Quillo::GameManager* gm = Quillo::GameManager::Instance();
            const Quillo::GameAssets* assets = Quillo::ApplicationManager::assets();
            if (gm && assets && gm->currentLevel() && !gm->inLoading() && ++tourShown >= opt.tourFrames) {
                tourShown = 0;
                measures.rssAfterLevelMb.push_back(static_cast<double>(ProcStatusKb("VmRSS:")) / 1024.0);
                // Live heap (the GL driver's buffers included) apart from pages malloc keeps for reuse.
                const struct mallinfo2 heap = mallinfo2();
                measures.heapAfterLevelMb.push_back(static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
                ++measures.levelsVisited;
                if (tourLevel < 0) tourLevel = gm->currentLevelIndex();
                if (measures.levelsVisited >= static_cast<int>(assets->levels().size())) break;
                gm->LoadLevelWithIndex(++tourLevel);
            }
        }
    }
    if (!opt.screenshot.empty() && !platform.lastScreenshotOk()) {
        engine::Log::Error("quillo: the screenshot " + opt.screenshot + " could not be written");
        world.Quit();
        return 1;
    }
    const GameFacts facts = ReadGameFacts(bot.get(), panelsOpened);
    world.Quit();
    if (recording) {
        const double seconds = static_cast<double>(audio.mixedFrames()) / audio.sampleRate();
        engine::Log::InfoF("quillo: mixed {:.1f} s of audio with {:.1f} ms of audio-thread time ({:.2f} ms per second of audio)",
                           seconds, audio.mixerCpuSeconds() * 1e3, seconds > 0 ? audio.mixerCpuSeconds() * 1e3 / seconds : 0.0);
        if (!recorder.Finish()) return 1;
        audio.Close();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!opt.statsFile.empty() && !WriteStats(opt.statsFile, frames, wall, updateMs, facts, measures)) {
        engine::Log::Error("quillo: could not write the statistics file " + opt.statsFile);
        return 1;
    }
    // A session whose progress did not reach the disk must not look like a clean run to a launcher.
    return Quillo::ApplicationManager::lastSaveFailed() ? 1 : 0;
}
