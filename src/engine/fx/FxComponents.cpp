/*
 * Registers the loaders that turn JSON content into particle, feedback and animation components.
 * The particle and feedback loaders begin with the C++ defaults already in the component or entry
 * and overwrite them from the fields present. Small helpers bound the numbers and report bad input
 * on the field that holds it. A feedback target refers to another object, so its lookup is queued
 * with AfterBuild instead of being done while fields are read.
 */
#include "engine/fx/FxComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include <fmt/format.h>
#include "engine/fx/AnimationController.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/fx/ParticleEffect.h"

namespace Engine {

namespace {

// A missing key returns the fallback without checking it against the limit. FloatIn is called only
// once the value is known to exceed the limit, and its result is dropped, so nothing is clamped
// here: the number returned is the one that was read.
float NonNegative(const JsonField& e, const std::string& key, float fallback, float most) {
    if (!e.Has(key)) return fallback;
    float v = e[key].Float();
    if (v < 0.f) e[key].Fail("expected a number of at least 0");
    if (v > most) e[key].FloatIn(0.f, most);
    return v;
}

// [min, max] or one number for both.
void Range(const JsonField& e, const std::string& key, float& lo, float& hi, float most) {
    if (!e.Has(key)) return;
    JsonField f = e[key];
    if (f.Raw().is_number()) {
        lo = hi = f.Float();
    } else {
        if (f.Size() != 2) f.Fail("expected a number or [min, max]");
        lo = f[size_t(0)].Float();
        hi = f[size_t(1)].Float();
    }
    // [1, 3] passes, [3, 1] fails, and a single 2 has become the range 2 to 2. With lo no greater
    // than hi, the one test of hi below bounds both ends.
    if (lo < 0.f || hi < lo) f.Fail("expected 0 <= min <= max");
    if (hi > most) f.Fail(fmt::format("expected at most {:g}", most));
}

FeedbackEntry::Kind KindOf(const JsonField& f) {
    std::string k = f.String();
    if (k == "Shake") return FeedbackEntry::Kind::Shake;
    if (k == "Haptic") return FeedbackEntry::Kind::Haptic;
    if (k == "ScalePunch") return FeedbackEntry::Kind::ScalePunch;
    // No return follows, so this function relies on Fail not coming back.
    f.Fail("expected \"Shake\", \"Haptic\" or \"ScalePunch\"");
}

}  // namespace

void RegisterFxComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>("ParticleEffect", [](ParticleEffect& p, const JsonField& e,
                                                           ComponentContext& ctx) {
        ParticleSettings& s = p.settings;
        s.duration = NonNegative(e, "duration", s.duration, ContentLimits::kSeconds);
        s.loop = e.Bool("loop", s.loop);
        s.rate = NonNegative(e, "rate", s.rate, float(ContentLimits::kCount));
        if (e.Has("bursts")) {
            JsonField list = e["bursts"];
            // A list in the content replaces the bursts already in the settings, so an empty list
            // leaves none. Bursts keep the order they are written in; they are not sorted by time.
            s.bursts.clear();
            for (size_t i = 0, n = list.Size(); i < n; ++i) {
                JsonField b = list[i];
                int count = b["count"].IntIn(0, ContentLimits::kCount);
                s.bursts.push_back({NonNegative(b, "time", 0.f, ContentLimits::kSeconds), count});
            }
        }
        Range(e, "lifetime", s.lifetimeMin, s.lifetimeMax, ContentLimits::kSeconds);
        Range(e, "speed", s.speedMin, s.speedMax, ContentLimits::kDistance * 10.f);
        if (e.Has("direction")) s.direction = e["direction"].Vec3In(ContentLimits::kDistance);
        s.spread = NonNegative(e, "spread", s.spread, 360.f);
        if (e.Has("gravity")) s.gravity = e["gravity"].Vec3In(ContentLimits::kDistance);
        if (e.Has("startColor")) s.startColor = e["startColor"].Color();
        if (e.Has("endColor")) s.endColor = e["endColor"].Color();
        s.startSize = NonNegative(e, "startSize", s.startSize, ContentLimits::kScale);
        s.endSize = NonNegative(e, "endSize", s.endSize, ContentLimits::kScale);
        s.maxParticles = e.IntIn("maxParticles", s.maxParticles, 0, ContentLimits::kCount);
        // The seed is read as a signed int and then converted, so -1 becomes 4294967295.
        s.seed = std::uint32_t(e.Int("seed", int(s.seed)));
        p.playOnEnable = e.Bool("playOnEnable", p.playOnEnable);
        if (e.Has("material")) p.material = ctx.Material(e["material"]);
        p.colorParameter = e.String("colorParameter", p.colorParameter);
    });
    registry.Register<FeedbackSet>("FeedbackSet", [](FeedbackSet& set, const JsonField& e, ComponentContext& ctx) {
        if (!e.Has("entries")) return;
        JsonField list = e["entries"];
        for (size_t i = 0, n = list.Size(); i < n; ++i) {
            JsonField f = list[i];
            FeedbackEntry entry;
            entry.label = f.String("label", "");
            entry.active = f.Bool("active", true);
            entry.kind = KindOf(f["kind"]);
            entry.duration = NonNegative(f, "duration", entry.duration, ContentLimits::kSeconds);
            if (f.Has("strength")) entry.strength = f["strength"].Vec3In(ContentLimits::kScale);
            entry.vibrato = f.IntIn("vibrato", entry.vibrato, 0, ContentLimits::kCount);
            entry.randomness = NonNegative(f, "randomness", entry.randomness, 360.f);
            entry.elasticity = NonNegative(f, "elasticity", entry.elasticity, ContentLimits::kScale);
            entry.preset = f.String("preset", "");
            // Only haptic entries need a preset. This checks that a name is given, not that it is
            // a known one.
            if (entry.kind == FeedbackEntry::Kind::Haptic && entry.preset.empty()) f["preset"].Fail("expected a preset name");
            set.entries.push_back(entry);
            if (f.Has("target")) {
                JsonField ref = f["target"];
                // Captures the index, not a reference to the entry, because later push_back calls
                // may move the entries in memory. The index is right only if the set was empty
                // before the loop, as each pass adds exactly one entry. The set and ctx are
                // captured by reference and must still exist when the callback runs.
                ctx.AfterBuild([&set, i, ref, &ctx] { set.entries[i].target = ctx.FindObject(ref); });
            }
        }
    });
    // Its states are written in code; content only places it.
    registry.Register<AnimationController>("AnimationController", nullptr);
}

}  // namespace Engine
