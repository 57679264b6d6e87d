// pictures_effects.cpp - the frame pictures of the board effects.
//
// Each effect is a short run of pictures shown one after the other at the
// same point. t runs from 0 (first frame) to 1 (last frame). Where the game
// anchors an effect off-centre, the drawing starts from that anchor point.
#include "asset_pack.h"

#include <algorithm>
#include <cmath>

namespace tradavoro_assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Six small circles and one larger one spread, rise and fade as t grows. The loop just gathers
// circles; they are painted together after it, so overlaps do not show as denser spots.
void puff(cairo_t* cr, double w, double h, double t) {
    // Warp puff rising from the feet (anchor 0.5, 0.125).
    double baseY = h * 0.875;
    for (int i = 0; i < 6; ++i) {
        double a = kPi + i * kPi / 5;
        double r = 8 + 16 * t;
        double x = w / 2 + std::cos(a) * r * 1.2;
        double y = baseY - 8 - 24 * t + std::sin(a) * r * 0.5;
        circlePath(cr, x, y, 8 + 8 * t);
    }
    circlePath(cr, w / 2, baseY - 20 - 28 * t, 11 + 9 * t);
    setColor(cr, palette::kWhite, 0.95 - 0.8 * t);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kGrey, 0.8 - 0.7 * t);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Twelve rays, 30 degrees apart, turn by 0.4 radians over the run and move outward: they span
// radius 8 to 22 in the first frame and 28 to 56 in the last, which stays within the half width of
// 60 at the 120 pixel size.
void lightBurst(cairo_t* cr, double w, double h, double t) {
    double cx = w / 2, cy = h / 2;
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6 + t * 0.4;
        double r0 = 8 + 20 * t, r1 = 22 + 34 * t;
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    }
    setColor(cr, hexRgb(0xffe066), 1.0 - 0.8 * t);
    cairo_set_line_width(cr, 5 - 3 * t);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, 6 + 40 * t);
    setColor(cr, palette::kWhite, 0.9 - 0.85 * t);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, 14 * (1 - t) + 2);
    setColor(cr, palette::kWhite, 0.9 - 0.6 * t);
    cairo_fill(cr);
}

// Eight stars make a quarter turn while their ring grows from radius 14 to 50, flattened to 0.7 in
// height. The colour c goes to the odd stars and the circle, which lets two effects share the
// function.
void sparkleRing(cairo_t* cr, double w, double h, double t, Rgb c) {
    double cx = w / 2, cy = h / 2;
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + t * kPi / 2;
        double r = 14 + 36 * t;
        starPath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.7, 9 - 3 * t, 3, 4);
        setColor(cr, i % 2 ? c : palette::kWhite, 1.0 - 0.7 * t);
        cairo_fill(cr);
    }
    circlePath(cr, cx, cy, 10 + 40 * t);
    setColor(cr, c, 0.8 - 0.7 * t);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void poisonBubbles(cairo_t* cr, double w, double h, double t) {
    for (int i = 0; i < 7; ++i) {
        double x = w * (0.2 + 0.1 * i) + std::sin(i * 2.1 + t * 5) * 6;
        // fmod sends a bubble that has reached the top back to the bottom, and i * 0.13 staggers
        // the starts. At t = 0.4 bubble 6 stands at 1.18, wrapped to 0.18, so with h = 100 its y
        // is 85 - 60 * 0.18 = 74.2.
        double y = h * 0.85 - (h * 0.6) * std::fmod(t + i * 0.13, 1.0);
        double r = 4 + (i % 3) * 3 + 4 * t;
        circlePath(cr, x, y, r);
        setColor(cr, i % 2 ? hexRgb(0x7bd04a) : hexRgb(0x9b5de5), 0.9 - 0.6 * t);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk, 0.6 - 0.4 * t);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void risingCoins(cairo_t* cr, double w, double h, double t, int count, double baseY, double spread) {
    for (int i = 0; i < count; ++i) {
        double phase = (i % 2 ? 0.5 : 0.0) + i * 0.07;
        double k = std::fmod(t + phase, 1.0);
        // Scatter without random numbers, so a rebuild gives the same pictures. Odd coins go right
        // and even ones left: coin 1 gets 37 % 10 = 7 and so 0.3 + 0.49 = 0.79 of the spread, coin
        // 2 gets -0.58.
        double dir = (i % 2 ? 1 : -1) * (0.3 + 0.7 * ((i * 37) % 10) / 10.0);
        double x = w / 2 + dir * spread * k;
        // The climb is capped so that the coin's centre stays at least 14 pixels from the top.
        // With h = 64 and baseY = 54.4 the cap is 40.4, not 48.
        double y = baseY - std::min(h * 0.75, baseY - 14) * (k * (2 - k));  // up and slowing
        // drawCoinIcon takes no opacity, so the coin is drawn into a group of its own and the
        // finished coin is painted faded.
        cairo_push_group(cr);
        drawCoinIcon(cr, x, y, 14 + 4 * (i % 3));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1.0 - 0.5 * t);
    }
}

void upArrows(cairo_t* cr, double w, double h, double t, Rgb c) {
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.25 + 0.25 * i);
        // The arrows climb half the picture's height, the middle one 10 pixels ahead. At h = 100
        // its y ends at 20 and the tip, 18 higher, at 2, still inside the picture.
        double y = h * 0.8 - h * 0.5 * t - (i == 1 ? 10 : 0);
        cairo_move_to(cr, x, y - 18);
        cairo_line_to(cr, x + 12, y - 4);
        cairo_line_to(cr, x + 5, y - 4);
        cairo_line_to(cr, x + 5, y + 12);
        cairo_line_to(cr, x - 5, y + 12);
        cairo_line_to(cr, x - 5, y - 4);
        cairo_line_to(cr, x - 12, y - 4);
        cairo_close_path(cr);
        setColor(cr, c, 1.0 - 0.7 * t);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk, 0.9 - 0.7 * t);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// The two stars reach full size at t = 0.5; from there the opacity drops from 1 to 0.1. The centre
// climbs from 20 to 50 pixels above baseY, the pixel row of the effect's anchor. The smoke comes
// last and lies over the fire.
void explosion(cairo_t* cr, double w, double t, double baseY, Rgb hot) {
    // Grows for the first half, then smoke fades away.
    double grow = std::min(1.0, t * 2);
    double fade = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) * 1.8;
    double cy = baseY - 20 - 30 * grow;
    cairo_save(cr);
    cairo_translate(cr, w / 2, cy);
    starPath(cr, 0, 0, 20 + 45 * grow, 12 + 28 * grow, 10);
    setColor(cr, hot, fade);
    cairo_fill(cr);
    starPath(cr, 0, 0, 12 + 26 * grow, 6 + 16 * grow, 10);
    setColor(cr, hexRgb(0xffe066), fade);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 5; ++i) {
        double a = kPi + i * kPi / 4;
        circlePath(cr, w / 2 + std::cos(a) * 30 * grow, cy - 20 * t + std::sin(a) * 20 * grow, 8 + 10 * t);
    }
    setColor(cr, palette::kGrey, 0.7 * fade);
    cairo_fill(cr);
}

void jewelSparkle(cairo_t* cr, double w, double h, double t) {
    double cx = w / 2, cy = h / 2;
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 + t * kPi;
        double r = 10 + 22 * t;
        starPath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 7 * (1 - t) + 2, 2, 4);
        setColor(cr, i % 2 ? palette::kJewel : palette::kWhite, 1.0 - 0.8 * t);
        cairo_fill(cr);
    }
    // As with the coins, the icon takes no opacity, so a group is needed to fade it as one.
    cairo_push_group(cr);
    drawJewelIcon(cr, cx, cy - 8 * t, 20 - 8 * t);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1.0 - 0.85 * t);
}

// The pattern takes the frame number, counted from 1. An effect needs at least two frames, because
// addEffectPictures divides by frames - 1. The plain function pointer accepts lambdas without
// captures, so colours and coin counts are written inside them.
struct EffectSpec {
    const char* pattern;
    int frames;
    int width;
    int height;
    void (*draw)(cairo_t*, double, double, double);
};

}  // namespace

void addEffectPictures(PictureList& list) {
    static const EffectSpec kEffects[] = {
        {"grp/movement%d.png", 7, 96, 96, [](cairo_t* cr, double w, double h, double t) { puff(cr, w, h, t); }},
        {"grp/effect_open%d.png", 7, 120, 120,
         [](cairo_t* cr, double w, double h, double t) { lightBurst(cr, w, h, t); }},
        {"grp/franchiseremo%d.png", 6, 120, 120,
         [](cairo_t* cr, double w, double h, double t) { sparkleRing(cr, w, h, t, palette::kOrange); }},
        {"grp/bad_poibrak%d.png", 6, 100, 100,
         [](cairo_t* cr, double w, double h, double t) { poisonBubbles(cr, w, h, t); }},
        {"grp/good_drawtavo%d.png", 7, 110, 110,
         [](cairo_t* cr, double w, double h, double t) {
             risingCoins(cr, w, h, t, 5, h * 0.8, 30);
             upArrows(cr, w, h, t, palette::kGreen);
         }},
        {"grp/money_a%d.png", 7, 48, 64,
         [](cairo_t* cr, double w, double h, double t) { risingCoins(cr, w, h, t, 1, h * 0.85, 0); }},
        // Anchor (0.5, 0.23): the coins spring from 23 % above the bottom.
        {"grp/money_big%d.png", 12, 100, 120,
         [](cairo_t* cr, double w, double h, double t) { risingCoins(cr, w, h, t, 8, h * 0.77, 40); }},
        {"grp/powerupfinance%d.png", 6, 100, 110,
         [](cairo_t* cr, double w, double h, double t) {
             upArrows(cr, w, h, t, hexRgb(0xffd23f));
             sparkleRing(cr, w, h, t, palette::kNeutral);
         }},
        // Anchor (0.5, 0.12).
        {"grp/storebomb%d.png", 10, 140, 140,
         [](cairo_t* cr, double w, double h, double t) { explosion(cr, w, t, h * 0.88, palette::kOrange); }},
        // Anchor (0.5, 0.21).
        {"grp/tollbomb%d.png", 10, 120, 120,
         [](cairo_t* cr, double w, double h, double t) {
             // The coins leave from the same row as the blast and are drawn second, so they fly in
             // front of it.
             explosion(cr, w, t, h * 0.79, palette::kNeutral);
             risingCoins(cr, w, h, t, 4, h * 0.79, 36);
         }},
        {"grp/jewel_bonus%d.png", 10, 80, 80,
         [](cairo_t* cr, double w, double h, double t) { jewelSparkle(cr, w, h, t); }},
        {"grp/effect_upgrade%d.png", 5, 90, 100,
         [](cairo_t* cr, double w, double h, double t) { upArrows(cr, w, h, t, palette::kHuman); }},
    };
    for (const EffectSpec& e : kEffects) {
        for (int i = 1; i <= e.frames; ++i) {
            // The cast makes this a floating division. With 7 frames, frame 4 gives 3 / 6.0 = 0.5;
            // whole numbers would give 0 up to the last frame.
            double t = (i - 1) / double(e.frames - 1);
            auto draw = e.draw;
            list.push_back({format(e.pattern, i), e.width, e.height,
                            [draw, t](Canvas& cv) { draw(cv.cr(), cv.width(), cv.height(), t); }});
        }
    }
}

}  // namespace tradavoro_assets
