#pragma once
// Base of interactive controls. Its state follows the pointer (Normal, Highlighted while a pointer is
// over it, Pressed while pressed and over it) and its interactability (its own flag and every canvas
// group above); with the ColorTint transition it tints its target graphic by the state's colour,
// fading over colors.fadeDuration of real time.
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    const Color& For(SelectionState s) const;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v);
    // The own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;

    Transition transition() const { return m_transition; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& c);
    // Defaults to the Graphic on the same object.
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g);

    SelectionState currentSelectionState() const { return m_state; }
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    // Re-evaluates the state and starts its transition when it changed.
    void EvaluateState(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    SelectionState ComputeState() const;

    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    Ref<Graphic> m_targetGraphic;
    SelectionState m_state = SelectionState::Normal;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    Color m_fadeFrom{1.0f};
    Color m_fadeTo{1.0f};
    float m_fadeTime = 0;
    float m_fadeDuration = 0;
};

}  // namespace engine::ui
