#pragma once
// A closed convex polyhedron kept as its faces: the shape a fracture cuts. A piece only ever gets
// cut by planes, so every piece stays convex and closed, and its convex hull is the piece itself
// (a convex mesh collider fits it exactly).
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class ConvexPiece {
public:
    // A planar convex polygon, its corners counter-clockwise seen from outside along `normal`.
    struct Face {
        std::vector<glm::vec3> points;
        glm::vec3 normal{0.0f};
        bool interior = false;  // made by a cut, not part of the original surface
    };

    // How Slice spreads its cuts.
    struct SliceSettings {
        int count = 8;
        // Cut offset from a piece's centre, as a fraction of its half size along the cut axis.
        float jitter = 0.3f;
        // Largest lean of a cut plane away from the piece's longest axis, degrees.
        float maxTilt = 20.0f;
    };

    ConvexPiece() = default;
    // The box between two corners; empty when it has no volume.
    static ConvexPiece Box(const glm::vec3& min, const glm::vec3& max);

    const std::vector<Face>& faces() const { return m_faces; }
    bool empty() const { return m_faces.size() < 4; }
    float Volume() const;
    // Centre of the volume (of the corners for a piece without volume).
    glm::vec3 Centroid() const;
    Bounds bounds() const;

    // The parts behind (dot(normal, x) < offset) and in front of the plane, in that order. A plane
    // that misses the piece leaves one part empty and the other the whole piece.
    std::pair<ConvexPiece, ConvexPiece> Split(const glm::vec3& normal, float offset) const;

    // Cuts `whole` into up to `settings.count` pieces: the largest piece is cut again across its
    // longest axis near its middle until there are enough. Slivers are refused, so a thin or empty
    // whole may give fewer pieces (none when it has no volume).
    static std::vector<ConvexPiece> Slice(const ConvexPiece& whole, const SliceSettings& settings, std::mt19937& rng);

    // Flat-shaded triangles with vertices relative to `origin`, the original surface and the cut
    // faces coloured apart (vertex colours, multiplied by the material's colour).
    std::shared_ptr<Mesh> BuildMesh(const glm::vec3& origin, const glm::vec4& surfaceColor,
                                    const glm::vec4& interiorColor) const;

private:
    std::vector<Face> m_faces;
};

}  // namespace engine
