// Building the UI draw lists of a screen-sized canvas with about 200 elements: panels (sliced),
// icons, fills, texts and buttons in layout rows, like a busy shop or win screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds the same screen for each benchmark and keeps handles to the parts that some of them
// change. The world comes first among the members, so it exists before the constructor body
// creates objects and is destroyed after the other members.
struct UiScene {
    World world;
    // The label and radial fill of each card, 40 of each in creation order. These are plain
    // pointers to components in the tree, so they are usable only while the cards exist.
    std::vector<Text*> counters;
    std::vector<Image*> fills;
    GameObject* canvas = nullptr;
    // Ends at 190: each of the ten rows adds 1 for its panel, 4 for each of its four cards and 2
    // for the button with its caption. The canvas itself is not counted.
    int elements = 0;

    UiScene() {
        UISystem::Get().SetScreenSize({1080, 1920});
        GameObject* root = canvas = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        // 10 rows, each: a sliced panel with a layout group of 4 cards (sliced background, icon, label,
        // radial fill) and a button with a label.
        for (int r = 0; r < 10; ++r) {
            RectTransform* row = RectTransform::Create("Row" + std::to_string(r), root->transform());
            row->SetSizeDelta({1000, 170});
            // Rows step down by 180 from 860 to -760, which with a height of 170 leaves 10 units
            // between neighbours.
            row->SetAnchoredPosition({0, 860.0f - 180.0f * static_cast<float>(r)});
            auto* bg = row->gameObject()->AddComponent<Image>();
            bg->SetSprite("rounded_rect");
            bg->SetType(ImageType::Sliced);
            auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            layout->padding = {20, 20, 10, 10};
            layout->spacing = 10;
            layout->childControlWidth = layout->childControlHeight = true;
            elements += 1;
            for (int c = 0; c < 4; ++c) {
                RectTransform* card = RectTransform::Create("Card", row);
                // All four cards carry the same flexible weight, so none is favoured when the row
                // shares out spare width; the button asks for a preferred 200 instead.
                card->gameObject()->AddComponent<LayoutElement>()->flexibleWidthValue = 1;
                auto* cardBg = card->gameObject()->AddComponent<Image>();
                cardBg->SetSprite("rounded_rect");
                cardBg->SetType(ImageType::Sliced);
                RectTransform* icon = RectTransform::Create("Icon", card);
                icon->SetSizeDelta({90, 90});
                icon->SetAnchoredPosition({-50, 10});
                icon->gameObject()->AddComponent<Image>()->SetSprite(c % 2 ? "coin" : "star");
                RectTransform* label = RectTransform::Create("Label", card);
                label->SetSizeDelta({120, 60});
                label->SetAnchoredPosition({40, 10});
                auto* text = label->gameObject()->AddComponent<Text>();
                text->SetFontSize(40);
                // Gives each card its own string: row 0, card 2 shows x102 and row 9, card 3 shows
                // x1003.
                text->SetText("x" + std::to_string(100 * (r + 1) + c));
                counters.push_back(text);
                RectTransform* fill = RectTransform::Create("Fill", card);
                fill->SetSizeDelta({60, 60});
                fill->SetAnchoredPosition({0, -50});
                auto* f = fill->gameObject()->AddComponent<Image>();
                f->SetSprite("ring");
                f->SetType(ImageType::Filled);
                f->SetFillAmount(0.6f);
                fills.push_back(f);
                elements += 4;
            }
            RectTransform* button = RectTransform::Create("Button", row);
            button->gameObject()->AddComponent<LayoutElement>()->preferredWidthValue = 200;
            button->gameObject()->AddComponent<Image>()->SetSprite("rounded_rect");
            button->gameObject()->AddComponent<Button>();
            RectTransform* caption = RectTransform::Create("Caption", button);
            caption->Stretch();
            auto* t = caption->gameObject()->AddComponent<Text>();
            t->SetText("<b>Claim</b>");
            t->SetFontSize(44);
            t->SetAlignment(TextAnchor::MiddleCenter);
            elements += 2;
        }
        // Runs one frame here so that first-frame work on the new objects stays out of the timed
        // loops.
        world.Step(1.0 / 60.0);
    }
};

// Nothing changes between frames: layout pass, tree walk and appending cached meshes.
void BM_UiDrawListStatic(benchmark::State& state) {
    UiScene scene;
    std::size_t triangles = 0;
    for (auto _ : state) {
        const auto& lists = UISystem::Get().BuildDrawLists();
        // Indexing the first list relies on the canvas having produced one. The count kept is that
        // of the last iteration.
        triangles = lists[0].triangleCount();
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["elements"] = scene.elements;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_UiDrawListStatic)->Unit(benchmark::kMicrosecond);

// A HUD that animates: every counter text and every fill changes each frame.
void BM_UiDrawListAnimated(benchmark::State& state) {
    UiScene scene;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Each label's number goes up by one per frame, so no label is set to the text it already
        // shows: in frame 1 the first becomes x1 and the last x40. Formatting the strings is part
        // of the measured time.
        for (std::size_t i = 0; i < scene.counters.size(); ++i) scene.counters[i]->SetText("x" + std::to_string(frame + static_cast<int>(i)));
        // The amount climbs in steps of 0.01 and wraps: frame 99 gives 0.99, frame 100 gives 0.
        for (Image* f : scene.fills) f->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        benchmark::DoNotOptimize(UISystem::Get().BuildDrawLists().data());
    }
    state.counters["elements"] = scene.elements;
}
BENCHMARK(BM_UiDrawListAnimated)->Unit(benchmark::kMicrosecond);

// The same screen under a popup: a dark veil over it and an opaque window on top, so the plain
// rectangles under the window are cut around it each frame.
void BM_UiDrawListUnderAPopup(benchmark::State& state) {
    UiScene scene;
    // Added to the canvas after the ten rows, which makes it their last sibling; the window is in
    // turn a child of the veil.
    RectTransform* veil = RectTransform::Create("Veil", scene.canvas->transform());
    veil->Stretch();
    veil->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
    RectTransform* window = RectTransform::Create("Window", veil);
    window->SetSizeDelta({900, 1200});
    auto* panel = window->gameObject()->AddComponent<Image>();
    panel->SetSprite("rounded_rect");
    panel->SetType(ImageType::Sliced);
    // The step in the scene's constructor ran before the popup existed, so another one is needed
    // to take it in before timing starts.
    scene.world.Step(1.0 / 60.0);
    std::size_t triangles = 0;
    for (auto _ : state) {
        const auto& lists = UISystem::Get().BuildDrawLists();
        triangles = lists[0].triangleCount();
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_UiDrawListUnderAPopup)->Unit(benchmark::kMicrosecond);

// A tap's raycast over the same screen.
void BM_UiRaycast(benchmark::State& state) {
    UiScene scene;
    // The point is fixed, halfway across the 1080-wide screen, so every iteration repeats the same
    // query; no draw lists are built in this loop.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Get().RaycastTopmost({540, 300}));
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
