// sounds.cpp - every sound of the game as a short synthesized tone.
//
// The game names its sounds "sound/<name>.mp3" or ".wav"; the desktop host
// accepts the same base name with another audio extension, so everything
// is written as WAV (sox here cannot write mp3). Notes that follow each
// other are synthesized as parallel channels, delayed and mixed down, so
// each sound is one sox run.
#include "asset_pack.h"

#include <cmath>
#include <string>
#include <vector>

namespace tradavoro_assets {

namespace {

std::string num(double v) { return format("%.3f", v); }

// One tone: `type` is a sox synth type with its frequency, e.g. "sine 880".
SoundJob tone(const std::string& name, double length, const std::vector<std::string>& voice,
              const std::vector<std::string>& effects) {
    SoundJob job{"sound/" + name + ".wav", {"synth", num(length)}, 1};
    for (const std::string& v : voice) job.args.push_back(v);
    for (const std::string& e : effects) job.args.push_back(e);
    job.args.push_back("norm");
    job.args.push_back("-3");
    return job;
}

// A run of notes of one voice, `step` seconds apart, each `length` long.
SoundJob notes(const std::string& name, const std::string& voice, const std::vector<std::string>& pitches,
               double step, double length, const std::vector<std::string>& effects = {}) {
    SoundJob job{"sound/" + name + ".wav", {"synth", num(length)}, int(pitches.size())};
    for (const std::string& p : pitches) {
        job.args.push_back(voice);
        job.args.push_back(p);
    }
    job.args.push_back("delay");
    for (std::size_t i = 0; i < pitches.size(); ++i) job.args.push_back(num(step * i));
    job.args.push_back("remix");
    job.args.push_back("-");
    for (const std::string& e : effects) job.args.push_back(e);
    job.args.push_back("norm");
    job.args.push_back("-3");
    return job;
}

// The background music: 64 seconds at 120 beats a minute, eight phrases of four bars with
// a chord to a bar; the melody runs in eighths over the chord's notes, the bass walks in
// quarters. Each phrase is one sox run of 48 plucked notes; the phrases are joined end to
// end, and the last bar's G leads back into the first bar's C, so the tune loops.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<SoundJob> backgroundMusic() {
    struct Chord {
        int root;  // MIDI note of the root in the third octave
        bool minor;
    };
    constexpr int C = 48, D = 50, E = 52, F = 53, G = 55, A = 57;
    static const Chord kBars[8][4] = {
        {{C, false}, {A, true}, {F, false}, {G, false}}, {{C, false}, {A, true}, {D, true}, {G, false}},
        {{F, false}, {G, false}, {E, true}, {A, true}},  {{D, true}, {G, false}, {C, false}, {C, false}},
        {{A, true}, {F, false}, {C, false}, {G, false}}, {{A, true}, {F, false}, {D, true}, {G, false}},
        {{F, false}, {G, false}, {E, true}, {A, true}},  {{D, true}, {G, false}, {C, false}, {G, false}},
    };
    // Melody shapes over the chord: 0 root, 1 third, 2 fifth, 3 octave, 4 the third above it.
    static const int kShapes[6][8] = {{0, 1, 2, 1, 3, 2, 1, 2}, {2, 3, 4, 3, 2, 1, 2, 0}, {3, 2, 1, 2, 0, 1, 2, 3},
                                      {1, 2, 3, 4, 3, 2, 1, 0}, {2, 1, 0, 1, 2, 2, 3, 2}, {4, 3, 2, 3, 1, 2, 0, 0}};
    std::vector<SoundJob> jobs;
    SoundJob tune{"sound/bgm.wav", {"norm", "-6"}, 1};
    for (int phrase = 0; phrase < 8; ++phrase) {
        SoundJob job{format("sound/bgm_phrase%d.wav", phrase + 1), {"synth", "0.9"}, 48};
        job.piece = true;
        std::vector<double> melody, bass;
        for (int bar = 0; bar < 4; ++bar) {
            const Chord& c = kBars[phrase][bar];
            const int third = c.minor ? 3 : 4;
            const int steps[5] = {0, third, 7, 12, 12 + third};
            const int* shape = kShapes[(phrase * 3 + bar) % 6];
            for (int i = 0; i < 8; ++i) melody.push_back(midiHz(c.root + 24 + steps[shape[i]]));
            for (int q : {0, 7, 12, 7}) bass.push_back(midiHz(c.root - 12 + q));
        }
        for (double f : melody) job.args.insert(job.args.end(), {"pluck", num(f)});
        for (double f : bass) job.args.insert(job.args.end(), {"pluck", num(f)});
        job.args.push_back("delay");
        for (std::size_t i = 0; i < melody.size(); ++i) job.args.push_back(num(0.25 * i));
        for (std::size_t i = 0; i < bass.size(); ++i) job.args.push_back(num(0.5 * i));
        for (const char* e : {"remix", "-", "trim", "0", "8"}) job.args.push_back(e);
        tune.inputs.push_back(job.name);
        jobs.push_back(job);
    }
    jobs.push_back(tune);
    return jobs;
}

// Peak levels that bring every effect to about the same loudness (-16 dB RMS, measured
// with "sox FILE -n stats" on the sounds normalised to -3 dB peak), never above -1 dB peak:
// a click, a noise burst and a chord then sound equally loud. The music sits lower.
struct Level {
    const char* name;
    const char* peak;
};
const Level kLevels[] = {
    {"0_com_female", "-5.6"}, {"0_com_male", "-6.0"},  {"0_you_female", "-5.6"},
    {"0_you_male", "-5.5"},   {"btn", "-8.6"},         {"card_get", "-4.3"},
    {"dochance", "-6.9"},     {"drawcards", "-1.4"},   {"ef_drawtradavoro", "-2.0"},
    {"ef_finan_ultimawill_bless", "-3.8"},             {"ef_foodpoison_tollbreak", "-8.4"},
    {"ef_franchise", "-3.4"}, {"ef_remodeling", "-6.3"}, {"ef_store_explode", "-5.2"},
    {"ef_toll", "-4.7"},      {"game_lose", "-1.4"},   {"game_win", "-1.8"},
    {"goodevent", "-2.1"},    {"jail", "-6.1"},        {"money_a", "-3.9"},
    {"money_big", "-2.6"},    {"movement", "-1.0"},    {"open", "-2.1"},
    {"poker_high", "-1.8"},   {"poker_low", "-2.2"},   {"spin", "-14.8"},
    {"turn", "-9.1"},         {"will_outburst", "-9.7"},
};

// Each effect job ends in "norm -3": its level from the table instead.
void levelEffects(std::vector<SoundJob>& jobs) {
    for (SoundJob& job : jobs) {
        for (const Level& l : kLevels) {
            if (job.name != std::string("sound/") + l.name + ".wav") continue;
            if (job.args.size() >= 2 && job.args[job.args.size() - 2] == "norm") job.args.back() = l.peak;
        }
    }
}

}  // namespace

std::vector<SoundJob> soundJobs() {
    std::vector<SoundJob> jobs;
    // Interface.
    jobs.push_back(tone("btn", 0.06, {"sine", "1200"}, {"fade", "0", "0.06", "0.04"}));
    jobs.push_back(tone("turn", 0.5, {"sine", "660:990"}, {"fade", "0.01", "0.5", "0.3"}));
    for (const SoundJob& j : backgroundMusic()) jobs.push_back(j);
    // Spin and cards.
    jobs.push_back(tone("spin", 0.6, {"square", "300:1200"}, {"vol", "0.4", "fade", "0", "0.6", "0.15"}));
    jobs.push_back(notes("card_get", "pluck", {"A5", "E6"}, 0.05, 0.2));
    jobs.push_back(notes("poker_low", "pluck", {"E5", "G5"}, 0.12, 0.45));
    jobs.push_back(notes("poker_high", "pluck", {"C5", "E5", "G5", "C6", "E6"}, 0.09, 0.6));
    jobs.push_back(tone("drawcards", 0.25, {"whitenoise"}, {"vol", "0.5", "highpass", "2000", "fade", "0", "0.25", "0.2"}));
    jobs.push_back(notes("dochance", "sine", {"1000", "1500"}, 0.06, 0.2, {"fade", "0", "0.26", "0.12"}));
    jobs.push_back(tone("will_outburst", 1.0, {"sine", "300:1500"},
                        {"tremolo", "10", "40", "fade", "0", "1.0", "0.3"}));
    // Money.
    jobs.push_back(notes("money_a", "pluck", {"G6", "C7"}, 0.07, 0.18));
    jobs.push_back(notes("money_big", "pluck", {"G6", "C7", "G6", "C7", "E7", "G7"}, 0.06, 0.25));
    jobs.push_back(notes("ef_toll", "pluck", {"C6", "G6", "C7"}, 0.08, 0.3));
    // Board.
    jobs.push_back(tone("movement", 0.35, {"pinknoise"}, {"lowpass", "2500", "fade", "0.05", "0.35", "0.2"}));
    jobs.push_back(notes("open", "pluck", {"C5", "E5", "G5", "C6"}, 0.08, 0.4));
    jobs.push_back(notes("goodevent", "pluck", {"C5", "F5", "A5", "C6"}, 0.07, 0.4));
    jobs.push_back(notes("jail", "pluck", {"G3", "E3", "C3"}, 0.18, 0.5, {"overdrive", "8"}));
    jobs.push_back(tone("ef_store_explode", 0.9, {"brownnoise"}, {"lowpass", "900", "fade", "0", "0.9", "0.7"}));
    jobs.push_back(notes("ef_remodeling", "pluck", {"C3", "C3", "C3", "G3"}, 0.15, 0.2, {"overdrive", "10"}));
    jobs.push_back(notes("ef_franchise", "pluck", {"C5", "G5", "C6", "E6", "G6"}, 0.07, 0.5));
    jobs.push_back(tone("ef_foodpoison_tollbreak", 0.7, {"sine", "320:120"},
                        {"tremolo", "9", "70", "fade", "0", "0.7", "0.2"}));
    jobs.push_back(notes("ef_finan_ultimawill_bless", "sine", {"C6", "E6", "G6", "B6"}, 0.05, 0.5,
                         {"fade", "0", "0.65", "0.3"}));
    jobs.push_back(notes("ef_drawtradavoro", "pluck", {"E5", "A5", "C#6", "E6"}, 0.06, 0.35));
    // Match end.
    jobs.push_back(notes("game_win", "pluck", {"C5", "E5", "G5", "C6", "G5", "C6", "E6"}, 0.14, 0.9));
    jobs.push_back(notes("game_lose", "pluck", {"G4", "F#4", "F4", "E4"}, 0.3, 1.0));
    // Shortfall voices: a two-note "uh-oh", lower for the male costumes,
    // rising for the computer.
    jobs.push_back(notes("0_you_male", "sawtooth", {"140", "110"}, 0.25, 0.3, {"lowpass", "1200"}));
    jobs.push_back(notes("0_you_female", "sawtooth", {"280", "220"}, 0.25, 0.3, {"lowpass", "1800"}));
    jobs.push_back(notes("0_com_male", "sawtooth", {"110", "150"}, 0.25, 0.3, {"lowpass", "1200"}));
    jobs.push_back(notes("0_com_female", "sawtooth", {"220", "300"}, 0.25, 0.3, {"lowpass", "1800"}));
    levelEffects(jobs);
    return jobs;
}

}  // namespace tradavoro_assets
