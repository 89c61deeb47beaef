/*
 * Places a box on the spline, works out the cross-sections of its mesh and tells how it limits a
 * player's movement. The record form of Configure feeds the numeric one, which sets the transform
 * and the stored sizes and then calls the derived class's GenerateMesh. SectionCorners and
 * LimitsWithTop both read those sizes, so they give useful answers only once Configure has stored
 * them.
 */
#include "game/elements/TrackBox.h"

#include <algorithm>
#include <memory>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillo {

void TrackBox::Configure(const GamePlayElementInfo& e, BezierSpline& spline) {
    AGameplayElement::Configure(e, spline);
    Configure(e.positionX, e.positionY, e.positionZ, e.length, e.width, e.height, spline);
}

void TrackBox::Configure(float positionX, float positionY, float positionZ, float length, float width, float height,
                         const BezierSpline& spline) {
    const BezierSpline::Section sec = spline.GetSectionFromDist(positionZ);
    const glm::vec3 point = spline.GetPointInWorldFromdist(positionZ);
    // The side vector points left, so a positionX of 2 moves the object 2 units to the right.
    transform()->SetLocalPosition(point - sec.side * positionX + sec.up * positionY);
    // The mesh carries the track's curvature and bank, so the object itself stays unrotated.
    transform()->SetLocalRotation(engine::Quat::identity);
    m_positionX = positionX;
    m_positionY = positionY;
    m_positionZ = positionZ;
    m_length = std::fabs(length);
    m_height = height;
    m_width = width;
    // Comes last, because the corners depend on the position and sizes set above.
    GenerateMesh(spline);
}

glm::vec2 TrackBox::GetBorders(float /*playerDist*/) const {
    if (m_positionY > 0.0f) return {m_positionX - m_width * 0.5f, m_positionX + m_width * 0.5f};
    return {0.0f, 0.0f};
}

glm::vec4 TrackBox::LimitsWithTop(float top, float xMin, float xMax, float posX, float posY,
                                  float playerHeight) const {
    const float px = m_positionX;
    const float py = m_positionY;
    const float hw = m_width * 0.5f;
    // The body overlaps the box vertically: it is a wall on the side the player is on.
    if (posY > py - playerHeight && posY < top - 0.2f) {
        // With centre 1 and width 2, a player at -1 may go no further right than 0.
        return posX < px ? glm::vec4(xMin, px - hw, kNoFloor, kNoCeiling)
                         : glm::vec4(px + hw, xMax, kNoFloor, kNoCeiling);
    }
    if (posX <= px - hw || posX >= px + hw) return {xMin, xMax, kNoFloor, kNoCeiling};
    // The 0.2 margin lifts a player slightly below the top onto it: with the top at 1, a height of
    // 0.9 gets floor 1.
    if (posY > top - 0.2f) return {xMin, xMax, top, kNoCeiling};
    // For a player who fits under the box, the underside is the ceiling.
    return {xMin, xMax, kNoFloor, py};
}

void TrackBox::SectionCorners(const BezierSpline& spline, const BezierSpline::Section& sec, float boxHeight,
                              glm::vec3 (&corners)[4]) const {
    const float hw = m_width * 0.5f;
    // Negative side widths count as zero, so they can't pull the road's edges inward.
    const float left = std::max(sec.leftWidth, 0.0f);
    const float right = std::max(sec.rightWidth, 0.0f);
    const float roadLeft = left + sec.width + spline.baseWidth * 0.5f;
    const float roadRight = -spline.baseWidth * 0.5f - sec.width - right;
    const glm::vec3 origin = transform()->localPosition();
    for (int c = 0; c < 4; ++c) {
        // Along the left-pointing side vector: corners 0 and 1 are the box's right side.
        float s = c < 2 ? -hw - m_positionX : hw - m_positionX;
        // With the road's right edge at -2, a corner at -3 is pulled in to -2; a raised box keeps
        // its full width.
        if (m_positionY == 0.0f) s = std::max(roadRight, std::min(s, roadLeft));
        const float y = (c == 0 || c == 3) ? m_positionY : m_positionY + boxHeight;
        corners[c] = sec.point + sec.up * y + sec.side * s - origin;
    }
}

bool TrackBox::CanBuild(const BezierSpline& spline, const char* who) const {
    // The negated test also rejects NaN, which would slip past a check for precision <= 0.
    if (!(precision > 0.0f)) {
        engine::Log::ErrorF("{} - GenerateMesh: precision must be positive (is {})", who, precision);
        return false;
    }
    if (spline.CurveCount() == 0) {
        engine::Log::ErrorF("{} - GenerateMesh: the spline has no curve", who);
        return false;
    }
    return true;
}

engine::MeshFilter& TrackBox::Filter() {
    if (!m_meshFilter) m_meshFilter = GetComponent<engine::MeshFilter>();
    if (!m_meshFilter) m_meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    return *m_meshFilter;
}

void TrackBox::InstallMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles,
                           std::vector<glm::vec2> uvs) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = gameObject()->name();
    mesh->vertices = std::move(vertices);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->uv = std::move(uvs);
    // Normals and bounds are derived from the vertices and triangles, so those are filled in
    // first.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    Filter().sharedMesh = std::move(mesh);
}

}  // namespace Quillo
