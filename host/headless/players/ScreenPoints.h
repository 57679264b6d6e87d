// Where a person's finger goes on the match screen: a point inside each button the
// reference players press (design coordinates, origin bottom left).
#pragma once

#include "input/MatchButtons.h"

namespace screen {

constexpr float middleX(const TapRect& r) { return (r.left + r.right) / 2; }
constexpr float middleY(const TapRect& r) { return (r.bottom + r.top) / 2; }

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
constexpr float kPreviousCardX = middleX(kCardPreviousButton), kPreviousCardY = middleY(kCardPreviousButton);
constexpr float kNextCardX = middleX(kCardNextButton), kNextCardY = middleY(kCardNextButton);
// The target bar's next under a pick on the map.
constexpr float kBarNextX = middleX(kMapBarNext), kBarY = middleY(kMapBarNext);
// The own-store slider: the knob's rest (a pixel left of the strip's middle), and how far
// either end lies from it.
constexpr float kSliderX = 480, kSliderY = middleY(kFundSlider);
constexpr float kSliderHalf = (kFundSlider.right - kFundSlider.left) / 2;

}  // namespace screen
