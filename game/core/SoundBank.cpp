/*
 * Fills the sound bank from JSON and answers lookups between clips and role names. One table ties
 * each single-sound key to its member, and both reading and listing walk it, so a role added there
 * is covered by both; footsteps are a list and are handled apart.
 */
#include "game/core/SoundBank.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace Quillo {

namespace {

struct Single {
    std::string_view name;
    // Pointer to a member rather than to an object, so the one constant table serves every bank:
    // this->*s.field picks the sound in the bank at hand.
    Sfx SoundBank::*field;
};

constexpr Single kSingles[] = {
    {"colorChange", &SoundBank::colorChange}, {"collectRight", &SoundBank::collectRight},
    {"collectWrong", &SoundBank::collectWrong}, {"collectGem", &SoundBank::collectGem},
    {"openDoor", &SoundBank::openDoor},       {"fever", &SoundBank::fever},
    {"juice", &SoundBank::juice},             {"dummy", &SoundBank::dummy},
    {"growingNumber", &SoundBank::growingNumber}, {"firework", &SoundBank::firework},
    {"claimBtn", &SoundBank::claimBtn},       {"specialReward", &SoundBank::specialReward},
    {"openChest", &SoundBank::openChest},     {"upgradeBtn", &SoundBank::upgradeBtn},
};

void ReadSfx(engine::io::JsonReader& r, Sfx& sfx) {
    std::string clip;
    if (r.Read("clip", clip) && !clip.empty()) {
        sfx.clip = engine::AudioClipRegistry::Get().Find(clip);
        if (!sfx.clip) r.Error("clip", "no sound clip named \"" + clip + "\"");
    }
    float volume = sfx.volume;
    if (r.Read("volume", volume)) {
        if (volume >= 0.0f && volume <= 1.0f) sfx.volume = volume;
        else r.Error("volume", "must be between 0 and 1");
    }
    r.ReportUnknownKeys();
}

}  // namespace

// The entries point into this bank, so they hold only while it lives and footStep is not resized.
std::vector<SoundBank::Entry> SoundBank::Entries() const {
    std::vector<Entry> out;
    for (const Sfx& s : footStep) out.push_back({"footStep", &s});
    for (const Single& s : kSingles) out.push_back({s.name, &(this->*s.field)});
    return out;
}

std::string SoundBank::RoleOf(const engine::AudioClip& clip) const {
    // First match wins: a clip shared by a footstep and a later role is reported as footStep.
    for (const Entry& e : Entries()) {
        if (e.sfx->clip == clip) return std::string(e.name);
    }
    return clip.name();
}

void SoundBank::Read(engine::io::JsonReader& r) {
    if (const auto* steps = r.Find("footStep")) {
        if (!steps->is_array()) {
            r.Error("footStep", "expected a list of sounds");
        } else {
            footStep.clear();
            for (std::size_t i = 0; i < steps->size(); ++i) {
                engine::io::JsonReader child((*steps)[i], r.file(), fmt::format("{}.footStep[{}]", r.path(), i));
                Sfx s;
                if (child.valid()) ReadSfx(child, s);
                // Pushed even when unreadable, as a default sound, so the list keeps one entry per
                // authored element.
                footStep.push_back(s);
            }
        }
    }
    for (const Single& s : kSingles) {
        if (auto child = r.Child(s.name)) ReadSfx(*child, this->*s.field);
    }
    r.ReportUnknownKeys();
}

}  // namespace Quillo
