// quillo-level: tools for level designers.
//   quillo-level obj N FILE    builds level N of the catalogue headless and writes its road pieces, walls,
//                              platforms and slopes as one Wavefront OBJ file (one object per piece)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "content/GameContent.h"
#include "content/levels/ToolLevel.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/TempDir.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/BezierSpline.h"

namespace {

int WriteObj(const Quillo::Content::ToolLevel& built, const std::string& file) {
    std::ofstream out(file);
    if (!out) {
        engine::Log::Error("quillo-level: cannot write " + file);
        return 1;
    }
    out << "# Quillo level export\n";
    std::size_t base = 1, pieces = 0, vertices = 0, triangles = 0;
    for (auto* filter : built.root->GetComponentsInChildren<engine::MeshFilter>()) {
        if (!filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
        const engine::Mesh& mesh = *filter->sharedMesh;
        engine::GameObject* go = filter->gameObject();
        out << "o " << go->name() << "_" << pieces << "\n";
        for (const auto& v : mesh.vertices) {
            const glm::vec3 w = go->transform()->TransformPoint(v);
            // OBJ is right-handed: mirror Z so the track reads the same way in modelling tools.
            out << fmt::format("v {:.4f} {:.4f} {:.4f}\n", w.x, w.y, -w.z);
        }
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                out << "f " << base + tris[i] << " " << base + tris[i + 1] << " " << base + tris[i + 2] << "\n";
            }
            triangles += tris.size() / 3;
        }
        base += mesh.vertices.size();
        vertices += mesh.vertices.size();
        ++pieces;
    }
    const BezierSpline* spline = built.generator->m_spline.get();
    std::cout << fmt::format("spline length {:.1f}, {} pieces, {} vertices, {} triangles, built in {:.2f} ms\n",
                             spline ? spline->TotalLength() : 0.0f, pieces, vertices, triangles, built.buildMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillo-level - tools for Quillo's level designers"};
    cli.require_subcommand(1);
    int level = 0;
    std::string file;
    auto* obj = cli.add_subcommand("obj", "Write level N's track as a Wavefront OBJ file");
    obj->add_option("N", level, "Level index in the catalogue")->required();
    obj->add_option("FILE", file, "Output .obj file")->required();
    CLI11_PARSE(cli, argc, argv);

    // Nothing the tool does may touch a player's save or settings.
    engine::io::TempDir scratch;
    engine::io::Paths::SetDataDirOverride(scratch.path());
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // The content outlives the world: objects read it while they are destroyed.
    Quillo::Content::GameContent content;
    engine::World world;
    content.Load();
    const auto built = Quillo::Content::BuildToolLevel(content, level);
    if (!built.generator) return 1;
    return WriteObj(built, file);
}
