// sounds.cpp - every sound of the game as a short synthesized tone.
//
// The game names its sounds "sound/<name>.mp3" or ".wav"; the desktop host
// accepts the same base name with another audio extension, so everything
// is written as WAV (sox here cannot write mp3). Notes that follow each
// other are synthesized as parallel channels, delayed and mixed down, so
// each sound is one sox run.
#include "asset_pack.h"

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

// The background music: eight seconds at 120 beats a minute, melody in
// eighths over a bass in halves, cut to loop cleanly.
SoundJob backgroundMusic() {
    static const char* kMelody[32] = {
        "E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "G5", "A5", "C6", "A5", "G5", "E5", "G5",
        "F5", "A5", "C6", "A5", "G5", "E5", "D5", "E5", "C5", "D5", "E5", "G5", "D5", "E5", "C5", "C5",
    };
    static const char* kBass[16] = {"C3", "C3", "A2", "A2", "F2", "F2", "G2", "G2",
                                    "F2", "F2", "C3", "C3", "A2", "G2", "C3", "C3"};
    SoundJob job{"sound/bgm.wav", {"synth", "0.9"}, 48};
    for (const char* n : kMelody) {
        job.args.push_back("pluck");
        job.args.push_back(n);
    }
    for (const char* n : kBass) {
        job.args.push_back("pluck");
        job.args.push_back(n);
    }
    job.args.push_back("delay");
    for (int i = 0; i < 32; ++i) job.args.push_back(num(0.25 * i));
    for (int i = 0; i < 16; ++i) job.args.push_back(num(0.5 * i));
    for (const char* e : {"remix", "-", "trim", "0", "8", "norm", "-4"}) job.args.push_back(e);
    return job;
}

}  // namespace

std::vector<SoundJob> soundJobs() {
    std::vector<SoundJob> jobs;
    // Interface.
    jobs.push_back(tone("btn", 0.06, {"sine", "1200"}, {"fade", "0", "0.06", "0.04"}));
    jobs.push_back(tone("turn", 0.5, {"sine", "660:990"}, {"fade", "0.01", "0.5", "0.3"}));
    jobs.push_back(backgroundMusic());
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
    return jobs;
}

}  // namespace tradavoro_assets
