/*
 * Sweeps a road profile, optionally with rounded top edges, along a spline and stores it as a mesh
 * with two submeshes: the top, and the sides with bottom and end faces. Init binds a spline and
 * subscribes to its change event, which either rebuilds at once or marks the road dirty; Init
 * itself builds nothing. GenerateMesh prepares the 2D profile, places a copy (a "ring") at each
 * sampled distance, drops rings that a straight span can replace, then connects the rest. Vertex
 * indices follow from the ring layout: 8 profile points, then the rounding points of the right
 * edge, then those of the left.
 */
#include "game/track/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/track/BezierSpline.h"
#include "game/track/RoadMeshRebuildSystem.h"

namespace {
using Index = std::uint32_t;
}  // namespace

void RoadMesh::Awake() {
    m_UVXs = {0.0f, 1.0f};
    // Init may already have given a spline while a template was being built.
    if (!m_spline) m_spline = GetComponent<BezierSpline>();
    if (!m_meshFilter) m_meshFilter = GetComponent<engine::MeshFilter>();
    if (!m_meshFilter) m_meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    engine::World::Get().GetOrAddSystem<RoadMeshRebuildSystem>().Register(this);
}

void RoadMesh::OnDestroy() {
    // The subscribed callback holds a bare this pointer, so it must be gone before the object is.
    m_splineSubscription.Reset();
    // FindSystem rather than GetOrAddSystem, so that teardown does not create a system just to
    // leave it.
    if (auto* system = engine::World::Get().FindSystem<RoadMeshRebuildSystem>()) system->Unregister(this);
}

void RoadMesh::Init(BezierSpline* spline, float width, float startDist) {
    m_width = width;
    m_startDist = startDist;
    m_spline = spline;
    // Drops the previous spline's subscription first, so a road that is given another spline, or
    // null, no longer reacts to the old one.
    m_splineSubscription.Reset();
    if (spline) m_splineSubscription = spline->onChange.Subscribe([this](bool regenerate) { GenerateMesh(regenerate); });
}

void RoadMesh::GenerateMesh(bool regenerate) {
    if (regenerate) GenerateMesh();
    else SetDirty();
}

// Turns a profile height (0 at the surface, -m_height at the bottom) into a v coordinate from 1
// down to 0. Unless the type is FullFront, heights within the rounding radius count as the
// surface: with height 2 and diameter 0.5, y = -0.25 gives 1, where FullFront gives 0.875.
float RoadMesh::GetYValue(float y) const {
    const float r = m_subdivDiameter * 0.5f;
    if (m_sideUvsType != SideUVsType::FullFront && y >= -r) y = 0.0f;
    if (m_height == 0.0f) return 1.0f;  // a flat road has nothing below its surface
    return 1.0f - std::fabs(y / m_height);
}

glm::vec2 RoadMesh::DegreeToVector2(float degree) { return RadianToVector2(degree * 0.017453292f); }

glm::vec2 RoadMesh::RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }

// Fills the 8 base points and returns how many rounding points each ring needs besides them.
// Negative x is the right of travel. The pairs 0-1, 2-3, 4-5 and 6-7 are the top, left side,
// bottom and right side; when rounded, the sides start one radius lower to leave room for the
// curve.
int RoadMesh::PrepareShapes() {
    const float hw = m_width * 0.5f;
    const float h = m_height;
    const bool rounded = Rounded();
    const float sideTop = rounded ? -m_subdivDiameter * 0.5f : 0.0f;
    // Corners are duplicated so that each face gets its own normals and texture coordinates.
    m_shape = {glm::vec2(-hw, 0),  glm::vec2(hw, 0),   glm::vec2(hw, sideTop), glm::vec2(hw, -h),
               glm::vec2(hw, -h),  glm::vec2(-hw, -h), glm::vec2(-hw, -h),     glm::vec2(-hw, sideTop)};
    return rounded ? 2 * m_subdivisions : 0;
}

// Makes n points per edge on a quarter circle, from the outermost point at the side's top upwards.
// With n = 3 the angles are 0, 30 and 60 degrees. With n = 1 only the 0-degree point exists, so
// the edge becomes a single bevel.
void RoadMesh::CreateExtraShapes(int extraCount) {
    const int n = extraCount / 2;
    const float hw = m_width * 0.5f;
    const float r = m_subdivDiameter * 0.5f;
    // The 90-degree step is the top edge point itself, so it is not generated here.
    const float step = extraCount < 3 ? 0.0f : 90.0f / static_cast<float>(n);
    m_extraShape.resize(static_cast<std::size_t>(2 * n));
    for (int k = 0; k < n; ++k) {
        const glm::vec2 cs = DegreeToVector2(static_cast<float>(k) * step);
        m_extraShape[static_cast<std::size_t>(k)] = {-hw - r * cs.x, -r + r * cs.y};
        m_extraShape[static_cast<std::size_t>(n + k)] = {hw + r * cs.x, -r + r * cs.y};
    }
}

// Joins profile points A and B of one ring to the same points of the next. m_inverted reverses the
// winding but keeps the same diagonal, from B on the first ring to A on the next.
void RoadMesh::AddQuad(std::vector<std::uint32_t>& triangles, int startOffset, int nextOffset, int vertA,
                       int vertB) const {
    const Index a0 = static_cast<Index>(startOffset + vertA);
    const Index b0 = static_cast<Index>(startOffset + vertB);
    const Index a1 = static_cast<Index>(startOffset + nextOffset + vertA);
    const Index b1 = static_cast<Index>(startOffset + nextOffset + vertB);
    if (m_inverted) triangles.insert(triangles.end(), {b0, a0, a1, b0, a1, b1});
    else triangles.insert(triangles.end(), {a0, b0, a1, b0, b1, a1});
}

// Compacts the kept rings to the front of both arrays and returns their number; the caller trims
// the rest. The first and last rings always survive. ringDist is left as it was, so its indices
// still mean the original rings.
int RoadMesh::DropStraightRings(std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uvs, const std::vector<float>& ringDist,
                                int ringSize) const {
    // A long flat quad lights and fogs like the short ones it replaces only while its corners do:
    // spans stay short enough for per-vertex fog to follow the distance closely.
    constexpr int kLongestSpan = 16;
    const int rings = static_cast<int>(ringDist.size());
    const auto at = [&](int ring, int k) { return static_cast<std::size_t>(ring * ringSize + k); };
    // Whether every ring strictly between `from` and `to` lies on the blend of the two.
    const auto straight = [&](int from, int to) {
        const float span = ringDist[static_cast<std::size_t>(to)] - ringDist[static_cast<std::size_t>(from)];
        // Coincident rings have no span to blend over, and dividing by it would fail.
        if (!(span > 0.0f)) return false;
        for (int i = from + 1; i < to; ++i) {
            const float t = (ringDist[static_cast<std::size_t>(i)] - ringDist[static_cast<std::size_t>(from)]) / span;
            for (int k = 0; k < ringSize; ++k) {
                const glm::vec3 p = vertices[at(from, k)] + (vertices[at(to, k)] - vertices[at(from, k)]) * t;
                const glm::vec2 uv = uvs[at(from, k)] + (uvs[at(to, k)] - uvs[at(from, k)]) * t;
                const glm::vec3 dp = vertices[at(i, k)] - p;
                const glm::vec2 duv = uvs[at(i, k)] - uv;
                // Squared lengths are compared to avoid a root. The one tolerance limits both the
                // position error and the texture coordinate error.
                if (glm::dot(dp, dp) > m_tolerance * m_tolerance || glm::dot(duv, duv) > m_tolerance * m_tolerance) return false;
            }
        }
        return true;
    };
    int kept = 1;  // ring 0 stays where it is
    for (int from = 0; from + 1 < rings;) {
        // The longest straight span by bisection (a bend fails the first, one-ring test): each test
        // checks every ring it skips, so what is dropped always lies within the tolerance.
        int to = from + 1;
        if (from + 2 < rings && straight(from, from + 2)) {
            int hi = std::min(rings - 1, from + kLongestSpan);
            to = from + 2;
            while (to < hi) {
                // Rounding up guarantees progress: with to = 15 and hi = 16 the middle is 16,
                // where rounding down would give 15 forever. On a straight road with enough rings
                // the tests from ring 0 go 2, 9, 13, 15, 16.
                const int mid = (to + hi + 1) / 2;
                if (straight(from, mid)) to = mid;
                else hi = mid - 1;
            }
        }
        // kept never exceeds to, so a copy only goes forward in the array, and the rings from `to`
        // on, which later tests read, are still the originals.
        if (to != kept) {
            std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(at(to, 0)), ringSize, vertices.begin() + static_cast<std::ptrdiff_t>(at(kept, 0)));
            std::copy_n(uvs.begin() + static_cast<std::ptrdiff_t>(at(to, 0)), ringSize, uvs.begin() + static_cast<std::ptrdiff_t>(at(kept, 0)));
        }
        ++kept;
        from = to;
    }
    return kept;
}

void RoadMesh::GenerateMesh() {
    BezierSpline* spline = m_spline.get();
    if (!spline) return;
    if (spline->CurveCount() == 0 || spline->segmentEndDistance.empty()) {
        engine::Log::Error("RoadMesh - GenerateMesh: the spline has no curve");
        return;
    }
    if (!(m_precision > 0.0f)) {
        engine::Log::ErrorF("RoadMesh - GenerateMesh: precision must be positive (is {})", m_precision);
        return;
    }

    const int extra = PrepareShapes();
    if (extra > 0) {
        CreateExtraShapes(extra);
        // One over the number of rounding points per edge, so that k times it is the fraction of
        // the way around the edge.
        m_cornerUVStep = 1.0f / (static_cast<float>(extra) * 0.5f);
    }
    const int n = extra / 2;
    const bool rounded = extra > 0;
    const float halfWidth = m_width * 0.5f;
    const float d = m_subdivDiameter;
    const float r = d * 0.5f;

    // A piece starting past the track's end still gets its (coincident) start and end rings.
    const float drawn = std::max(std::min(std::max(m_drawDist, 0.0f), spline->TotalLength() - m_startDist), 0.0f);
    // The last ring is clamped to the drawn length. Starting at 90 on a track ending at 100, with
    // draw distance 50 and precision 4, drawn is 10 and steps is 2, giving 4 rings at 90, 94, 98
    // and 100.
    const int steps = static_cast<int>(drawn / m_precision);
    int rings = steps + 2;
    const int ringSize = 8 + extra;
    // Behind the rings come 4 vertices for each of the two end boxes, then 6 per rounding step at
    // each end: 12 * n, which is 6 * extra.
    const std::size_t vertexCount = static_cast<std::size_t>(rings * ringSize + 6 * extra + 8);

    std::vector<glm::vec3> vertices(vertexCount);
    std::vector<glm::vec2> uvs(vertexCount);
    std::vector<float> ringDist(static_cast<std::size_t>(rings));

    for (int i = 0; i < rings; ++i) {
        const float dist = m_startDist + std::min(m_precision * static_cast<float>(i), drawn);
        ringDist[static_cast<std::size_t>(i)] = dist;
        const BezierSpline::Section sec = spline->GetSectionFromDist(dist);
        const float w = sec.width, wl = sec.leftWidth, wr = sec.rightWidth;
        const float totalWidth = m_width + (2.0f * w + wl + wr);
        const auto place = [&](const glm::vec2& pt, float e) {
            // Widening pushes each half outwards by its own share: w applies to both sides, wl
            // only to the left and wr only to the right. e moves a point further out on whichever
            // side it lies.
            const float x = pt.x > 0.0f ? pt.x + w + wl + e : pt.x - wr - w - e;
            return sec.point + sec.up * pt.y + sec.side * x;
        };
        const std::size_t base = static_cast<std::size_t>(i * ringSize);

        // Top edges: 0 on the right, 1 on the left.
        for (int k = 0; k < 2; ++k) {
            vertices[base + k] = place(m_shape[static_cast<std::size_t>(k)], 0.0f);
            float u = m_UVXs[static_cast<std::size_t>(k)];
            if (m_topUvsType == TopUVsType::ScaleWithRoadAndBorders) {
                // Works out as 2d / totalWidth: a diameter of 0.5 on a total width of 10 gives
                // 0.1, so the flat top runs from 0.1 to 0.9.
                const float b = totalWidth != 0.0f ? 1.0f - (totalWidth - 2.0f * d) / totalWidth : 0.0f;
                u = k == 0 ? b : 1.0f - b;
            } else if (m_topUvsType == TopUVsType::Constant) {
                const float edge = k == 1 ? halfWidth + w + wl : -halfWidth - w - wr;
                // Fixes the texture's scale in world units with the unwidened centre at 0.5: a
                // half width of 2 and a size of 8 give 0.25 and 0.75. Widening adds texture
                // instead of stretching it.
                u = edge / m_constantUvSize + 0.5f;
            }
            uvs[base + k] = {u, dist};
        }
        // Sides and bottom stand out by r when rounded, to meet the rounded edges exactly.
        for (std::size_t k = 2; k < 8; ++k) {
            vertices[base + k] = place(m_shape[k], rounded ? r : 0.0f);
            // Here the distance is u and the height is v, the other way round from the top
            // surface.
            uvs[base + k] = {dist, GetYValue(m_shape[k].y)};
        }
        for (int j = 0; j < extra; ++j) {
            const std::size_t idx = base + 8 + static_cast<std::size_t>(j);
            vertices[idx] = place(m_extraShape[static_cast<std::size_t>(j)], 0.0f);
            const bool left = j >= n;
            float u = left ? 1.0f : 0.0f;
            if (m_topUvsType == TopUVsType::ScaleWithRoadAndBorders && totalWidth != 0.0f) {
                const float along = (d / totalWidth) * (static_cast<float>(left ? j - n : j) * m_cornerUVStep);
                u = left ? 1.0f - along : along;
            }
            uvs[idx] = {u, dist};
        }
    }

    if (m_tolerance > 0.0f) {
        rings = DropStraightRings(vertices, uvs, ringDist, ringSize);
        // Must happen before any index is computed, since the end faces are addressed from the
        // ring count. The trailing slots are still unfilled, so trimming loses nothing.
        vertices.resize(static_cast<std::size_t>(rings * ringSize + 6 * extra + 8));
        uvs.resize(vertices.size());
    }

    std::vector<std::uint32_t> top;
    std::vector<std::uint32_t> sides;
    const std::size_t segments = static_cast<std::size_t>(rings - 1);
    top.reserve(segments * 6 * static_cast<std::size_t>(1 + (extra > 1 ? 2 * n : 0)));
    sides.reserve(segments * 18 + 12 + 12 * static_cast<std::size_t>(n));
    for (int i = 0; i + 1 < rings; ++i) {
        const int start = ringSize * i;
        AddQuad(top, start, ringSize, 0, 1);
        if (extra > 1) {
            // Pairs are given from right to left across the top, so the rounding quads wind like
            // the flat one. The loop joins neighbouring points within each edge; the two calls
            // after it close the gaps to top points 0 and 1.
            for (int k = 0; k + 1 < n; ++k) {
                AddQuad(top, start, ringSize, 8 + n + k + 1, 8 + n + k);
                AddQuad(top, start, ringSize, 8 + k, 8 + k + 1);
            }
            AddQuad(top, start, ringSize, 8 + n - 1, 0);
            AddQuad(top, start, ringSize, 1, 8 + 2 * n - 1);
        }
        AddQuad(sides, start, ringSize, 2, 3);
        AddQuad(sides, start, ringSize, 4, 5);
        AddQuad(sides, start, ringSize, 6, 7);
    }

    // End faces, wound the same way whatever m_inverted says.
    const int endBase = rings * ringSize;
    const int lastRing = ringSize * (rings - 1);
    const auto shapeY = [&](int k) {
        return k < 8 ? m_shape[static_cast<std::size_t>(k)].y : m_extraShape[static_cast<std::size_t>(k - 8)].y;
    };
    // `ring` is the index of the ring's first vertex, not its number. Copies give the end faces
    // their own texture coordinates without disturbing the swept surface.
    const auto copyVertex = [&](int target, int ring, int k, float u) {
        vertices[static_cast<std::size_t>(target)] = vertices[static_cast<std::size_t>(ring + k)];
        uvs[static_cast<std::size_t>(target)] = {u, GetYValue(shapeY(k))};
    };
    // Right bottom, left bottom, left top, right top, taken from the side and bottom points so
    // that the box reaches the full rounded width.
    constexpr int kBox[4] = {6, 3, 2, 7};
    constexpr float kBoxU[4] = {1, 0, 0, 1};
    for (int c = 0; c < 4; ++c) {
        copyVertex(endBase + c, 0, kBox[c], kBoxU[c]);
        copyVertex(endBase + 4 + c, lastRing, kBox[c], kBoxU[c]);
    }
    const auto tri = [&](int a, int b, int c) {
        sides.insert(sides.end(), {static_cast<Index>(a), static_cast<Index>(b), static_cast<Index>(c)});
    };
    tri(endBase, endBase + 1, endBase + 2);
    tri(endBase + 2, endBase + 3, endBase);
    // The far face reverses the order of the near one, because it looks the other way.
    tri(endBase + 4, endBase + 6, endBase + 5);
    tri(endBase + 6, endBase + 4, endBase + 7);
    // Above the sides' tops the end faces close the rounded edges with a strip from right to left.
    for (int k = 0; k < n; ++k) {
        const int a = 8 + k, b = 8 + n + k;
        // The last step ends on the flat top's own edge points, 0 and 1, because the 90-degree
        // point is not among the rounding points.
        const int aNext = k + 1 < n ? a + 1 : 0;
        const int bNext = k + 1 < n ? b + 1 : 1;
        const int order[6] = {a, b, aNext, aNext, b, bNext};
        const int startFace = endBase + 8 + 6 * k;
        // Strips of the far end follow all those of the near end. With n = 2, offsets 0 to 7 hold
        // the boxes, 8 to 19 the near strips and 20 to 31 the far ones.
        const int endFace = endBase + 8 + 6 * n + 6 * k;
        constexpr float kStripU[6] = {1, 0, 1, 1, 0, 0};  // 1 on the right edge, 0 on the left
        for (int v = 0; v < 6; ++v) {
            copyVertex(startFace + v, 0, order[v], kStripU[v]);
            copyVertex(endFace + v, lastRing, order[v], kStripU[v]);
        }
        tri(startFace, startFace + 1, startFace + 2);
        tri(startFace + 3, startFace + 4, startFace + 5);
        tri(endFace, endFace + 2, endFace + 1);
        tri(endFace + 3, endFace + 5, endFace + 4);
    }

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = gameObject()->name();
    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uvs);
    // Top and sides go into separate submeshes so that each can have its own material. Normals and
    // bounds are computed only after both are in place.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(top), 0);
    mesh->SetTriangles(std::move(sides), 1);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // The road can be built before Awake has run, so the filter is looked up or added here too.
    if (!m_meshFilter) m_meshFilter = GetComponent<engine::MeshFilter>();
    if (!m_meshFilter) m_meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    m_meshFilter->sharedMesh = std::move(mesh);
}
