// Where a person's finger goes on the match screen: a point inside each button the
// reference players press (design coordinates, origin bottom left).
#pragma once

namespace screen {

constexpr float kCentreX = 480, kCentreY = 320;
constexpr float kRollX = 478, kRollY = 296;
constexpr float kRouletteX = 480, kRouletteY = 90;
constexpr float kOwnStoreOkX = 480, kOwnStoreOkY = 240;
constexpr float kPayX = 480, kPayY = 344;
constexpr float kOpenX = 482, kOpenY = 399;
constexpr float kPassX = 482, kPassY = 295;
constexpr float kHQDrawX = 482, kHQDrawY = 289;
constexpr float kLeaveX = 479, kLeaveY = 252;
constexpr float kResumeX = 480, kResumeY = 241;
constexpr float kCancelX = 411, kCancelY = 167;
constexpr float kUseCardX = 478, kUseCardY = 399;
constexpr float kUseX = 479, kUseY = 226;
constexpr float kPutTenX = 547, kPutTenY = 320;
// The card browser's previous and next.
constexpr float kPreviousCardX = 402, kPreviousCardY = 472;
constexpr float kNextCardX = 558, kNextCardY = 476;
// The target bar under a pick on the map.
constexpr float kBarPreviousX = 357, kBarNextX = 602, kBarY = 320;
// The own-store slider: its middle, and how far either end lies from it.
constexpr float kSliderX = 480, kSliderY = 376, kSliderHalf = 101;

}  // namespace screen
