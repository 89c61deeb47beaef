// The icon the build renders: in every size, the runner (warm colours) on the rounded sky-blue plate,
// transparent outside the plate's corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <stb/stb_image.h>

namespace {

struct Rgba {
    int r, g, b, a;
};

TEST(GameIcon, EverySizeShowsTheRunnerOnAPlateWithATransparentOutside) {
    for (int size : {16, 48, 256, 512}) {
        const std::string folder = fmt::format("{0}x{0}", size);
        const std::string path = (std::filesystem::path(QUILLO_ICON_DIR) / "hicolor" / folder / "apps" / "quillo.png").string();
        int w = 0, h = 0, channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
        ASSERT_NE(px, nullptr) << path;
        ASSERT_EQ(w, size);
        ASSERT_EQ(h, size);
        auto at = [&](int x, int y) {
            const unsigned char* p = px.get() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(at(0, 0).a, 0) << size << ": the corner is outside the rounded plate";
        EXPECT_EQ(at(size - 1, size - 1).a, 0) << size;
        const Rgba sky = at(size / 2, size / 10);
        EXPECT_EQ(sky.a, 255) << size;
        EXPECT_GT(sky.b, sky.r + 40) << size << ": the plate above the head is sky blue";
        // The runner's shirt and skin fill the lower middle: warm where the plate is blue.
        int warm = 0, total = 0;
        for (int y = size * 6 / 10; y < size * 8 / 10; ++y) {
            for (int x = size * 4 / 10; x < size * 6 / 10; ++x, ++total) warm += at(x, y).r > at(x, y).b + 40 ? 1 : 0;
        }
        EXPECT_GT(warm * 2, total) << size << ": " << warm << " of " << total << " pixels show the runner";
    }
}

}  // namespace
