// Scenery wholly in the fog draws an outline stand-in: every pixel is the fog's colour there, so the
// stand-in may lose inner detail but must cast the same shape as the coarse model it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameContent.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace {

// What a mesh covers seen along one direction, on a grid of `kCell` metres.
constexpr float kCell = 0.05f;

// A flat picture of a mesh: right and up span the view plane, origin is where cell (0, 0) starts
// on it in metres, and covered holds one flag per cell, row after row.
struct Silhouette {
    glm::vec3 right, up;
    glm::vec2 origin;
    int width = 0, height = 0;
    std::vector<char> covered;

    // The range checks come before the index, so Stray can probe neighbours past the border and
    // get "uncovered" back.
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && covered[static_cast<std::size_t>(y * width + x)]; }
};

// Projects the vertices onto right and up, turns them into cell units from lo, and marks cells
// whose centre lies in a triangle. Two results compare cell by cell only if both were cast with
// the same direction, lo and hi.
Silhouette Cast(const engine::Mesh& mesh, const glm::vec3& direction, const glm::vec2& lo, const glm::vec2& hi) {
    Silhouette s;
    const glm::vec3 d = glm::normalize(direction);
    // Near the vertical, world up is almost parallel to d and the cross product would have next to
    // no length to normalise, so the X axis replaces it.
    s.right = glm::normalize(glm::cross(std::fabs(d.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), d));
    s.up = glm::cross(d, s.right);
    s.origin = lo;
    // The extra cell takes points lying exactly on hi: a span of 1.02 m gives ceil(20.4) + 1 = 22
    // cells.
    s.width = static_cast<int>(std::ceil((hi.x - lo.x) / kCell)) + 1;
    s.height = static_cast<int>(std::ceil((hi.y - lo.y) / kCell)) + 1;
    s.covered.assign(static_cast<std::size_t>(s.width * s.height), 0);
    const auto flat = [&](const glm::vec3& v) { return (glm::vec2(glm::dot(v, s.right), glm::dot(v, s.up)) - lo) / kCell; };
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& tris = mesh.GetTriangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec2 a = flat(mesh.vertices[tris[i]]), b = flat(mesh.vertices[tris[i + 1]]), c = flat(mesh.vertices[tris[i + 2]]);
            // Twice the signed area. The weights below are divided by it, so its sign cancels and
            // either winding counts as cover.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-9f) continue;
            const glm::vec2 mn = glm::min(a, glm::min(b, c)), mx = glm::max(a, glm::max(b, c));
            for (int y = std::max(0, static_cast<int>(mn.y)); y <= std::min(s.height - 1, static_cast<int>(mx.y)); ++y) {
                for (int x = std::max(0, static_cast<int>(mn.x)); x <= std::min(s.width - 1, static_cast<int>(mx.x)); ++x) {
                    const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    // Barycentric weights of a and b. With a (0,0), b (4,0), c (0,4) the area is
                    // 16 and the centre (1.5, 1.5) gives 0.25 and 0.375; their sum is at most 1,
                    // so the cell is covered.
                    const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                    const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                    if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) s.covered[static_cast<std::size_t>(y * s.width + x)] = 1;
                }
            }
        }
    }
    return s;
}

// Cells `a` covers with nothing of `b` within `reach` cells.
int Stray(const Silhouette& a, const Silhouette& b, int reach) {
    int stray = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!a.At(x, y)) continue;
            bool near = false;
            // A square window, 5 by 5 cells for a reach of 2; both loops stop at the first hit.
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                for (int dx = -reach; dx <= reach && !near; ++dx) near = b.At(x + dx, y + dy);
            }
            stray += near ? 0 : 1;
        }
    }
    return stray;
}

}  // namespace

TEST(SceneryOutline, EachOutlineCastsTheShapeOfTheCoarseModelFromEverySide) {
    engine::World world;
    Quillo::Content::GameContent::RegisterTemplates();
    // A tenth of a metre: about a pixel of a phone-sized view at the distance fog usually ends.
    const int reach = 2;
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {1, -0.6f, 1}, {-1, -0.6f, 1}, {0.3f, -1, 0.2f}};
    int outlines = 0;
    for (const std::string& name : engine::TemplateRegistry::Get().names()) {
        if (name.rfind("City_", 0) != 0 && name.rfind("Water_", 0) != 0) continue;
        engine::GameObject* go = engine::Instantiate(engine::TemplateRegistry::Get().Find(name));
        const auto* renderer = go->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        // Skipped models are not failures, so the count checked at the end keeps the test from
        // passing with nothing compared.
        if (!renderer->outlineMesh) continue;
        ++outlines;
        SCOPED_TRACE(name);
        ASSERT_NE(renderer->lowDetailMesh, nullptr);
        const engine::Mesh& coarse = *renderer->lowDetailMesh;
        const engine::Mesh& outline = *renderer->outlineMesh;
        EXPECT_LT(outline.triangleCount(), coarse.triangleCount());
        for (const glm::vec3& d : directions) {
            SCOPED_TRACE(testing::Message() << "seen along " << d.x << "," << d.y << "," << d.z);
            // One frame for both, around what either covers.
            const Silhouette frame = Cast(coarse, d, glm::vec2(0), glm::vec2(0));
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const engine::Mesh* m : {&coarse, &outline}) {
                for (const glm::vec3& v : m->vertices) {
                    const glm::vec2 p(glm::dot(v, frame.right), glm::dot(v, frame.up));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            }
            const Silhouette a = Cast(coarse, d, lo, hi), b = Cast(outline, d, lo, hi);
            // Both directions are needed: this one catches an outline that is too small, the next
            // one an outline that is too large.
            EXPECT_EQ(Stray(a, b, reach), 0) << "the outline leaves out part of the model";
            EXPECT_EQ(Stray(b, a, reach), 0) << "the outline reaches past the model";
        }
    }
    EXPECT_GT(outlines, 0) << "no scenery model has an outline stand-in";
}
