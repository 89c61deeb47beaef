/*
 * Builds a brick wall from a level record, closes the road when the runner reaches it, and bursts
 * it once its power runs out. Configuring registers the wall with the linker, builds the bricks
 * and stores the resting position that every jolt starts from. The trigger marks the wall's whole
 * group as used, while TakeDamage lowers the counter and either plays a jolt or calls BreakWall.
 * The rigidbodies collected while building are the ones BreakWall later releases.
 */
#include "game/elements/BreakableWallTrap.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/FloatingText.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/RunFeed.h"
#include "game/elements/BreakableWallLinker.h"
#include "game/elements/LinkGroups.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

namespace {

// Colour of the damage numbers popping over the counter.
const glm::vec4 kDamageColor{1.0f, 0.35f, 0.25f, 1.0f};

}  // namespace

// Configure registers through the linker's Instance and skips that step when there is none, so the
// linker has to exist first.
void BreakableWallTrap::Awake() {
    // The first wall of a level carries the linker; the next one made after it is gone starts anew.
    EnsureLinker<BreakableWallLinker>(*gameObject());
}

// The order matters: the brick width is measured before the trigger and the bricks use it, and
// PlaceOnTrack comes after the base placement so that its pose is the one that stays.
void BreakableWallTrap::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    m_patternIndex = LinkGroups<BreakableWallTrap>::GroupOf(element.positionZ);
    if (BreakableWallLinker* linker = BreakableWallLinker::Instance.get()) linker->AddWall(this, m_patternIndex);
    power = element.value;
    m_horizontalBrickCount = engine::Mathf::RoundToInt(element.length);
    if (m_brickTemplate) {
        // The template's own x scale is the brick width; a probe copy tells it.
        if (engine::GameObject* probe = engine::Instantiate(m_brickTemplate)) {
            m_brickWidth = probe->transform()->localScale().x;
            engine::Object::DestroyImmediate(probe);
        }
    }
    if (engine::BoxCollider* trigger = m_triggerCollider.get()) {
        const float n = static_cast<float>(m_horizontalBrickCount);
        glm::vec3 size = trigger->size();
        // The bricks plus the gaps between them: 4 bricks of width 1 with 0.05 spacing give 4.15.
        size.x = m_brickWidth * n + m_spacing * (n - 1.0f);
        trigger->SetSize(size);
    }
    BuildBricks();
    ShowPower();
    AGameplayElement::Configure(element, spline);
    PlaceOnTrack(element, spline);
}

void BreakableWallTrap::ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) {
    m_patternIndex = LinkGroups<BreakableWallTrap>::GroupOf(element.positionZ);
    if (BreakableWallLinker* linker = BreakableWallLinker::Instance.get()) linker->AddWall(this, m_patternIndex);
    power = element.value;
    BuildBricks();
    ShowPower();
    PlaceOnTrack(element, spline);
}

void BreakableWallTrap::PlaceOnTrack(const GamePlayElementInfo& element, BezierSpline& spline) {
    // The record's height stands in for its vertical position.
    const Pose pose = PlacementPose(spline, element.positionZ, element.positionX, element.height);
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    // Read only after the pose is set, since SetJolt and TakeDamage return the wall to this point.
    m_localPos = transform()->localPosition();
    const float xs[2] = {-3.5f, 3.5f};
    for (std::size_t i = 0; i < m_invisibleWallArray.size(); ++i) {
        if (engine::GameObject* side = m_invisibleWallArray[i].get()) {
            const glm::vec3 p = side->transform()->position();
            // World x, set after the wall has moved; the side walls wait here until OnTriggerEnter
            // slides them in.
            side->transform()->SetPosition({xs[i], p.y, p.z});
        }
    }
}

void BreakableWallTrap::BuildBricks() {
    // Configured again: the old bricks give way to the new ones.
    for (const auto& line : m_lines) {
        if (engine::GameObject* go = line.get()) engine::Object::DestroyImmediate(go);
    }
    m_lines.clear();
    // Emptied together with the lines, so that BreakWall works on the new bricks only.
    m_partRBList.clear();
    if (!m_brickTemplate) {
        engine::Log::Error("BreakableWallTrap - " + gameObject()->name() + " has no brick template");
        return;
    }
    const float w = m_brickWidth, h = m_brickHeight, s = m_spacing;
    const int n = m_horizontalBrickCount;
    const auto brick = [&](engine::Transform* line, float x, const glm::vec3* scale) {
        engine::GameObject* go = engine::Instantiate(m_brickTemplate, line);
        if (!go) return;
        go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        if (scale) go->transform()->SetLocalScale(*scale);
        if (engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>()) {
            // Standing bricks take no part in collisions; BreakWall turns detection on when they
            // fly.
            rb->SetDetectCollisions(false);
            m_partRBList.emplace_back(rb);
        }
    };
    for (int k = 0; k < m_lineCount; ++k) {
        engine::GameObject* line = engine::GameObject::Create("Line" + std::to_string(k), transform());
        line->transform()->SetLocalPosition({0.0f, (h + s) * static_cast<float>(k), 0.0f});
        m_lines.emplace_back(line);
        if (k % 2 == 0) {
            for (int i = 0; i < n; ++i) brick(line->transform(), (w + s) * static_cast<float>(i), nullptr);
        } else {
            // Running bond: a half brick first, the last one shortened to end flush with the even lines.
            const glm::vec3 half(w / 2.0f, h, h);
            // Centred at -w/4 with width w/2, it spans -w/2 to 0, so its left edge lines up with
            // the first full brick of the even lines.
            brick(line->transform(), -w / 4.0f, &half);
            // Centre of the first full brick: its left edge lies one gap after the half brick,
            // which ends at 0.
            const float o = s + w / 2.0f;
            for (int i = 0; i <= n - 2; ++i) brick(line->transform(), o + (w + s) * static_cast<float>(i), nullptr);
            const glm::vec3 last(w / 2.0f - s, h, h);
            // With w 1, s 0.05 and n 4 the centre is 3.425 and the width 0.45, so it ends at 3.65,
            // just as the fourth brick of an even line does (3.15 + 0.5).
            brick(line->transform(), s / 2.0f + 0.75f * w + o + (w + s) * static_cast<float>(n - 2), &last);
        }
        // Moves the line's left edge to -w * n / 2: with w 1 and n 4 the shift is -1.5 and the
        // edge goes from -0.5 to -2.
        line->transform()->SetLocalPosition({w / 2.0f - w * static_cast<float>(n) / 2.0f,
                                             line->transform()->localPosition().y, 0.0f});
    }
}

void BreakableWallTrap::ShowPower() {
    if (engine::TextMesh* label = m_counterText.get()) label->text = std::to_string(power);
}

void BreakableWallTrap::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || m_used) return;
    // Set before the event is raised, so listeners already read Used() as true and a second
    // contact is ignored.
    m_used = true;
    if (engine::BoxCollider* trigger = m_triggerCollider.get()) trigger->SetEnabled(false);
    if (engine::GameObject* bloc = m_blocCollider.get()) bloc->SetActive(true);
    onCollideBreakableWall.Raise(this);

    const float n = static_cast<float>(m_horizontalBrickCount);
    // Counts one gap per brick: 4 bricks of width 1 with 0.05 spacing give 2.1, so the side walls
    // slide to 2.1 on either side of the wall's x.
    const float half = (m_brickWidth * n + m_spacing * n) / 2.0f;
    const float x = transform()->position().x;
    if (engine::GameObject* left = m_invisibleWallArray[0].get()) engine::Tweens::DOMoveX(left->transform(), x - half, 1.0f);
    if (engine::GameObject* right = m_invisibleWallArray[1].get()) engine::Tweens::DOMoveX(right->transform(), x + half, 1.0f);

    if (const BreakableWallLinker* linker = BreakableWallLinker::Instance.get()) {
        for (const engine::Ref<BreakableWallTrap>& w : linker->GetNeighbors(m_patternIndex)) {
            // Neighbours only get the flag: their own triggers then return early, without raising
            // the event or moving their side walls.
            if (BreakableWallTrap* wall = w.get()) wall->SetUsed(true);
        }
    }
}

void BreakableWallTrap::SetJolt(float amount) {
    // Pushed back along the road, away from the runner.
    const glm::vec3 along = transform()->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Measured from the resting position, not the current one, so repeated calls do not add up. An
    // amount of 0.5 with m_joltDistance 0.35 moves the wall 0.175.
    transform()->SetLocalPosition(m_localPos + along * (m_joltDistance * amount));
}

void BreakableWallTrap::TakeDamage(int hpLoss) {
    // A loss of 0 leaves the counter alone and shows no number, yet the code below still runs and
    // jolts the wall, or breaks it if the power is already 0.
    if (hpLoss != 0) {
        // Power stops at 0 while the popup shows the full loss: power 3 and a loss of 5 leave 0
        // and show -5.
        power = std::max(power - hpLoss, 0);
        ShowPower();
        const engine::Transform* at = m_counterTfm ? m_counterTfm->transform() : transform();
        engine::FloatingText::Spawn(fmt::format("{:+d}", -hpLoss), at->position() + glm::vec3(0.0f, 0.8f, 0.0f),
                                    kDamageColor);
    }
    // A hit during a jolt ends it and puts the wall back first, so the new jolt or the burst
    // starts from rest.
    m_damageTween.Kill();
    transform()->SetLocalPosition(m_localPos);
    if (power <= 0) {
        if (engine::GameObject* counter = m_counterTfm.get()) engine::Tweens::DOScale(counter->transform(), 0.0f, 0.5f);
        BreakWall();
        return;
    }
    const engine::AnimationCurve curve = m_damageCurve;
    // The tween runs from 0 to 1 with the curve as its ease, so SetJolt receives the curve's own
    // value. OnComplete restores the resting position even if the curve does not end at 0.
    m_damageTween = engine::Tweens::To([] { return 0.0f; }, [this](float v) { SetJolt(v); }, 1.0f, 0.5f)
                        .SetEase(engine::EaseCurve([curve](float t) { return curve.Evaluate(t); }))
                        .SetLink(gameObject())
                        .OnComplete([this] { transform()->SetLocalPosition(m_localPos); });
}

void BreakableWallTrap::BreakWall() {
    // Bricks burst once; a later call finds them already flying.
    if (m_broken) return;
    // Guards the score, the forces and the removal against running twice, as TakeDamage calls this
    // again for each hit at zero power.
    m_broken = true;
    RunFeed::PlayerScored();
    if (engine::GameObject* bloc = m_blocCollider.get()) bloc->SetActive(false);
    bool first = true;
    for (const engine::Ref<engine::Rigidbody>& ref : m_partRBList) {
        engine::Rigidbody* rb = ref.get();
        if (!rb) continue;
        // Kinematic bodies ignore forces, so this has to come before AddForce.
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        rb->SetDetectCollisions(true);
        rb->AddForce({engine::CosmeticRandom().Range(breakWallForceMin.x, breakWallForceMax.x),
                      engine::CosmeticRandom().Range(breakWallForceMin.y, breakWallForceMax.y),
                      engine::CosmeticRandom().Range(breakWallForceMin.z, breakWallForceMax.z)});
        // The first live brick shrinks 0.02 s longer than the others and so finishes last, at 2.52
        // s; its completion removes the wall once the rest are gone.
        auto shrink = engine::Tweens::DOScale(rb->transform(), 0.0f, first ? 0.52f : 0.5f).SetDelay(2.0f);
        if (first) shrink.OnComplete([this] { Destroy(gameObject()); });
        first = false;
    }
    // Without a brick nothing would end the wall: it goes after the same time.
    if (first) Destroy(gameObject(), 2.52f);
}

}  // namespace Quillo
