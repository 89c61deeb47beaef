#pragma once
// What a trap's mover tells anyone who has to judge where the trap will be (the bot): how often its
// motion repeats, whether it only turns its part in place, and how it started (side and wait).
namespace Quillo {

class TrapMover {
public:
    virtual ~TrapMover() = default;
    // Seconds until the motion repeats itself.
    virtual float motionPeriod() const = 0;
    // It only turns its part about the part's own axis: a round blade or ball sweeps nothing by it.
    virtual bool onlySpins() const { return false; }
    // The first swing went from the left end (false for movers without sides).
    virtual bool startedLeft() const { return false; }
    // Seconds it stood still before its first move.
    virtual float startDelay() const { return 0.0f; }
    // Each half of its period retraces the other backwards (there and back with the same easing, no
    // wait at the ends): where it will be mirrors where it was, about its last turn.
    virtual bool swingsBack() const { return false; }
};

}  // namespace Quillo
