#pragma once
// Local stand-ins for the hosted services a phone build talks to (analytics, the social-network
// SDK, the app-rating prompt). None exists on this platform: each records what the game asked of
// it, so the calls stay visible in logs and tests, and does nothing more.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The player's answer to the alert: rate now, ask later, or never ask again.
enum class RatingAnswer { Positive, Neutral, Negative };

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
    // Asks the presenter to show the alert; false when none is installed.
    bool ShowAlert();
    // The presenter reports the answer here. A negative answer stops further alerts.
    void Answer(RatingAnswer answer);
    int answerCount(RatingAnswer answer) const { return m_answers[static_cast<int>(answer)]; }
    bool declined() const { return m_declined; }
    void Reset() { *this = RatingPrompt(); }

private:
    bool m_initialized = false;
    bool m_declined = false;
    int m_answers[3] = {0, 0, 0};
    IRatingAlertPresenter* m_presenter = nullptr;
};

// Opens web addresses in the system browser. Only http and https addresses are ever opened: an
// authored or outside string that names a file, a script or another program is refused. The
// platform layer installs the browser; without one (headless runs, tests) the address is logged
// and kept in `opened()`.
class UrlOpener {
public:
    static UrlOpener& Get();
    using Backend = std::function<bool(const std::string&)>;
    void SetBackend(Backend backend) { m_backend = std::move(backend); }
    // True when the address was handed on (to the browser, or to the record without one).
    bool Open(std::string_view url);
    // "http://" or "https://" (any case), a host, and no spaces or control characters.
    static bool IsWebAddress(std::string_view url);
    const std::vector<std::string>& opened() const { return m_opened; }
    void Reset() { m_opened.clear(); }

private:
    Backend m_backend;
    std::vector<std::string> m_opened;
};

}  // namespace engine
