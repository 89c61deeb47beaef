// How much of a view a flat ground fills for sure (the sky is not drawn there).
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GroundCover.h"

using namespace engine;

namespace {

// A square of `cells` by `cells` quads at y = 0, `size` across; `holeAt` >= 0 leaves that quad out.
Mesh Ground(float size, int cells, int holeAt = -1) {
    Mesh m;
    const float step = size / static_cast<float>(cells), half = size * 0.5f;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) m.vertices.push_back({step * static_cast<float>(x) - half, 0, step * static_cast<float>(z) - half});
    }
    std::vector<std::uint32_t> tris;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            if (z * cells + x == holeAt) continue;
            const auto a = static_cast<std::uint32_t>(z * (cells + 1) + x), w = static_cast<std::uint32_t>(cells + 1);
            tris.insert(tris.end(), {a, a + w, a + w + 1, a, a + w + 1, a + 1});
        }
    }
    m.SetTriangles(std::move(tris));
    m.RecalculateBounds();
    return m;
}

// A camera at `eye` pitched down by `pitch` degrees, looking along +Z, 60 degrees high, 9:16.
glm::mat4 ViewProjection(const glm::vec3& eye, float pitch, float far = 1000.0f) {
    const float p = glm::radians(pitch);
    const glm::vec3 forward(0, -std::sin(p), std::cos(p));
    return glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, far) * glm::lookAt(eye, eye + forward, glm::vec3(0, 1, 0));
}

}  // namespace

TEST(GroundCover, OnlyAFlatFilledRectangleCounts) {
    EXPECT_TRUE(FillsItsBox(Ground(100, 8)));
    EXPECT_FALSE(FillsItsBox(Ground(100, 8, 27))) << "a hole";
    Mesh disc;  // a fan of eight triangles fills less than its box
    disc.vertices.push_back({0, 0, 0});
    for (int i = 0; i <= 8; ++i) {
        const float a = static_cast<float>(i) * 0.7853982f;
        disc.vertices.push_back({std::cos(a) * 10, 0, std::sin(a) * 10});
    }
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 1; i <= 8; ++i) fan.insert(fan.end(), {0, i + 1, i});
    disc.SetTriangles(std::move(fan));
    disc.RecalculateBounds();
    EXPECT_FALSE(FillsItsBox(disc));
    Mesh tilted = Ground(100, 2);
    tilted.vertices[0].y = 1;
    tilted.RecalculateBounds();
    EXPECT_FALSE(FillsItsBox(tilted)) << "not flat";
}

TEST(GroundCover, TheBandReachesUpToWhereTheGroundsFarEdgeShows) {
    const Mesh ground = Ground(200, 4);  // edges 100 from its centre
    const glm::mat4 atOrigin(1.0f);
    // Looking level from 10 above the centre, the far edge shows atan(10 / 100) under the middle.
    const float level = CoveredViewBottom(ViewProjection({0, 10, 0}, 0), atOrigin, ground.bounds());
    EXPECT_NEAR(level, 0.5f - 0.5f * (10.0f / 100.0f) / std::tan(glm::radians(30.0f)), 2e-3f);
    struct Case {
        const char* name;
        glm::vec3 eye;
        float pitch;
        glm::mat4 model;
        float far;
        float lo, hi;
    };
    const Case cases[] = {
        {"looking straight down from close: all of it", {0, 10, 0}, 89.0f, atOrigin, 1000.0f, 1.0f, 1.0f},
        {"pitched down: more than looking level", {0, 10, 0}, 20.0f, atOrigin, 1000.0f, level + 0.1f, 0.99f},
        {"from under the ground: none", {0, -10, 0}, 20.0f, atOrigin, 1000.0f, 0.0f, 0.0f},
        {"ground moved behind the camera: none", {0, 10, 0}, 20.0f, glm::translate(atOrigin, {0, 0, -150}), 1000.0f, 0.0f, 0.0f},
        {"ground wholly past the far plane: none", {0, 10, -600}, 5.0f, atOrigin, 400.0f, 0.0f, 0.0f},
        {"ground off to one side, the bottom left corner misses: none", {0, 10, 0}, 20.0f, glm::translate(atOrigin, {101, 0, 0}), 1000.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float band = CoveredViewBottom(ViewProjection(c.eye, c.pitch, c.far), c.model, ground.bounds());
        EXPECT_GE(band, c.lo);
        EXPECT_LE(band, c.hi);
    }
}
