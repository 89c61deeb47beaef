// Smoke test of what a player sees: the built game renders its first level headless to a PNG, and
// the sky, the road and the fogged ground beside it come out as different colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <stb/stb_image.h>

#include "engine/io/TempDir.h"
#include "tests/content/GameRun.h"

namespace {

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    glm::vec3 At(int x, int y) const {
        const unsigned char* p = pixels.get() + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean colour of a rectangle given in fractions of the image (x0, y0 top-left).
    glm::vec3 Mean(float x0, float y0, float x1, float y1) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++n) sum += At(x, y);
        }
        return n ? sum / static_cast<float>(n) : sum;
    }
    // The colour most of a rectangle shows (pixels binned by 32 levels a channel), so that scenery
    // poking into a region does not blend into its colour.
    glm::vec3 Dominant(float x0, float y0, float x1, float y1) const {
        std::map<int, std::pair<int, glm::vec3>> bins;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const glm::vec3 c = At(x, y);
                const glm::ivec3 q = glm::ivec3(c * 31.99f);
                auto& bin = bins[(q.r << 10) | (q.g << 5) | q.b];
                ++bin.first;
                bin.second += c;
            }
        }
        std::pair<int, glm::vec3> best{0, glm::vec3(0.0f)};
        for (const auto& [key, bin] : bins) {
            if (bin.first > best.first) best = bin;
        }
        return best.first ? best.second / static_cast<float>(best.first) : best.second;
    }
};

::testing::AssertionResult Differ(const char* what, const glm::vec3& a, const glm::vec3& b) {
    // 0.05 is about 13 steps of 255 over the three channels: clearly visible, well above noise.
    const float d = glm::length(a - b);
    if (d >= 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " differ by only " << d << ": (" << a.r << ", " << a.g << ", "
                                         << a.b << ") vs (" << b.r << ", " << b.g << ", " << b.b << ")";
}

}  // namespace

TEST(Screenshot, FirstLevelShowsSkyRoadAndFog) {
    engine::io::TempDir dir;
    const std::string png = (dir.path() / "shot.png").string();
    const auto run = Quillo::test::RunGame(dir, "--screenshot '" + png + "' --frames 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    Png image;
    int channels = 0;
    image.pixels.reset(stbi_load(png.c_str(), &image.width, &image.height, &channels, 3));
    ASSERT_NE(image.pixels, nullptr) << stbi_failure_reason();
    ASSERT_GT(image.width, 0);
    EXPECT_GT(image.height, image.width) << "portrait";

    // Not blank: far more than one colour across the frame.
    const glm::vec3 mean = image.Mean(0, 0, 1, 1);
    float spread = 0;
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) spread = std::max(spread, glm::length(image.At(x, y) - mean));
    }
    EXPECT_GT(spread, 0.2f) << "the frame is (nearly) one colour";

    // Top edge, bottom centre, and the fogged ground plane at the left edge below the scenery.
    // The top edge, across the width: the far scenery rises into it here and there.
    const glm::vec3 sky = image.Dominant(0.0f, 0.0f, 1.0f, 0.02f);
    const glm::vec3 road = image.Dominant(0.4f, 0.92f, 0.6f, 0.99f);
    const glm::vec3 fog = image.Dominant(0.0f, 0.45f, 0.03f, 0.70f);
    EXPECT_TRUE(Differ("sky and road", sky, road));
    EXPECT_TRUE(Differ("sky and fog", sky, fog));
    EXPECT_TRUE(Differ("road and fog", road, fog));
    // A blue sky brighter than the road, not the camera's dark clear colour showing through a missing
    // sky. (At 30 frames the launch cover is still fading out and dims the whole frame alike.)
    const auto luma = [](const glm::vec3& c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); };
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(luma(sky), luma(road) + 0.1f);
}
