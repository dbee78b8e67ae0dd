/*
 * Stands in for a publisher service on the desktop: it records each request by name, keeps
 * counters and banner state, and passes mission events on to Analytics. Interstitials and the
 * privacy screen take a continuation, which is never called inside the request. It waits in
 * pending_ until the Routines hook runs RunDue in a later frame. Settings come from the
 * environment once, at construction.
 */
#include "engine/platform/Publisher.h"

#include "engine/core/RecentRecord.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
PublisherSettings FromEnvironment() {
    PublisherSettings s;
    if (const char* ads = std::getenv("KESTO_PLACEHOLDER_ADS"); ads && *ads) {
        char* end = nullptr;
        const double v = std::strtod(ads, &end);
        // end equals ads when no number could be read. Only values strictly between 0 and 60 are
        // taken, so "0", "60" and "nan" leave the default.
        if (end != ads && v > 0.0 && v < 60.0) s.placeholderInterstitialSeconds = v;
    }
    if (const char* c = std::getenv("KESTO_CONSENT_STATE"); c && *c) {
        const int v = std::atoi(c);
        // The range check keeps the cast within 0 to 4; other numbers leave the default consent
        // state.
        if (v >= 0 && v <= 4) s.consent = static_cast<ConsentState>(v);
    }
    return s;
}
}  // namespace

Publisher::Publisher(Runtime& runtime) : runtime_(runtime), settings_(FromEnvironment()) {
    // The hook holds this, so the destructor removes it before the object goes.
    hook_ = runtime_.AddHook(FramePhase::Routines, [this] { RunDue(); });
}

Publisher::~Publisher() { runtime_.RemoveHook(hook_); }

void Publisher::Setup() {
    RecentRecord::Append(requests_, std::string("setup"));
    // A repeated call is still recorded above, but the set-up itself happens once.
    if (setUp_) return;
    setUp_ = true;
    Log::Debug("publisher: set up (desktop form: no adverts unless the placeholder is on)");
}

void Publisher::ShowBanner() {
    RecentRecord::Append(requests_, std::string("banner"));
    banner_ = true;
}

void Publisher::HideBanner() {
    RecentRecord::Append(requests_, std::string("hide_banner"));
    banner_ = false;
}

void Publisher::ShowInterstitial(const std::string& placement, std::function<void()> onFinished) {
    RecentRecord::Append(requests_, std::string("interstitial:" + placement));
    ++interstitialRequests_;
    // Decided once per request, so the counter, the waiting time and the shows flag agree.
    const bool shows = ShowsInterstitials();
    if (shows) {
        ++interstitialsShown_;
        Log::Debug("publisher: placeholder interstitial");
    }
    // Queued even when no advert shows, so the caller's flow goes on either way. Asked at time 5.0
    // with a 2 second placeholder it is due at 7.0; without one it is due at 5.0 and runs in the
    // next frame.
    pending_.push_back({runtime_.FrameCount(), runtime_.Time() + (shows ? settings_.placeholderInterstitialSeconds : 0.0),
                        shows, std::move(onFinished)});
}

bool Publisher::InterstitialShowing() const {
    // Continuations that wait without an advert, such as those from the privacy screen, do not
    // count.
    for (const auto& p : pending_)
        if (p.shows) return true;
    return false;
}

void Publisher::RunDue() {
    // Take the due ones out first: a continuation may ask for another advert.
    std::vector<std::function<void()>> due;
    const long frame = runtime_.FrameCount();
    const double now = runtime_.Time();
    for (size_t i = 0; i < pending_.size();) {
        // The frame test holds a continuation back for at least one frame even when its time has
        // already come. The small tolerance accepts a time just short of due, such as 6.99995 for
        // 7.0, instead of waiting another frame.
        if (frame > pending_[i].askedFrame && now + 1e-4 >= pending_[i].dueTime) {
            due.push_back(std::move(pending_[i].fn));
            pending_.erase(pending_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Runs in the order of the requests. Whatever a continuation asks for now carries the current
    // frame number and so waits for a later one.
    for (auto& fn : due)
        if (fn) fn();
}

void Publisher::MissionStarted(int mission, const AnalyticsParams& params) {
    RecentRecord::Append(requests_, std::string("mission_started"));
    AnalyticsParams all{{"mission", mission}};
    // The mission number comes first and the caller's parameters follow in their own order; a
    // second "mission" among them is not filtered out.
    all.insert(all.end(), params.begin(), params.end());
    Analytics::Of(runtime_).Write("mission_started", all);
}

void Publisher::MissionComplete(const AnalyticsParams& params) {
    RecentRecord::Append(requests_, std::string("mission_complete"));
    Analytics::Of(runtime_).Write("mission_complete", params);
}

void Publisher::ShowRateUs(RateUsPrompt prompt) {
    RecentRecord::Append(requests_, std::string(prompt == RateUsPrompt::Button ? "rate_us:button" : "rate_us"));
    ++rateUs_;
    Log::Debug("publisher: rate-us prompt requested (none on the desktop)");
}

void Publisher::ShowPrivacySettings(std::function<void()> onClosed) {
    RecentRecord::Append(requests_, std::string("privacy_settings"));
    ++privacy_;
    Log::Debug("publisher: privacy-settings screen requested (none on the desktop)");
    // Reported as closed in a later frame, as there is no screen to wait for. With no callback
    // nothing is queued.
    if (onClosed) pending_.push_back({runtime_.FrameCount(), runtime_.Time(), false, std::move(onClosed)});
}

}  // namespace Engine
