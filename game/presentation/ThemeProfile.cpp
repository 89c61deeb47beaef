/*
 * Fills a theme profile from JSON, one field at a time. A badly formed colour or fog distance is
 * reported under its key and reading goes on, so one mistake does not cost the rest of the theme.
 * Each object is checked for unknown keys last, after its known keys have been looked up.
 */
#include "game/presentation/ThemeProfile.h"

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace Quillo {

namespace {

// Writes out only once every component has proved to be a number, so a bad colour leaves the old
// value whole. Alpha defaults to 1: [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1).
bool ReadColor(const nlohmann::ordered_json* v, glm::vec4& out) {
    if (!v || !v->is_array() || (v->size() != 3 && v->size() != 4)) return false;
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) return false;
        c[static_cast<int>(i)] = (*v)[i].get<float>();
    }
    out = c;
    return true;
}

// A missing key is no error and keeps the value already in out.
void Color(engine::io::JsonReader& r, const char* key, glm::vec4& out) {
    const auto* v = r.Find(key);
    if (v && !ReadColor(v, out)) r.Error(key, "expected a colour [r, g, b] or [r, g, b, a]");
}

void ColorList(engine::io::JsonReader& r, const char* key, std::vector<glm::vec4>& out) {
    const auto* v = r.Find(key);
    if (!v) return;
    if (!v->is_array()) {
        r.Error(key, "expected a list of colours");
        return;
    }
    // A list that is present replaces the old one. Bad entries are reported and left out, so later
    // ones move up: with the second of three bad, the third lands at index 1.
    out.clear();
    for (const auto& c : *v) {
        glm::vec4 col;
        if (ReadColor(&c, col)) out.push_back(col);
        else r.Error(key, "expected a list of colours");
    }
}

// A material written as its shader plus named colour and float properties.
engine::MaterialPtr ReadMaterial(engine::io::JsonReader& r, const char* key, const char* defaultShader) {
    auto child = r.Child(key);
    // Read assigns the result directly, so a theme without this key ends up with a null material.
    if (!child) return nullptr;
    std::string shader = defaultShader;
    child->Read("shader", shader);
    auto material = std::make_shared<engine::Material>(shader, key);
    // The properties have names not known in advance, so the raw object is walked rather than read
    // key by key.
    const auto* obj = r.Find(key);
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        if (it.key() == "shader") continue;
        glm::vec4 c;
        if (it->is_number()) {
            material->SetFloat(it.key(), it->get<float>());
            // The result is dropped on purpose: the lookup makes the key count as known. A value
            // that is neither number nor colour is not looked up, and so gets reported below.
            child->Find(it.key());
        } else if (ReadColor(&*it, c)) {
            material->SetColor(it.key(), c);
            child->Find(it.key());
        }
    }
    child->ReportUnknownKeys();
    return material;
}

}  // namespace

// Returns false only for an invalid reader; errors in single fields still give true.
bool ThemeProfile::Read(engine::io::JsonReader& r) {
    if (!r.valid()) return false;
    if (auto ct = r.Child("colorTheme")) {
        if (const auto* list = ct->Find("colorPresets"); list && list->is_array()) {
            colorTheme.colorPresets.clear();
            for (std::size_t i = 0; i < list->size(); ++i) {
                // The index goes into the path, so that an error names its entry, such as
                // colorTheme.colorPresets[2].
                engine::io::JsonReader pr((*list)[i], r.file(), "colorTheme.colorPresets[" + std::to_string(i) + "]");
                ColorPreset p;
                Color(pr, "mainColor", p.mainColor);
                Color(pr, "shadowColor", p.shadowColor);
                Color(pr, "specularColor", p.specularColor);
                pr.ReportUnknownKeys();
                colorTheme.colorPresets.push_back(p);
            }
        }
        ct->ReportUnknownKeys();
    }
    if (auto fc = r.Child("feverColors")) {
        Color(*fc, "fogColor", feverColors.fogColor);
        ColorList(*fc, "skyBoxColors", feverColors.skyBoxColors);
        ColorList(*fc, "waterColors", feverColors.waterColors);
        fc->ReportUnknownKeys();
    }
    skybox = ReadMaterial(r, "skybox", "Quillo/Skybox");
    r.Read("enableFog", enableFog);
    Color(r, "fogColor", fogColor);
    // Needs exactly two numbers; otherwise the previous distances stay, and a key that is present
    // is reported.
    if (const auto* d = r.Find("startEndFogDist"); d && d->is_array() && d->size() == 2 && (*d)[0].is_number() &&
                                                    (*d)[1].is_number()) {
        startEndFogDist = {(*d)[0].get<float>(), (*d)[1].get<float>()};
    } else if (d) {
        r.Error("startEndFogDist", "expected [start, end]");
    }
    planeMaterial = ReadMaterial(r, "planeMaterial", "Quillo/FogPlane");
    r.ReadEnum("planeType", planeType,
               {{"None", PlaneType::None}, {"Water", PlaneType::Water}, {"HorizontalFog", PlaneType::HorizontalFog}});
    r.Read("useBorders", useBorders);
    r.ReportUnknownKeys();
    return true;
}

}  // namespace Quillo
