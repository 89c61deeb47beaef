#pragma once
// What a weight wall asks of the animal tower that runs into it. The wall meets one of the tower's
// animals: each names its tower (ITowerMember); the runner's object carries the tower as well.
namespace Quillo {

class ITower {
public:
    virtual ~ITower() = default;
    virtual float towerWeight() const = 0;
    // The tower already fell at a wall: it does not fall again.
    virtual bool hasLost() const = 0;
    // Too light for the wall: every animal falls apart.
    virtual void ActivateAllRagdolls() = 0;
};

class ITowerMember {
public:
    virtual ~ITowerMember() = default;
    // The tower it was added to; null while it waits on the track.
    virtual ITower* tower() const = 0;
};

}  // namespace Quillo
