#pragma once
// Scenery: the decoration templates the themes scatter around the track. Each is one static
// renderer (a merged, vertex-coloured model on the shared scenery material) with its EnviroElement.
namespace Quillo::Content {

// Registers every decoration template (their models are built once per process).
void RegisterEnviroTemplates();

}  // namespace Quillo::Content
