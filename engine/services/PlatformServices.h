#pragma once
// Local stand-ins for the hosted services a phone build talks to (analytics, the social-network
// SDK, the app-rating prompt). None exists on this platform: each records what the game asked of
// it, so the calls stay visible in logs and tests, and does nothing more.
#include <functional>
#include <string>

namespace engine {

class Analytics {
public:
    static Analytics& Get();
    void Initialize();
    bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

class SocialSdk {
public:
    static SocialSdk& Get();
    // Completes at once: there is no remote side to wait for.
    void Init(const std::function<void()>& onInitComplete);
    void ActivateApp();
    bool initialized() const { return m_initialized; }
    int activations() const { return m_activations; }

private:
    bool m_initialized = false;
    int m_activations = 0;
};

// Shows the "rate this app" alert; provided by a popup of the game's UI.
class IRatingAlertPresenter {
public:
    virtual ~IRatingAlertPresenter() = default;
    virtual void ShowRatingAlert() = 0;
};

class RatingPrompt {
public:
    struct Conditions {
        int minCustomEvents = 0;
        float postponeCooldownHours = 0;
        float delayAfterLaunchHours = 0;
    };
    static RatingPrompt& Get();
    Conditions conditions;
    void Initialize() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void SetAlertPresenter(IRatingAlertPresenter* presenter) { m_presenter = presenter; }
    IRatingAlertPresenter* alertPresenter() const { return m_presenter; }
    void Reset() { *this = RatingPrompt(); }

private:
    bool m_initialized = false;
    IRatingAlertPresenter* m_presenter = nullptr;
};

}  // namespace engine
