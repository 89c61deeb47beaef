/*
 * Reports a count of one for a piece, which holds no state.
 */
#include "game/track/Piece.h"

#include "game/elements/Element.h"

int Piece::Count() const { return 1; }
