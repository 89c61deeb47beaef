#pragma once
// A track piece that is an element, while elements place themselves on the track: a folder cycle.
#include "game/elements/Element.h"
