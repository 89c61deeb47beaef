#pragma once
// The game's application icon, rendered by the game: the runner's head and shoulders at a
// three-quarter angle on a rounded sky-blue plate, with a transparent outside.
#include <filesystem>
#include <vector>

namespace engine {
class Platform;
struct Image;
}  // namespace engine

namespace Quillo::App {

// Renders the icon once, large, through `platform` (started with its renderer, square, at least
// kIconRenderSize) into a square RGBA image with straight alpha. False (logged) when nothing was
// drawn.
inline constexpr int kIconRenderSize = 1024;
bool RenderIcon(engine::Platform& platform, engine::Image& out);

// Area-averages a square RGBA image (straight alpha) down to `size` x `size`; colours are
// weighted by their opacity, so a transparent outside does not darken the edge.
engine::Image ShrinkIcon(const engine::Image& source, int size);

// Writes DIR/hicolor/<N>x<N>/apps/quillo.png for every size, the layout of the icon theme folders.
bool WriteIconTheme(engine::Platform& platform, const std::filesystem::path& dir, const std::vector<int>& sizes);

}  // namespace Quillo::App
