#pragma once
// What the level generation needs of the runner: where it is on the track, and the calls through
// which it hands over the limits of each fixed step and the hole transitions.
namespace Quillo {

class ITrackRunner {
public:
    virtual ~ITrackRunner() = default;
    virtual float splineDist() const = 0;
    virtual float posX() const = 0;  // lateral, positive to the right of travel
    virtual float posY() const = 0;  // height above the road surface
    virtual float radius() const = 0;
    virtual float height() const = 0;
    virtual bool isDead() const = 0;
    // Lateral minimum and maximum, floor and ceiling heights at the runner's distance.
    virtual void SetLimits(float xMin, float xMax, float floor, float ceiling) = 0;
    // Over a hole or not, following the spline or not, and the distance to land at (-1: none).
    virtual void SetSplineInfos(bool isOverHole, bool isFollowingSpline, float landingDist) = 0;
    virtual void SetHoleOffsetY(float offset) = 0;
};

}  // namespace Quillo
