#pragma once
// The track: a piecewise cubic Bezier spline in its object's local space, addressed by spline
// distance. Inside a curve, distance maps linearly onto the curve parameter (no arc-length
// reparametrisation) and lengths are the cheap chord/polygon estimate; every consumer relies on
// that same mapping, so it must never be "improved" in one place only.
//
// Distance queries scan the end-distance table and evaluate one curve; they never allocate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"

// What an anchor imposes on its two neighbouring handles.
enum class BezierControlPointMode : std::int32_t {
    Free = 0,      // handles are independent
    Aligned = 1,   // the enforced handle stays on the line through the anchor, keeping its distance
    Mirrored = 2,  // the enforced handle mirrors the fixed one through the anchor
};

class BezierSpline : public engine::Component {
public:
    // Where a query lands: curve `i`, whose first control point is `p` (= 3i), at local parameter `t`.
    struct SplinePosition {
        std::int32_t p = 0;
        std::int32_t i = 0;
        float t = 0;
    };

    // Everything a swept mesh needs at one distance, from a single table scan. `point` is in the
    // spline's local space; the vectors are world-space like the other direction queries. `side` is
    // the horizontal normal rotated by the bank angle about `direction` (it points to the left of
    // travel); `up` = side x direction.
    struct Section {
        glm::vec3 point{0.0f};
        glm::vec3 direction{0.0f};
        glm::vec3 side{0.0f};
        glm::vec3 up{0.0f};
        float angle = 0;
        float width = 0;
        float leftWidth = 0;
        float rightWidth = 0;
    };

    // Stored data. Anchors are points 0, 3, 6, ...; curve c uses points 3c .. 3c + 3.
    std::vector<glm::vec3> points;
    std::vector<BezierControlPointMode> modes;  // one per anchor
    std::vector<float> angles;                  // bank in degrees per anchor, cumulative
    std::vector<float> segmentLengths;          // per curve
    std::vector<float> segmentEndDistance;      // per curve, running sum (kept absolute by RemoveFirstCurve)
    // Per curve; an empty curve means "no multiplier" (reads as 0).
    std::vector<engine::AnimationCurve> widthCurves;
    std::vector<engine::AnimationCurve> leftWidthCurves;
    std::vector<engine::AnimationCurve> rightWidthCurves;
    // Raised after a change; true asks dependants to rebuild now, false allows a lazy rebuild.
    engine::Event<bool> onChange;
    // Blends bank angles between two anchors in distance queries (authored data).
    engine::AnimationCurve easeInOutCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float baseWidth = 4.5f;

    // --- counts and distances ---------------------------------------------------------------
    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return points.empty() ? 0 : (static_cast<int>(points.size()) - 1) / 3; }
    float TotalLength() const;
    float FirstCurveEndDist() const;
    float FirstCurveStartDist() const;

    // --- queries by spline distance ---------------------------------------------------------
    // Beyond the end clamps to the end; before the start extrapolates into curve 0 with t < 0.
    SplinePosition GetSplineFromDist(float dist) const;
    glm::vec3 GetPointFromDist(float dist) const;          // local space
    glm::vec3 GetPointInWorldFromdist(float dist) const;
    glm::vec3 GetVelocityFromdist(float dist) const;       // world space
    glm::vec3 GetDirectionFromDist(float dist) const;
    glm::vec3 GetNormalFromdist(float dist) const;         // horizontal, left of travel
    float GetAngleFromdist(float dist) const;              // eased between the curve's anchors
    float GetWidthMultiplierFromdist(float dist) const;
    float GetLeftWidthMultiplierFromdist(float dist) const;
    float GetRightWidthMultiplierFromdist(float dist) const;
    Section GetSectionFromDist(float dist) const;

    // --- queries by global parameter t in [0, 1] (authoring) ---------------------------------
    SplinePosition GetSplineFromTime(float t) const;
    glm::vec3 GetPoint(float t) const;
    glm::vec3 GetPointInWorld(float t) const;
    glm::vec3 GetVelocity(float t) const;
    glm::vec3 GetDirection(float t) const;
    float GetAngle(float t) const;  // linear between anchors, no ease
    glm::vec3 GetNormal(float t) const;

    // --- building --------------------------------------------------------------------------
    // One straight curve along local Z from `offset` to `offset + length`. Raises no event.
    void Reset(float length, float offset);
    void Reset() { Reset(20.0f, -20.0f); }
    // Appends a curve (two handles and the end anchor). The join anchor first applies its own
    // mode to point1; bank angles accumulate; the tables are extended, not recomputed.
    void AddCurveAtEnd(const glm::vec3& point1, const glm::vec3& point2, const glm::vec3& point3, float angleDiff,
                       const engine::AnimationCurve& widthCurve, const engine::AnimationCurve& leftWidthCurve,
                       const engine::AnimationCurve& rightWidthCurve, BezierControlPointMode bezierControlPointMode);
    // Drops curve 0; the others keep their absolute distances.
    void RemoveFirstCurve();
    void ComputeLenghts();
    void EnforceMode(int index);

    // --- authoring -------------------------------------------------------------------------
    glm::vec3 GetControlPoint(int index) const;
    void SetControlPoint(int index, const glm::vec3& point);
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);
    float GetControlPointAngle(int index) const;
    void SetControlPointAngle(int index, float angle);
    void AddCurve(int index);
    void RemoveCurve(int index);
    void SetWidthCurve(int index, const engine::AnimationCurve& widthCurve,
                       const engine::AnimationCurve& leftWidthCurve, const engine::AnimationCurve& rightWidthCurve);

private:
    // False (with an error line) when the tables cannot answer a query.
    bool Locate(float dist, SplinePosition& out) const;
    bool LocateTime(float t, SplinePosition& out) const;
    glm::vec3 PointAt(const SplinePosition& s) const;
    glm::vec3 VelocityAt(const SplinePosition& s) const;
    static glm::vec3 NormalFromVelocity(const glm::vec3& velocity);
    float EasedAngleAt(const SplinePosition& s) const;
    static float Multiplier(const std::vector<engine::AnimationCurve>& curves, const SplinePosition& s);
    static bool ValidAnchorSlot(int index, std::size_t size, const char* operation);
};
