#pragma once
#include "game/track/Piece.h"
