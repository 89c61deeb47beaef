#pragma once
// Meshes swept along the track in rings (the road, its border walls) need their rings only where
// the track bends or changes width: on a straight, even stretch the rings between two others lie
// on the straight line between them.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Moves the rings worth keeping to the front of `vertices` and `uvs` (rings of `ringSize` points,
// at the distances `ringDist` along the track) and returns how many are kept: the first, the last,
// and every one whose dropping would move a point or texture coordinate of a dropped ring by more
// than `tolerance` from the blend of the kept rings around it. Kept rings lie at most 16 apart.
int DropStraightRings(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uvs, const std::vector<float>& ringDist, int ringSize,
                      float tolerance);
