/*
 * Cuts convex solids with planes by working on their face polygons alone. Box makes the starting
 * solid, Split clips the faces against one plane and caps both halves, and Slice repeats Split on
 * the largest piece until it has enough. Volume and Centroid steer those cuts, and BuildMesh turns
 * a piece into triangles. All of this relies on corners running counter-clockwise seen from
 * outside: the sign of the volume and the winding of the triangles follow from that order.
 */
#include "engine/fracture/ConvexPiece.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Newell's normal: robust for any planar polygon, its length twice the area.
glm::vec3 AreaNormal(const std::vector<glm::vec3>& pts) {
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const glm::vec3& a = pts[i];
        const glm::vec3& b = pts[(i + 1) % pts.size()];
        // Each edge adds its share to all three components. The unit square (0,0,0), (1,0,0),
        // (1,1,0), (0,1,0) gets 2 in z from its third edge and nothing from the others: length 2
        // for area 1, pointing at the side that sees it counter-clockwise.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Drops corners that repeat their predecessor (cuts through a corner make them).
void DropRepeats(std::vector<glm::vec3>& pts, float eps) {
    std::vector<glm::vec3> out;
    out.reserve(pts.size());
    for (const glm::vec3& p : pts) {
        // Compares with the last corner kept, not the last one read, so a run of close corners
        // shrinks to its first. The loop below does the same across the seam between the last
        // corner and the first.
        if (out.empty() || glm::distance(out.back(), p) > eps) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= eps) out.pop_back();
    pts = std::move(out);
}

// A face worth keeping: three corners or more and some area.
bool Usable(const std::vector<glm::vec3>& pts, float eps) {
    return pts.size() >= 3 && glm::length(AreaNormal(pts)) > eps * eps;
}

// Any unit vector at a right angle to n.
glm::vec3 Perpendicular(const glm::vec3& n) {
    // The helper axis must not run along n, or the cross product vanishes and normalising it gives
    // NaN. From |n.x| = 0.9 upwards the y axis is far enough from n.
    const glm::vec3 other = std::fabs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(n, other));
}

// The polygon closing a cut: the corners lying in the plane, ordered counter-clockwise about `normal`.
std::vector<glm::vec3> CapPolygon(std::vector<glm::vec3> pts, const glm::vec3& normal, float eps) {
    std::vector<glm::vec3> unique;
    // Neighbouring faces share corners and cut edges, so the same point arrives once from each of
    // them. The copies must merge, or the cap would get edges of no length.
    for (const glm::vec3& p : pts) {
        bool seen = false;
        for (const glm::vec3& q : unique) seen = seen || glm::distance(p, q) <= eps;
        if (!seen) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    // The average of the corners lies inside a convex polygon, so sorting by the angle around it
    // yields the outline.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : unique) centre += p;
    centre /= static_cast<float>(unique.size());
    // u, v and normal form a right-handed frame, which makes a rising angle counter-clockwise
    // about normal.
    const glm::vec3 u = Perpendicular(normal);
    const glm::vec3 v = glm::cross(normal, u);
    std::sort(unique.begin(), unique.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return std::atan2(glm::dot(a - centre, v), glm::dot(a - centre, u)) <
               std::atan2(glm::dot(b - centre, v), glm::dot(b - centre, u));
    });
    return unique;
}

float Tolerance(const Bounds& b) {
    // Scales with the piece: a longest side of 2 gives 0.00002. The floor keeps the tolerance
    // above zero for tiny pieces.
    const glm::vec3 s = b.size();
    return std::max(1e-5f * std::max({s.x, s.y, s.z}), 1e-7f);
}

}  // namespace

ConvexPiece ConvexPiece::Box(const glm::vec3& min, const glm::vec3& max) {
    ConvexPiece piece;
    // The two corners may come in any order; a box flat along some axis returns without faces,
    // which counts as empty.
    const glm::vec3 lo = glm::min(min, max), hi = glm::max(min, max);
    const glm::vec3 size = hi - lo;
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) return piece;
    const auto corner = [&](int x, int y, int z) {
        return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    // Per side the outward normal and four corners, each a choice of low (0) or high (1) for x, y
    // and z.
    const struct {
        glm::vec3 normal;
        int c[4][3];
    } sides[6] = {
        {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
        {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
        {{0, 1, 0}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
        {{0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
        {{0, 0, 1}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
    };
    for (const auto& s : sides) {
        Face f;
        f.normal = s.normal;
        for (const auto& c : s.c) f.points.push_back(corner(c[0], c[1], c[2]));
        // Whatever order the table gives, store the corners counter-clockwise seen from outside.
        if (glm::dot(AreaNormal(f.points), f.normal) < 0.0f) std::reverse(f.points.begin(), f.points.end());
        piece.m_faces.push_back(std::move(f));
    }
    return piece;
}

Bounds ConvexPiece::bounds() const {
    // The first corner seeds both limits, so the zeros they start with count only when there are
    // no corners at all.
    bool first = true;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const Face& f : m_faces) {
        for (const glm::vec3& p : f.points) {
            lo = first ? p : glm::min(lo, p);
            hi = first ? p : glm::max(hi, p);
            first = false;
        }
    }
    Bounds b;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

float ConvexPiece::Volume() const {
    if (empty()) return 0.0f;
    // Sums signed tetrahedra from r to the fan triangles of each face. For a closed solid any r
    // gives the same sum; one in the middle keeps the products small and the rounding low. In a
    // unit cube each face adds 1/6, in total 1.
    const glm::vec3 r = bounds().center;
    float volume = 0.0f;
    for (const Face& f : m_faces) {
        for (std::size_t i = 1; i + 1 < f.points.size(); ++i) {
            volume += glm::dot(f.points[0] - r, glm::cross(f.points[i] - r, f.points[i + 1] - r)) / 6.0f;
        }
    }
    return std::max(volume, 0.0f);
}

glm::vec3 ConvexPiece::Centroid() const {
    const glm::vec3 r = bounds().center;
    float volume = 0.0f;
    glm::vec3 sum(0.0f);
    for (const Face& f : m_faces) {
        for (std::size_t i = 1; i + 1 < f.points.size(); ++i) {
            const float v = glm::dot(f.points[0] - r, glm::cross(f.points[i] - r, f.points[i + 1] - r)) / 6.0f;
            volume += v;
            // A tetrahedron's centre is the mean of its four corners, weighted here by its signed
            // volume. Without a positive total the division is skipped and the centre of the
            // bounds is returned.
            sum += v * (r + f.points[0] + f.points[i] + f.points[i + 1]) * 0.25f;
        }
    }
    if (volume > 0.0f) return sum / volume;
    return r;
}

std::pair<ConvexPiece, ConvexPiece> ConvexPiece::Split(const glm::vec3& normal, float offset) const {
    std::pair<ConvexPiece, ConvexPiece> out;
    const float len = glm::length(normal);
    // A normal of zero or NaN length defines no plane, so the whole piece comes back as the part
    // behind.
    if (empty() || !(len > 0.0f)) {
        out.first = *this;
        return out;
    }
    // Normal and offset shrink together, which leaves the plane where it was: (0,2,0) with 3
    // becomes (0,1,0) with 1.5. Distances below are then in real units and can be compared with
    // eps.
    const glm::vec3 n = normal / len;
    const float d = offset / len;
    const float eps = Tolerance(bounds());

    bool anyBehind = false, anyFront = false;
    for (const Face& f : m_faces) {
        for (const glm::vec3& p : f.points) {
            const float s = glm::dot(n, p) - d;
            anyBehind = anyBehind || s < -eps;
            anyFront = anyFront || s > eps;
        }
    }
    // A plane that only touches the piece within eps counts as a miss, so no paper-thin part is
    // cut off.
    if (!anyFront) {
        out.first = *this;
        return out;
    }
    if (!anyBehind) {
        out.second = *this;
        return out;
    }

    std::vector<glm::vec3> onPlane;
    for (const Face& f : m_faces) {
        Face back{{}, f.normal, f.interior};
        Face front{{}, f.normal, f.interior};
        const std::size_t count = f.points.size();
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3& a = f.points[i];
            const glm::vec3& b = f.points[(i + 1) % count];
            const float sa = glm::dot(n, a) - d;
            const float sb = glm::dot(n, b) - d;
            // A corner within eps of the plane has side 0 and goes to both parts as it is. Only an
            // edge whose ends lie strictly on opposite sides gets a new corner.
            const int sideA = sa > eps ? 1 : (sa < -eps ? -1 : 0);
            const int sideB = sb > eps ? 1 : (sb < -eps ? -1 : 0);
            if (sideA <= 0) back.points.push_back(a);
            if (sideA >= 0) front.points.push_back(a);
            if (sideA == 0) onPlane.push_back(a);
            if (sideA * sideB < 0) {
                // The distances give the crossing point: sa = -1 and sb = 3 put it at 0.25 of the
                // way from a to b. Opposite signs beyond eps keep the divisor away from zero.
                const glm::vec3 q = a + (b - a) * (sa / (sa - sb));
                back.points.push_back(q);
                front.points.push_back(q);
                onPlane.push_back(q);
            }
        }
        DropRepeats(back.points, eps);
        DropRepeats(front.points, eps);
        // A face that meets one side only in a corner or an edge leaves a degenerate polygon
        // there, which is dropped.
        if (Usable(back.points, eps)) out.first.m_faces.push_back(std::move(back));
        if (Usable(front.points, eps)) out.second.m_faces.push_back(std::move(front));
    }

    // Each part is closed by the cut: the part behind faces out along +n, the one in front along -n.
    std::vector<glm::vec3> cap = CapPolygon(onPlane, n, eps);
    if (Usable(cap, eps)) {
        out.first.m_faces.push_back(Face{cap, n, true});
        // The front part sees the cap from the other side, so its corners run backwards to stay
        // counter-clockwise about -n.
        std::reverse(cap.begin(), cap.end());
        out.second.m_faces.push_back(Face{std::move(cap), -n, true});
    }
    // Fewer than four faces cannot enclose a volume; clearing them leaves no stray faces behind.
    if (out.first.empty()) out.first = ConvexPiece();
    if (out.second.empty()) out.second = ConvexPiece();
    return out;
}

std::vector<ConvexPiece> ConvexPiece::Slice(const ConvexPiece& whole, const SliceSettings& settings, std::mt19937& rng) {
    std::vector<ConvexPiece> pieces;
    const float total = whole.Volume();
    if (whole.empty() || !(total > 0.0f) || settings.count < 1) return pieces;
    pieces.push_back(whole);
    const int wanted = settings.count;
    // A piece smaller than this share of an even split is a sliver not worth a body.
    const float minVolume = total / static_cast<float>(wanted) * 0.1f;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> turn(0.0f, 2.0f * Mathf::PI);

    // A refused cut uses up an attempt, so the cap of eight tries per wanted piece ends the loop
    // even when no cut is accepted.
    for (int attempt = 0; static_cast<int>(pieces.size()) < wanted && attempt < wanted * 8; ++attempt) {
        std::size_t largest = 0;
        float largestVolume = -1.0f;
        std::vector<float> volumes(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            volumes[i] = pieces[i].Volume();
            if (volumes[i] > largestVolume) {
                largestVolume = volumes[i];
                largest = i;
            }
        }
        const ConvexPiece& piece = pieces[largest];
        const Bounds b = piece.bounds();
        int axis = 0;
        for (int k = 1; k < 3; ++k) {
            if (b.extents[k] > b.extents[axis]) axis = k;
        }
        glm::vec3 n(0.0f);
        n[axis] = 1.0f;
        const float lean = unit(rng) * settings.maxTilt;
        if (lean != 0.0f) {
            const float spin = turn(rng);
            const glm::vec3 u = Perpendicular(n);
            // side is at a right angle to n, so lean is the full tilt and spin only picks its
            // direction.
            const glm::vec3 side = u * std::cos(spin) + glm::cross(n, u) * std::sin(spin);
            n = glm::normalize(Quat::AngleAxis(lean, side) * n);
        }
        glm::vec3 through = piece.Centroid();
        // With jitter 0.3 and a half size of 2 the cut moves at most 0.6 from the centroid along
        // the axis.
        through[axis] += unit(rng) * settings.jitter * b.extents[axis];
        auto [behind, front] = piece.Split(n, glm::dot(n, through));
        // Both halves must pass: with volume 80 and 8 pieces wanted, each needs at least 1. On
        // refusal the list is unchanged and the next attempt draws a new plane.
        if (behind.Volume() < minVolume || front.Volume() < minVolume) continue;
        // piece refers into the vector, so it must not be used from here on: its slot is
        // overwritten and push_back may move the storage.
        pieces[largest] = std::move(behind);
        pieces.push_back(std::move(front));
    }
    return pieces;
}

std::shared_ptr<Mesh> ConvexPiece::BuildMesh(const glm::vec3& origin, const glm::vec4& surfaceColor,
                                             const glm::vec4& interiorColor) const {
    auto mesh = std::make_shared<Mesh>();
    std::vector<std::uint32_t> triangles;
    for (const Face& f : m_faces) {
        const glm::vec3 n = glm::normalize(f.normal);
        const glm::vec3 u = Perpendicular(n);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec4 color = f.interior ? interiorColor : surfaceColor;
        // Faces share no vertices, since each needs its own normal and colour at the edges; first
        // is where this face's corners begin.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const glm::vec3& p : f.points) {
            mesh->vertices.push_back(p - origin);
            mesh->normals.push_back(n);
            // Measured before origin is subtracted, so faces of different pieces with the same
            // normal and plane continue one texture layout.
            mesh->uv.emplace_back(glm::dot(p, u), glm::dot(p, v));
            mesh->colors.push_back(color);
        }
        // A fan over the counter-clockwise corners: each triangle's face normal agrees with n.
        for (std::uint32_t i = 1; i + 1 < f.points.size(); ++i) triangles.insert(triangles.end(), {first, first + i, first + i + 1});
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
