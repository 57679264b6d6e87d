// pictures_board.cpp - the board picture and everything standing on it.
//
// Sections:
//   1. Block positions of the board picture
//   2. The board picture
//   3. Buildings (plain stores, franchise stores, special blocks)
//   4. Base tiles, chips, info plates, step markers, cursor, turn marker
//   5. Characters (pieces and costumes)
#include "asset_pack.h"
#include "status_plates.h"
#include "board/BoardSigns.h"

#include "board/BlockCard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>

namespace tradavoro_assets {

namespace {

// Paints the board and the things standing on it as cairo vector drawings and registers them as
// named jobs in a picture list. addBoardPictures is the entry: it pushes a name, a pixel size and
// a draw callback, and nothing is painted until that callback is given a canvas. One building
// painter, fed by style records, serves both the board and the separate store pictures. drawBoard
// places its blocks through blockPoint and flips y, because that table counts up from the bottom
// while cairo counts down from the top. The reduced card copies are registered last, since they
// look up jobs already in the list.
constexpr double kPi = 3.14159265358979323846;

// ===========================================================================
// 1. Block positions
// ===========================================================================
// Positions of the 32 blocks on the board picture, origin bottom left.

struct BlockPoint {
    // Pixels from the left edge, the same in the table and on the canvas.
    int x;
    // Pixels up from the bottom edge, so it has to be subtracted from the picture height before
    // drawing.
    int y;
};

// Block 0 is the top corner, and numbers run clockwise through 8 (right), 16 (bottom) and 24
// (left). The corners and the block after each are placed by hand; the six that follow step 45
// across and 29 up or down. Block 4, for example, is 575 + 45 * 2 = 665 and 495 - 29 * 2 = 437.
// There is no range check: b must be 0..31, because a larger number simply runs on along the last
// formula.
BlockPoint blockPoint(int b) {
    if (b == 0) return {480, 566};
    if (b == 1) return {530, 524};
    if (b <= 7) return {575 + 45 * (b - 2), 495 - 29 * (b - 2)};
    if (b == 8) return {850, 320};
    if (b == 9) return {799, 286};
    if (b <= 15) return {754 - 45 * (b - 10), 257 - 29 * (b - 10)};
    if (b == 16) return {480, 72};
    if (b == 17) return {433, 112};
    if (b <= 23) return {388 - 45 * (b - 18), 141 + 29 * (b - 18)};
    if (b == 24) return {107, 320};
    if (b == 25) return {160, 350};
    return {205 + 45 * (b - 26), 379 + 29 * (b - 26)};
}

constexpr int kBoardWidth = 1200;
constexpr int kBoardHeight = 780;

// Tiny deterministic generator for scenery, so every build draws the same.
struct Lcg {
    // The whole state is this one number, so equal seeds give equal sequences. Each call advances
    // it, which means that adding or removing one draw changes all scenery placed after it from
    // the same generator.
    std::uint32_t s;
    double next() {
        // Unsigned arithmetic wraps at 2^32, which serves as the modulus of the generator.
        s = s * 1664525u + 1013904223u;
        // The lowest 8 bits are dropped because they repeat in short cycles in a generator with a
        // power-of-two modulus. The 24 bits left, divided by 2^24, give a value from 0 up to but
        // not including 1.
        return (s >> 8) / double(1u << 24);
    }
};

// Projects the point on the line through a and b, limits the position t to the stretch between
// them, and measures to that spot. Without the limit a point beyond an end would be measured
// against the endless line and seem too near. The ends must differ, as a zero length divides by
// zero; neighbouring blocks do differ.
double distToSegment(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

// ===========================================================================
// 3. Buildings (declared early: the board draws its special blocks too)
// ===========================================================================

struct BuildingStyle {
    // Also the base for the darker tones: the side face mixes in 28 percent ink and the door 55
    // percent.
    Rgb wall;
    Rgb roof;
    // Colours stripes 1, 3 and 5 of the awning; the two between are white.
    Rgb awning;
    // Null or an empty text leaves out the sign board altogether. The pointer is only stored, so
    // the text must outlive the style; the styles here use string literals.
    const char* sign;
    int floors;     // 1..3
    int badge;      // franchise number shown on the roof, 0 none
    bool bars;      // jail windows
    bool jewelTop;  // jewel on the roof
};

// A small 2.5D building standing on the point (footX, footY) of the
// picture, bodyW wide. The side face goes to the right, or to the left
// when mirrored; writing always stays readable.
void drawBuildingAt(cairo_t* cr, double footX, double footY, double bodyW, const BuildingStyle& st, bool mirrored) {
    // Everything is proportional to the body width. With bodyW 38 and one floor, depth is 15.96,
    // rise 8.78, floor height 15.96 and body height 15.96 + 7.6 = 23.56. The extra fifth of the
    // width is wall above the top floor.
    const double depth = bodyW * 0.42;
    const double rise = depth * 0.55;
    const double floorH = bodyW * 0.42;
    const double bodyH = floorH * st.floors + bodyW * 0.2;
    const double dir = mirrored ? -1 : 1;
    // Front face spans [fx0, fx1] with the side face beyond fx1 (or before fx0).
    const double total = bodyW + depth;
    // Front and side face together are centred on footX, so a building and its mirror image cover
    // the same span. With footX 35 and bodyW 38 the front runs from 8.02 to 46.02 with the side
    // reaching 61.98; mirrored, the front runs from 23.98 to 61.98 and the side reaches back to
    // 8.02.
    double fx0 = footX - total / 2 + (mirrored ? depth : 0);
    double fx1 = fx0 + bodyW;
    double bottom = footY;
    double top = bottom - bodyH;
    double sideEdge = mirrored ? fx0 : fx1;

    cairo_save(cr);
    cairo_set_line_width(cr, 1.6);
    // Ground shadow.
    cairo_save(cr);
    // The scale is in force only while the unit circle is added. Cairo keeps the current path
    // across a restore, so the ellipse survives while later line widths stay undistorted. The same
    // pattern draws the other ellipses below.
    cairo_translate(cr, footX, bottom - rise * 0.3);
    cairo_scale(cr, total * 0.62, rise * 0.9);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, palette::kInk, 0.25);
    cairo_fill(cr);

    // Side face.
    cairo_move_to(cr, sideEdge, bottom);
    // The faces are painted back to front: side, front, then roof. Each covers the inner half of
    // the outline it shares with the one before, so changing the order would change which edges
    // show.
    cairo_line_to(cr, sideEdge + dir * depth, bottom - rise);
    cairo_line_to(cr, sideEdge + dir * depth, top - rise);
    cairo_line_to(cr, sideEdge, top);
    cairo_close_path(cr);
    setColor(cr, mixRgb(st.wall, palette::kInk, 0.28));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Front face.
    cairo_rectangle(cr, fx0, top, bodyW, bodyH);
    setColor(cr, st.wall);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Roof slab: the top of the front face pushed back by the depth.
    cairo_move_to(cr, fx0 - 2, top);
    // The slab overhangs the front by 2 pixels at either end and slants the same way as the side
    // face through dir.
    cairo_line_to(cr, fx1 + 2, top);
    cairo_line_to(cr, fx1 + 2 + dir * depth, top - rise);
    cairo_line_to(cr, fx0 - 2 + dir * depth, top - rise);
    cairo_close_path(cr);
    setColor(cr, st.roof);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Windows of the upper floors.
    for (int f = 1; f < st.floors; ++f) {
        // Floor f counts down from the top, starting at 1, so a one-storey building gets no upper
        // windows and a three-storey one gets two rows.
        double wy = top + bodyW * 0.12 + (f - 1) * floorH;
        for (int k = 0; k < 2; ++k) {
            // The two windows cover 14 to 44 and 60 to 90 percent of the front.
            double wx = fx0 + bodyW * (0.14 + 0.46 * k);
            cairo_rectangle(cr, wx, wy, bodyW * 0.3, floorH * 0.55);
            setColor(cr, hexRgb(0xbfe3ff));
            cairo_fill_preserve(cr);
            setColor(cr, palette::kInk);
            cairo_stroke(cr);
            if (st.bars) {
                for (int b = 1; b < 4; ++b) {
                    // Three bars split the window into four equal gaps. They are gathered in one
                    // path and stroked once after the loop.
                    double bx = wx + bodyW * 0.3 * b / 4;
                    cairo_move_to(cr, bx, wy);
                    cairo_line_to(cr, bx, wy + floorH * 0.55);
                }
                cairo_stroke(cr);
            }
        }
    }
    // Ground floor: awning, door, shop window.
    double gy = bottom - floorH;
    // The awning starts a fifth of its height above the ground floor line, so it ends at 0.8 awH
    // below it. Door and shop window begin at gy + awH or lower and therefore stay clear of it.
    double awH = floorH * 0.28;
    for (int k = 0; k < 5; ++k) {
        cairo_rectangle(cr, fx0 + bodyW * k / 5.0, gy - awH * 0.2, bodyW / 5.0, awH);
        setColor(cr, k % 2 == 0 ? st.awning : palette::kWhite);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, fx0, gy - awH * 0.2, bodyW, awH);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    double doorW = bodyW * 0.26;
    // The door stays at the end away from the side face. Unmirrored it covers 12 to 38 percent of
    // the front and the window 48 to 90; mirrored the door covers 62 to 88 and the window 10 to
    // 52. Neither pair overlaps, so shares changed here need checking in both directions.
    double doorX = mirrored ? fx1 - bodyW * 0.12 - doorW : fx0 + bodyW * 0.12;
    cairo_rectangle(cr, doorX, gy + awH, doorW, bottom - gy - awH);
    setColor(cr, mixRgb(st.wall, palette::kInk, 0.55));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    double winX = mirrored ? fx0 + bodyW * 0.1 : fx0 + bodyW * 0.48;
    cairo_rectangle(cr, winX, gy + awH + 2, bodyW * 0.42, (bottom - gy - awH) * 0.55);
    setColor(cr, st.bars ? hexRgb(0x9aa3b5) : hexRgb(0xbfe3ff));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    if (st.bars) {
        for (int b = 1; b < 5; ++b) {
            double bx = winX + bodyW * 0.42 * b / 5;
            cairo_move_to(cr, bx, gy + awH + 2);
            cairo_line_to(cr, bx, gy + awH + 2 + (bottom - gy - awH) * 0.55);
        }
        cairo_stroke(cr);
    }
    // Sign board above the front face.
    if (st.sign && *st.sign) {
        // The board is at least 11 pixels high so that the writing stays legible on small
        // buildings. A body of 38 would give 9.88 and is raised to 11; a body of 48 gives 12.48.
        double sh = std::max(11.0, bodyW * 0.26);
        double sw = bodyW + 8;
        double sx = fx0 - 4;
        double sy = top - rise * 0.35 - sh;
        fillRoundRect(cr, sx, sy, sw, sh, 3, palette::kInk);
        fillRoundRect(cr, sx + 1.5, sy + 1.5, sw - 3, sh - 3, 2, palette::kPaper);
        TextStyle t;
        t.size = sh * 0.7;
        t.color = palette::kInk;
        // Limits the text to the board less 3 pixels at each end, which matters for long names
        // such as SAND CHICK.
        t.maxWidth = sw - 6;
        drawText(cr, st.sign, sx + sw / 2, sy + sh / 2, t);
    }
    // Half the depth sideways and the full rise upwards put the jewel over the slanted roof rather
    // than over the front wall.
    if (st.jewelTop) drawJewelIcon(cr, (fx0 + fx1) / 2 + dir * depth / 2, top - rise - bodyW * 0.22, bodyW * 0.45);
    if (st.badge > 0) {
        // The number sits over the side face, so it changes sides with the mirrored building and
        // leaves the sign readable.
        double bx = mirrored ? fx0 - depth * 0.5 : fx1 + depth * 0.5;
        drawBadge(cr, bx, top - rise - 6, 24, 16, palette::kOrange, format("F%d", st.badge), 10);
    }
    cairo_restore(cr);
}

// Looks up the look of franchise n, pulling a number out of range to the nearest end: 0 gives the
// cafe and 12 the buffet. The table is built on the first call and lives until the program ends,
// so the returned reference stays valid. Row order matters, because n - 1 is the index, and the
// sixth field of each row repeats n as the number on the roof.
const BuildingStyle& franchiseStyle(int n) {
    static const BuildingStyle kStyles[10] = {
        {hexRgb(0xf6e7c8), hexRgb(0x8b5a2b), hexRgb(0x8b5a2b), "CAFE", 1, 1, false, false},
        {hexRgb(0xfbe0c0), hexRgb(0xd9412e), hexRgb(0x2e9e49), "PIZZA", 1, 2, false, false},
        {hexRgb(0xffe9a8), hexRgb(0xe5781f), hexRgb(0xd23b2a), "BURGER", 2, 3, false, false},
        {hexRgb(0xf8d9d9), hexRgb(0xb8262f), hexRgb(0xf2c230), "NOODLE", 2, 4, false, false},
        {hexRgb(0xfff3c4), hexRgb(0xf0a020), hexRgb(0xe94f37), "SAND CHICK", 2, 5, false, false},
        {hexRgb(0xfff0b0), hexRgb(0xd98c00), hexRgb(0x2f7dd1), "SAND CHICK", 3, 6, false, false},
        {hexRgb(0xe9d3c1), hexRgb(0x6d2e1f), hexRgb(0xb8452c), "STEAK", 3, 7, false, false},
        {hexRgb(0xdff5d6), hexRgb(0x3d9b35), hexRgb(0x9ad14b), "SALAD BAR", 3, 8, false, false},
        {hexRgb(0xdbe9ff), hexRgb(0x2b5cab), hexRgb(0xf28c28), "FAMILY", 3, 9, false, false},
        {hexRgb(0xf3dcff), hexRgb(0x7b3fb5), hexRgb(0xf2c230), "BUFFET", 3, 10, false, false},
    };
    return kStyles[std::max(1, std::min(10, n)) - 1];
}

BuildingStyle plainStyle(int owner) {
    // Owner 0 gets the human colour and every other value the rival's. Roof and awning share it,
    // so the owner can be told from either.
    Rgb c = owner == 0 ? palette::kHuman : palette::kRival;
    return BuildingStyle{hexRgb(0xfdf3e1), c, c, "SHOP", 1, 0, false, false};
}

// ===========================================================================
// 2. The board picture
// ===========================================================================

void drawTree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
    // y is the foot of the trunk, and the crown reaches 0.98 s above it. The tree spacing in
    // drawBoard relies on this reach.
    cairo_save(cr);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.35, s * 0.16, s * 0.35);
    setColor(cr, hexRgb(0x8b5a2b));
    cairo_fill(cr);
    circlePath(cr, x, y - s * 0.6, s * 0.38);
    circlePath(cr, x - s * 0.22, y - s * 0.45, s * 0.26);
    circlePath(cr, x + s * 0.22, y - s * 0.45, s * 0.26);
    setColor(cr, leaf);
    cairo_fill_preserve(cr);
    setColor(cr, mixRgb(leaf, palette::kInk, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawSpecialTile(cairo_t* cr, double x, double y, double hw, double hh, Rgb fill) {
    // The dark diamond 4 pixels lower is covered by the tile except along its lower edges, which
    // makes the tile look raised.
    diamondPath(cr, x, y + 4, hw, hh);
    setColor(cr, palette::kInk, 0.35);
    cairo_fill(cr);
    diamondPath(cr, x, y, hw, hh);
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    diamondPath(cr, x, y, hw * 0.78, hh * 0.78);
    setColor(cr, palette::kWhite, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints from the ground up: grass, lake, plaza, trees, road, lot tiles, then the four corner
// blocks. Later layers cover earlier ones, so the order is part of the picture. Road and tiles
// hide the ends of whatever runs beneath them, and the signs come after the buildings of their
// blocks.
void drawBoard(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double H = cv.height();
    auto bx = [](int b) { return double(blockPoint(b).x); };
    // Turns the upward y of the table into cairo's downward y. Block 0 at 566 lands at 780 - 566 =
    // 214. From here on a larger y means lower on the picture.
    auto by = [H](int b) { return H - blockPoint(b).y; };
    // The signs of a block (board/BoardSigns.h), where no step marker stands.
    auto drawBoardSign = [&](cairo_t* c, int block, Rgb fill) {
        // The whole table is searched, so a block can have several signs or none. The offset dy
        // counts upwards like the block table and is subtracted for that reason. The fill colour
        // only affects badges; arrows are white.
        for (const BoardSign& s : kBoardSigns) {
            if (s.block != block) continue;
            const double x = bx(block) + s.dx, y = by(block) - s.dy;
            if (s.badge) {
                drawBadge(c, x, y, s.width, s.height, fill, s.text, 14);
                continue;
            }
            // The way round (clockwise on screen).
            TextStyle arrow;
            arrow.size = 15;
            arrow.color = palette::kWhite;
            arrow.outline = true;
            drawText(c, s.text, x, y, arrow);
        }
    };

    // Ground.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.80, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.72, 0.38);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Drops this function's own reference. The context holds another for as long as the gradient
    // is its source.
    cairo_pattern_destroy(g);
    // Grass texture: soft darker patches.
    Lcg rng{12345};
    // Each patch takes four numbers: two for its place and two for its radii, 18 to 48 across and
    // 6 to 14 down.
    for (int i = 0; i < 160; ++i) {
        double x = rng.next() * cv.width(), y = rng.next() * H;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 18 + rng.next() * 30, 6 + rng.next() * 8);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        setColor(cr, hexRgb(0x5e9f4d), 0.25);
        cairo_fill(cr);
    }
    // A lake in the far corner, only seen when the camera scrolls right and up.
    cairo_save(cr);
    cairo_translate(cr, 1080, 150);
    // The radii carry the lake from x 930 to 1230, so its right end is cut off by the picture edge
    // at 1200.
    cairo_scale(cr, 150, 80);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hexRgb(0x5bb8e8));
    cairo_fill_preserve(cr);
    setColor(cr, hexRgb(0x2f7fb0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // Inner plaza.
    cairo_move_to(cr, bx(0), by(0) + 55);
    // The plaza is a diamond pulled in from the corner blocks by 55 vertically and 70
    // horizontally. Its corners are (480, 269), (780, 460), (480, 653) and (177, 460), which
    // leaves a strip of grass beside the road.
    cairo_line_to(cr, bx(8) - 70, by(8));
    cairo_line_to(cr, bx(16), by(16) - 55);
    cairo_line_to(cr, bx(24) + 70, by(24));
    cairo_close_path(cr);
    setColor(cr, hexRgb(0x9ad17f));
    cairo_fill(cr);
    // Paths crossing the plaza and a fountain in the middle.
    cairo_set_line_width(cr, 14);
    setColor(cr, palette::kSand);
    cairo_move_to(cr, bx(4), by(4) + 35);
    // The paths join the middles of opposite sides, blocks 4 to 20 and 28 to 12, starting 35
    // pixels inside the blocks. Their midpoints are (481.5, 462) and (479.5, 462), so the fountain
    // at (480, 460) painted next hides the crossing.
    cairo_line_to(cr, bx(20), by(20) - 35);
    cairo_move_to(cr, bx(28), by(28) + 35);
    cairo_line_to(cr, bx(12), by(12) - 35);
    cairo_stroke(cr);
    double fx = 480, fy = H - 320;
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    cairo_scale(cr, 62, 36);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, palette::kSand);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    cairo_scale(cr, 46, 26);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hexRgb(0x5bb8e8));
    cairo_fill(cr);
    TextStyle title;
    title.size = 30;
    title.color = palette::kWhite;
    title.outline = true;
    drawText(cr, "TRADAVORO", fx, fy - 62, title);

    // Trees outside the road, kept clear of it.
    Lcg trees{777};
    for (int i = 0; i < 220; ++i) {
        // Candidates keep 20 pixels from the left and right edges. With H 780 the trunk foot falls
        // between y 30 and 770.
        double x = 20 + trees.next() * (cv.width() - 40);
        double y = 30 + trees.next() * (H - 40);
        double best = 1e9;
        for (int b = 0; b < 32; ++b) {
            // The remainder joins block 31 back to block 0, so the closing stretch of the loop
            // counts as road too.
            int n = (b + 1) % 32;
            best = std::min(best, distToSegment(x, y, bx(b), by(b), bx(n), by(n)));
        }
        // The ellipse is 15 pixels larger than the painted lake in both radii, which keeps trunks
        // off the shore.
        bool inLake = std::pow((x - 1080) / 165.0, 2) + std::pow((y - 150) / 95.0, 2) < 1;
        bool inPlaza = std::abs(x - 480) / 330 + std::abs(y - (H - 320)) / 210 < 1;
        bool nearTitle = std::abs(x - 480) / 170 + std::abs(y - (H - 345)) / 90 < 1;
        // The largest tree has s below 38 and reaches about 37 pixels from its foot. A distance of
        // 75 therefore leaves some 38 pixels, more than the road's half width of 29. Rejected
        // candidates have still used up their two numbers, so 220 is the number of tries and not
        // of trees.
        if (best < 75 || inLake || nearTitle || (inPlaza && best < 95)) continue;
        // Thins the plaza to about two trees in five. The extra random number is drawn only for
        // candidates inside the plaza, so altering that test also moves the trees that follow.
        if (inPlaza && trees.next() < 0.6) continue;
        drawTree(cr, x, y, 24 + trees.next() * 14, trees.next() < 0.5 ? hexRgb(0x3f9a4a) : hexRgb(0x5cae45));
    }

    // The road loop through every block.
    auto roadPath = [&]() {
        // The path is rebuilt for each of the three passes because a plain cairo_stroke clears it.
        cairo_new_path(cr);
        for (int b = 0; b < 32; ++b) {
            if (b == 0) {
                cairo_move_to(cr, bx(b), by(b));
            } else {
                cairo_line_to(cr, bx(b), by(b));
            }
        }
        cairo_close_path(cr);
    };
    roadPath();
    setColor(cr, palette::kInk);
    // Stroking 58 wide in ink and then 52 wide in road colour leaves a 3 pixel rim on both sides.
    cairo_set_line_width(cr, 58);
    cairo_stroke(cr);
    roadPath();
    setColor(cr, palette::kRoad);
    cairo_set_line_width(cr, 52);
    cairo_stroke(cr);
    roadPath();
    setColor(cr, palette::kWhite, 0.8);
    cairo_set_line_width(cr, 2.5);
    double dash[] = {10, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // A count of 0 turns dashing off again. Without it the outlines of the tiles and buildings
    // below would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);

    // Lot tiles.
    TextStyle small;
    small.size = 10;
    small.color = mixRgb(palette::kSand, palette::kInk, 0.45);
    for (int b = 0; b < 32; ++b) {
        // Blocks 0, 8, 16 and 24 get larger tiles and their own drawings further down.
        if (b % 8 == 0) continue;
        double x = bx(b), y = by(b);
        diamondPath(cr, x, y + 3, 40, 25);
        setColor(cr, palette::kInk, 0.3);
        cairo_fill(cr);
        // Neighbouring lots are 45 apart across and 29 down, while a tile reaches 40 and 25 from
        // its centre. As 45/40 + 29/25 = 2.285 is more than 2, the diamonds do not touch. Larger
        // tiles would have to keep that sum above 2.
        diamondPath(cr, x, y, 40, 25);
        setColor(cr, palette::kSand);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        diamondPath(cr, x, y, 30, 18.5);
        setColor(cr, hexRgb(0xe2c990));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        drawText(cr, format("%d", b), x, y, small);
    }

    // Headquarters (block 0): start of the loop.
    {
        double x = bx(0), y = by(0);
        drawSpecialTile(cr, x, y, 56, 34, palette::kNeutral);
        BuildingStyle hq{hexRgb(0xfff1c9), hexRgb(0xd99a1e), hexRgb(0xd99a1e), "HQ", 3, 0, false, false};
        // The foot lies 12 pixels below the tile's centre, so the building stands on the front
        // half of the diamond. The chamber and the jail use the same offset.
        drawBuildingAt(cr, x + 4, y + 12, 46, hq, false);
        // Flag on the roof.
        cairo_set_line_width(cr, 2);
        setColor(cr, palette::kInk);
        cairo_move_to(cr, x - 2, y - 86);
        cairo_line_to(cr, x - 2, y - 112);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 2, y - 112);
        cairo_line_to(cr, x + 20, y - 105);
        cairo_line_to(cr, x - 2, y - 98);
        cairo_close_path(cr);
        setColor(cr, palette::kRival);
        cairo_fill(cr);
        drawBoardSign(cr, 0, hexRgb(0xc98a10));
    }
    // Jewel chamber (block 8).
    {
        double x = bx(8), y = by(8);
        drawSpecialTile(cr, x, y, 54, 33, palette::kPurple);
        // The same style is written out again for the separate lab picture in addBoardPictures,
        // and the jail is doubled likewise. A colour changed in one place has to be changed in the
        // other if the two are to match.
        BuildingStyle lab{hexRgb(0xeadcff), palette::kPurple, hexRgb(0x36c5f0), "JEWELS", 2, 0, false, true};
        drawBuildingAt(cr, x + 4, y + 12, 44, lab, false);
        drawBoardSign(cr, 8, palette::kPurple);
    }
    // Jail (block 16).
    {
        double x = bx(16), y = by(16);
        drawSpecialTile(cr, x, y, 54, 33, palette::kGrey);
        BuildingStyle jail{hexRgb(0xc9ced8), hexRgb(0x4a4e69), hexRgb(0x4a4e69), "JAIL", 2, 0, true, false};
        drawBuildingAt(cr, x + 4, y + 12, 44, jail, false);
        drawBoardSign(cr, 16, hexRgb(0x4a4e69));
    }
    // Event block (block 24).
    {
        double x = bx(24), y = by(24);
        drawSpecialTile(cr, x, y, 54, 33, palette::kTeal);
        // This block has no building. The ball has radius 24 around y - 34, so it ends at y - 10,
        // exactly where the post below begins.
        circlePath(cr, x + 4, y - 34, 24);
        setColor(cr, palette::kOrange);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        TextStyle q;
        q.size = 34;
        q.color = palette::kWhite;
        q.outline = true;
        drawText(cr, "?", x + 4, y - 34, q);
        cairo_move_to(cr, x + 4, y - 10);
        cairo_line_to(cr, x + 4, y + 4);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawBoardSign(cr, 24, palette::kTeal);
    }
}

// ===========================================================================
// 4. Base tiles, chips, plates, markers
// ===========================================================================

void drawBaseTile(Canvas& cv, Rgb c) {
    cairo_t* cr = cv.cr();
    double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
    // The 2 pixel margin holds the outer half of the 2.5 wide outline. On the registered 84 x 52
    // canvas the diamond reaches 40 and 24, almost the size of a lot tile on the board.
    double hw = cv.width() / 2.0 - 2, hh = cv.height() / 2.0 - 2;
    diamondPath(cr, cx, cy, hw, hh);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    diamondPath(cr, cx, cy, hw * 0.72, hh * 0.72);
    setColor(cr, mixRgb(c, palette::kWhite, 0.35));
    cairo_fill(cr);
    diamondPath(cr, cx, cy, hw * 0.72, hh * 0.72);
    setColor(cr, palette::kWhite, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawChip(Canvas& cv, Rgb c) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    // Twice ry is h - 5, so the band between the two ellipses is h - 2 - (h - 5) = 3 pixels high
    // whatever the canvas height. On 20 x 10 the radii are 9 and 2.5 and the band runs from y 3.5
    // to 6.5.
    double rx = w / 2 - 1, ry = (h - 4) / 2 - 0.5;
    // Side band, then the top face.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 1 - ry);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_rectangle(cr, 1, 1 + ry, w - 2, h - 2 - 2 * ry);
    setColor(cr, mixRgb(c, palette::kInk, 0.35));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, 1 + ry);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, 1 + ry);
    cairo_scale(cr, rx * 0.55, ry * 0.55);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, palette::kWhite, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawInfoPlate(Canvas& cv) {
    // Rows, from the plate's centre: badge or "---" at +17, money at -6,
    // income at -20 (design y, so up is positive).
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    double cy = h / 2;
    fillRoundRect(cr, 1, 1, w - 2, h - 2, 7, palette::kInk);
    fillRoundRect(cr, 3, 3, w - 6, h - 6, 5, palette::kWhite);
    // The tinted band is 16 high around cy - 17, the middle of the top row. Only icons and bands
    // are painted here, kept to the left edge so that the rest of each row stays free.
    cairo_rectangle(cr, 3, cy - 17 - 8, w - 6, 16);
    setColor(cr, palette::kNeutral, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 6, cy - 0.5, w - 12, 1);
    setColor(cr, palette::kGrey);
    cairo_fill(cr);
    drawCoinIcon(cr, 10, cy + 6, 10);
    TextStyle t;
    t.size = 10;
    t.color = palette::kGreen;
    drawText(cr, "+", 10, cy + 20, t);
    // The top row is the sales stall: stars from franchise level 10, "---" before.
    starPath(cr, 11, cy - 17, 6, 2.6, 5);
    setColor(cr, palette::kOrange);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void drawSalesStallBadge(Canvas& cv, int n) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    fillRoundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2, palette::kInk);
    fillRoundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2, palette::kOrange);
    // Five equal cells between margins of 4 pixels. At width 46 a cell is 7.6 wide and the star
    // centres run from 7.8 to 38.2.
    double step = (w - 8) / 5.0;
    for (int i = 0; i < 5; ++i) {
        starPath(cr, 4 + step * (i + 0.5), h / 2, step * 0.5, step * 0.22, 5);
        // The first n stars are white and the rest dark orange, so all five places can be seen at
        // every level.
        setColor(cr, i < n ? palette::kWhite : mixRgb(palette::kOrange, palette::kInk, 0.35));
        cairo_fill(cr);
    }
}

void drawNumberDisc(Canvas& cv, int n, Rgb fill) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    drawRingedDisc(cr, w, h, 3, fill);
    TextStyle t;
    t.size = h * 0.52;
    t.color = palette::kInk;
    // Keeps the two digits of 10 inside the ring; the height alone sets the size of a single
    // digit.
    t.maxWidth = w - 8;
    drawText(cr, format("%d", n), w / 2, h / 2, t);
}

void drawMapCursor(Canvas& cv) {
    drawDownArrow(cv.cr(), cv.width(), cv.height(), 0.45, 3, 4, 3);
}

void drawTurnMarker(Canvas& cv) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    // The path is 3 pixels inside the canvas, so the 6 wide stroke ends exactly at the edge. The
    // yellow stroke on the same path leaves 1.25 pixels of dark on both sides. The inside is not
    // filled, so the marker is an open frame.
    roundRectPath(cr, 3, 3, w - 6, h - 6, 16);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, hexRgb(0xffd23f));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    drawBadge(cr, w - 34, 12, 56, 20, palette::kOrange, "TURN", 12);
}

// Plates under the status figures and a frame in each player's colour (status_plates.h).
void drawStatusPlates(Canvas& cv) {
    // Sets the picture's centre in design coordinates, so px and py can turn the screen positions
    // of the tables into pixels of this canvas. It has to come before the first use of either.
    cv.setPlacement(480, 320);
    cairo_t* cr = cv.cr();
    static const char* kWho[2] = {"YOU", "RIVAL"};
    for (int p = 0; p < 2; ++p) {
        // The order is left, right, bottom, top, as the widths and heights below show. Since y
        // counts upwards there, the top edge f[3] is what gives the upper left corner on the
        // canvas.
        const int* f = kPlayerFrame[p];
        const Rgb c = p == 0 ? palette::kHuman : palette::kRival;
        fillRoundRect(cr, cv.px(f[0]) + 3, cv.py(f[3]) + 4, f[1] - f[0], f[3] - f[2], 16, palette::kInk, 0.35);
        fillRoundRect(cr, cv.px(f[0]), cv.py(f[3]), f[1] - f[0], f[3] - f[2], 16, palette::kInk);
        // The inset of 3 pixels goes with a corner radius smaller by 3, which keeps the dark rim
        // equally wide round the corners.
        fillRoundRect(cr, cv.px(f[0]) + 3, cv.py(f[3]) + 3, f[1] - f[0] - 6, f[3] - f[2] - 6, 13, c);
        // The name tag sits on the frame's inner edge, away from the turn badge.
        drawBadge(cr, cv.px(kPlayerTag[p][0]), cv.py(kPlayerTag[p][1]), kPlayerTagWidth, kPlayerTagHeight, palette::kInk,
                  kWho[p], 11);
    }
    for (const StatusPlate& s : kStatusPlates) {
        const double w = s.x1 - s.x0, h = s.y1 - s.y0;
        fillRoundRect(cr, cv.px(s.x0), cv.py(s.y1), w, h, 8, palette::kInk);
        fillRoundRect(cr, cv.px(s.x0) + 2, cv.py(s.y1) + 2, w - 4, h - 4, 6, palette::kPaper);
        const std::string figure = s.figure;
        const double iconX = cv.px(s.x0) + 13, midY = cv.py((s.y0 + s.y1) / 2.0);
        // rfind with start 0 can match only at the beginning, so this is a prefix test, and names
        // such as "cash" plus a suffix share the coin. "jewels" and "goal" must match in full. A
        // figure with another name gets its plate but no icon.
        if (figure.rfind("cash", 0) == 0) {
            drawCoinIcon(cr, iconX, midY, 18);
        } else if (figure.rfind("profit", 0) == 0) {
            drawText(cr, "+", iconX, midY, caption(16, palette::kGreen));
        } else if (figure == "jewels") {
            drawJewelIcon(cr, iconX + 2, midY, 22);
        } else if (figure == "goal") {
            drawBadge(cr, cv.px((s.x0 + s.x1) / 2.0), cv.py(s.y1) - 2, 50, 14, palette::kOrange, "GOAL", 10);
        }
    }
}

}  // namespace

// ===========================================================================
// 5. Characters
// ===========================================================================

Rgb characterColor(int character) {
    static const Rgb kColors[10] = {
        hexRgb(0x3d7dd8), hexRgb(0xe04f3f), hexRgb(0x3fae5a), hexRgb(0xf28c28), hexRgb(0x8e5bd0),
        hexRgb(0x2bb3a3), hexRgb(0xd94f9a), hexRgb(0x8b5a2b), hexRgb(0x4a4e69), hexRgb(0xc9a227),
    };
    // Numbers outside 1..10 take the colour of the nearest end, so the index stays inside the
    // table.
    return kColors[(std::max(1, std::min(10, character)) - 1)];
}

// Hands out the sign text of the franchise table, so a name and the building's board cannot
// differ. Numbers 5 and 6 return the same words, so the name alone does not identify a franchise.
const char* franchiseName(int n) { return franchiseStyle(n).sign; }

void drawStoreBuilding(cairo_t* cr, double footX, double footY, double bodyW, int franchise, int owner,
                       bool mirrored) {
    // Any franchise above 0 sets the look and the owner is then ignored; otherwise the owner picks
    // the colours. The choice yields a temporary style that lives until the call returns, which is
    // long enough because drawBuildingAt does not keep it.
    drawBuildingAt(cr, footX, footY, bodyW, franchise > 0 ? franchiseStyle(franchise) : plainStyle(owner), mirrored);
}

// Builds the figure from the feet up in its own units, with the origin between the feet and
// negative y upwards; s scales shapes and line widths alike. Parts are painted back to front:
// shadow, legs, torso, hair, head, hat. The tallest hat ends at -78, and the registered picture of
// 90 pixels with the feet 9 from the bottom leaves 81. Variant 2 has the skirt, long hair and
// ribbon; every other value draws the first look.
void drawCharacter(cairo_t* cr, double cx, double footY, double s, int character, int variant) {
    const Rgb body = characterColor(character);
    const Rgb dark = mixRgb(body, palette::kInk, 0.45);
    const Rgb skin = hexRgb(0xf6d2b0);
    const Rgb hair = variant == 2 ? hexRgb(0x7a3e1d) : hexRgb(0x3b2a20);
    const bool skirt = variant == 2;
    cairo_save(cr);
    cairo_translate(cr, cx, footY);
    cairo_scale(cr, s, s);
    cairo_set_line_width(cr, 1.8);
    // Shadow.
    cairo_save(cr);
    cairo_scale(cr, 16, 4);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, palette::kInk, 0.3);
    cairo_fill(cr);
    // Legs or skirt.
    if (skirt) {
        cairo_rectangle(cr, -7, -12, 4, 12);
        cairo_rectangle(cr, 3, -12, 4, 12);
        setColor(cr, skin);
        cairo_fill(cr);
        // The skirt starts at -32 although the torso reaches down to -16. The torso is painted
        // over it later, so only the flared part below shows.
        cairo_move_to(cr, -8, -32);
        cairo_line_to(cr, 8, -32);
        cairo_line_to(cr, 13, -12);
        cairo_line_to(cr, -13, -12);
        cairo_close_path(cr);
        setColor(cr, body);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_stroke(cr);
    } else {
        fillRoundRect(cr, -8, -18, 7, 18, 2, dark);
        fillRoundRect(cr, 1, -18, 7, 18, 2, dark);
        cairo_rectangle(cr, -8, -18, 16, 18);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, 0, -18);
        cairo_line_to(cr, 0, 0);
        cairo_stroke(cr);
        cairo_new_path(cr);
    }
    // Shoes.
    fillRoundRect(cr, -10, -4, 9, 4, 2, palette::kInk);
    fillRoundRect(cr, 1, -4, 9, 4, 2, palette::kInk);
    // Torso: the second variant wears a lighter top over a full-colour skirt.
    const Rgb top = variant == 2 ? mixRgb(body, palette::kWhite, 0.4) : body;
    roundRectPath(cr, -11, -40, 22, 24, 6);
    setColor(cr, top);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Arms.
    fillRoundRect(cr, -16, -38, 6, 16, 3, top);
    fillRoundRect(cr, 10, -38, 6, 16, 3, top);
    roundRectPath(cr, -16, -38, 6, 16, 3);
    roundRectPath(cr, 10, -38, 6, 16, 3);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Number badge on the chest.
    circlePath(cr, 0, -29, 6.5);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
    TextStyle num;
    num.size = 8.5;
    num.color = palette::kInk;
    num.maxWidth = 11;
    // Prints the number as given. Colour and hat fall back for numbers out of range, but the badge
    // does not: 12 would show "12" with the colour and hat of character 10.
    drawText(cr, format("%d", character), 0, -29, num);
    // Long hair behind the head for the second variant.
    if (variant == 2) {
        // Wider than the head by 2 pixels a side and painted before it, so the face covers the
        // middle and the hair shows at both sides down to the shoulders.
        roundRectPath(cr, -12, -55, 24, 20, 8);
        setColor(cr, hair);
        cairo_fill(cr);
    }
    // Head.
    circlePath(cr, 0, -50, 10);
    setColor(cr, skin);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Hair fringe, eyes, smile.
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen, so 1.05 to 1.95 pi is the upper part of the head circle.
    // Closing it draws a straight edge at about y -51.6, just above the eyes at -49.
    cairo_arc(cr, 0, -50, 10, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    setColor(cr, hair);
    cairo_fill(cr);
    circlePath(cr, -3.5, -49, 1.4);
    circlePath(cr, 3.5, -49, 1.4);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // From 0.15 to 0.85 pi the arc passes through the bottom of its circle, which turns the mouth
    // upwards at the ends.
    cairo_arc(cr, 0, -46.5, 3, kPi * 0.15, kPi * 0.85);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (variant == 2) {
        // Ribbon.
        cairo_move_to(cr, 8, -58);
        cairo_line_to(cr, 14, -62);
        cairo_line_to(cr, 14, -54);
        cairo_close_path(cr);
        cairo_move_to(cr, 8, -58);
        cairo_line_to(cr, 3, -63);
        cairo_line_to(cr, 3, -55);
        cairo_close_path(cr);
        setColor(cr, palette::kRival);
        cairo_fill(cr);
    }
    // Hat: one shape per character.
    cairo_set_line_width(cr, 1.8);
    // Fills and outlines the current path, and leaves none behind. Each hat part must therefore be
    // complete before the call, and a later part covers the outline of an earlier one.
    auto fillStroke = [&](Rgb c) {
        setColor(cr, c);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_stroke(cr);
    };
    switch (character) {
    case 1:  // cap
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -56, 9, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillStroke(body);
        fillRoundRect(cr, 0, -58, 14, 3.5, 1.5, dark);
        break;
    case 2:  // top hat
        cairo_rectangle(cr, -7, -75, 14, 16);
        fillStroke(palette::kInk);
        cairo_rectangle(cr, -12, -60, 24, 3);
        fillStroke(palette::kInk);
        // The coloured band comes after the brim and ends at -61, just above it.
        cairo_rectangle(cr, -7, -64, 14, 3);
        setColor(cr, body);
        cairo_fill(cr);
        break;
    case 3:  // crown
        cairo_move_to(cr, -9, -58);
        cairo_line_to(cr, -10, -70);
        cairo_line_to(cr, -5, -64);
        cairo_line_to(cr, 0, -72);
        cairo_line_to(cr, 5, -64);
        cairo_line_to(cr, 10, -70);
        cairo_line_to(cr, 9, -58);
        cairo_close_path(cr);
        fillStroke(palette::kNeutral);
        break;
    case 4:  // beret
        cairo_save(cr);
        cairo_translate(cr, -2, -60);
        cairo_scale(cr, 12, 5);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        fillStroke(body);
        break;
    case 5:  // round helmet with a stripe
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -53, 12, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillStroke(palette::kWhite);
        cairo_rectangle(cr, -2, -65, 4, 12);
        setColor(cr, body);
        cairo_fill(cr);
        break;
    case 6:  // chef hat
        circlePath(cr, -5, -66, 6);
        circlePath(cr, 5, -66, 6);
        circlePath(cr, 0, -70, 6);
        fillStroke(palette::kWhite);
        // The band is painted after the three puffs and hides their lower edges.
        cairo_rectangle(cr, -8, -62, 16, 5);
        fillStroke(palette::kWhite);
        break;
    case 7:  // cowboy hat
        cairo_save(cr);
        cairo_translate(cr, 0, -59);
        cairo_scale(cr, 16, 3.5);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        fillStroke(hexRgb(0xa0672f));
        roundRectPath(cr, -7, -70, 14, 11, 4);
        fillStroke(hexRgb(0xa0672f));
        break;
    case 8:  // bunny ears
        cairo_save(cr);
        cairo_translate(cr, -5, -66);
        cairo_scale(cr, 3.2, 9);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        fillStroke(palette::kWhite);
        cairo_save(cr);
        cairo_translate(cr, 5, -66);
        cairo_scale(cr, 3.2, 9);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        fillStroke(palette::kWhite);
        break;
    case 9:  // wizard hat
        cairo_move_to(cr, -12, -57);
        cairo_line_to(cr, 12, -57);
        cairo_line_to(cr, 2, -78);
        cairo_close_path(cr);
        fillStroke(body);
        starPath(cr, 0, -66, 3.5, 1.5, 5);
        setColor(cr, palette::kNeutral);
        cairo_fill(cr);
        break;
    default:  // headband with an antenna
        // Character 10 arrives here, as does any number without a case of its own.
        cairo_rectangle(cr, -10, -56, 20, 4);
        fillStroke(body);
        cairo_move_to(cr, 0, -56);
        cairo_line_to(cr, 0, -68);
        setColor(cr, palette::kInk);
        cairo_stroke(cr);
        circlePath(cr, 0, -70, 3);
        fillStroke(palette::kRival);
        break;
    }
    // Undoes the shift and scale from the start, so the caller's coordinates are back in force.
    cairo_restore(cr);
}

// ===========================================================================
// Registration
// ===========================================================================

// Smaller copies of board pictures for the card of the block in question
// (board/BlockCard.h): the game draws them 1:1 in the card's window.
void addCardViewCopies(PictureList& list, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Finds the full-size job by its exact name, so the originals have to be in the list
        // before this function is called.
        auto it = std::find_if(list.begin(), list.end(), [&](const PictureJob& j) { return j.name == name; });
        if (it == list.end()) {
            std::fprintf(stderr, "tradavoro_assets: no %s to copy for the block card\n", name.c_str());
            // A misspelt or unregistered name stops the tool at once instead of leaving a card
            // picture out unnoticed.
            std::abort();
        }
        // Copied by value because the new job keeps its own draw function, and because the list
        // grows below, so neither the iterator nor a reference into the list should be kept.
        const PictureJob full = *it;
        const int w = static_cast<int>(std::lround(full.width * kBlockCardScale));
        const int h = static_cast<int>(std::lround(full.height * kBlockCardScale));
        // substr(4) removes the leading "grp/" and the prefix takes its place, so each name passed
        // in must begin with those four characters.
        list.push_back({kBlockCardCopyPrefix + name.substr(4), w, h, [full, w, h](Canvas& cv) {
                            // Drawn at its own size straight onto the smaller pixels, then copied.
                            Canvas small(full.width, full.height, w, h);
                            // Runs the original drawing again at reduced scale instead of
                            // shrinking finished pixels. Lines and text stay sharp, and a change
                            // to the original appears in its copy as well.
                            full.draw(small);
                            cairo_surface_flush(small.surface());
                            // With the device scale back at 1, one unit of the source is one
                            // pixel, so the paint below copies pixel for pixel. A scale left in
                            // place would make cairo treat the source as having its full design
                            // size.
                            cairo_surface_set_device_scale(small.surface(), 1, 1);
                            cairo_set_source_surface(cv.cr(), small.surface(), 0, 0);
                            cairo_paint(cv.cr());
                        }});
    }
}

void addBoardPictures(PictureList& list) {
    list.push_back({"grp/map_basepan.png", kBoardWidth, kBoardHeight, drawBoard});

    // Plain stores of the two owners and their mirrored variants.
    const char* plain[2] = {"grp/building_am_normal", "grp/building_ar_normal"};
    for (int owner = 0; owner < 2; ++owner) {
        for (int m = 0; m < 2; ++m) {
            // Both loop variables are captured by value, since the drawing may run after the loops
            // have ended. The foot is 8 pixels above the bottom edge, which leaves room for the
            // part of the shadow that falls below it.
            list.push_back({std::string(plain[owner]) + (m ? "r.png" : ".png"), 70, 80, [owner, m](Canvas& cv) {
                                drawBuildingAt(cv.cr(), cv.width() / 2.0, cv.height() - 8, 38, plainStyle(owner), m);
                            }});
        }
    }
    // Franchise stores 1..10: they grow with the franchise number.
    for (int n = 1; n <= 10; ++n) {
        int w = n <= 4 ? 76 : (n <= 8 ? 84 : 92);
        int h = n <= 4 ? 88 : (n <= 8 ? 100 : 108);
        // Body and canvas grow together. The shadow is the widest part at 1.24 times body plus
        // depth: a body of 48 needs 1.24 * 68.16 = 84.5 of the 92 pixels, and one of 40 needs 70.4
        // of 76. Enlarging a body means checking the width again.
        double body = n <= 4 ? 40 : (n <= 8 ? 44 : 48);
        for (int m = 0; m < 2; ++m) {
            // Mirrored franchise stores end in "_r", plain ones in a bare "r". The list of copies
            // at the end repeats both spellings and has to follow a change here.
            list.push_back({format("grp/building_franchise%d%s.png", n, m ? "_r" : ""), w, h, [n, m, body](Canvas& cv) {
                                drawBuildingAt(cv.cr(), cv.width() / 2.0, cv.height() - 8, body, franchiseStyle(n), m);
                            }});
        }
    }
    // Special buildings (kept hidden by the game: the board shows them).
    list.push_back({"grp/building_neut_labbs.png", 76, 96, [](Canvas& cv) {
                        BuildingStyle lab{hexRgb(0xeadcff), palette::kPurple, hexRgb(0x36c5f0), "JEWELS", 2, 0, false,
                                          true};
                        drawBuildingAt(cv.cr(), cv.width() / 2.0, cv.height() - 8, 40, lab, false);
                    }});
    list.push_back({"grp/building_neut_jail.png", 76, 90, [](Canvas& cv) {
                        BuildingStyle jail{hexRgb(0xc9ced8), hexRgb(0x4a4e69), hexRgb(0x4a4e69), "JAIL", 2, 0, true,
                                           false};
                        drawBuildingAt(cv.cr(), cv.width() / 2.0, cv.height() - 8, 40, jail, false);
                    }});

    // Base tiles: human, computer, neutral.
    list.push_back({"grp/dice_store_mbase.png", 84, 52, [](Canvas& cv) { drawBaseTile(cv, palette::kHuman); }});
    list.push_back({"grp/dice_store_ebase.png", 84, 52, [](Canvas& cv) { drawBaseTile(cv, palette::kRival); }});
    list.push_back({"grp/dice_olab_base.png", 84, 52, [](Canvas& cv) { drawBaseTile(cv, palette::kNeutral); }});

    // Chips: 10, 100 and 1000.
    list.push_back({"grp/chip_10.png", 20, 10, [](Canvas& cv) { drawChip(cv, hexRgb(0xd08a4a)); }});
    list.push_back({"grp/chip_100.png", 20, 10, [](Canvas& cv) { drawChip(cv, hexRgb(0xd3dae2)); }});
    list.push_back({"grp/chip_1000.png", 20, 10, [](Canvas& cv) { drawChip(cv, hexRgb(0xf2c94c)); }});

    list.push_back({"grp/info_salestall3.png", 62, 58, drawInfoPlate});
    for (int n = 1; n <= 5; ++n) {
        list.push_back({format("grp/info_salestall_%d.png", n), 46, 16, [n](Canvas& cv) { drawSalesStallBadge(cv, n); }});
    }
    // Step markers 1..10.
    for (int n = 1; n <= 10; ++n) {
        list.push_back({format("grp/num%d.png", n), kStepMarkerSize, kStepMarkerSize, [n](Canvas& cv) {
                            // The first three steps get a stronger yellow than steps 4 to 10.
                            drawNumberDisc(cv, n, n <= 3 ? hexRgb(0xffe066) : hexRgb(0xfff4c2));
                        }});
    }
    list.push_back({"grp/dice_map_cursor.png", 40, 52, drawMapCursor});
    list.push_back({"grp/map_basepancors.png", 190, 96, drawTurnMarker});
    list.push_back({"grp/status_plates.png", 960, 640, drawStatusPlates});

    // Characters 1..10 in two variants.
    for (int c = 1; c <= 10; ++c) {
        for (int v = 1; v <= 2; ++v) {
            list.push_back({format("grp/charactor%d_%d.png", c, v), 56, 90, [c, v](Canvas& cv) {
                                // The game anchors pieces at (0.5, 0.1): feet 9 pixels up.
                                drawCharacter(cv.cr(), cv.width() / 2.0, cv.height() - 9, 1.0, c, v);
                            }});
        }
    }

    // The players' colours on the ground under their pieces (the game puts the ring's middle
    // on the piece's feet).
    for (int p = 1; p <= 2; ++p) {
        list.push_back({format("grp/piece_ring_%d.png", p), 46, 20, [p](Canvas& cv) {
                            cairo_t* cr = cv.cr();
                            auto ellipse = [cr](double rx, double ry) {
                                cairo_save(cr);
                                cairo_translate(cr, 23, 10);
                                cairo_scale(cr, rx, ry);
                                circlePath(cr, 0, 0, 1);
                                cairo_restore(cr);
                            };
                            // Radii 21 and 8 plus half of the 2 pixel outline reach 22 and 9 from
                            // the centre (23, 10), leaving one pixel free on the 46 x 20 canvas.
                            ellipse(21, 8);
                            fillAndOutline(cr, p == 1 ? palette::kHuman : palette::kRival, 2);
                            ellipse(15, 5);
                            setColor(cr, palette::kWhite, 0.85);
                            cairo_set_line_width(cr, 1.6);
                            cairo_stroke(cr);
                        }});
    }

    // Together with the two loops below this makes 4 + 4 + 20 = 28 names. Each must repeat a
    // registered name letter for letter, or addCardViewCopies aborts.
    std::vector<std::string> copies = {"grp/map_basepan.png", "grp/dice_store_mbase.png", "grp/dice_store_ebase.png",
                                       "grp/dice_olab_base.png"};
    for (const char* owner : {"am", "ar"})
        for (const char* m : {"", "r"}) copies.push_back(format("grp/building_%s_normal%s.png", owner, m));
    for (int n = 1; n <= 10; ++n)
        for (const char* m : {"", "_r"}) copies.push_back(format("grp/building_franchise%d%s.png", n, m));
    // Has to stay after all the registrations it refers to, because the copies are looked up in
    // the list as it stands at this moment.
    addCardViewCopies(list, copies);
}

}  // namespace tradavoro_assets
