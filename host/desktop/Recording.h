// Recorded games: what a game started from and every touch with its frame, so that the
// game can be played back exactly. Frames are the clock, so the same start and the same
// touches at the same frames give the same game.
//
// The file is a tap script (host/desktop/CommandLine.h) with a header of comment lines, so
// it can also be fed to --taps:
//
//   # tradavoro record 1
//   # seed 1234
//   # start stage 3            (or "start tutorial", "start continue", or "start menu"
//                                for the logo)
//   # store demo               (only when played with --demo-store)
//   # profile none             (or "empty", or the profile file's bytes in hex, as it
//                                was at launch)
//   # save none                (likewise the match save file)
//   12 began 480 320
//   13 ended 480 320
//   # end 900                  (the frame count when the recording stopped)
//
// The end line is written when the run ends; a recording cut short (a crash) has none and
// plays back up to its last touch.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"

namespace desktop {

constexpr const char* kRecordHeader = "# tradavoro record 1";
// Larger data files are not the game's; a record refuses them rather than grow without bound.
constexpr size_t kMaxRecordedFileBytes = 1 << 20;

// false with "line N: ..." on the first problem.
bool parseRecord(const std::string& text, RecordedGame& game, std::string& error);
bool loadRecord(const std::string& file, RecordedGame& game, std::string& error);

// Reads a whole data file; present false when there is none. false with the reason when it
// exists but cannot be read or is larger than kMaxRecordedFileBytes.
bool readDataFile(const std::string& path, bool& present, std::string& bytes, std::string& error);
// Writes bytes as a data file; false with the reason.
bool writeDataFile(const std::string& path, const std::string& bytes, std::string& error);

// Writes a record while the game runs: the header when opened, each touch as it is given
// (flushed, so a crash keeps what came before), the end line at finish.
class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Refuses (false with the reason, nothing written) a start its reader would not read back.
    bool open(const std::string& file, const RecordedGame& start, std::string& error);
    void touch(long frame, engine::TouchPhase phase, float x, float y);
    // Writes the end line and closes; false with the reason when any write failed.
    bool finish(long frames, std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    bool failed_ = false;
};

}  // namespace desktop
