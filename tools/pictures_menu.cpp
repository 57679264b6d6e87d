// pictures_menu.cpp - title, main menu, stage select, help, shop, costumes
// and the tutorial bubbles.
//
// Sections:
//   1. Helpers
//   2. Title and main menu
//   3. Menu popups and button overlays
//   4. Stage select
//   5. Help book
//   6. Shop and costumes
//   7. Tutorial
#include "asset_pack.h"
#include "panel_rects.h"
#include "tutorial_lessons.h"
#include "menu/StageFigures.h"
#include "state/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tradavoro_assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ===========================================================================
// 1. Helpers
// ===========================================================================


void text(Canvas& cv, const std::string& s, double x, double y, const TextStyle& st) {
    // x and y are design coordinates, with y growing upward; px and py turn them into pixels of
    // this picture, where y grows downward. Code that calls drawText with plain numbers works in
    // pixels.
    drawText(cv.cr(), s, cv.px(x), cv.py(y), st);
}

// Edges are in design coordinates, y1 being the upper one, so py(y1) gives the top row in pixels.
// Width and height are passed on unconverted, so this relies on px and py shifting positions
// without scaling them. The fill lies 3 pixels inside the ink, with a radius 3 smaller but at
// least 2: a radius of 8 becomes 5.
void box(Canvas& cv, double x0, double x1, double y0, double y1, Rgb fill, double radius = 10) {
    fillRoundRect(cv.cr(), cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, radius, palette::kInk);
    fillRoundRect(cv.cr(), cv.px(x0) + 3, cv.py(y1) + 3, x1 - x0 - 6, y1 - y0 - 6, std::max(2.0, radius - 3), fill);
}

void panel(Canvas& cv, double x0, double x1, double y0, double y1, Rgb title, const std::string& caption,
           double titleHeight = 38) {
    drawPanel(cv.cr(), cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, title, caption, titleHeight);
}

void skyBackground(Canvas& cv, Rgb top, Rgb bottom) {
    cairo_t* cr = cv.cr();
    // cairo_set_source takes its own reference to the gradient, so the one held here still has to
    // be given back once the paint is done.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, cv.height());
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A row of small buildings along the bottom of a full-screen picture.
void townSkyline(Canvas& cv, double groundY, double alpha) {
    cairo_t* cr = cv.cr();
    // Ground and buildings are drawn into a group and faded together. Fading them one by one would
    // let the ground show through the houses. groundY is in pixels from the top.
    cairo_push_group(cr);
    cairo_rectangle(cr, 0, groundY, cv.width(), cv.height() - groundY);
    setColor(cr, palette::kGrass);
    cairo_fill(cr);
    // Nine buildings, 110 pixels apart, at x 60 to 940. The remainder by 11 keeps its value within
    // 0..10 and, stepping by 3, gives each of the nine a different one: 0, 3, 6, 9, 1, 4, 7, 10,
    // 2.
    for (int i = 0; i < 9; ++i) {
        drawStoreBuilding(cr, 60 + i * 110, groundY + 8, 40 + (i % 3) * 4, (i * 3) % 11, i % 2, i % 2 == 1);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}


// ===========================================================================
// 2. Title and main menu
// ===========================================================================

void drawTitle(Canvas& cv) {
    cairo_t* cr = cv.cr();
    skyBackground(cv, hexRgb(0x6ec6ff), hexRgb(0xd9f2ff));
    for (int i = 0; i < 5; ++i) {
        double x = 90 + i * 200, y = 90 + (i % 2) * 40;
        // The three circles are filled in one go, so the slightly clear white does not build up
        // where they overlap.
        circlePath(cr, x, y, 26);
        circlePath(cr, x + 28, y - 10, 32);
        circlePath(cr, x + 60, y, 24);
        setColor(cr, palette::kWhite, 0.85);
        cairo_fill(cr);
    }
    townSkyline(cv, 520, 1.0);
    // Logo.
    fillRoundRect(cr, 160, 170, 640, 170, 40, palette::kInk);
    fillRoundRect(cr, 168, 178, 624, 154, 34, palette::kOrange);
    drawText(cr, "TRADAVORO", 480, 245, bigWhite(86));
    TextStyle sub = bigWhite(24);
    sub.color = hexRgb(0xfff4c2);
    drawText(cr, "the property board game", 480, 310, sub);
    drawCoinIcon(cr, 150, 170, 64);
    drawJewelIcon(cr, 810, 170, 64);
    drawCharacter(cr, 260, 500, 1.5, 1, 1);
    drawCharacter(cr, 700, 500, 1.5, 2, 2);
    drawText(cr, "Tap to start", 480, 430, bigWhite(30));
}

// The home-screen icon of the browser version: the logo's orange tile with a coin and a
// jewel, drawn on a 192-unit square and scaled, with a margin a round mask leaves whole.
void drawAppIcon(Canvas& cv, int size) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    // Dividing by 192.0 keeps the fraction: 512 gives a factor of about 2.67, where whole numbers
    // would give 2.
    cairo_scale(cr, size / 192.0, size / 192.0);
    cairo_rectangle(cr, 0, 0, 192, 192);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    fillRoundRect(cr, 14, 14, 164, 164, 30, palette::kOrange);
    drawCoinIcon(cr, 70, 84, 62);
    drawJewelIcon(cr, 124, 84, 62);
    drawText(cr, "T", 96, 146, bigWhite(46));
    cairo_restore(cr);
}

// Draws the fixed parts of the menu. The boxes for energy, jewels, money, abilities and skill
// points are left without figures, so their places have to match whatever is written into them.
void drawMainMenu(Canvas& cv) {
    const char* pic = "grp/mainmenu.png";
    cairo_t* cr = cv.cr();
    skyBackground(cv, hexRgb(0x8fd3ff), hexRgb(0xf6fbff));
    townSkyline(cv, 560, 0.55);
    // Top bar: gauge, jewels, money.
    cairo_rectangle(cr, 0, 0, 960, 56);
    setColor(cr, palette::kInk, 0.85);
    cairo_fill(cr);
    // The figures are white with a black outline: dark boxes under them.
    box(cv, 24, 218, 590, 630, hexRgb(0x15243d), 18);
    text(cv, "Energy", 60, 609, caption(13, hexRgb(0xb8c4d6)));
    box(cv, 226, 338, 590, 630, hexRgb(0x15243d), 18);
    drawJewelIcon(cr, cv.px(250), cv.py(609), 22);
    box(cv, 410, 590, 590, 630, hexRgb(0x15243d), 18);
    drawCoinIcon(cr, cv.px(436), cv.py(609), 22);
    // Stage for the worn character.
    cairo_save(cr);
    cairo_translate(cr, cv.px(500), cv.py(388));
    // A unit circle scaled to 90 x 24 gives the ellipse. The scaling is undone before the stroke,
    // or the 3 pixel line would be stretched with it; the path itself outlives the restore.
    cairo_scale(cr, 90, 24);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hexRgb(0xffd23f), 0.8);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Abilities.
    panel(cv, 600, 950, 360, 578, palette::kHuman, "Abilities");
    const double rows[3] = {506, 446, 385};
    const char* names[3] = {"Luck", "Bargain", "Business"};
    const char* hints[3] = {"lucky stops", "toll discount", "profit per turn"};
    // rows holds the middle of each row in design y: the name stands 6 above, the hint 13 below
    // and the box reaches 20 both ways, so the first box spans 486 to 526.
    for (int i = 0; i < 3; ++i) {
        text(cv, names[i], 700, rows[i] + 6, caption(20));
        text(cv, hints[i], 700, rows[i] - 13, caption(11, palette::kGrey));
        box(cv, 790, 922, rows[i] - 20, rows[i] + 20, hexRgb(0x15243d), 8);
    }
    TextStyle right = caption(16);
    right.align = Align::Right;
    text(cv, "Skill points", 750, 337, right);
    box(cv, 755, 805, 324, 350, palette::kWhite, 6);
    // Level and experience.
    box(cv, 520, 940, 196, 244, palette::kPaper, 14);
    text(cv, "Lv", 560, 219, caption(18));
    text(cv, "EXP", 695, 222, caption(14, palette::kGrey));
    // The track of the experience bar: its inner field, 2 pixels inside the ink, is 203 x 24, the
    // size of titlemenugaugebar.png in addMenuPictures. A change to one needs the other.
    fillRoundRect(cr, cv.px(720), cv.py(236), 207, 28, 8, palette::kInk);
    fillRoundRect(cr, cv.px(722), cv.py(234), 203, 24, 6, hexRgb(0xdde3ea));
    // Buttons.
    drawButton(cv, tableButton(pic, "Start"), palette::kGreen);
    // The caption is also the key by which tableButton finds the rectangle for this picture, so a
    // reworded button needs the same wording in the table.
    drawButton(cv, tableButton(pic, "Shop"), palette::kOrange);
    drawButton(cv, tableButton(pic, "Help"), palette::kTeal);
    drawButton(cv, tableButton(pic, "+"), palette::kPurple);
    drawButton(cv, tableButton(pic, "Buy EXP"), palette::kPurple);
    drawButton(cv, tableButton(pic, "Luck +"), palette::kHuman);
    drawButton(cv, tableButton(pic, "Bargain +"), palette::kHuman);
    drawButton(cv, tableButton(pic, "Business +"), palette::kHuman);
    drawButton(cv, tableButton(pic, "Reset"), palette::kRival);
    drawButton(cv, tableButton(pic, "Music"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Sound"), palette::kTeal);
}

// ===========================================================================
// 3. Menu popups and button overlays
// ===========================================================================

void drawYesNoPopup(Canvas& cv, const char* pic, const char* title, const char* question, bool costLabel) {
    // Shared by the spending question and the ability reset, which look up Yes and No under their
    // own picture names. With costLabel set, a jewel and an empty box for the price appear under
    // the question.
    panel(cv, 208, 752, 290, 540, palette::kHuman, title, 40);
    drawLines(cv.cr(), question, cv.px(480), cv.py(455), 24, caption(18));
    if (costLabel) {
        drawJewelIcon(cv.cr(), cv.px(460), cv.py(432), 22);
        box(cv, 476, 530, 418, 446, palette::kInk, 6);
    }
    drawButton(cv, tableButton(pic, "Yes"), palette::kGreen);
    drawButton(cv, tableButton(pic, "No"), palette::kRival);
}

void drawExpOffer(Canvas& cv) {
    const char* pic = "grp/titlemenupop2.png";
    panel(cv, 208, 752, 290, 540, palette::kPurple, "Buy experience", 40);
    drawButton(cv, tableButton(pic, "2500 EXP"), palette::kPurple);
    drawButton(cv, tableButton(pic, "250 EXP"), palette::kHuman);
    drawButton(cv, tableButton(pic, "Close"), palette::kGrey);
    // Prices under the captions.
    drawJewelIcon(cv.cr(), cv.px(325), cv.py(413), 16);
    // The prices 50 and 5 are part of the picture, so a change to what the offers cost has to be
    // repeated here.
    drawText(cv.cr(), "50", cv.px(350), cv.py(413), bigWhite(15));
    drawJewelIcon(cv.cr(), cv.px(600), cv.py(413), 16);
    drawText(cv.cr(), "5", cv.px(620), cv.py(413), bigWhite(15));
}

void drawStartChoice(Canvas& cv) {
    const char* pic = "grp/titlemenupop4.png";
    cairo_t* cr = cv.cr();
    fillRoundRect(cr, 2, 2, cv.width() - 4, cv.height() - 4, 20, palette::kInk);
    fillRoundRect(cr, 6, 6, cv.width() - 12, cv.height() - 12, 16, palette::kPaper);
    drawButton(cv, tableButton(pic, "New game"), palette::kGreen);
    // A copy of the table's entry, so that its caption can be emptied. drawButton then paints a
    // bare face, and the word is added at the end, centred between the button's left edge and the
    // window's.
    ButtonRect tutorial = tableButton(pic, "Tutorial");
    tutorial.caption = "";
    drawButton(cv, tutorial, palette::kTeal);
    // The worn costume stands at (500, 442) on the menu, 84 x 135 at its scale, under the
    // tutorial button: a window down through the button and the popup's lower edge keeps it
    // in sight, framed by the button, whose caption moves to its left part.
    // The window starts right of the button's middle, where its bottom edge stays drawn.
    const double wx0 = 461, wx1 = 566, wy1 = 514;
    cairo_save(cr);
    // A path left over from earlier drawing would be erased along with the window, so it is
    // dropped first.
    cairo_new_path(cr);
    roundRectPath(cr, cv.px(wx0), cv.py(wy1), wx1 - wx0, wy1 - 380, 10);
    // CLEAR wipes the covered pixels to fully transparent, whatever colour is set. The operator
    // belongs to the saved state, so the restore brings back normal painting for the frame.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // Framed where the button is; below it the popup's paper is simply cut.
    cairo_save(cr);
    // The clip keeps the frame to the button's own rows. The frame lies 1.5 pixels outside the
    // window and is 3 wide, so its inner edge meets the hole without narrowing it.
    cairo_rectangle(cr, 0, cv.py(tutorial.y1), cv.width(), tutorial.y1 - tutorial.y0);
    cairo_clip(cr);
    roundRectPath(cr, cv.px(wx0) - 1.5, cv.py(wy1) - 1.5, wx1 - wx0 + 3, wy1 - 380 + 3, 11);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    drawText(cr, "Tutorial", cv.px((tutorial.x0 + wx0) / 2.0), cv.py((tutorial.y0 + tutorial.y1) / 2.0), bigWhite(22));
}

void drawOverlayButton(Canvas& cv, const char* pic, const char* captionText, Rgb face) {
    const ButtonRect& b = tableButton(pic, captionText);
    // A glow round the selected button, then the button itself.
    cairo_t* cr = cv.cr();
    // The glow is 2 pixels larger on each side and is painted first, so just a rim of it stays
    // visible round the button.
    roundRectPath(cr, cv.px(b.x0) - 2, cv.py(b.y1) - 2, b.x1 - b.x0 + 4, b.y1 - b.y0 + 4, 12);
    setColor(cr, hexRgb(0xffd23f), 0.8);
    cairo_fill(cr);
    drawButton(cv, b, face);
}

void drawOffMark(Canvas& cv, const char* pic, const char* captionText) {
    drawButton(cv, tableButton(pic, captionText), palette::kGrey, true);
    const ButtonRect& b = tableButton(pic, captionText);
    cairo_t* cr = cv.cr();
    // y0 is the lower edge in design coordinates, so the bar runs from the lower left to the upper
    // right, 10 pixels inside both corners.
    cairo_move_to(cr, cv.px(b.x0) + 10, cv.py(b.y0) - 10);
    cairo_line_to(cr, cv.px(b.x1) - 10, cv.py(b.y1) + 10);
    setColor(cr, palette::kRival);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// ===========================================================================
// 4. Stage select
// ===========================================================================

const ButtonRect& stageButton(int stage) {
    // Stage tiles take their rectangles from the entries of stage_base.png, also when they are
    // drawn into a picture of their own. The string made by format dies at the end of this
    // statement, so the lookup must not keep the pointer.
    return tableButton("grp/stage_base.png", format("Stage %d", stage).c_str());
}

// A stage tile on its button rectangle: open with its colour, or locked.
void drawStageTile(Canvas& cv, int stage, bool open) {
    // One colour per stage, reached with stage - 1, so the stage must be 1..10.
    static const Rgb kColors[10] = {palette::kGreen,  palette::kTeal,   palette::kHuman,  palette::kPurple,
                                    palette::kOrange, palette::kRival,  hexRgb(0xd94f9a), hexRgb(0x8b5a2b),
                                    hexRgb(0x4a4e69), hexRgb(0xc9a227)};
    ButtonRect b = stageButton(stage);
    b.caption = "";
    drawButton(cv, b, open ? kColors[stage - 1] : palette::kGrey);
    cairo_t* cr = cv.cr();
    double cx = cv.px((b.x0 + b.x1) / 2.0);
    double top = cv.py(b.y1);
    drawText(cr, format("Stage %d", stage), cx, top + 24, bigWhite(18));
    if (open) {
        drawStoreBuilding(cr, cx, top + 104, 34, stage, stage % 2, false);
    } else {
        drawLockIcon(cr, cx, top + 72, 46, palette::kInk);
        drawText(cr, "locked", cx, top + 112, caption(12, palette::kInk));
    }
}

void drawStageBase(Canvas& cv) {
    const char* pic = "grp/stage_base.png";
    cairo_t* cr = cv.cr();
    skyBackground(cv, hexRgb(0x2b5cab), hexRgb(0x6ec6ff));
    drawText(cr, "Select a stage", 480, 40, bigWhite(34));
    // The base shows stage 1 open and the other nine locked. addMenuPictures makes an open tile
    // for stages 2..10 on the same rectangles, so such a picture can cover its locked tile.
    drawStageTile(cv, 1, true);
    for (int s = 2; s <= 10; ++s) drawStageTile(cv, s, false);
    // Figures of the selected stage.
    panel(cv, 170, 770, 46, 232, palette::kInk, "", 0);
    panel(cv, 784, 950, 150, 250, palette::kInk, "", 0);
    TextStyle right = caption(15, palette::kGrey);
    right.align = Align::Right;
    text(cv, "Next stage opens at", 460, 195, right);
    box(cv, 468, 578, 180, 210, hexRgb(0x15243d), 6);
    text(cv, "Money won", 867, 226, caption(15, palette::kGrey));
    box(cv, 792, 892, 179, 209, hexRgb(0x15243d), 6);
    // The reward's own panel beside the table.
    const int* rp = kStageRewardPanel;
    panel(cv, rp[0], rp[1], rp[2], rp[3], palette::kInk, "", 0);
    // The boxes the game writes the figures into, each under its caption: the rival's row
    // red, the player's blue, the goal and the reward white.
    const char* printed[9] = {};
    // Several boxes can carry the same caption, which is then written once, at the place given by
    // the first of them. Box i looks through the captions of boxes 0..i-1, stored in printed, and
    // compares the letters, since equal captions need not share one address.
    for (int i = 0; i < 9; ++i) {
        const StageFigure& f = kStageFigures[i];
        const Rgb fill = i < 3 ? hexRgb(0xfde4e1) : i < 6 ? hexRgb(0xe1ecfb) : palette::kWhite;
        box(cv, f.x0, f.x1, f.y0, f.y1, fill, 6);
        bool done = false;
        for (int j = 0; j < i; ++j) done = done || std::strcmp(printed[j], f.caption) == 0;
        if (!done) text(cv, f.caption, f.captionX, f.captionY, caption(14, palette::kGrey));
        printed[i] = f.caption;
    }
    // The icons belong to the figures at index 7 and 8, so reordering kStageFigures would put them
    // beside the wrong boxes.
    drawJewelIcon(cr, cv.px(kStageFigures[7].x0 - 14), cv.py(kStageFigures[7].labelY), 18);
    drawCoinIcon(cr, cv.px(kStageFigures[8].x0 - 14), cv.py(kStageFigures[8].labelY), 18);
    text(cv, "Rival", 210, 103, caption(14, palette::kRival));
    text(cv, "You", 210, 70, caption(14, palette::kHuman));
    drawButton(cv, tableButton(pic, "Start"), palette::kGreen);
    drawButton(cv, tableButton(pic, "Back"), palette::kGrey);
}

void drawCheckmark(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // Sizes follow the width, which takes the picture to be square. At 56 pixels the ink disc has
    // radius 26 and the green one 23, and the tick is about 6.7 wide.
    double s = cv.width();
    circlePath(cr, s / 2, s / 2, s / 2 - 2);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    circlePath(cr, s / 2, s / 2, s / 2 - 5);
    setColor(cr, palette::kGreen);
    cairo_fill(cr);
    cairo_move_to(cr, s * 0.28, s * 0.52);
    cairo_line_to(cr, s * 0.44, s * 0.68);
    cairo_line_to(cr, s * 0.74, s * 0.34);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
}

// ===========================================================================
// 5. Help book
// ===========================================================================

struct HelpPage {
    // The \n marks in the body end a printed line; pieces of a literal that merely continue on the
    // next source line are joined by the compiler without a break.
    const char* title;
    const char* body;
};

// Page p is entry p - 1. The count 13 is written again in the footer of drawHelpPage and in the
// loop of addMenuPictures, so adding a page means changing all three. The texts quote numbers of
// the game, such as 100 G for a store, which have to be kept in step by hand.
const HelpPage kHelp[13] = {
    {"Welcome to Tradavoro",
     "Open stores, let them earn and\ncollect the money.\n\nYou win a stage by passing the HQ\nwith the "
     "goal cash in your purse,\nor by bankrupting your rival."},
    {"Your turn",
     "At the start of a turn you may\nplay chance cards.\n\nThen tap ROLL to spin the\nroulette. Where you "
     "stop decides\nthe rest of the turn."},
    {"The roulette",
     "Hold the button and let go to\nstop the needle. Three cards\nare dealt: the middle card is\nthe number of "
     "blocks you move.\n\nLuck gives a chance that it is\nthe number the needle points at."},
    {"Poker hands",
     "The three cards make a hand:\npair x1.5, flush x2.5,\npair of sevens x2.5, straight x3,\nthree of a kind x8,\n"
     "straight flush x10\n- your business profit grows!"},
    {"Business profit",
     "Each store earns money every turn,\nmore for bigger stores, and\nBusiness adds to it.\n\nAfter the spin "
     "the profit, times\nthe hand, goes into your purse,\nand each of your stores gets\na bonus on top."},
    {"Empty lots", "Stop on an empty lot to open\na store for 100 G.\n\nMore stores, more profit."},
    {"Your stores",
     "On your own store you move money\nbetween the store and your purse\nin steps of 10, or with the\nslider. "
     "A store has a capacity."},
    {"Rival stores",
     "On a rival store you pay a toll\nout of that store's money.\nBargain lowers the toll\n(up to 70 percent off).\n\n"
     "Then the store's money doubles,\nup to its capacity."},
    {"Headquarters",
     "Passing the HQ shows the salary:\ntap it for a bonus card.\n\nStopping on the HQ lets you draw\na "
     "franchise or a chance card."},
    {"Chance cards",
     "Cards are paid for with jewels\n(RovIdire). Dice cards fix your\nmove, others change stores or\nthe next spin."},
    {"Franchise stores",
     "Franchise cards build big stores.\nSand Chick, Steak, Salad Bar,\nFamily and Buffet stores give\nspecial bonuses "
     "to their owner."},
    {"Jewel chamber",
     "The jewel chamber and the event\nblock deal you a card. Then you\nmay stake your richest store\n(at least 500 G) "
     "on a duel: the\nhouse gets three cards, you two,\nand the roulette picks your third.\nWin: jewels. "
     "Lose: the store."},
    {"Jail and debts",
     "In jail you sit out a turn.\nWhen your cash drops below zero\nyour richest store is sold.\nWith no store "
     "left you are bankrupt.\n\nThe rival wins by the same rules:\nthe goal cash or your bankruptcy."},
};

void drawHelpPage(Canvas& cv, int page) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    fillRoundRect(cr, 2, 2, w - 4, h - 4, 16, palette::kInk);
    fillRoundRect(cr, 6, 6, w - 12, h - 12, 12, palette::kPaper);
    TextStyle title = caption(26, palette::kHuman);
    title.maxWidth = w - 40;
    drawText(cr, kHelp[page - 1].title, w / 2, 42, title);
    cairo_rectangle(cr, 40, 66, w - 80, 2);
    setColor(cr, palette::kNeutral);
    cairo_fill(cr);
    TextStyle body = caption(19);
    body.bold = false;
    body.maxWidth = w - 40;
    drawLines(cr, kHelp[page - 1].body, w / 2, 210, 28, body);
    // A small picture for the page.
    switch (page) {
    case 3:
    case 4:
        // Pages 3 and 4 share three heart cards; suit 1 is heart because suitPath counts from
        // zero. The cards are 60 wide at a step of 65, which on a page 470 wide spans x 140 to
        // 330, even about the middle.
        for (int i = 0; i < 3; ++i) {
            fillRoundRect(cr, w / 2 - 95 + i * 65, 340, 60, 84, 6, palette::kInk);
            fillRoundRect(cr, w / 2 - 93 + i * 65, 342, 56, 80, 5, palette::kWhite);
            suitPath(cr, 1, w / 2 - 65 + i * 65, 382, 34);
            setColor(cr, hexRgb(0xd7263d));
            cairo_fill(cr);
        }
        break;
    case 10:
        drawJewelIcon(cr, w / 2, 385, 60);
        break;
    case 11:
        drawStoreBuilding(cr, w / 2 - 70, 430, 40, 7, 0, false);
        drawStoreBuilding(cr, w / 2 + 70, 430, 40, 10, 0, true);
        break;
    default:
        drawStoreBuilding(cr, w / 2, 430, 44, page % 11, page % 2, false);
        break;
    }
    drawText(cr, format("%d / 13", page), w / 2, h - 22, caption(14, palette::kGrey));
}

void drawHelpBase(Canvas& cv) {
    const char* pic = "grp/helpbase_vela.png";
    cairo_t* cr = cv.cr();
    // A solid colour over the whole picture, then a 500 x 500 cover. With pages of 470 x 470 on
    // its centre, 15 pixels of cover stay visible all round.
    setColor(cr, hexRgb(0x23395d));
    cairo_paint(cr);
    // Book cover behind the page (pages are 470 x 470 at the centre).
    fillRoundRect(cr, 230, 70, 500, 500, 24, hexRgb(0x8b5a2b));
    fillRoundRect(cr, 238, 78, 484, 484, 18, hexRgb(0xa0672f));
    drawText(cr, "HELP", 480, 36, bigWhite(30));
    drawButton(cv, tableButton(pic, "<"), palette::kTeal);
    drawButton(cv, tableButton(pic, ">"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Close"), palette::kGrey);
}

// ===========================================================================
// 6. Shop and costumes
// ===========================================================================

void drawShopBase(Canvas& cv) {
    const char* pic = "grp/shop_base.png";
    cairo_t* cr = cv.cr();
    skyBackground(cv, hexRgb(0xffe9c2), hexRgb(0xfff8e7));
    cairo_rectangle(cr, 0, 0, 960, 70);
    setColor(cr, palette::kOrange);
    cairo_fill(cr);
    drawText(cr, "SHOP", 480, 36, bigWhite(38));
    text(cv, "Jewel packs", 140, 560, caption(18, palette::kGrey));
    text(cv, "Costumes", 140, 425, caption(18, palette::kGrey));
    // Empty costume slots (the costume pages draw into them).
    for (int i = 0; i < 4; ++i) {
        // The slot is 150 x 200, the size of costume_lock.png. Its centre comes from the same
        // function that drawCostumePage uses, so slots and costumes line up.
        double cx = costumeSlotCenterX(i);
        box(cv, cx - 75, cx + 75, 204, 404, palette::kPaperDark, 14);
    }
    drawButton(cv, tableButton(pic, "+2200"), palette::kPurple);
    drawButton(cv, tableButton(pic, "+1000"), palette::kHuman);
    drawButton(cv, tableButton(pic, "+400"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Free jewels"), palette::kGreen);
    for (int i = 0; i < 3; ++i) drawJewelIcon(cr, cv.px(70 + 220 * i), cv.py(505), 26);
    drawButton(cv, tableButton(pic, "<"), palette::kTeal);
    drawButton(cv, tableButton(pic, ">"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Close"), palette::kGrey);
    // A window onto the menu's jewel count (its box at 226..338 x 590..630 lies under the
    // shop), so the balance shows while shopping.
    cairo_save(cr);
    roundRectPath(cr, cv.px(224), cv.py(632), 116, 44, 18);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill used up the path, so it is laid again for the white rim. This comes after the
    // restore, because with CLEAR still set the stroke would erase instead of paint.
    roundRectPath(cr, cv.px(224), cv.py(632), 116, 44, 18);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle yours = bigWhite(15);
    yours.align = Align::Right;
    drawText(cr, "Your jewels", cv.px(216), cv.py(610), yours);
}

void drawCostumePage(Canvas& cv, int page) {
    const std::string pic = format("grp/costume_page%d.png", page);
    for (int i = 0; i < 4; ++i) {
        // Costumes count from 0 across the pages, but from 1 in the captions. Page 3, slot 1 gives
        // c = 9: Costume 10, character 5, with 2 as the last argument of drawCharacter. Costumes 8
        // and 9 share that character number and so the button colour.
        int c = (page - 1) * 4 + i;
        ButtonRect b = tableButton(pic.c_str(), format("Costume %d", c + 1).c_str());
        b.caption = "";
        drawButton(cv, b, mixRgb(characterColor(c / 2 + 1), palette::kWhite, 0.55));
        cairo_t* cr = cv.cr();
        double cx = cv.px(costumeSlotCenterX(i));
        double top = cv.py(404);
        drawText(cr, format("Costume %d", c + 1), cx, top + 20, bigWhite(15));
        drawCharacter(cr, cx, top + 128, 1.3, c / 2 + 1, c % 2 + 1);
        const CostumeBonus& cb = costumeBonus(c);
        std::string bonus;
        // Bonuses of zero are left out: 3, 0 and 2 give "Luck+3 Biz+2", and three zeros give "no
        // bonus".
        if (cb.a) bonus += format("Luck+%d ", cb.a);
        if (cb.b) bonus += format("Barg+%d ", cb.b);
        if (cb.c) bonus += format("Biz+%d", cb.c);
        if (bonus.empty()) bonus = "no bonus";
        TextStyle bt = caption(12);
        bt.maxWidth = 136;
        // The line under it (y 232) is the menu's caption: worn, owned, or the price.
        drawText(cr, bonus, cx, top + 148, bt);
    }
    text(cv, format("Page %d / 5", page), 760, 425, caption(16, palette::kGrey));
}

void drawCostumeLock(Canvas& cv) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    // A half clear veil over the slot, so the costume stays visible behind the lock. On the 150 x
    // 200 picture the lock stands at y 68, the word at 102 and the jewel at 172.
    fillRoundRect(cr, 3, 3, w - 6, h - 6, 12, palette::kInk, 0.55);
    // Above the bonus and price lines of the page, which stay readable through it.
    drawLockIcon(cr, w / 2, h / 2 - 32, 48, palette::kWhite);
    drawText(cr, "locked", w / 2, h / 2 + 2, bigWhite(16));
    // The menu's hint (tap to buy, jewels short, the stage that opens it) goes under the
    // word at y 284, the price beside this jewel at y 232.
    drawJewelIcon(cr, w / 2 - 26, h / 2 + 72, 16);
}

void drawCostumeSelect(Canvas& cv) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    // Inset by 4, half the width of the ink line, so the line ends at the picture's edge and is
    // not cut off.
    roundRectPath(cr, 4, 4, w - 8, h - 8, 16);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 8);
    // The path is kept for a second, thinner stroke: 4.5 pixels of yellow on 8 of ink leave 1.75
    // of ink on both sides. Nothing fills the middle, so the costume underneath stays in view.
    cairo_stroke_preserve(cr);
    setColor(cr, hexRgb(0xffd23f));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    drawBadge(cr, w / 2, h - 10, 70, 18, palette::kGreen, "WORN", 11);
}

void drawCostumeBuy(Canvas& cv) {
    const char* pic = "grp/costume_buy.png";
    cairo_t* cr = cv.cr();
    // Darkens the whole picture first, so the panel stands out from the page behind it. The white
    // box next to the jewel is left empty for the price.
    setColor(cr, palette::kInk, 0.45);
    cairo_paint(cr);
    panel(cv, 260, 700, 232, 448, palette::kPurple, "Buy this costume?", 40);
    drawJewelIcon(cr, cv.px(430), cv.py(372), 26);
    box(cv, 448, 540, 358, 386, palette::kWhite, 6);
    drawButton(cv, tableButton(pic, "Yes"), palette::kGreen);
    drawButton(cv, tableButton(pic, "No"), palette::kRival);
}

void drawAdCover(Canvas& cv) {
    const char* pic = "grp/shop_adcover.png";
    drawButton(cv, tableButton(pic, "Not ready"), hexRgb(0xb8bfc9), true);
}

// ===========================================================================
// 7. Tutorial
// ===========================================================================
// Bubbles "grp/tutor_vela1..17.png" are centred on (480, 248) and cover
// the design strip y 0..496; each bubble sits where it hides no button of
// the screen it explains (high on the spin screen, low on the panels).

// The needle lessons light the section they accept on the dial under the bubble and
// mark the needle's sweep, so the player sees where to let go.
void drawLessonSection(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // Looks for the dial section that shows kLessonFace. The search stops at 9, so a face that is
    // not found ends on the last section. The badge drawn at the end says 5 in fixed words and has
    // to change with kLessonFace.
    int section = 0;
    while (section < 9 && kDialFaces[section] != kLessonFace) ++section;
    // Ten sections share the half circle, 18 degrees each, counted from the left. Section 4, for
    // example, spans 108 down to 90 degrees, just left of the top.
    const double a0 = kPi - section * kPi / 10, a1 = kPi - (section + 1) * kPi / 10;
    const double cx = cv.px(kDialX), cy = cv.py(kDialY);
    cairo_new_sub_path(cr);
    // The angles were measured counterclockwise, but cairo's grow clockwise when y points down,
    // hence the minus signs. The inner arc runs back the other way, so that the outline closes
    // into a slice with its tip cut off at radius 18.
    cairo_arc(cr, cx, cy, kDialR + 14, -a0, -a1);
    cairo_arc_negative(cr, cx, cy, 18, -a1, -a0);
    cairo_close_path(cr);
    setColor(cr, hexRgb(0xffe14d), 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, hexRgb(0xff9f1c));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The sweep: an arc arrow over the dial, left to right, ending above the blinking TAP
    // arrow of the spin (44 x 58 on (570, 156)).
    cairo_new_sub_path(cr);
    // Runs from about 166 to 49 degrees over the top, 26 pixels outside the dial and so clear of
    // the lit section, which ends at 14.
    cairo_arc(cr, cx, cy, kDialR + 26, -kPi * 0.92, -kPi * 0.27);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The end of the arc, worked out again for the arrow head. It must use the same 0.27 and
    // radius as the arc above; the sine is subtracted because y points down.
    const double ta = kPi * 0.27, tx = cx + std::cos(ta) * (kDialR + 26), ty = cy - std::sin(ta) * (kDialR + 26);
    // The head points along the sweep (clockwise on the picture).
    const double dx = std::sin(ta), dy = std::cos(ta);
    // The tip lies 12 pixels ahead along (dx, dy), the other two corners 3 behind and 9 to either
    // side. The white of the sweep is still set and fills the head.
    cairo_move_to(cr, tx + dx * 12, ty + dy * 12);
    cairo_line_to(cr, tx + dy * 9 - dx * 3, ty - dx * 9 - dy * 3);
    cairo_line_to(cr, tx - dy * 9 - dx * 3, ty + dx * 9 - dy * 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Right of the dial, clear of the card slots (right edge x 609, bottom y 213) and their captions.
    drawBadge(cr, cv.px(670), cv.py(205), 120, 28, palette::kOrange, "LET GO AT 5", 14);
}

void drawTutorBubble(Canvas& cv, const TutorStep& step, int number) {
    // Must come first: px and py depend on the placement, and the rest of the function,
    // drawLessonSection included, converts with them.
    cv.setPlacement(480, 248);
    cairo_t* cr = cv.cr();
    // Steps 4 and 9 are the needle lessons. The lit section is painted before the bubble, so the
    // bubble would lie on top where they meet.
    if (number == 4 || number == 9) drawLessonSection(cv);
    double y1 = step.high ? 490 : 128, y0 = step.high ? 384 : 22;
    double x0 = 190, x1 = 770;
    // A faint copy moved 3 right and 5 down acts as the shadow, so it has to be painted before the
    // bubble.
    fillRoundRect(cr, cv.px(x0) + 3, cv.py(y1) + 5, x1 - x0, y1 - y0, 20, palette::kInk, 0.3);
    fillRoundRect(cr, cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, 20, palette::kInk);
    fillRoundRect(cr, cv.px(x0) + 3, cv.py(y1) + 3, x1 - x0 - 6, y1 - y0 - 6, 17, palette::kWhite);
    drawCharacter(cr, cv.px(x0 + 46), cv.py(y0 + 12), 1.0, 6, 2);
    // Centred on x 500 rather than the bubble's 480, which leaves room for the character on the
    // left.
    drawLines(cr, step.text, cv.px(500), cv.py((y0 + y1) / 2), 25, caption(18));
    drawBadge(cr, cv.px(x1 - 30), cv.py(y1 - 16), 40, 20, palette::kTeal, format("%d", number), 12);
}

void drawTutorHint(Canvas& cv, bool pressed) {
    // At (480, 80), over the roulette button (333..662 x 48..130), whose caption holds its
    // middle (x 420..575): the finger presses its left end, the tag stands on its right end.
    cv.setPlacement(480, 80);
    cairo_t* cr = cv.cr();
    // Both states have the same size and placement, so swapping the two pictures moves just the
    // finger, 10 pixels down, and changes the tag's colour and words.
    double dy = pressed ? 10 : 0;
    const double fx = cv.px(kHintFingerX), fy = cv.py(120);
    fillRoundRect(cr, fx - 10, fy + dy, 20, 44, 10, hexRgb(0xf6d2b0));
    roundRectPath(cr, fx - 10, fy + dy, 20, 44, 10);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    drawBadge(cr, cv.px(kHintTagX), cv.py(89), 70, 26, pressed ? palette::kRival : palette::kGreen,
              pressed ? "HOLD..." : "HOLD", 13);
}

void drawTutorRollPointer(Canvas& cv) {
    // At (505, 289): points left at the roll button (400..557, 263..330).
    cv.setPlacement(505, 289);
    cairo_t* cr = cv.cr();
    // The tip stands 15 to the right of the roll button's edge at x 557, and the other corners are
    // pixel steps from it: a head 36 high and a shaft 16 high, 60 long in all.
    double x = cv.px(572), y = cv.py(296);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 26, y - 18);
    cairo_line_to(cr, x + 26, y - 8);
    cairo_line_to(cr, x + 60, y - 8);
    cairo_line_to(cr, x + 60, y + 8);
    cairo_line_to(cr, x + 26, y + 8);
    cairo_line_to(cr, x + 26, y + 18);
    cairo_close_path(cr);
    setColor(cr, hexRgb(0xffd23f));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The words on a plate of their own, right of the turn panel (its edge is x 583).
    drawBadge(cr, cv.px(652), cv.py(262), 124, 26, palette::kInk, kTutorRollPointer, 14);
}

}  // namespace

// Appends entries of two kinds: push_back gives a size of its own, while addPlaced is handed a
// name and a drawing function and no size. The loops capture their values by copy, so a stored
// function does not depend on variables that are gone when it runs.
void addMenuPictures(PictureList& list) {
    list.push_back({"grp/title.png", 960, 640, drawTitle});
    for (int size : {192, 512})
        list.push_back({format("grp/app_icon%d.png", size), size, size, [size](Canvas& cv) { drawAppIcon(cv, size); }});
    addPlaced(list, "grp/mainmenu.png", drawMainMenu);

    // Selected-button overlays and the off marks of the switches.
    addPlaced(list, "grp/titlemenubutton1.png",
              [](Canvas& cv) { drawOverlayButton(cv, "grp/titlemenubutton1.png", "Luck +", palette::kHuman); });
    // The name appears twice in such an entry, once as the file and once as the table key inside
    // the lambda, and the two have to agree.
    addPlaced(list, "grp/titlemenubutton2.png",
              [](Canvas& cv) { drawOverlayButton(cv, "grp/titlemenubutton2.png", "Bargain +", palette::kHuman); });
    addPlaced(list, "grp/titlemenubutton3.png",
              [](Canvas& cv) { drawOverlayButton(cv, "grp/titlemenubutton3.png", "Business +", palette::kHuman); });
    addPlaced(list, "grp/titlemenubutton4.png",
              [](Canvas& cv) { drawOverlayButton(cv, "grp/titlemenubutton4.png", "Reset", palette::kRival); });
    addPlaced(list, "grp/titlemenubutton5.png",
              [](Canvas& cv) { drawOverlayButton(cv, "grp/titlemenubutton5.png", "Buy EXP", palette::kPurple); });
    addPlaced(list, "grp/menu_continue.png", [](Canvas& cv) {
        drawButton(cv, tableButton("grp/menu_continue.png", "Continue"), palette::kHuman);
    });
    addPlaced(list, "grp/titlemenubutton6.png",
              [](Canvas& cv) { drawOffMark(cv, "grp/titlemenubutton6.png", "Music off"); });
    addPlaced(list, "grp/titlemenubutton7.png",
              [](Canvas& cv) { drawOffMark(cv, "grp/titlemenubutton7.png", "Sound off"); });
    // Has no border of its own: drawMainMenu draws the ink round a field of the same 203 x 24. The
    // gradient spans the full width.
    list.push_back({"grp/titlemenugaugebar.png", 203, 24, [](Canvas& cv) {
                        cairo_t* cr = cv.cr();
                        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 203, 0);
                        cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.68, 0.35);
                        cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.79, 0.30);
                        cairo_rectangle(cr, 0, 0, 203, 24);
                        cairo_set_source(cr, g);
                        cairo_fill(cr);
                        cairo_pattern_destroy(g);
                        cairo_rectangle(cr, 0, 3, 203, 6);
                        setColor(cr, palette::kWhite, 0.35);
                        cairo_fill(cr);
                    }});

    // Popups.
    addPlaced(list, "grp/titlemenupop1.png", [](Canvas& cv) {
        drawYesNoPopup(cv, "grp/titlemenupop1.png", "Are you sure?", "Spend it?", false);
    });
    addPlaced(list, "grp/titlemenupop2.png", drawExpOffer);
    addPlaced(list, "grp/titlemenupop3.png", [](Canvas& cv) {
        drawYesNoPopup(cv, "grp/titlemenupop3.png", "Reset abilities", "Get your skill points back?", true);
    });
    addPlaced(list, "grp/titlemenupop4.png", drawStartChoice);
    list.push_back({"grp/titlemenupop5.png", 100, 44, [](Canvas& cv) {
                        drawBadge(cv.cr(), 50, 22, 96, 38, palette::kRival, "FREE!", 18);
                    }});
    addPlaced(list, "grp/titlemenupop6.png", [](Canvas& cv) {
        drawButton(cv, tableButton("grp/titlemenupop6.png", "Free jewels"), palette::kGreen);
    });

    // Stage select.
    addPlaced(list, "grp/stage_base.png", drawStageBase);
    // Starts at 2 because the base already shows stage 1 open. File numbers are one lower than the
    // stage: stagec4_vela.png holds stage 5.
    for (int s = 2; s <= 10; ++s) {
        std::string name = format("grp/stagec%d_vela.png", s - 1);
        addPlaced(list, name, [s](Canvas& cv) {
            // The table's rectangles are the stage buttons of the stage panel.
            drawStageTile(cv, s, true);
        });
    }
    list.push_back({"grp/checkmark.png", 56, 56, drawCheckmark});

    // Help book.
    addPlaced(list, "grp/helpbase_vela.png", drawHelpBase);
    for (int p = 1; p <= 13; ++p) {
        list.push_back({format("grp/help_vela%d.png", p), 470, 470, [p](Canvas& cv) { drawHelpPage(cv, p); }});
    }

    // Shop and costumes.
    addPlaced(list, "grp/shop_base.png", drawShopBase);
    addPlaced(list, "grp/shop_adcover.png", drawAdCover);
    // Five pages of four make 20 costumes, so costumeBonus is asked for 0..19 and characterColor
    // for 1..10.
    for (int p = 1; p <= 5; ++p) {
        addPlaced(list, format("grp/costume_page%d.png", p), [p](Canvas& cv) { drawCostumePage(cv, p); });
    }
    list.push_back({"grp/costume_lock.png", 150, 200, drawCostumeLock});
    list.push_back({"grp/costume_select.png", 160, 212, drawCostumeSelect});
    addPlaced(list, "grp/costume_buy.png", drawCostumeBuy);

    // Tutorial.
    for (int k = 1; k <= 17; ++k) {
        // Copied, and captured as a copy, so the drawing function holds its own step. k doubles as
        // the number shown and as the test for the needle lessons in drawTutorBubble.
        const TutorStep step = kTutorSteps[k - 1];
        list.push_back({format("grp/tutor_vela%d.png", k), 960, 496,
                        [step, k](Canvas& cv) { drawTutorBubble(cv, step, k); }});
    }
    list.push_back({"grp/tutor_vela4_1.png", 340, 80, [](Canvas& cv) { drawTutorHint(cv, false); }});
    list.push_back({"grp/tutor_vela4_2.png", 340, 80, [](Canvas& cv) { drawTutorHint(cv, true); }});
    list.push_back({"grp/tutor_vela8_1.png", 420, 120, drawTutorRollPointer});
    // The plate of a lesson's reason, over the middle line of the refusal notice and inside
    // its body (400 wide), so the reason reads as the notice's own line.
    list.push_back({"grp/tutor_note.png", 392, 36, [](Canvas& cv) {
                        cairo_t* cr = cv.cr();
                        fillRoundRect(cr, 0, 0, 392, 36, 9, palette::kRival);
                        fillRoundRect(cr, 2, 2, 388, 32, 7, hexRgb(0xfff1d6));
                    }});
}

}  // namespace tradavoro_assets
