/*
 * Turns a theme's JSON object into a ThemeProfile. Small helpers each read one kind of value
 * (colour, colour list, material, template list, settings, presets), report a bad one with its key
 * through the reader, and let reading go on, so one mistake does not cost the rest of the theme.
 * Read calls them key by key and lastly asks for unknown keys. Asset names are looked up in the
 * clip and template registries, which therefore need their entries registered before a theme is
 * read.
 */
#include "game/core/ThemeProfile.h"

#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"
#include "game/core/EnviroGeneratorSettings.h"

namespace Quillo {

namespace {

// Collects into a local first, so a bad component leaves `out` untouched. With three components
// alpha stays at 1: [0.2, 0.4, 0.6] reads as (0.2, 0.4, 0.6, 1).
bool ReadColor(const nlohmann::ordered_json* v, glm::vec4& out) {
    if (!v || !v->is_array() || (v->size() != 3 && v->size() != 4)) return false;
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!engine::io::JsonToFloat((*v)[i], c[static_cast<int>(i)])) return false;
    }
    out = c;
    return true;
}

void Color(engine::io::JsonReader& r, const char* key, glm::vec4& out) {
    const auto* v = r.Find(key);
    if (v && !ReadColor(v, out)) {
        r.Error(key, "expected a colour [r, g, b] or [r, g, b, a], got " + engine::io::DescribeJson(*v));
    }
}

void ColorList(engine::io::JsonReader& r, const char* key, std::vector<glm::vec4>& out) {
    const auto* v = r.Find(key);
    if (!v) return;
    if (!v->is_array()) {
        r.Error(key, "expected a list of colours");
        return;
    }
    out.clear();
    for (const auto& c : *v) {
        glm::vec4 col;
        // Bad entries are dropped rather than replaced, so later ones move up: a bad second colour
        // of three leaves two.
        if (ReadColor(&c, col)) out.push_back(col);
        else r.Error(key, "expected a list of colours");
    }
}

// A material written as its shader plus named colour and float properties.
engine::MaterialPtr ReadMaterial(engine::io::JsonReader& r, const char* key, const char* defaultShader) {
    auto child = r.Child(key);
    if (!child) return nullptr;
    std::string shader = defaultShader;
    child->Read("shader", shader);
    auto material = std::make_shared<engine::Material>(shader, key);
    // The child reader exists only if this key was found, so the pointer is not null here; the raw
    // object is needed to walk property names that are not known beforehand.
    const auto* obj = r.Find(key);
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        if (it.key() == "shader") continue;
        child->Find(it.key());  // every other key is a property: a wrong one is a wrong value, not an unknown key
        glm::vec4 c;
        float f = 0;
        if (engine::io::JsonToFloat(*it, f)) {
            material->SetFloat(it.key(), f);
        } else if (ReadColor(&*it, c)) {
            material->SetColor(it.key(), c);
        } else {
            child->Error(it.key(), "expected a number or a colour [r, g, b] or [r, g, b, a], got " +
                                       engine::io::DescribeJson(*it));
        }
    }
    child->ReportUnknownKeys();
    return material;
}

void TemplateList(engine::io::JsonReader& r, const char* key, std::vector<engine::Template>& out) {
    const auto* v = r.Find(key);
    if (!v) return;
    if (!v->is_array()) {
        r.Error(key, "expected a list of template names");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_string()) {
            r.Error(entry, "expected a template name");
            continue;
        }
        const auto name = (*v)[i].get<std::string>();
        if (engine::Template t = engine::TemplateRegistry::Get().Find(name)) out.push_back(t);
        else r.Error(entry, "no template named \"" + name + "\"");
    }
}

bool PlainFileName(const std::string& name) {
    bool plain = !name.empty();
    // Letters, digits, underscore and hyphen only: without dots or slashes the name cannot lead
    // out of the theme's folder, so "park_2" passes and "../park" does not. The cast matters
    // because isalnum is undefined for a negative char.
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    return plain;
}

// The settings come inline or from "<name>.json" in the theme file's folder; unreadable settings
// leave the theme without any.
std::shared_ptr<EnviroGeneratorSettings> ReadEnviroSettings(engine::io::JsonReader& r, const char* key) {
    const auto* v = r.Find(key);
    if (!v) return nullptr;
    auto settings = std::make_shared<EnviroGeneratorSettings>();
    if (v->is_object()) {
        engine::io::JsonReader child(*v, r.file(), key);
        settings->Read(child);
        return settings;
    }
    if (!v->is_string() || !PlainFileName(v->get<std::string>())) {
        r.Error(key, "expected a settings object or the plain name of a settings file");
        return nullptr;
    }
    // A theme at themes/a.json naming "park" reads themes/park.json.
    const auto path = (std::filesystem::path(r.file()).parent_path() / (v->get<std::string>() + ".json")).string();
    engine::io::JsonReader::Json root;
    if (!engine::io::JsonReader::ParseFile(path, root)) {
        r.Error(key, "the settings file " + path + " cannot be read; no scenery");
        return nullptr;
    }
    engine::io::JsonReader fileReader(root, path);
    settings->Read(fileReader);
    return settings;
}

void ReadColorTheme(engine::io::JsonReader& r, const std::string& key, ColorTheme& out) {
    auto ct = r.Child(key);
    if (!ct) return;
    if (const auto* list = ct->Find("colorPresets"); list && list->is_array()) {
        out.colorPresets.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            engine::io::JsonReader pr((*list)[i], r.file(), key + ".colorPresets[" + std::to_string(i) + "]");
            // Starts all white, so a missing or bad colour stays white. The preset is added either
            // way, which keeps every later slot number in place.
            ColorPreset p;
            Color(pr, "mainColor", p.mainColor);
            Color(pr, "shadowColor", p.shadowColor);
            Color(pr, "specularColor", p.specularColor);
            pr.ReportUnknownKeys();
            out.colorPresets.push_back(p);
        }
    }
    ct->ReportUnknownKeys();
}

}  // namespace

bool ThemeProfile::Read(engine::io::JsonReader& r) {
    // False only for an unusable reader; bad values inside the theme are reported yet still return
    // true.
    if (!r.valid()) return false;
    ReadColorTheme(r, "colorTheme", colorTheme);
    ReadColorTheme(r, "colorBlindColorTheme", colorBlindColorTheme);
    if (auto fc = r.Child("feverColors")) {
        Color(*fc, "fogColor", feverColors.fogColor);
        ColorList(*fc, "skyBoxColors", feverColors.skyBoxColors);
        ColorList(*fc, "waterColors", feverColors.waterColors);
        fc->ReportUnknownKeys();
    }
    // Assigned outright, unlike the colours: when the key is absent the material becomes null,
    // even if the profile held one.
    skybox = ReadMaterial(r, "skybox", "Quillo/Skybox");
    r.Read("enableFog", enableFog);
    Color(r, "fogColor", fogColor);
    if (const auto* d = r.Find("startEndFogDist")) {
        // Both distances are parsed before either is stored, so a bad pair never leaves half a
        // range.
        float start = 0, end = 0;
        if (d->is_array() && d->size() == 2 && engine::io::JsonToFloat((*d)[0], start) &&
            engine::io::JsonToFloat((*d)[1], end)) {
            startEndFogDist = {start, end};
        } else {
            r.Error("startEndFogDist", "expected [start, end], got " + engine::io::DescribeJson(*d));
        }
    }
    planeMaterial = ReadMaterial(r, "planeMaterial", "Quillo/FogPlane");
    r.ReadEnum("planeType", planeType,
               {{"None", PlaneType::None}, {"Water", PlaneType::Water}, {"HorizontalFog", PlaneType::HorizontalFog}});
    r.Read("useBorders", useBorders);
    TemplateList(r, "enviroElementArray", enviroElementArray);
    enviroGeneratorSettings = ReadEnviroSettings(r, "enviroGeneratorSettings");
    if (std::string name; r.Read("music", name) && !name.empty()) {
        music = engine::AudioClipRegistry::Get().Find(name);
        if (!music) r.Error("music", "no sound clip named \"" + name + "\"");
    }
    // Has to come last: a key counts as known once it has been asked for, so an earlier call would
    // report keys still to be read.
    r.ReportUnknownKeys();
    return true;
}

}  // namespace Quillo
