/*
 * Fills one theme's scattering parameters from a JSON object. Read takes the known keys in turn,
 * sending the two-number ranges through ReadRange, then has the reader report the keys that
 * nothing asked for, and judges success by whether the reader's error count has moved.
 */
#include "game/core/EnviroGeneratorSettings.h"

#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace Quillo {

namespace {

void ReadRange(engine::io::JsonReader& r, const char* key, glm::vec2& out) {
    const auto* v = r.Find(key);
    if (!v) return;
    // Both numbers go into a local pair first, so a bad second element, as in [1, "x"], leaves out
    // untouched instead of half written.
    glm::vec2 range{0.0f};
    const bool ok = v->is_array() && v->size() == 2 && engine::io::JsonToFloat((*v)[0], range.x) &&
                    engine::io::JsonToFloat((*v)[1], range.y);
    if (!ok) {
        r.Error(key, "expected a range [min, max], got " + engine::io::DescribeJson(*v));
        return;
    }
    out = range;
}

}  // namespace

bool EnviroGeneratorSettings::Read(engine::io::JsonReader& r) {
    if (!r.valid()) return false;
    // The reader may arrive with errors already counted: entering with 2 and leaving with 2 is
    // still a success.
    const int before = r.errorCount();
    // The step and the passes set how many decorations are made, the subdivisions how big the ground is.
    r.ReadInRange("step", step, 0.5f, 1000.0f);
    r.ReadInRange("density", density, 0.0f, 1.0f);
    ReadRange(r, "globalScale", globalScale);
    ReadRange(r, "height", height);
    ReadRange(r, "lateralDistance", lateralDistance);
    ReadRange(r, "elementSaturation", elementSaturation);
    ReadRange(r, "elementHueShift", elementHueShift);
    r.ReadEnum("rotationMode", rotationMode,
               {{"None", RotationMode::None}, {"AlignWithSpline", RotationMode::AlignWithSpline}, {"Random", RotationMode::Random}});
    r.Read("moreIteration", moreIteration);
    r.ReadInRange("iterations", iterations, 0, 20);
    ReadRange(r, "iterationDistance", iterationDistance);
    r.Read("iterationScale", iterationScale);
    r.ReadInRange("planeSize", planeSize, 1, 100000);
    r.ReadInRange("planeSubdivisions", planeSubdivisions, 1, 256);
    r.Read("planeHeight", planeHeight);
    r.ReportUnknownKeys();
    return r.errorCount() == before;
}

}  // namespace Quillo
