/*
 * Plays a score through FluidSynth offline and returns interleaved stereo floats. Render first
 * asks CanRender for the compiled-in synthesiser and the font, then flattens the notes of all
 * parts into one list of on and off events sorted by frame. It alternates between rendering up to
 * an event and applying it, and finally folds the tail into the start or trims it. Each call makes
 * its own synthesiser, so no notes or controllers carry over between scores.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#ifdef KESTO_CONTENT_RENDER
#include <fluidsynth.h>
#endif

namespace ContentGen {

const char* Synth::SoundFontPath() { return "/usr/share/sounds/sf2/FluidR3_GM.sf2"; }

bool Synth::BuiltIn() {
#ifdef KESTO_CONTENT_RENDER
    return true;
#else
    return false;
#endif
}

bool Synth::CanRender() { return BuiltIn() && std::filesystem::is_regular_file(SoundFontPath()); }

#ifdef KESTO_CONTENT_RENDER

namespace {

struct Event {
    long long frame;
    int order;   // note-offs before note-ons at the same frame
    int channel, key, velocity;
};

}  // namespace

std::vector<float> Synth::Render(const Score& score) {
    if (!CanRender()) throw std::runtime_error(std::string("cannot render music: the sound font ") + SoundFontPath() + " is missing");
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // A failed creation and a failed font load share this exit, so synth may be null here.
    if (!synth || fluid_synth_sfload(synth, SoundFontPath(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error(std::string("cannot load the sound font ") + SoundFontPath());
    }
    fluid_synth_set_reverb_group_roomsize(synth, -1, 0.55);
    fluid_synth_set_reverb_group_damp(synth, -1, 0.4);
    fluid_synth_set_reverb_group_width(synth, -1, 0.9);
    fluid_synth_set_reverb_group_level(synth, -1, 0.7);

    // At 120 bpm a beat is 48000 * 60 / 120 = 24000 frames; bpm must not be zero.
    const double framesPerBeat = kRate * 60.0 / score.bpm;
    std::vector<Event> events;
    for (const auto& p : score.parts) {
        // Channel 9, counted from 0, is General MIDI's percussion channel and keeps its drum kit.
        if (p.channel != 9) fluid_synth_program_change(synth, p.channel, p.program);
        fluid_synth_cc(synth, p.channel, 7, p.volume);
        fluid_synth_cc(synth, p.channel, 10, p.pan);
        fluid_synth_cc(synth, p.channel, 91, p.reverb);
        fluid_synth_cc(synth, p.channel, 93, p.chorus);
        for (const auto& n : p.notes) {
            const long long on = std::llround(n.beat * framesPerBeat);
            // Both ends are rounded from their beat, so a note ending where the next begins shares
            // its frame. At 24000 frames a beat, beat 1.5 with length 0.5 gives 36000 and 48000. A
            // zero length still lasts one frame.
            const long long off = std::max(on + 1, std::llround((n.beat + n.length) * framesPerBeat));
            events.push_back({on, 1, p.channel, n.key, n.velocity});
            events.push_back({off, 0, p.channel, n.key, 0});
        }
    }
    // With the off first, a key struck again on the frame where it ends is not silenced by its own
    // earlier note.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    const long long body = std::llround(score.beats * framesPerBeat);
    const long long tail = std::llround(score.tailSeconds * kRate);
    const long long total = body + tail;
    std::vector<float> out(size_t(total) * 2, 0.f);
    long long at = 0;
    auto renderTo = [&](long long frame) {
        while (at < frame) {
            const int n = int(std::min<long long>(frame - at, 4096));
            // Left samples start at at * 2 and right ones just after, both with a stride of 2,
            // which interleaves them in place.
            fluid_synth_write_float(synth, n, out.data(), int(at * 2), 2, out.data(), int(at * 2 + 1), 2);
            at += n;
        }
    };
    for (const auto& e : events) {
        // Events past the end are clamped to total, so rendering cannot run beyond the buffer.
        renderTo(std::min(e.frame, total));
        if (e.order == 1) fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
        else fluid_synth_noteoff(synth, e.channel, e.key);
    }
    renderTo(total);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    if (score.loop) {
        // What rings past the end is heard again at the start when the piece plays round.
        for (long long i = 0; i < tail && i < body; ++i) {
            out[size_t(i) * 2] += out[size_t(body + i) * 2];
            out[size_t(i) * 2 + 1] += out[size_t(body + i) * 2 + 1];
        }
        out.resize(size_t(body) * 2);
    } else {
        // Trim trailing silence after the tail has died away.
        size_t end = out.size();
        while (end > 2 && std::fabs(out[end - 1]) < 1e-5f && std::fabs(out[end - 2]) < 1e-5f) end -= 2;
        // Samples are dropped in left and right pairs, so the channels stay aligned and a
        // non-empty render keeps at least one frame.
        out.resize(end);
    }
    return out;
}

#else

std::vector<float> Synth::Render(const Score&) {
    throw std::runtime_error("cannot render music: contentgen was built without the synthesiser (run `make content`)");
}

#endif

}  // namespace ContentGen
