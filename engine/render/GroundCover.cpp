#include "engine/render/GroundCover.h"

#include <cmath>

namespace engine {

bool FillsItsBox(const Mesh& mesh) {
    const Bounds& b = mesh.bounds();
    if (mesh.vertices.empty() || b.extents.y > 1e-5f) return false;
    double area = 0.0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3 &p = mesh.vertices[tris[i]], &q = mesh.vertices[tris[i + 1]], &r = mesh.vertices[tris[i + 2]];
            area += std::fabs(static_cast<double>((q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x))) * 0.5;
        }
    }
    const double box = 4.0 * static_cast<double>(b.extents.x) * static_cast<double>(b.extents.z);
    return box > 0.0 && std::fabs(area - box) <= box * 1e-4;
}

float CoveredViewBottom(const glm::mat4& viewProjection, const glm::mat4& model, const Bounds& box) {
    const glm::mat4 toLocal = glm::inverse(viewProjection * model);
    const glm::vec3 lo = box.min(), hi = box.max();
    // The pixels whose rays meet the rectangle between the near and far planes form a convex
    // region of the view (the projection of a convex piece of it), so a band lies inside when its
    // four corners do.
    const auto covered = [&](float x, float y) {
        const glm::vec4 n = toLocal * glm::vec4(x, y, -1.0f, 1.0f), f = toLocal * glm::vec4(x, y, 1.0f, 1.0f);
        if (n.w == 0.0f || f.w == 0.0f) return false;
        const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
        if (std::fabs(b.y - a.y) < 1e-9f) return false;
        const float t = (lo.y - a.y) / (b.y - a.y);
        // Strictly between the planes: the far plane itself is where the sky lies.
        if (!(t > 0.0f && t < 0.999f)) return false;
        const glm::vec3 p = a + (b - a) * t;
        return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z;
    };
    const auto band = [&](float fraction) {
        const float top = fraction * 2.0f - 1.0f;
        return covered(-1.0f, top) && covered(1.0f, top);
    };
    if (!covered(-1.0f, -1.0f) || !covered(1.0f, -1.0f)) return 0.0f;
    if (band(1.0f)) return 1.0f;
    float in = 0.0f, out = 1.0f;
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (in + out);
        (band(mid) ? in : out) = mid;
    }
    return in;
}

}  // namespace engine
