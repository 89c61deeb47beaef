/*
 * Answers position, direction, bank angle and width queries along a chain of cubic curves in which
 * neighbours share an anchor point. Curve i uses points 3i to 3i+3; modes and angles hold one
 * entry per anchor, while lengths, end distances and width curves hold one per curve, so edits
 * must keep these lists in step. A query first turns a distance (Locate) or a 0 to 1 parameter
 * (LocateTime) into a SplinePosition, then evaluates there. Adding at the end and removing at the
 * front preserve running distances and raise onChange with false; authoring edits that raise it
 * pass true and re-measure when points change.
 */
#include "game/track/BezierSpline.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/track/Bezier.h"

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Logs and returns, so the caller must still bail out with its own fallback value. An index of -1
// is passed where a list is empty and there is no real index to report.
void OutOfRange(const char* operation, long index, std::size_t size) {
    engine::Log::ErrorF("BezierSpline - {}: index {} is out of range (size {})", operation, index, size);
}

// A negative value would wrap to a huge size, so any index that may be negative has to be tested
// before the conversion.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// --- counts and distances -------------------------------------------------------------------

float BezierSpline::TotalLength() const {
    if (segmentEndDistance.empty()) {
        OutOfRange("TotalLength", -1, 0);
        return 0.0f;
    }
    // This is the end distance of the last curve, not the sum of the curves still held. With ends
    // 10, 30, 45, removing the first curve leaves 45 here although the remaining curves span only
    // 35.
    return segmentEndDistance.back();
}

float BezierSpline::FirstCurveEndDist() const {
    if (CurveCount() == 0 || segmentEndDistance.empty()) return 0.0f;
    return segmentEndDistance[0];
}

float BezierSpline::FirstCurveStartDist() const {
    if (CurveCount() == 0 || segmentEndDistance.empty() || segmentLengths.empty()) return 0.0f;
    // Recovers the start from the end because earlier curves may have been removed. Lengths 10 and
    // 20 have ends 10 and 30; once the first is dropped, 30 - 20 still gives a start of 10.
    return segmentEndDistance[0] - segmentLengths[0];
}

// --- locating ---------------------------------------------------------------------------------

bool BezierSpline::Locate(float dist, SplinePosition& out) const {
    // Only curves that have points, a length and an end distance can be selected.
    const std::size_t count =
        std::min({segmentEndDistance.size(), segmentLengths.size(), static_cast<std::size_t>(CurveCount())});
    if (count == 0) {
        OutOfRange("GetSplineFromDist", 0, segmentEndDistance.size());
        out = {};
        return false;
    }
    // Only the upper end is clamped. A distance before the first curve selects curve 0 with a
    // negative t, which the point and derivative evaluation clamp to the curve's start but the
    // angle and width curves receive as it is.
    const float total = segmentEndDistance.back();
    if (dist > total) dist = total;
    // A distance exactly on a join belongs to the earlier curve: the first end at or past it.
    const auto end = segmentEndDistance.begin() + static_cast<std::ptrdiff_t>(count - 1);
    // The search stops short of the last usable curve, so a miss lands on that curve instead of
    // past the list. With ends 10 and 30, distance 15 finds curve 1, whose start is 10 and length
    // 20, giving t = 0.25; distance 10 stays on curve 0 with t = 1.
    const auto i = static_cast<std::size_t>(std::lower_bound(segmentEndDistance.begin(), end, dist) - segmentEndDistance.begin());
    const float start = i > 0 ? segmentEndDistance[i - 1] : segmentEndDistance[0] - segmentLengths[0];
    const float length = segmentLengths[i];
    out.i = static_cast<std::int32_t>(i);
    out.p = static_cast<std::int32_t>(3 * i);
    // A zero-length curve is degenerate (all four points equal): any parameter gives the same point.
    out.t = length != 0.0f ? (dist - start) / length : 0.0f;
    return true;
}

bool BezierSpline::LocateTime(float t, SplinePosition& out) const {
    const int curves = CurveCount();
    if (curves == 0) {
        OutOfRange("GetSplineFromTime", 0, points.size());
        out = {};
        return false;
    }
    // Handled apart because scaling t = 1 would give a curve index one past the last. Here the
    // final four points are chosen with a local t of 1, which is the end of the spline.
    if (t >= 1.0f) {
        out.p = static_cast<std::int32_t>(points.size()) - 4;
        out.i = curves - 1;
        out.t = 1.0f;
        return true;
    }
    // Each curve gets an equal share of the parameter whatever its length, so equal steps of t are
    // not equal distances. With 4 curves, 0.6 becomes 2.4: curve 2 at local t 0.4. A join belongs
    // to the later curve here, unlike in Locate. Negative and NaN input become 0.
    t = (t > 0.0f ? t : 0.0f) * static_cast<float>(curves);
    out.i = static_cast<std::int32_t>(t);
    out.p = 3 * out.i;
    out.t = t - static_cast<float>(out.i);
    return true;
}

BezierSpline::SplinePosition BezierSpline::GetSplineFromDist(float dist) const {
    SplinePosition s;
    // The result flag can be dropped because a failed Locate has already logged and reset s to its
    // default value.
    Locate(dist, s);
    return s;
}

BezierSpline::SplinePosition BezierSpline::GetSplineFromTime(float t) const {
    SplinePosition s;
    LocateTime(t, s);
    return s;
}

// --- evaluation at a position ------------------------------------------------------------------

glm::vec3 BezierSpline::PointAt(const SplinePosition& s) const {
    // Expects a position from a successful Locate or LocateTime, since the four points are read
    // unchecked. The result stays in the spline's local space; the InWorld queries apply the
    // transform.
    const std::size_t p = Index(s.p);
    return Bezier::GetPoint(points[p], points[p + 1], points[p + 2], points[p + 3], s.t);
}

glm::vec3 BezierSpline::VelocityAt(const SplinePosition& s) const {
    const std::size_t p = Index(s.p);
    // The derivative is taken per unit of the curve's own t, so its magnitude depends on the
    // curve's size and is not a rate per unit of distance. Callers that need a heading normalise
    // it.
    const glm::vec3 d = Bezier::GetFirstDerivative(points[p], points[p + 1], points[p + 2], points[p + 3], s.t);
    // Through the object's rotation and scale, not its position.
    return transform()->TransformVector(d);
}

glm::vec3 BezierSpline::NormalFromVelocity(const glm::vec3& velocity) {
    // The cross product is horizontal because one factor is world up. A velocity along +z gives
    // -x; a vertical velocity is parallel to up and leaves a zero vector to normalise.
    return engine::Vec3::Normalized(glm::cross(velocity, kWorldUp));
}

float BezierSpline::EasedAngleAt(const SplinePosition& s) const {
    const std::size_t i = Index(s.i);
    // Curve i blends from the angle of its start anchor to that of its end anchor, so the list
    // needs one more entry than there are curves.
    if (i + 1 >= angles.size()) {
        OutOfRange("GetAngleFromdist", static_cast<long>(i + 1), angles.size());
        return 0.0f;
    }
    return engine::Mathf::Lerp(angles[i], angles[i + 1], easeInOutCurve.Evaluate(s.t));
}

float BezierSpline::Multiplier(const std::vector<engine::AnimationCurve>& curves, const SplinePosition& s) {
    const std::size_t i = Index(s.i);
    // A missing or empty curve counts as width 0 without logging, because the width lists may be
    // shorter than the list of curves.
    if (i >= curves.size() || curves[i].empty()) return 0.0f;
    return curves[i].Evaluate(s.t);
}

// --- queries by distance -----------------------------------------------------------------------

glm::vec3 BezierSpline::GetPointFromDist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? PointAt(s) : glm::vec3(0.0f);
}

glm::vec3 BezierSpline::GetPointInWorldFromdist(float dist) const {
    // When no curve can be located the local point is the origin, so the result is then the
    // object's own position, not the world origin.
    return transform()->TransformPoint(GetPointFromDist(dist));
}

glm::vec3 BezierSpline::GetVelocityFromdist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? VelocityAt(s) : glm::vec3(0.0f);
}

glm::vec3 BezierSpline::GetDirectionFromDist(float dist) const {
    return engine::Vec3::Normalized(GetVelocityFromdist(dist));
}

glm::vec3 BezierSpline::GetNormalFromdist(float dist) const { return NormalFromVelocity(GetVelocityFromdist(dist)); }

float BezierSpline::GetAngleFromdist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? EasedAngleAt(s) : 0.0f;
}

float BezierSpline::GetWidthMultiplierFromdist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? Multiplier(widthCurves, s) : 0.0f;
}

float BezierSpline::GetLeftWidthMultiplierFromdist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? Multiplier(leftWidthCurves, s) : 0.0f;
}

float BezierSpline::GetRightWidthMultiplierFromdist(float dist) const {
    SplinePosition s;
    return Locate(dist, s) ? Multiplier(rightWidthCurves, s) : 0.0f;
}

BezierSpline::Section BezierSpline::GetSectionFromDist(float dist) const {
    Section out;
    SplinePosition s;
    // One Locate serves every field, so the values all describe the same position and the search
    // runs once instead of once per separate query. On failure the default Section is returned.
    if (!Locate(dist, s)) return out;
    out.point = PointAt(s);
    const glm::vec3 velocity = VelocityAt(s);
    out.direction = engine::Vec3::Normalized(velocity);
    out.angle = EasedAngleAt(s);
    // The unbanked side vector; it is rotated about the direction by the angle, and the axis must
    // be the normalised direction for that rotation to be valid.
    const glm::vec3 normal = NormalFromVelocity(velocity);
    // A zero direction (degenerate curve) has no axis to bank about.
    out.side = glm::dot(out.direction, out.direction) > 0.0f
                   ? glm::angleAxis(out.angle * engine::Mathf::Deg2Rad, out.direction) * normal
                   : normal;
    // The factor order makes up point upwards on an unbanked track: direction +z has side -x, and
    // their cross product is +y. Swapping the factors would flip it.
    out.up = glm::cross(out.side, out.direction);
    out.width = Multiplier(widthCurves, s);
    out.leftWidth = Multiplier(leftWidthCurves, s);
    out.rightWidth = Multiplier(rightWidthCurves, s);
    return out;
}

// --- queries by global parameter ---------------------------------------------------------------

glm::vec3 BezierSpline::GetPoint(float t) const {
    SplinePosition s;
    return LocateTime(t, s) ? PointAt(s) : glm::vec3(0.0f);
}

glm::vec3 BezierSpline::GetPointInWorld(float t) const { return transform()->TransformPoint(GetPoint(t)); }

glm::vec3 BezierSpline::GetVelocity(float t) const {
    SplinePosition s;
    return LocateTime(t, s) ? VelocityAt(s) : glm::vec3(0.0f);
}

glm::vec3 BezierSpline::GetDirection(float t) const { return engine::Vec3::Normalized(GetVelocity(t)); }

float BezierSpline::GetAngle(float t) const {
    SplinePosition s;
    if (!LocateTime(t, s)) return 0.0f;
    const std::size_t i = Index(s.i);
    if (i + 1 >= angles.size()) {
        OutOfRange("GetAngle", static_cast<long>(i + 1), angles.size());
        return 0.0f;
    }
    // Blends linearly in t, while the distance query passes t through easeInOutCurve first, so the
    // two can return different angles at the same spot inside a curve.
    return engine::Mathf::Lerp(angles[i], angles[i + 1], s.t);
}

glm::vec3 BezierSpline::GetNormal(float t) const { return NormalFromVelocity(GetVelocity(t)); }

// --- building ------------------------------------------------------------------------------------

void BezierSpline::Reset(float length, float offset) {
    // Handles sit at thirds of the line, which makes the point move evenly with t. Length 9 and
    // offset 3 place the points at z = 3, 6, 9 and 12.
    points = {glm::vec3(0, 0, offset), glm::vec3(0, 0, offset + length / 3.0f),
              glm::vec3(0, 0, offset + 2.0f * length / 3.0f), glm::vec3(0, 0, offset + length)};
    modes = {BezierControlPointMode::Free, BezierControlPointMode::Aligned};
    angles = {0.0f, 0.0f};
    // These lists must have their one entry before ComputeLenghts runs, as it fills existing
    // entries and never grows a list. The end distance becomes the curve's own length; the offset
    // moves the points but not the distances.
    segmentLengths = {0.0f};
    segmentEndDistance = {0.0f};
    widthCurves.assign(1, engine::AnimationCurve());
    leftWidthCurves.assign(1, engine::AnimationCurve());
    rightWidthCurves.assign(1, engine::AnimationCurve());
    ComputeLenghts();
}

void BezierSpline::ComputeLenghts() {
    const int curves = CurveCount();
    const std::size_t need = Index(curves);
    // Refuses before writing anything, so lists that are too short keep their old values. Entries
    // beyond the last curve are left alone.
    if (segmentLengths.size() < need || segmentEndDistance.size() < need) {
        OutOfRange("ComputeLenghts", curves - 1, std::min(segmentLengths.size(), segmentEndDistance.size()));
        return;
    }
    // The running sum restarts at 0, so a re-measure after RemoveFirstCurve moves the first
    // curve's start distance back to 0 and shifts every distance held from before. Lengths use the
    // raw points, without the object's scale.
    float sum = 0.0f;
    for (std::size_t i = 0; i < need; ++i) {
        const float length = Bezier::GetApproximateLenght(points[3 * i], points[3 * i + 1], points[3 * i + 2],
                                                         points[3 * i + 3]);
        segmentLengths[i] = length;
        sum += length;
        segmentEndDistance[i] = sum;
    }
}

void BezierSpline::EnforceMode(int index) {
    // Maps a handle or anchor to the anchor that governs it: points 2, 3 and 4 all give anchor 1,
    // whose own point index is 3.
    const int m = (index + 1) / 3;
    if (m < 0 || Index(m) >= modes.size()) {
        OutOfRange("EnforceMode", m, modes.size());
        return;
    }
    const BezierControlPointMode mode = modes[Index(m)];
    if (mode == BezierControlPointMode::Free) return;
    const int count = ControlPointCount();
    const int middle = 3 * m;
    if (middle >= count) {
        OutOfRange("EnforceMode", middle, points.size());
        return;
    }
    int fixed = 0;
    int enforced = 0;
    // The handle that was just edited stays fixed and the one across the anchor is moved. With
    // index 4 and anchor 3, point 4 is fixed and point 2 follows; for index 2, or the anchor
    // itself, point 2 is fixed and point 4 follows.
    if (index > middle) {
        fixed = middle + 1 >= count ? 1 : middle + 1;
        enforced = middle - 1;
        if (enforced < 0) return;
    } else {
        fixed = middle - 1 < 0 ? count - 2 : middle - 1;
        enforced = middle + 1;
        if (enforced >= count) return;
    }
    if (fixed < 0 || fixed >= count) return;  // a lone anchor has nothing to align with
    const glm::vec3& anchor = points[Index(middle)];
    glm::vec3 tangent = anchor - points[Index(fixed)];
    // Aligned copies only the direction and keeps the enforced handle's own distance; otherwise
    // the length is mirrored too. With the anchor at z = 10, the fixed handle at 8 and the other
    // handle 5 away, Aligned places it at 15 and mirroring at 12.
    if (mode == BezierControlPointMode::Aligned) {
        tangent = engine::Vec3::Normalized(tangent) * glm::distance(anchor, points[Index(enforced)]);
    }
    points[Index(enforced)] = anchor + tangent;
}

void BezierSpline::AddCurveAtEnd(const glm::vec3& point1, const glm::vec3& point2, const glm::vec3& point3,
                                 float angleDiff, const engine::AnimationCurve& widthCurve,
                                 const engine::AnimationCurve& leftWidthCurve,
                                 const engine::AnimationCurve& rightWidthCurve,
                                 BezierControlPointMode bezierControlPointMode) {
    // The new curve starts at the existing last point and continues its angle and end distance, so
    // each of these lists needs an entry to build on.
    if (points.empty() || angles.empty() || segmentEndDistance.empty()) {
        OutOfRange("AddCurveAtEnd", -1, std::min({points.size(), angles.size(), segmentEndDistance.size()}));
        return;
    }
    // Must be read before the points are appended; afterwards the count would include the new
    // curve and the width entries would be inserted one place too far.
    const std::size_t newCurve = Index(CurveCount());
    points.push_back(point1);
    points.push_back(point2);
    points.push_back(point3);
    // The mode belongs to the new end anchor, so it shapes nothing until a later curve turns that
    // anchor into a join.
    modes.push_back(bezierControlPointMode);
    // The join anchor applies its own mode with the incoming handle fixed: point1 may move.
    EnforceMode(ControlPointCount() - 4);
    angles.push_back(angles.back() + angleDiff);
    // Measured only after EnforceMode, because the first handle may have moved and the stored
    // length must match the final points.
    const std::size_t p = points.size() - 4;
    const float length = Bezier::GetApproximateLenght(points[p], points[p + 1], points[p + 2], points[p + 3]);
    // Extends the last end distance instead of summing from 0, so distances stay continuous even
    // when curves have been removed from the front.
    segmentEndDistance.push_back(segmentEndDistance.back() + length);
    segmentLengths.push_back(length);
    // Keep the per-curve lists aligned with the curves even if they were built short by hand.
    for (auto* list : {&widthCurves, &leftWidthCurves, &rightWidthCurves}) {
        if (list->size() < newCurve) list->resize(newCurve);
    }
    widthCurves.insert(widthCurves.begin() + static_cast<std::ptrdiff_t>(newCurve), widthCurve);
    leftWidthCurves.insert(leftWidthCurves.begin() + static_cast<std::ptrdiff_t>(newCurve), leftWidthCurve);
    rightWidthCurves.insert(rightWidthCurves.begin() + static_cast<std::ptrdiff_t>(newCurve), rightWidthCurve);
    onChange.Raise(false);
}

void BezierSpline::RemoveFirstCurve() {
    if (CurveCount() == 0) {
        OutOfRange("RemoveFirstCurve", 0, points.size());
        return;
    }
    // Drops the first anchor and both handles of its curve; the old point 3 becomes the new first
    // anchor.
    points.erase(points.begin(), points.begin() + 3);
    auto dropFirst = [](auto& list) {
        if (!list.empty()) list.erase(list.begin());
    };
    dropFirst(modes);
    dropFirst(angles);
    dropFirst(segmentLengths);
    // The remaining ends are not rebased, so a distance keeps naming the same place: with ends 10,
    // 30, 45, distance 35 lies 5 into the last curve before and after. Removing the only curve
    // empties this list, and AddCurveAtEnd then refuses until it is rebuilt, for instance by
    // Reset.
    dropFirst(segmentEndDistance);
    dropFirst(widthCurves);
    dropFirst(leftWidthCurves);
    dropFirst(rightWidthCurves);
    onChange.Raise(false);
}

// --- authoring -----------------------------------------------------------------------------------

glm::vec3 BezierSpline::GetControlPoint(int index) const {
    if (index < 0 || Index(index) >= points.size()) {
        OutOfRange("GetControlPoint", index, points.size());
        return glm::vec3(0.0f);
    }
    return points[Index(index)];
}

void BezierSpline::SetControlPoint(int index, const glm::vec3& point) {
    if (index < 0 || Index(index) >= points.size()) {
        OutOfRange("SetControlPoint", index, points.size());
        return;
    }
    const std::size_t i = Index(index);
    if (index % 3 == 0) {
        // Moving an anchor carries its handles along.
        const glm::vec3 delta = point - points[i];
        if (i > 0) points[i - 1] += delta;
        if (i + 1 < points.size()) points[i + 1] += delta;
    }
    points[i] = point;
    // Runs after the point is stored, since the opposite handle is computed from the new position,
    // and before the lengths are measured, since that handle may move too.
    EnforceMode(index);
    ComputeLenghts();
    onChange.Raise(true);
}

bool BezierSpline::ValidAnchorSlot(int index, std::size_t size, const char* operation) {
    // The slot is that of the governing anchor, so a handle reads and writes the same mode and
    // angle as its anchor.
    const int slot = (index + 1) / 3;
    if (slot < 0 || Index(slot) >= size) {
        OutOfRange(operation, slot, size);
        return false;
    }
    return true;
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
    if (!ValidAnchorSlot(index, modes.size(), "GetControlPointMode")) return BezierControlPointMode::Free;
    return modes[Index((index + 1) / 3)];
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
    if (!ValidAnchorSlot(index, modes.size(), "SetControlPointMode")) return;
    modes[Index((index + 1) / 3)] = mode;
    // The new mode takes effect at once by moving the handle opposite the given index, which is
    // why the lengths are measured again.
    EnforceMode(index);
    ComputeLenghts();
    onChange.Raise(true);
}

float BezierSpline::GetControlPointAngle(int index) const {
    if (!ValidAnchorSlot(index, angles.size(), "GetControlPointAngle")) return 0.0f;
    return angles[Index((index + 1) / 3)];
}

void BezierSpline::SetControlPointAngle(int index, float angle) {
    if (!ValidAnchorSlot(index, angles.size(), "SetControlPointAngle")) return;
    angles[Index((index + 1) / 3)] = angle;
    // Angles do not affect the points, so listeners are told but no lengths are recomputed.
    onChange.Raise(true);
}

void BezierSpline::AddCurve(int index) {
    // A negative index means append: the slot is then the curve count, whose anchor is the last
    // point.
    const int k = index >= 0 ? (index + 1) / 3 : CurveCount();
    const std::size_t slot = Index(k);
    const std::size_t a = 3 * slot;
    // Every list is checked before the first insertion, so a refusal leaves them unchanged. A slot
    // equal to a list's size is allowed because it inserts at the end.
    if (a >= points.size() || slot > modes.size() || slot > angles.size() || slot > segmentLengths.size() ||
        slot > segmentEndDistance.size()) {
        OutOfRange("AddCurve", k, modes.size());
        return;
    }
    const glm::vec3 anchor = points[a];
    const auto at = [](auto& list, std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    points.insert(at(points, a + 1), {anchor + glm::vec3(1, 0, 0), anchor + glm::vec3(2, 0, 0),
                                      anchor + glm::vec3(3, 0, 0)});
    modes.insert(at(modes, slot), BezierControlPointMode::Aligned);
    EnforceMode(ControlPointCount() - 4);
    angles.insert(at(angles, slot), 0.0f);
    // The 1.0 entries only make room; ComputeLenghts replaces them with measured values once both
    // lists cover all curves.
    segmentLengths.insert(at(segmentLengths, slot), 1.0f);
    segmentEndDistance.insert(at(segmentEndDistance, slot), 1.0f);
    for (auto* list : {&widthCurves, &leftWidthCurves, &rightWidthCurves}) {
        if (list->size() < slot) list->resize(slot);
        list->insert(at(*list, slot), engine::AnimationCurve());
    }
    ComputeLenghts();
    onChange.Raise(true);
}

void BezierSpline::RemoveCurve(int index) {
    const int curves = CurveCount();
    const int k = index >= 0 ? (index + 1) / 3 : curves;
    if (curves == 0 || k > curves) {
        OutOfRange("RemoveCurve", k, Index(curves) + 1);
        return;
    }
    const bool last = k == curves;
    // First anchor: its outgoing handles go; inner: its handles and itself (two curves merge);
    // last: the last curve's handles and end anchor.
    const int first = k == 0 ? 0 : (last ? 3 * k - 2 : 3 * k - 1);
    const auto at = [](auto& list, std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    // With 3 curves (10 points), k = 0 erases points 0 to 2, k = 1 erases 2 to 4 and k = 3 erases
    // 7 to 9. In the middle case points 0, 1, 5 and 6 form the merged curve.
    points.erase(at(points, Index(first)), at(points, Index(first) + 3));
    auto eraseAt = [&](auto& list, std::size_t i) {
        if (i < list.size()) list.erase(at(list, i));
    };
    eraseAt(modes, Index(k));
    eraseAt(angles, Index(k));
    // Anchor lists are erased at k, but there is one curve fewer than anchors, so the last anchor
    // maps to curve k - 1. When two curves merge, the result keeps the width curves of the earlier
    // one.
    const std::size_t curve = Index(last ? k - 1 : k);
    eraseAt(segmentLengths, curve);
    eraseAt(segmentEndDistance, curve);
    eraseAt(widthCurves, curve);
    eraseAt(leftWidthCurves, curve);
    eraseAt(rightWidthCurves, curve);
    ComputeLenghts();
    onChange.Raise(true);
}

void BezierSpline::SetWidthCurve(int index, const engine::AnimationCurve& widthCurve,
                                 const engine::AnimationCurve& leftWidthCurve,
                                 const engine::AnimationCurve& rightWidthCurve) {
    if (index < 0 || index >= CurveCount()) {
        OutOfRange("SetWidthCurve", index, Index(CurveCount()));
        return;
    }
    const std::size_t i = Index(index);
    // Grows a short list just far enough to hold this index, filling any gap with default curves.
    // No onChange is raised here, so a caller that needs listeners to react must see to that
    // itself.
    for (auto* list : {&widthCurves, &leftWidthCurves, &rightWidthCurves}) {
        if (list->size() <= i) list->resize(i + 1);
    }
    widthCurves[i] = widthCurve;
    leftWidthCurves[i] = leftWidthCurve;
    rightWidthCurves[i] = rightWidthCurve;
}
