#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"

namespace Engine {

// The publisher's consent states for the user; NotDetermined until the user was asked.
enum class ConsentState { NotApplicable = 0, Required = 1, Obtained = 2, Denied = 3, NotDetermined = 4 };

struct PublisherSettings {
    // > 0: every interstitial shows a placeholder for this many seconds (testing the flow);
    // 0: no advert is shown (the desktop default). $KESTO_PLACEHOLDER_ADS sets it.
    double placeholderInterstitialSeconds = 0.0;
    // The stored consent state; $KESTO_CONSENT_STATE (0..4) sets it.
    ConsentState consent = ConsentState::NotDetermined;
};

// The publisher services in their desktop form: set-up, banner, interstitial adverts
// with a continuation, progression events (to the analytics sink), the rate-us prompt,
// the privacy-settings screen and the consent state. Records every request for tests.
// A runtime service.
class Publisher {
public:
    explicit Publisher(Runtime& runtime);
    ~Publisher();
    static Publisher& Of(Runtime& runtime) { return runtime.Service<Publisher>(); }

    void Configure(const PublisherSettings& settings) { settings_ = settings; }
    const PublisherSettings& Settings() const { return settings_; }

    void Setup();
    bool IsSetUp() const { return setUp_; }
    void ShowBanner();
    void HideBanner();
    bool BannerVisible() const { return banner_; }

    // Shows an interstitial for the placement, then runs onFinished exactly once, from the
    // routines phase of a later frame: the next one when no advert shows, the first one
    // after the placeholder's time when it does. Never inside this call. A continuation
    // still pending when the runtime shuts down is dropped.
    void ShowInterstitial(const std::string& placement, std::function<void()> onFinished);
    bool InterstitialShowing() const;
    // Whether an interstitial asked for now would show (here: the placeholder is on).
    bool ShowsInterstitials() const { return settings_.placeholderInterstitialSeconds > 0.0; }
    int InterstitialRequests() const { return interstitialRequests_; }
    int InterstitialsShown() const { return interstitialsShown_; }
    size_t PendingContinuations() const { return pending_.size(); }

    // Progression events, written to the analytics sink as "mission_started" (with
    // "mission" first, then params) and "mission_complete".
    void MissionStarted(int mission, const AnalyticsParams& params);
    void MissionComplete(const AnalyticsParams& params);

    // The rate-us prompt (asked for by the game on its own, or by a button the player
    // tapped) and the privacy-settings screen: the desktop has neither; requests are
    // counted and logged ("rate_us" or "rate_us:button", "privacy_settings").
    enum class RateUsPrompt { Automatic, Button };
    void ShowRateUs(RateUsPrompt prompt = RateUsPrompt::Automatic);
    int RateUsRequests() const { return rateUs_; }
    void ShowPrivacySettings(std::function<void()> onClosed = nullptr);
    int PrivacySettingsRequests() const { return privacy_; }
    ConsentState Consent() const { return settings_.consent; }

    // Every request in order ("setup", "banner", "interstitial:<placement>", ...).
    const std::vector<std::string>& Requests() const { return requests_; }

private:
    struct Pending {
        long askedFrame;
        double dueTime;   // runtime time at which it may run
        bool shows;
        std::function<void()> fn;
    };
    void RunDue();

    Runtime& runtime_;
    PublisherSettings settings_;
    bool setUp_ = false;
    bool banner_ = false;
    int interstitialRequests_ = 0;
    int interstitialsShown_ = 0;
    int rateUs_ = 0;
    int privacy_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::string> requests_;
    Runtime::HookId hook_;
};

}  // namespace Engine
