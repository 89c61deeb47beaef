/*
 * Builds the asset catalogue from JSON and answers lookups on it. LoadFromFile hands the text to
 * LoadFromJson, which resolves template names through the registry, loads a further file for each
 * named theme, and reads the sound bank and the unlockable items. Once the text has parsed as an
 * object, a bad entry is logged and loading goes on; the result is false if the local Reader
 * counted any error. The theme lookup does not use stored state of its own: it works from the
 * configuration and saved data that ApplicationManager gives out at the time of the call.
 */
#include "game/core/GameAssets.h"

#include <cctype>
#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonRead.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"

namespace Quillo {

using nlohmann::json;

GameAssets::GameAssets() : audioMixer(&engine::AudioMixer::Main()) {}

// A forced selection wins; otherwise finished levels cycle through the list. With 5 levels per
// theme and 3 themes, 17 finished levels give 17 / 5 = 3, then 3 % 3 = 0, so the first theme comes
// round again. Without a configuration the theme changes after every level. An empty list gives
// -1, which also keeps the modulo below from dividing by zero.
int GameAssets::themeIndex() const {
    if (themes.empty()) return -1;
    const GameConfig* config = ApplicationManager::config();
    const GameDatas* datas = ApplicationManager::datas();
    const int selected = config ? config->theme.selectedTheme : -1;
    if (selected != -1) return selected;
    const int perTheme = config ? config->theme.levelCountBeforeNewTheme : 1;
    const int done = GameManager::LevelsDoneShown(datas);
    // A count of zero or less cannot be divided by, so it settles on theme 0.
    return (perTheme > 0 ? done / perTheme : 0) % static_cast<int>(themes.size());
}

const ThemeProfile* GameAssets::theme() const {
    // A forced index comes back from themeIndex without a range check, so both ends are tested
    // here. The pointer refers into the themes vector and stops being valid when the catalogue is
    // loaded again.
    const int i = themeIndex();
    return i >= 0 && i < static_cast<int>(themes.size()) ? &themes[static_cast<std::size_t>(i)] : nullptr;
}

engine::Template GameAssets::GetGamePlayElements(const std::string& classType) const {
    const std::string full = "Quillo." + classType;
    for (const auto& t : m_gamePlayElements) {
        if (t && t.className() == full) return t;
    }
    return {};
}

namespace {

// Matches the exact spelling, case included. On failure out keeps its value, so callers can pass a
// field that already holds its default.
template <typename E>
bool ParseEnum(const json& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    if (!v.is_string()) return false;
    for (auto& [n, e] : names) {
        if (v.get<std::string>() == n) {
            out = e;
            return true;
        }
    }
    return false;
}

// Collects the error count for one load. It keeps only a reference to the file name, so the string
// must outlive it.
struct Reader {
    const std::string& file;
    int errors = 0;
    void Error(const std::string& entry, const std::string& what) {
        ++errors;
        engine::Log::Error(fmt::format("GameAssets - {}: {}: {}", file, entry, what));
    }
    engine::Template Find(const json& v, const std::string& entry) {
        if (!v.is_string()) {
            Error(entry, "expected a template name");
            return {};
        }
        const auto name = v.get<std::string>();
        engine::Template t = engine::TemplateRegistry::Get().Find(name);
        if (!t) Error(entry, "no template named \"" + name + "\"");
        return t;
    }
    // An absent key gives an empty list without a report. Entries that do not resolve are dropped
    // and the rest close up: ["A", 5, "B"] logs an error for index 1 and, if both names exist,
    // returns two templates with B at index 1.
    std::vector<engine::Template> List(const json& j, const char* key) {
        std::vector<engine::Template> out;
        auto it = j.find(key);
        if (it == j.end()) return out;
        if (!it->is_array()) {
            Error(key, "expected a list of template names");
            return out;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (auto t = Find((*it)[i], fmt::format("{}[{}]", key, i))) out.push_back(t);
        }
        return out;
    }
    // An absent key gives an empty template and no error, so these entries are optional; a name
    // that is present but unknown is reported.
    engine::Template One(const json& j, const char* key) {
        auto it = j.find(key);
        return it == j.end() ? engine::Template() : Find(*it, key);
    }
};

}  // namespace

namespace {

// Themes live in "themes/<name>.json" beside the catalogue. A missing file is reported and leaves
// the defaults.
void LoadTheme(ThemeProfile& theme, const std::string& catalogueFile) {
    bool plain = !theme.name.empty();
    // The name becomes part of a path, so separators and dots are refused: "forest_2" passes,
    // "../forest" does not. The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : theme.name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    if (!plain) {
        engine::Log::Error("GameAssets - theme name \"" + theme.name + "\" is not a plain file name");
        return;
    }
    const auto dir = std::filesystem::path(catalogueFile).parent_path();
    const std::string file = (dir / "themes" / (theme.name + ".json")).string();
    if (!engine::io::FileExists(file)) {
        engine::Log::Error("GameAssets - the theme file " + file + " of theme \"" + theme.name +
                           "\" is missing; the theme keeps its default colours, sky and scenery");
        return;
    }
    engine::io::JsonReader::Json root;
    if (!engine::io::JsonReader::ParseFile(file, root)) return;
    engine::io::JsonReader r(root, file);
    theme.Read(r);
}

}  // namespace

bool GameAssets::LoadFromFile(const std::string& path) {
    std::string error;
    auto text = engine::io::ReadFile(path, &error);
    if (!text) {
        engine::Log::Error(fmt::format("GameAssets - {}: cannot be read ({}); the catalogue is empty", path, error));
        return false;
    }
    return LoadFromJson(*text, path);
}

bool GameAssets::LoadFromJson(const std::string& text, const std::string& fileName) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the check
    // below turns into an ordinary error.
    const json j = json::parse(text, nullptr, false);
    Reader r{fileName};
    if (j.is_discarded() || !j.is_object()) {
        r.Error("(file)", "not a JSON object; the catalogue is empty");
        return false;
    }
    // Each key read below must also be listed here, or a correct file is reported as having an
    // unknown key and the load returns false.
    static const std::set<std::string> known = {
        "levels", "captureLevels", "testLevels", "borderWallTemplate", "gamePlayElements", "holeColliderTemplate",
        "animalsTemplates", "destructiblesTemplates", "destructibleSmokeParticle", "crushAnimalParticle",
        "metalHitParticle", "pickUpAnimalParticle", "themes", "soundBank", "unlockableContentTypes"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!known.count(it.key())) r.Error(it.key(), "unknown key");
    }

    gameLevels = r.List(j, "levels");
    if (gameLevels.empty()) r.Error("levels", "the level list is empty; no level will be shown");
    captureLevels = r.List(j, "captureLevels");
    testLevels = r.List(j, "testLevels");
    borderWallTemplate = r.One(j, "borderWallTemplate");
    holeColliderTemplate = r.One(j, "holeColliderTemplate");
    animalsTemplates = r.List(j, "animalsTemplates");
    destructiblesTemplates = r.List(j, "destructiblesTemplates");
    destructibleSmokeParticle = r.One(j, "destructibleSmokeParticle");
    crushAnimalParticle = r.One(j, "crushAnimalParticle");
    metalHitParticle = r.One(j, "metalHitParticle");
    pickUpAnimalParticle = r.One(j, "pickUpAnimalParticle");

    // This list is filled by push_back, unlike the assigned ones above, so it must be emptied
    // first or a second load would add to the first.
    m_gamePlayElements.clear();
    std::set<std::string> classes;
    for (auto& t : r.List(j, "gamePlayElements")) {
        if (t.className().empty()) {
            r.Error("gamePlayElements", "template \"" + t.name() + "\" has no element class");
        } else if (!classes.insert(t.className()).second) {
            // The first template of a class is kept and later ones are dropped, which leaves
            // GetGamePlayElements a single possible match per class.
            r.Error("gamePlayElements", "duplicate class " + t.className() + " (template \"" + t.name() + "\")");
        } else {
            m_gamePlayElements.push_back(t);
        }
    }

    themes.clear();
    if (auto it = j.find("themes"); it != j.end()) {
        if (!it->is_array()) r.Error("themes", "expected a list of theme names");
        // The array test is repeated in the condition because the error above does not leave the
        // block, and a JSON object also has a size but cannot be indexed by number.
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const json& t = (*it)[i];
            if (!t.is_string()) {
                r.Error(fmt::format("themes[{}]", i), "expected a theme name");
                continue;
            }
            // The theme is added even when its file is missing or unreadable, so the themes after
            // it keep their index for selectedTheme and for the cycling by progress. Only an entry
            // that is not a string is left out.
            ThemeProfile p;
            p.name = t.get<std::string>();
            LoadTheme(p, fileName);
            themes.push_back(std::move(p));
        }
    }

    soundBank = SoundBank{};
    if (auto it = j.find("soundBank"); it != j.end()) {
        // JsonReader works on its own JSON type, so the section is written out as text and parsed
        // again into that type.
        const auto bankJson = engine::io::JsonReader::Json::parse(it->dump());
        engine::io::JsonReader bankReader(bankJson, fileName, "soundBank");
        if (bankReader.valid()) soundBank.Read(bankReader);
        // The bank has a separate reader with its own count, which is added here so that a bad
        // sound entry also makes the load return false.
        r.errors += bankReader.errorCount();
    }

    unlockableContentInfoArray.clear();
    if (auto it = j.find("unlockableContentTypes"); it != j.end() && it->is_array()) {
        for (std::size_t ti = 0; ti < it->size(); ++ti) {
            const json& t = (*it)[ti];
            const std::string entry = fmt::format("unlockableContentTypes[{}]", ti);
            UnlockableContentInfo info;
            // The array is indexed by type value: entries must come in type order.
            info.unlockableContentType = static_cast<UnlockableContentType>(ti);
            if (!t.is_object()) {
                r.Error(entry, "expected an object");
                // The entry is stored with its defaults instead of being skipped; otherwise each
                // later type would move down one index and be taken for another type.
                unlockableContentInfoArray.push_back(std::move(info));
                continue;
            }
            if (auto v = t.find("type"); v != t.end()) {
                // The declared type only serves as a check and is never stored: "TYPE3" written in
                // the first entry is reported, and the entry still gets type value 0.
                UnlockableContentType declared{};
                if (!ParseEnum(*v, {{"TYPE1", UnlockableContentType::TYPE1}, {"TYPE2", UnlockableContentType::TYPE2},
                                    {"TYPE3", UnlockableContentType::TYPE3}}, declared)) {
                    r.Error(entry + ".type", "unknown content type");
                } else if (declared != info.unlockableContentType) {
                    r.Error(entry + ".type", "out of type order; taken as the type of its position");
                }
            }
            // An absent key keeps the default silently. The end test must come first, since
            // ParseEnum dereferences the iterator.
            if (auto v = t.find("instantiationType"); v != t.end() &&
                !ParseEnum(*v, {{"ON_CHARACTER", UnlockableContentInstantiationType::ON_CHARACTER},
                                {"FREE_ITEM", UnlockableContentInstantiationType::FREE_ITEM},
                                {"FX", UnlockableContentInstantiationType::FX}},
                           info.unlockableContentInstantiationType)) {
                r.Error(entry + ".instantiationType", "unknown instantiation type");
            }
            // Captures the current entry by reference, so it is valid only within this pass of the
            // loop. An absent price keeps its default without an error.
            auto readInt = [&](const char* key, int& out) {
                auto v = t.find(key);
                if (v == t.end()) return;
                if (!engine::io::JsonToInt(*v, out)) r.Error(entry + "." + key, "expected an integer within range");
            };
            readInt("firstBuyPrice", info.firstBuyPrice);
            readInt("classicBuyPrice", info.classicBuyPrice);
            if (auto v = t.find("tabIcon"); v != t.end() && v->is_string()) info.tabIcon = v->get<std::string>();
            if (auto items = t.find("contents"); items != t.end() && items->is_array()) {
                for (std::size_t ci = 0; ci < items->size(); ++ci) {
                    const json& c = (*items)[ci];
                    const std::string centry = fmt::format("{}.contents[{}]", entry, ci);
                    UnlockableContent content;
                    // Each item carries the type of the entry that holds it, so the file does not
                    // state it per item.
                    content.unlockableContentType = info.unlockableContentType;
                    if (!c.is_object()) {
                        r.Error(centry, "expected an object");
                    } else {
                        if (auto v = c.find("name"); v != c.end() && v->is_string()) content.name = v->get<std::string>();
                        if (auto v = c.find("icon"); v != c.end() && v->is_string()) content.icon = v->get<std::string>();
                        if (auto v = c.find("contentToLoad"); v != c.end() && v->is_string())
                            content.contentToLoad = v->get<std::string>();
                        auto v = c.find("claimType");
                        // Unlike the other fields, a missing claim type is an error, treated the
                        // same as an unknown one.
                        if (v == c.end() ||
                            !ParseEnum(*v, {{"Shop", ClaimType::Shop}, {"RV", ClaimType::RV},
                                            {"Tournament", ClaimType::Tournament}, {"Mission", ClaimType::Mission},
                                            {"Premium", ClaimType::Premium}, {"VIP", ClaimType::VIP}},
                                       content.claimType)) {
                            // Kept in its place (saved indices refer to positions) but out of every pool.
                            content.claimType = ClaimType::COUNT;
                            r.Error(centry + ".claimType", "unknown claim type; the item cannot be obtained");
                        }
                    }
                    // Runs for malformed items too, so item 3 in the file is always index 3 in the
                    // array.
                    info.unlockableContentArray.push_back(std::move(content));
                }
            }
            unlockableContentInfoArray.push_back(std::move(info));
        }
    } else if (it != j.end()) {
        // Reached when the key exists but is not a list; an absent key simply leaves the array
        // empty.
        r.Error("unlockableContentTypes", "expected a list");
    }
    return r.errors == 0;
}

}  // namespace Quillo
