#pragma once
// A track piece. Its header is clean; its source uses an element while elements place themselves on
// the track: a folder cycle that only the source shows.
struct Piece {
    int Count() const;
};
