// The computer's tap points on the action dispatcher. Each hits the same button as the
// human's tap would; the test harness's autoplay taps with them for either player.
#pragma once

namespace computerTaps {

constexpr int kTapX = 480;
constexpr int kCardY = 399;         // turn panel: use card; empty lot: open
constexpr int kRollY = 294;         // turn panel: roll; empty lot: pass; jail; notices
constexpr int kUseY = 223;          // card browser: use
constexpr int kCentreY = 320;       // target bar confirm, notices, drawn cards
constexpr int kStopY = 90;          // the roulette's stop
constexpr int kOwnStoreOkY = 240;   // own store: OK
constexpr int kChamberLeaveY = 252; // jewel chamber and event block: dismiss, then leave
constexpr int kTollY = 356;         // enemy store: pay
constexpr int kHQY = 284;           // headquarters: franchise draw, then end of turn
constexpr int kJailUpperY = 396;    // jail: upper button

}  // namespace computerTaps
