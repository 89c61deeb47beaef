/*
 * Builds the shop screen as a tree of UI objects plus a separate 3D rig, and hands the pieces to
 * the components that run them. BuildShopPanel registers three templates, builds the blocks and
 * stores their parts in the ShopPanel's fields. Item buttons, tabs and page dots are not placed
 * here; the panel and the dot manager receive templates for them. One render texture joins the two
 * halves: the rig's camera draws into it and the panel's picture shows it.
 */
#include "content/ui/ShopPanelLayout.h"

#include <string>

#include "content/effects/Bursts.h"
#include "content/player/PlayerTemplates.h"
#include "content/player/Primitives.h"
#include "content/ui/RewardWidgets.h"
#include "content/ui/UIBuild.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITextureRegistry.h"
#include "game/meta/PagePoint.h"
#include "game/meta/PagePointManager.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/ShopPreviewContainer.h"
#include "game/meta/ShopTabBtn.h"
#include "game/meta/SkinBtn.h"
#include "game/player/SlideArea.h"
#include "game/player/WornContent.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using namespace RewardWidgets;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Scene::MainScene::UI::PagePoint;
using Scene::MainScene::UI::PagePointManager;
using Scene::MainScene::UI::ShopPanel;
using Scene::MainScene::UI::ShopPreviewContainer;
using Scene::MainScene::UI::ShopTabBtn;
using Scene::MainScene::UI::SkinBtn;

namespace P = Primitives;

const Color kShopNight{0.09f, 0.08f, 0.20f, 1.0f};
const Color kStage{0.16f, 0.15f, 0.34f, 1.0f};
const Color kCell{0.22f, 0.22f, 0.42f, 1.0f};
const Color kTab{0.30f, 0.30f, 0.55f, 1.0f};
const Color kVeil{0.05f, 0.05f, 0.12f, 0.35f};

// The preview rig stands far below the world, beyond every level camera's far plane.
constexpr glm::vec3 kRigOrigin{0.0f, -6000.0f, 0.0f};
// Items that are not worn are shown on stands of their own beside the character.
constexpr float kStandSpacing = 30.0f;
constexpr int kPreviewSize = 640;
// Shared by the item button template and the item grid, so a button has the size of the cell it is
// put in. Five columns with gaps of 12 take 5 * 170 + 4 * 12 = 898, just inside the grid's 900.
constexpr glm::vec2 kGridCell{170, 170};
constexpr int kGridColumns = 5;

// A small caption across the bottom of an item cover.
void CoverCaption(RectTransform* cover, const std::string& text, const Color& color) {
    // Anchored and pivoted at the bottom centre, so the band keeps its margin of 8 whatever size
    // the button takes. Its width of 170 spans a whole grid cell.
    RectTransform* band = Rect("Band", cover, {0.5f, 0}, {0.5f, 0}, {0, 8}, {170, 44});
    AddImage(band, "rounded_rect", {0, 0, 0, 0.6f}, true)->SetRaycastTarget(false);
    AddText(FullScreen("Text", band), text, 30, color);
}

// Makes a full-size layer for one state of an item. Each state has an object of its own, so one
// can be switched without touching the others, and the image lets touches through to the button.
RectTransform* Cover(RectTransform* visual, const char* name) {
    RectTransform* cover = FullScreen(name, visual);
    AddImage(cover, "rounded_rect", kVeil, true)->SetRaycastTarget(false);
    return cover;
}

// Fills the template object for one shop item. The layers for all its states are created up front
// and stored in SkinBtn, so a state can be shown by toggling objects. VIP, Premium and the unlock
// flash start inactive while the other layers start active, so a state has to be applied before
// the button reads correctly.
void BuildSkinBtn(engine::GameObject& root) {
    RectTransform* rt = RectTransform::Of(&root);
    rt->SetSizeDelta(kGridCell);
    UI::PushButton* button = AddButton(rt, kCell, "", 0);
    button->m_bounceOnClick = false;
    auto* skin = root.AddComponent<SkinBtn>();
    skin->m_pushBtn = button;
    RectTransform* visual = button->m_animationTransform.get();

    RectTransform* icon = FullScreen("Icon", visual);
    // FullScreen has already stretched the icon to the edges; this second call sets margins of 10,
    // which leaves 150 x 150 in a 170 cell.
    icon->Stretch({10, 10, 10, 10});
    skin->m_icon = AddImage(icon, nullptr, kWhite);
    skin->m_icon->SetPreserveAspect(true);
    skin->m_icon->SetRaycastTarget(false);

    // Unlocked: nothing over the picture.
    skin->m_infoContainer = engine::GameObject::Create("Info", visual->transform());
    RectTransform::Of(skin->m_infoContainer.get())->Stretch();

    RectTransform* lock = Cover(visual, "Lock");
    AddIcon(lock, "LockIcon", "lock", {0.5f, 0.5f}, {0, 10}, 84, kWhite);
    skin->m_lockContainer = lock->gameObject();
    RectTransform* rv = Cover(visual, "RV");
    AddIcon(rv, "Play", "arrow", {1, 1}, {-34, -34}, 52, kWhite);
    CoverCaption(rv, "FREE", kGold);
    skin->m_rvCache = rv->gameObject();
    RectTransform* trophy = Cover(visual, "Trophy");
    AddIcon(trophy, "Star", "star", {0.5f, 0.5f}, {0, 18}, 80, kGold);
    CoverCaption(trophy, "EVENT", kWhite);
    skin->m_trophyCache = trophy->gameObject();
    RectTransform* mission = Cover(visual, "Mission");
    AddIcon(mission, "Tick", "tick", {0.5f, 0.5f}, {0, 18}, 76, kWhite);
    CoverCaption(mission, "MISSION", kWhite);
    skin->m_missionContainer = mission->gameObject();
    RectTransform* vip = Cover(visual, "VIP");
    CoverCaption(vip, "VIP", kVipGold);
    vip->gameObject()->SetActive(false);
    skin->m_VIPContainer = vip->gameObject();
    RectTransform* premium = Cover(visual, "Premium");
    premium->gameObject()->SetActive(false);
    skin->m_premiumContainer = premium->gameObject();

    // Equipped: a gold frame and a tick in the corner.
    RectTransform* selector = FullScreen("Selector", visual);
    AddImage(selector, "rounded_frame", kGold, true)->SetRaycastTarget(false);
    // The centre is 20 in from the corner's two edges and the radius is 29, so the badge sticks
    // out 9 units past the button. That still fits in the grid's gaps of 12 and 14.
    RectTransform* badge = Rect("Badge", selector, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {58, 58});
    AddImage(badge, "circle", kGreen)->SetRaycastTarget(false);
    AddIcon(badge, "Tick", "tick", {0.5f, 0.5f}, {0, 0}, 40, kWhite);
    skin->m_selector = selector->gameObject();

    RectTransform* fx = FullScreen("UnlockFx", visual);
    AddImage(fx, "rounded_rect", {1.0f, 0.95f, 0.7f, 0.55f}, true)->SetRaycastTarget(false);
    fx->gameObject()->SetActive(false);
    skin->m_unlockFx = fx->gameObject();
    skin->m_unlockPS = AddParticles(visual, "UnlockBurst", {0, 0}, {"star", {kGold, kWhite}, 20, {300, 800}, {18, 36}, 1200});
}

// Fills the template object for one tab. Three tabs take 3 * 280 + 2 * 30 = 900 of the 960 wide
// bar; a fourth would not fit.
void BuildTabBtn(engine::GameObject& root) {
    RectTransform* rt = RectTransform::Of(&root);
    rt->SetSizeDelta({280, 135});
    UI::PushButton* button = AddButton(rt, kTab, "", 0);
    button->m_bounceOnClick = false;
    auto* tab = root.AddComponent<ShopTabBtn>();
    tab->m_pushBtn = button;
    RectTransform* visual = button->m_animationTransform.get();
    // A type tab reads by its picture; the current one (not interactable) shows in the panel's colour.
    Image* icon = AddImage(Rect("Icon", visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}), nullptr, kWhite);
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    tab->m_imgArray.emplace_back(icon);
    RectTransform* current = FullScreen("Current", visual);
    AddImage(current, "rounded_frame", kGold, true)->SetRaycastTarget(false);
    tab->m_currentMark = current->gameObject();
}

void BuildPagePoint(engine::GameObject& root) {
    RectTransform* rt = RectTransform::Of(&root);
    rt->SetSizeDelta({44, 44});
    AddImage(rt, "circle", {1, 1, 1, 0.25f})->SetRaycastTarget(false);
    RectTransform* mark = Rect("Mark", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, 34});
    AddImage(mark, "circle", kGold)->SetRaycastTarget(false);
    // The mark stays active but has no size, so a dot starts out unmarked and is marked by scaling
    // this object up.
    mark->transform()->SetLocalScale(glm::vec3(0.0f));
    root.AddComponent<PagePoint>()->m_currentMark = mark->gameObject();
}

// Creates an empty object that holds a camera pose. Both points are in the rig's space, but LookAt
// is given a world position, so the target goes through the rig's transform. The object's own
// position has to be set first, because the direction is taken from where it stands at that
// moment.
engine::GameObject* Viewpoint(engine::Transform* rig, const std::string& name, glm::vec3 at, glm::vec3 lookAt) {
    engine::GameObject* go = engine::GameObject::Create(name, rig);
    go->transform()->SetLocalPosition(at);
    go->transform()->LookAt(rig->TransformPoint(lookAt));
    return go;
}

// The rig: the character wearing what is equipped, one stand per content type for items shown on
// their own, the camera and its viewpoints.
ShopPreviewContainer* BuildPreviewRig(ShopPanel& panel, engine::RenderTexturePtr target) {
    const int layer = engine::Layers::Add("Shop");
    engine::GameObject* rigGo = engine::GameObject::Create("ShopPreviewRig");
    // Placed before the viewpoints are made, since Viewpoint turns rig positions into world
    // positions.
    rigGo->transform()->SetPosition(kRigOrigin);
    auto* rig = rigGo->AddComponent<ShopPreviewContainer>();
    engine::Transform* r = rigGo->transform();

    P::AddPart(r, "Stage", P::SharedMesh(P::Shape::Cylinder, 1.2f, 0.12f, 0, 40), P::SharedLitMaterial("ShopStage", {0.36f, 0.30f, 0.70f, 1}),
               {0, -0.06f, 0});
    // The stage hangs on the rig and the character on this object, so turning the character leaves
    // the stage still. The stands below are split the same way.
    engine::GameObject* charaRot = engine::GameObject::Create("CharacterTurn", r);
    engine::GameObject* character = engine::GameObject::Create("Character", charaRot->transform());
    engine::GameObject* body = BuildCharacterModel(*character);
    character->AddComponent<WornContent>()->m_bodyAnchor = body;
    rig->charaPreviewRotTfm = charaRot;

    // The stands go to x = 30, 60 and 90. The viewpoints are less than 4 units from what they look
    // at and the camera's view is 40 degrees, so a neighbour 30 units to the side stays out of the
    // picture.
    for (int type = 0; type < 3; ++type) {
        const glm::vec3 at{kStandSpacing * static_cast<float>(type + 1), 0, 0};
        engine::GameObject* parent = engine::GameObject::Create("Stand" + std::to_string(type), r);
        parent->transform()->SetLocalPosition(at);
        P::AddPart(parent->transform(), "Stage", P::SharedMesh(P::Shape::Cylinder, 1.2f, 0.12f, 0, 40),
                   P::SharedLitMaterial("ShopStage", {0.36f, 0.30f, 0.70f, 1}), {0, -0.06f, 0});
        engine::GameObject* rot = engine::GameObject::Create("Turn", parent->transform());
        parent->SetActive(false);
        // Both arrays are filled in the same loop, so an index means the same stand in each. The
        // order matters to whoever reads them: index 2 is the effects' stand.
        rig->notOnCharacterItemPreviewParentArray.emplace_back(parent);
        rig->notOnCharacterItemPreviewRotTfmArray.emplace_back(rot);
    }
    rig->fxPreviewOffset = {0.75f, 0.0f, 0.0f};

    // Hats close on the head, outfits the whole body, effects on their stand.
    rig->camTargetTfmArray.emplace_back(Viewpoint(r, "ViewHat", {0, 2.1f, 2.9f}, {0, 1.62f, 0}));
    rig->camTargetTfmArray.emplace_back(Viewpoint(r, "ViewOutfit", {0, 1.4f, 3.7f}, {0, 0.9f, 0}));
    // The third stand's x, 30 * (2 + 1) = 90, worked out again by hand. If the loop above places
    // the stands differently, this has to follow.
    const float fxX = kStandSpacing * 3.0f;
    rig->camTargetTfmArray.emplace_back(Viewpoint(r, "ViewEffect", {fxX, 1.7f, 2.7f}, {fxX, 0.55f, 0}));
    rig->camTweenDuration = 0.5f;

    engine::GameObject* camGo = engine::GameObject::Create("ShopPreviewCamera", r);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    cam->nearClipPlane = 0.2f;
    cam->farClipPlane = 25.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {kStage.r, kStage.g, kStage.b, 1.0f};
    cam->depth = -50.0f;
    // The pointer is moved into the camera here, so target must not be read below this line.
    cam->targetTexture = std::move(target);
    rig->previewCameraTfm = camGo;

    engine::ParticleSystem* equip = OneShotBurst(charaRot->transform(), "EquipBurst", {0, 1.0f, 0}, 40);
    equip->startSpeed = engine::MinMaxFloat(1.5f, 3.5f);
    equip->startSize = engine::MinMaxFloat(0.06f, 0.14f);
    equip->startLifetime = engine::MinMaxFloat(0.5f, 0.9f);
    equip->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    equip->shape = engine::ParticleShape::Sphere;
    equip->shapeRadius = 0.5f;
    panel.m_equipPS = equip;

    // Comes after all the building because it can only reach objects that exist by now; a part
    // added later would have to be given the layer itself.
    rigGo->SetLayerRecursively(layer);
    rigGo->SetActive(false);
    return rig;
}

}  // namespace

void RegisterShopTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    // The names must match the ones BuildShopPanel looks up. The last argument names the component
    // that the builder adds to the object.
    registry.Register("UI.ShopSkinBtn", BuildSkinBtn, "Quillo.Scene.MainScene.UI.SkinBtn");
    registry.Register("UI.ShopTabBtn", BuildTabBtn, "Quillo.Scene.MainScene.UI.ShopTabBtn");
    registry.Register("UI.ShopPagePoint", BuildPagePoint, "Quillo.Scene.MainScene.UI.PagePoint");
}

// Measured from the top edge, the preview covers 200 to 970, the tabs 985 to 1120 and the items
// 1140 to 1715. The buys hang from the bottom edge and cover 1720 to 1900 on a 1920 tall canvas.
// The gap between items and buys is therefore only 5, and a shorter canvas would make them
// overlap.
ShopPanel* BuildShopPanel(RectTransform* parent) {
    // Has to run before the Find calls below, which look the templates up by name.
    RegisterShopTemplates();
    auto& registry = engine::TemplateRegistry::Get();
    RectTransform* root = FullScreen("ShopPanel", parent);
    auto* panel = root->gameObject()->AddComponent<ShopPanel>();
    AddBackdrop(root, kShopNight, {0.45f, 0.30f, 0.75f, 0.30f}, 380);

    // Top half: the preview.
    RectTransform* top = Rect("PreviewBlock", root, {0.5f, 1}, {0.5f, 1}, {0, -200}, {1080, 770});
    // The blocks enter this list in building order: preview, tabs, items, buys, home. A shift of
    // 300 up leaves much of the preview on screen, so it depends on the fade to disappear, while
    // the shifts of the later blocks carry them past the screen's edge.
    panel->m_containerMoveArray.emplace_back(AddBlock(top, {0, 300}));
    AddImage(Rect("Glow", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {840, 840}), "circle", {0.55f, 0.45f, 1.0f, 0.18f})
        ->SetRaycastTarget(false);
    RectTransform* image = Rect("PreviewImage", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {750, 750});
    AddImage(Rect("Frame", image, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {770, 770}), "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    auto target = engine::RenderTexture::Create(kPreviewSize, kPreviewSize, "ShopPreview");
    auto* raw = RectTransform::Create("Picture", image)->gameObject()->AddComponent<engine::ui::RawImage>();
    raw->rectTransform()->Stretch();
    // Only the texture's id and size go to the UI registry; the pointer goes on to the rig's
    // camera. The size given here must be the one the texture was created with.
    raw->SetTexture(engine::ui::UITextureRegistry::RegisterExternal("ShopPreview", kPreviewSize, kPreviewSize, target->id()));
    raw->SetRaycastTarget(false);
    panel->m_rawImgTfm = image;
    // Drags over the picture turn the model.
    auto* slide = FullScreen("PreviewSlide", top)->gameObject()->AddComponent<InputControllers::SlideArea>();
    // Alpha 0 keeps the area invisible. It fills the whole 1080 x 770 block, so drags that start
    // beside the picture count too.
    slide->SetColor({0, 0, 0, 0});
    slide->horizontalOnly = false;
    panel->m_slideAreaPreview = slide;
    panel->m_previewRotSensitivity = 36.0f;
    panel->m_previewRotationSpeed = {0, 25, 0};
    panel->m_shopPreviewContainer = BuildPreviewRig(*panel, target);

    // The tab bar.
    RectTransform* tabs = Rect("Tabs", root, {0.5f, 1}, {0.5f, 1}, {0, -985}, {960, 135});
    panel->m_containerMoveArray.emplace_back(AddBlock(tabs, {-1100, 0}));
    auto* row = tabs->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->spacing = 30;
    row->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    panel->m_horizontalLayoutGroup = row;
    panel->m_tabBtnParent = tabs->gameObject();
    panel->m_shopTabBtnTemplate = registry.Find("UI.ShopTabBtn");

    // The items.
    RectTransform* items = Rect("Items", root, {0.5f, 1}, {0.5f, 1}, {0, -1140}, {1060, 575});
    panel->m_containerMoveArray.emplace_back(AddBlock(items, {0, -900}));
    AddImage(items, "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    RectTransform* rvLine = Rect("RVLine", items, {0.5f, 1}, {0.5f, 1}, {0, -20}, {980, 0});
    panel->m_bigSkinBtnLineContainer = rvLine->gameObject();
    // Two cells of 380 and a gap of 40 take 800 of the 980. The row ends 160 below the block's
    // top, exactly where the item grid begins.
    RectTransform* rvParent = Rect("RVButtons", items, {0.5f, 1}, {0.5f, 1}, {0, -20}, {980, 140});
    auto* rvGrid = rvParent->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    rvGrid->cellSize = {380, 130};
    rvGrid->spacing = {40, 0};
    rvGrid->columns = 2;
    panel->m_RVSkinBtnParent = rvParent->gameObject();
    RectTransform* grid = Rect("Grid", items, {0.5f, 1}, {0.5f, 1}, {0, -160}, {900, 354});
    auto* cells = grid->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    cells->cellSize = kGridCell;
    cells->spacing = {12, 14};
    cells->columns = kGridColumns;
    panel->m_gridSkinBtnParent = grid->gameObject();
    panel->m_skinBtnTemplate = registry.Find("UI.ShopSkinBtn");
    // Five columns by two rows, and the rows fill the grid's height: 2 * 170 + 14 = 354. Nothing
    // ties this number to kGridColumns or to that height, so change the three together.
    panel->m_btnCountPerPage = 10;

    // Pages: the dots under the grid, the arrows either side of it.
    RectTransform* dots = Rect("Dots", items, {0.5f, 0}, {0.5f, 0.5f}, {0, 38}, {400, 50});
    auto* dotRow = dots->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    dotRow->spacing = 22;
    dotRow->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    dotRow->childForceExpandWidth = false;
    dotRow->childForceExpandHeight = false;
    auto* dotManager = dots->gameObject()->AddComponent<PagePointManager>();
    dotManager->m_pagePointTemplate = registry.Find("UI.ShopPagePoint");
    panel->m_pagePointManager = dotManager;
    // The y of -337 is the grid's middle, 160 + 354 / 2. The arrow ends at 4 + 76 = 80 from the
    // left, where the 900 wide grid starts in its 1060 wide block.
    panel->m_leftArrowBtn = AddButton(Rect("LeftArrow", items, {0, 1}, {0, 0.5f}, {4, -337}, {76, 150}), kTab, "", 0);
    // One sprite serves both directions. Only the icon is mirrored, so the button's plate and
    // touch area keep their normal orientation.
    AddIcon(panel->m_leftArrowBtn->m_animationTransform.get(), "Arrow", "arrow", {0.5f, 0.5f}, {0, 0}, 56, kWhite)
        ->rectTransform()->transform()->SetLocalScale({-1, 1, 1});
    panel->m_rightArrowBtn = AddButton(Rect("RightArrow", items, {1, 1}, {1, 0.5f}, {-4, -337}, {76, 150}), kTab, "", 0);
    AddIcon(panel->m_rightArrowBtn->m_animationTransform.get(), "Arrow", "arrow", {0.5f, 0.5f}, {0, 0}, 56, kWhite);

    // The buys.
    RectTransform* buys = Rect("Buys", root, {0.5f, 0}, {0.5f, 0}, {0, 20}, {1040, 180});
    panel->m_containerMoveArray.emplace_back(AddBlock(buys, {0, -400}));
    panel->m_randomBuyBtn = AddButton(Rect("RandomUnlockBtn", buys, {0.5f, 0.5f}, {0.5f, 0.5f}, {-170, 0}, {640, 170}), kGreen, "", 0);
    AddText(Rect("Title", panel->m_randomBuyBtn->m_animationTransform.get(), {0.5f, 1}, {0.5f, 1}, {0, -14}, {600, 60}), "UNLOCK RANDOM",
            46, kWhite);
    AddIcon(panel->m_randomBuyBtn->m_animationTransform.get(), "Coin", "coin", {0.5f, 0.5f}, {-90, -28}, 70, kGold);
    // Pivoted and aligned on the left, so a longer price grows to the right, away from the coin.
    // The coin ends at -90 + 35 = -55 and the text starts at -40.
    Text* price = AddText(Rect("Price", panel->m_randomBuyBtn->m_animationTransform.get(), {0.5f, 0.5f}, {0, 0.5f}, {-40, -28}, {300, 80}),
                          "0", 70, kWhite);
    price->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    // The button was made without a label, so the price is the first entry in m_texts. The title
    // is not listed, so code that writes to these texts leaves it alone.
    panel->m_randomBuyBtn->m_texts.emplace_back(price);
    panel->m_freeMoneyRVBtn = AddButton(Rect("FreeCoinsBtn", buys, {0.5f, 0.5f}, {0.5f, 0.5f}, {350, 0}, {330, 170}), kSky, "", 0);
    panel->m_freeMoneyRVBtn->m_adButton = true;
    AddText(Rect("Title", panel->m_freeMoneyRVBtn->m_animationTransform.get(), {0.5f, 1}, {0.5f, 1}, {0, -14}, {320, 60}), "FREE", 46, kWhite);
    AddIcon(panel->m_freeMoneyRVBtn->m_animationTransform.get(), "Coin", "coin", {0.5f, 0.5f}, {-80, -28}, 64, kGold);
    Text* free = AddText(Rect("Amount", panel->m_freeMoneyRVBtn->m_animationTransform.get(), {0.5f, 0.5f}, {0, 0.5f}, {-40, -28}, {200, 80}),
                         "250", 64, kWhite);
    free->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    panel->m_freeMoneyRVBtn->m_texts.emplace_back(free);

    // Home, where the settings sit on the home screen.
    RectTransform* homeRect = Rect("HomeButton", root, {0, 1}, {0, 1}, {40, -48}, {136, 136});
    panel->m_homeBtn = AddButton(homeRect, kPlate, "", 0);
    panel->m_homeBtn->m_icons.emplace_back(AddIcon(panel->m_homeBtn->m_animationTransform.get(), "Home", "home", {0.5f, 0.5f}, {0, 0}, 92, kWhite));
    panel->m_containerMoveArray.emplace_back(AddBlock(homeRect, {-300, 0}));

    // Keep this as the root's last child, so that the catcher comes after the controls it has to
    // cover.
    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

}  // namespace Quillo::Content
