/*
 * Fills the scattering and plane settings from a JSON object, collecting problems in the reader
 * rather than stopping at the first. Ranges go through a helper that demands two finite numbers.
 */
#include "game/level/EnviroGeneratorSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace Quillo {

namespace {

// A missing key or a malformed value leaves the field as it was; only the latter is an error. The
// order isn't checked, so [5, 2] is stored as given.
void ReadRange(engine::io::JsonReader& r, const char* key, glm::vec2& out) {
    const auto* v = r.Find(key);
    if (!v) return;
    const bool ok = v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number() &&
                    std::isfinite((*v)[0].get<double>()) && std::isfinite((*v)[1].get<double>());
    if (!ok) {
        r.Error(key, "expected a range [min, max]");
        return;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

}  // namespace

// Success means no new errors: the count is compared with its value on entry, so earlier errors in
// a shared reader don't matter. Fields read before a failure keep their new values.
bool EnviroGeneratorSettings::Read(engine::io::JsonReader& r) {
    if (!r.valid()) return false;
    const int before = r.errorCount();
    r.Read("step", step);
    r.Read("density", density);
    ReadRange(r, "globalScale", globalScale);
    ReadRange(r, "height", height);
    ReadRange(r, "lateralDistance", lateralDistance);
    ReadRange(r, "elementSaturation", elementSaturation);
    ReadRange(r, "elementHueShift", elementHueShift);
    using Mode = EnviroGenerator::RotationMode;
    r.ReadEnum("rotationMode", rotationMode,
               {{"None", Mode::None}, {"AlignWithSpline", Mode::AlignWithSpline}, {"Random", Mode::Random}});
    r.Read("moreIteration", moreIteration);
    r.Read("iterations", iterations);
    ReadRange(r, "iterationDistance", iterationDistance);
    r.Read("iterationScale", iterationScale);
    r.Read("planeSize", planeSize);
    r.Read("planeSubdivisions", planeSubdivisions);
    r.Read("planeHeight", planeHeight);
    r.ReportUnknownKeys();
    return r.errorCount() == before;
}

}  // namespace Quillo
