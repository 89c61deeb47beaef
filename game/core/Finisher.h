#pragma once
// The end stretch of a level. Nothing triggers its phase in this game; a level design that wants
// one calls Level::StartFinisher.
#include "engine/scene/Component.h"

namespace Quillo {

class Finisher : public engine::Component {
public:
    virtual void StartFinisher() {}
};

}  // namespace Quillo
