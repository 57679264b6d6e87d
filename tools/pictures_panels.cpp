// pictures_panels.cpp - panels, notices and the spin screen of a match.
//
// Sections:
//   1. Helpers in design coordinates
//   2. State panels (turn, cards, stores, lot, HQ, chamber, jail)
//   3. Pause panels and the block-picking pad
//   4. Notices and banners
//   5. Match start, win and loss pictures
//   6. Spin screen and jewel chamber
//   7. Small pictures (dice, numbers, medals)
#include "asset_pack.h"
#include "panel_rects.h"
#include "tutorial_lessons.h"
#include "status_plates.h"
#include "board/FigureFrames.h"
#include "board/RivalVeils.h"

#include "board/BlockCard.h"
#include "board/SpinTableLook.h"

#include <algorithm>
#include <cmath>

namespace tradavoro_assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ===========================================================================
// 1. Helpers in design coordinates
// ===========================================================================

// A panel body covering the design rectangle x0..x1, y0..y1.
void designPanel(Canvas& cv, double x0, double x1, double y0, double y1, Rgb titleColor, const std::string& title,
                 double titleHeight = 34) {
    drawPanel(cv.cr(), cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, titleColor, title, titleHeight);
}

void designText(Canvas& cv, const std::string& text, double x, double y, const TextStyle& st) {
    drawText(cv.cr(), text, cv.px(x), cv.py(y), st);
}

void designLines(Canvas& cv, const std::string& text, double x, double y, double gap, const TextStyle& st) {
    drawLines(cv.cr(), text, cv.px(x), cv.py(y), gap, st);
}

// A sunken box where the game puts a label.
void designLabelBox(Canvas& cv, double cx, double cy, double w, double h, Rgb fill = palette::kWhite) {
    fillRoundRect(cv.cr(), cv.px(cx - w / 2), cv.py(cy + h / 2), w, h, 6, palette::kInk);
    fillRoundRect(cv.cr(), cv.px(cx - w / 2) + 2, cv.py(cy + h / 2) + 2, w - 4, h - 4, 4, fill);
}


// A state panel's words from the shared table.
void drawPanelWords(Canvas& cv, const char* picture, Rgb color) {
    for (const PanelWords& w : kPanelWords)
        if (std::string(w.picture) == picture)
            designLines(cv, w.text, (w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2, w.size + 5, caption(w.size, color));
}

void drawPauseButton(Canvas& cv, const char* picture) {
    drawButton(cv, drawnButton(tableButton(picture, "Pause")), palette::kGrey);
}

// A notice centred in its own picture: panel, title, body text, footer.
void notice(Canvas& cv, Rgb titleColor, const std::string& title, const std::string& body, const std::string& footer,
            double titleHeight = 40) {
    double w = cv.width(), h = cv.height();
    drawPanel(cv.cr(), 6, 6, w - 12, h - 16, titleColor, title, titleHeight);
    double top = 6 + titleHeight + 8;
    double bottom = h - 16 - (footer.empty() ? 0 : 26);
    drawLines(cv.cr(), body, w / 2, (top + bottom) / 2, 22, caption(17));
    if (!footer.empty()) drawText(cv.cr(), footer, w / 2, h - 30, caption(13, palette::kGrey));
}

// ===========================================================================
// 2. State panels
// ===========================================================================

void drawTurnPanel(Canvas& cv) {
    const char* pic = "grp/mapui1_chancedice.png";
    designPanel(cv, 372, 585, 238, 494, palette::kHuman, "Turn start");
    drawPanelWords(cv, pic, palette::kGrey);
    drawButton(cv, tableButton(pic, "Use card"), palette::kPurple);
    drawButton(cv, tableButton(pic, "Roll"), palette::kOrange);
    drawPauseButton(cv, pic);
}

void drawCardPanel(Canvas& cv) {
    const char* pic = "grp/mapui2_usecard.png";
    designPanel(cv, 350, 612, 125, 560, palette::kPurple, "Chance cards");
    // Where the card picture and its count go.
    cairo_t* cr = cv.cr();
    roundRectPath(cr, cv.px(430), cv.py(417), 100, 140, 10);
    setColor(cr, palette::kPaperDark);
    cairo_fill_preserve(cr);
    double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, palette::kGrey);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    designLabelBox(cv, 480, 464, 70, 30, palette::kPaperDark);
    drawButton(cv, tableButton(pic, "<"), palette::kTeal);
    drawButton(cv, tableButton(pic, ">"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Use"), palette::kGreen);
    drawButton(cv, tableButton(pic, "Cancel"), palette::kGrey);
    drawPauseButton(cv, pic);
}

void drawDicePanel(Canvas& cv) {
    designPanel(cv, 380, 580, 250, 400, palette::kOrange, "Dice");
    cairo_t* cr = cv.cr();
    fillRoundRect(cr, cv.px(450), cv.py(350), 60, 60, 10, palette::kInk);
    fillRoundRect(cr, cv.px(450) + 3, cv.py(350) + 3, 54, 54, 8, palette::kWhite);
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, cv.px(462 + 18 * i), cv.py(338 - 18 * i), 5);
        setColor(cr, palette::kInk);
        cairo_fill(cr);
    }
}

void drawOwnStorePanel(Canvas& cv) {
    const char* pic = "grp/mapui4_myland.png";
    designPanel(cv, 350, 612, 120, 530, palette::kHuman, "Your store");
    designText(cv, "Store money", 477, 470, caption(12, palette::kGrey));
    designLabelBox(cv, 477, 450, 120, 28);
    designText(cv, "Cash", 416, 430, caption(12, palette::kGrey));
    designLabelBox(cv, 416, 412, 78, 24);
    designText(cv, "Capacity", 541, 430, caption(12, palette::kGrey));
    designLabelBox(cv, 541, 412, 78, 24);
    // Slider strip: the knob moves between 379 and 581 on y 377.
    ButtonRect strip = tableButton(pic, "Slider");
    strip.caption = "";
    drawButton(cv, strip, palette::kPaperDark);
    cairo_t* cr = cv.cr();
    fillRoundRect(cr, cv.px(386), cv.py(383), 190, 12, 6, palette::kInk);
    fillRoundRect(cr, cv.px(388), cv.py(381), 186, 8, 4, palette::kNeutral);
    cairo_rectangle(cr, cv.px(480) - 1, cv.py(392), 2, 30);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    // Under the strip the game writes what its ends move and what has moved.
    drawButton(cv, tableButton(pic, "Take 10"), palette::kTeal);
    drawButton(cv, tableButton(pic, "Put 10"), palette::kTeal);
    drawButton(cv, tableButton(pic, "OK"), palette::kGreen);
    drawPauseButton(cv, pic);
}

// A round frame the game stands a player's figure in (its board picture, scaled to fit).
void drawFigureFrame(cairo_t* cr, double cx, double cy, double r) {
    circlePath(cr, cx, cy, r);
    fillAndOutline(cr, palette::kPaper, 3);
}

// The computer's turn: its panels keep their buttons where they are, veiled in its colour
// under a ribbon with its title and a figure of it, so none looks like one for the player.
void drawRivalRibbon(Canvas& cv, double cx, double cy, const char* title, const FigureFrame& figure,
                     double width = kRivalRibbonWidth) {
    cairo_t* cr = cv.cr();
    const double w = width;
    fillRoundRect(cr, cv.px(cx - w / 2) + 3, cv.py(cy + 20) + 4, w, 40, 14, palette::kInk, 0.4);
    fillRoundRect(cr, cv.px(cx - w / 2), cv.py(cy + 20), w, 40, 14, palette::kInk);
    fillRoundRect(cr, cv.px(cx - w / 2 + 3), cv.py(cy + 17), w - 6, 34, 12, palette::kRival);
    drawText(cr, title, cv.px(cx + 18), cv.py(cy), bigWhite(19));
    // The game stands the rival's own figure in this frame.
    drawFigureFrame(cr, cv.px(figure.x), cv.py(figure.y), figure.radius);
}

// Its colour and hatching over a part of a panel: drawn-over buttons read as out of reach.
void hatch(Canvas& cv, double x0, double x1, double y0, double y1, double radius) {
    cairo_t* cr = cv.cr();
    roundRectPath(cr, cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, radius);
    setColor(cr, hexRgb(0x5a1a14), 0.38);
    cairo_fill(cr);
    cairo_save(cr);
    roundRectPath(cr, cv.px(x0), cv.py(y1), x1 - x0, y1 - y0, radius);
    cairo_clip(cr);
    setColor(cr, palette::kWhite, 0.16);
    cairo_set_line_width(cr, 6);
    for (double d = -(y1 - y0); d < x1 - x0; d += 22) {
        cairo_move_to(cr, cv.px(x0 + d), cv.py(y0));
        cairo_line_to(cr, cv.px(x0 + d + (y1 - y0)), cv.py(y1));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The tag centred on (cx, tagY).
void drawRivalTag(Canvas& cv, double cx, double tagY, const char* note, double height = kRivalTagHeight) {
    drawBadge(cv.cr(), cv.px(cx), cv.py(tagY), kRivalTagWidth, height, palette::kInk, note, 13);
}

// A panel's title bar written anew, where its own title speaks to the human.
void retitle(Canvas& cv, const RivalVeil& v, Rgb color, const char* title) {
    cairo_t* cr = cv.cr();
    const double x = cv.px(v.x0), y = cv.py(v.y1), w = v.x1 - v.x0, h = v.y1 - v.y0;
    cairo_save(cr);
    roundRectPath(cr, x + 4, y + 4, w - 8, h - 8, 14);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, v.titleHeight + 4);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
    TextStyle t = bigWhite(std::min(24.0, v.titleHeight * 0.62));
    t.maxWidth = w - 24;
    drawText(cr, title, x + w / 2, y + 4 + v.titleHeight / 2, t);
}

// The rival's words on a paper plate over the human's.
void rivalWords(Canvas& cv, const VeilBox& at, const char* text, double size = 16) {
    const double w = at.x1 - at.x0, h = at.y1 - at.y0;
    fillRoundRect(cv.cr(), cv.px(at.x0), cv.py(at.y1), w, h, std::min(10.0, h / 2), palette::kPaper);
    drawLines(cv.cr(), text, cv.px((at.x0 + at.x1) / 2), cv.py((at.y0 + at.y1) / 2), size + 6, caption(size));
}

// The veil of one panel or notice: over its body, its title bar clear, and over its pause
// button (the human's only, and not in the rival's turn); the ribbon beside it; where the
// panel's words are the human's, the rival's written over them.
void drawRivalPanelVeil(Canvas& cv, const RivalVeil& v) {
    const std::string pic = v.panel;
    if (pic == "grp/mapui5_enemyland.png") {
        // The rival pays the human: the button is the rival's.
        ButtonRect pay = tableButton(v.panel, "Pay toll");
        pay.caption = "Rival pays you";
        drawButton(cv, pay, palette::kRival);
    }
    const double bodyTop = v.y1 - v.titleHeight - 7;
    hatch(cv, v.x0, v.x1, v.y0, bodyTop, 14);
    if (const ButtonRect* b = findButton(v.panel, "Pause")) {
        const ButtonRect p = drawnButton(*b);
        if (!(p.x0 >= v.x0 && p.x1 <= v.x1 && p.y0 >= v.y0 && p.y1 <= bodyTop)) hatch(cv, p.x0, p.x1, p.y0, p.y1, 10);
    }
    drawRivalTag(cv, v.ribbonX(), v.tagY, "The rival taps for itself", v.tagHeight);
    if (pic == "grp/mapui4_myland.png") retitle(cv, v, palette::kRival, "Rival's store");
    if (pic == "grp/mapui5_enemyland.png") retitle(cv, v, palette::kHuman, "Your store");
    if (pic == "grp/dice_map_control.png") retitle(cv, v, palette::kTeal, "The rival chooses a block");
    if (pic == "grp/info_forcedsale.png") retitle(cv, v, palette::kRival, "Rival out of cash!");
    for (const RivalWords& w : kRivalWords)
        if (pic == w.panel) rivalWords(cv, w.at, w.text, w.size);
    drawRivalRibbon(cv, v.ribbonX(), v.ribbonY(), "RIVAL'S TURN", v.figure());
}

void drawRivalSpinVeil(Canvas& cv) {
    // Over the roulette button; the ribbon over the banner's words, the rival's over the line
    // that tells the player how to spin.
    const VeilBox& b = kRivalSpinVeil;
    hatch(cv, b.x0, b.x1, b.y0, b.y1, 14);
    drawRivalTag(cv, (b.x0 + b.x1) / 2, b.y0 + 14, "The rival spins");
    rivalWords(cv, kRivalSpinWords, "The rival stops the needle itself", 15);
    drawRivalRibbon(cv, 480, 578, "RIVAL'S SPIN", kRivalSpinFigure, kRivalSpinRibbonWidth);
}

void drawRivalSalaryVeil(Canvas& cv) {
    // Over the salary notice: its words are the human's, so the rival's are written over them.
    const RivalVeil& v = kRivalSalaryVeil;
    hatch(cv, v.x0, v.x1, v.y0, v.y1 - v.titleHeight - 7, 14);
    drawRivalTag(cv, v.ribbonX(), v.tagY, "The rival taps for itself");
    rivalWords(cv, kRivalSalaryWords, "The rival passed the HQ\nand takes a bonus card", 16);
    drawRivalRibbon(cv, v.ribbonX(), v.ribbonY(), "RIVAL'S TURN", v.figure());
}

void drawSpinBackOff(Canvas& cv) {
    // Over the spin screen's Back (0..85, 0..48) while it would do nothing.
    cairo_t* cr = cv.cr();
    // Greyed out, the word still readable beside a lock.
    fillRoundRect(cr, 0, 0, cv.width(), cv.height(), 8, hexRgb(0x3a3f4b), 0.92);
    drawLockIcon(cr, 18, cv.height() / 2, 16, hexRgb(0x8a919c));
    drawText(cr, "Back", cv.width() / 2 + 10, cv.height() / 2, caption(17, hexRgb(0x8a919c)));
}

void drawEnemyStorePanel(Canvas& cv) {
    const char* pic = "grp/mapui5_enemyland.png";
    designPanel(cv, 372, 588, 290, 494, palette::kRival, "Rival store");
    designText(cv, "Toll (before discount)", 480, 440, caption(12, palette::kGrey));
    designLabelBox(cv, 475, 413, 120, 26);
    drawButton(cv, tableButton(pic, "Pay toll"), palette::kRival);
    drawPauseButton(cv, pic);
}

void drawEmptyLotPanel(Canvas& cv) {
    const char* pic = "grp/mapui6_event.png";
    designPanel(cv, 372, 593, 238, 496, palette::kGreen, "Empty lot");
    drawPanelWords(cv, pic, palette::kGrey);
    drawButton(cv, tableButton(pic, "Open (100 G)"), palette::kGreen);
    drawButton(cv, tableButton(pic, "Pass"), palette::kGrey);
    drawPauseButton(cv, pic);
}

void drawHqPanel(Canvas& cv) {
    const char* pic = "grp/mapui7_hq.png";
    designPanel(cv, 374, 590, 238, 492, palette::kNeutral, "Headquarters");
    drawPanelWords(cv, pic, palette::kGrey);
    drawButton(cv, tableButton(pic, "Franchise card"), palette::kOrange);
    drawButton(cv, tableButton(pic, "Chance card"), palette::kPurple);
    drawPauseButton(cv, pic);
}

void drawChamberPanel(Canvas& cv) {
    const char* pic = "grp/mapui9_jewelcham.png";
    designPanel(cv, 372, 586, 200, 580, palette::kPurple, "Card duel");
    drawPanelWords(cv, pic, palette::kInk);
    // The middle, between the buttons, is the drawn card's.
    drawJewelIcon(cv.cr(), cv.px(480), cv.py(347), 40);
    drawButton(cv, tableButton(pic, "Bet a store"), palette::kPurple);
    drawButton(cv, tableButton(pic, "Leave"), palette::kGrey);
    drawPauseButton(cv, pic);
}

void drawJailPanel(Canvas& cv) {
    designPanel(cv, 380, 580, 240, 430, palette::kGrey, "Jail");
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, cv.px(440), cv.py(380), 80, 56);
    setColor(cr, palette::kPaperDark);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, cv.px(440 + 16 * i), cv.py(380));
        cairo_line_to(cr, cv.px(440 + 16 * i), cv.py(324));
    }
    cairo_stroke(cr);
    designText(cv, "Sitting out a turn", 480, 298, caption(15));
    designText(cv, "Tap to go on", 480, 268, caption(12, palette::kGrey));
    drawPauseButton(cv, "grp/mapui12_jail.png");
}

// ===========================================================================
// 3. Pause panels and the block-picking pad
// ===========================================================================

void drawPausePanel(Canvas& cv) {
    const char* pic = "grp/infopause_1.png";
    designPanel(cv, kPausePanelBody.left, kPausePanelBody.right, kPausePanelBody.bottom, kPausePanelBody.top,
                palette::kInk, "Pause");
    // Ability table: computer on y 342, human on y 308, columns 353, 476, 629.
    const double cols[3] = {353, 476, 629};
    const char* heads[3] = {"Luck", "Bargain", "Business"};
    for (int c = 0; c < 3; ++c) {
        designText(cv, heads[c], cols[c], 372, caption(14, palette::kGrey));
        designLabelBox(cv, cols[c], 342, 70, 28, hexRgb(0xfde4e1));
        designLabelBox(cv, cols[c], 308, 70, 28, hexRgb(0xe1ecfb));
    }
    designText(cv, "Rival", 272, 342, caption(14, palette::kRival));
    designText(cv, "You", 272, 308, caption(14, palette::kHuman));
    drawButton(cv, tableButton(pic, "Resume"), palette::kGreen);
    drawButton(cv, tableButton(pic, "Give up"), palette::kRival);
    // The pace: the game writes "Speed x1/x2/x4" on it.
    ButtonRect speed = tableButton(pic, "Speed");
    speed.caption = "";
    drawButton(cv, speed, palette::kTeal);
    designText(cv, "faster turns", (speed.x0 + speed.x1) / 2.0, speed.y0 - 10, caption(11, palette::kGrey));
}

void drawQuitPanel(Canvas& cv) {
    const char* pic = "grp/infopause_2.png";
    designPanel(cv, 270, 690, 228, 424, palette::kRival, "Give up?");
    designLines(cv, "Give up this match?\nIt counts as a loss.", 481, 345, 22, caption(17));
    drawButton(cv, tableButton(pic, "Yes"), palette::kRival);
    drawButton(cv, tableButton(pic, "No"), palette::kGreen);
}

void drawMapControl(Canvas& cv) {
    const char* pic = "grp/dice_map_control.png";
    designPanel(cv, 300, 665, 278, 396, palette::kTeal, "Choose a block", 30);
    drawButton(cv, tableButton(pic, "<"), palette::kTeal);
    drawButton(cv, tableButton(pic, "OK"), palette::kGreen);
    drawButton(cv, tableButton(pic, ">"), palette::kTeal);
}

// The card of the block in question (board/BlockCard.h): a window where the game shows a
// cut of the board with the block's building, and a dark tab for the block's number.
void drawBlockCard(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double w = cv.width(), h = cv.height();
    const double cx = w / 2, cy = h / 2;
    fillRoundRect(cr, 5, 7, w - 8, h - 9, 14, palette::kInk, 0.35);
    fillRoundRect(cr, 2, 2, w - 8, h - 8, 14, palette::kInk);
    fillRoundRect(cr, 5, 5, w - 14, h - 14, 11, palette::kPaper);
    // Window frame: the cut fills its inside exactly.
    const double vw = kBlockCardViewWidth, vh = kBlockCardViewHeight;
    const double vx = cx + kBlockCardViewDx - vw / 2, vy = cy - kBlockCardViewDy - vh / 2;
    fillRoundRect(cr, vx - 4, vy - 4, vw + 8, vh + 8, 7, palette::kInk);
    fillRoundRect(cr, vx, vy, vw, vh, 3, palette::kGrass);
    // Title tab behind the game's white "Block N".
    const double tx = cx + kBlockCardTextDx - 7, ty = cy - kBlockCardTitleDy;
    fillRoundRect(cr, tx, ty - 12, w - 10 - tx, 24, 9, palette::kInk);
    // A rule between the kind line and the figures.
    cairo_rectangle(cr, tx + 4, cy - (kBlockCardLineDy[0] + kBlockCardLineDy[1]) / 2.0 - 0.5, w - 18 - tx, 1.5);
    setColor(cr, palette::kPaperDark);
    cairo_fill(cr);
}

// Gold ring round the block's tile inside the card's window.
void drawBlockCardRing(Canvas& cv) {
    cairo_t* cr = cv.cr();
    const double cx = cv.width() / 2, cy = cv.height() / 2;
    const double hw = cv.width() / 2 - 4, hh = cv.height() / 2 - 4;
    diamondPath(cr, cx, cy, hw, hh);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    diamondPath(cr, cx, cy, hw, hh);
    setColor(cr, hexRgb(0xffd23f));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// ===========================================================================
// 4. Notices and banners
// ===========================================================================

void drawTurnBanner(Canvas& cv, int player) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    Rgb c = player == 1 ? palette::kHuman : palette::kRival;
    fillRoundRect(cr, 6, 10, w - 12, h - 20, h / 2 - 10, palette::kInk);
    fillRoundRect(cr, 11, 15, w - 22, h - 30, h / 2 - 15, c);
    starPath(cr, w - 60, h / 2, 26, 11, 5);
    setColor(cr, palette::kNeutral);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The game stands the player's own figure in this frame.
    drawFigureFrame(cr, kTurnBannerFigure.x - (480 - w / 2), h / 2, kTurnBannerFigure.radius);
    drawText(cr, player == 1 ? "YOUR TURN" : "RIVAL'S TURN", w / 2 + 20, h / 2, bigWhite(46));
}

void drawMoneyNotice(Canvas& cv, bool gain) {
    // The game's label sits 12 pixels below the picture's centre.
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    Rgb c = gain ? palette::kGreen : palette::kRival;
    fillRoundRect(cr, 3, 3, w - 6, h - 6, 14, palette::kInk);
    fillRoundRect(cr, 6, 6, w - 12, h - 12, 11, palette::kPaper);
    cairo_rectangle(cr, 6, 6, w - 12, 22);
    setColor(cr, c);
    cairo_fill(cr);
    drawText(cr, gain ? "Cash in" : "Toll paid", w / 2, 17, bigWhite(15));
    drawCoinIcon(cr, 28, h / 2 + 12, 22);
    drawCoinIcon(cr, w - 28, h / 2 + 12, 22);
}

// Over the money notice's title in the rival's turn: whose money it is.
void drawRivalMoneyTitle(Canvas& cv, const char* title) {
    cairo_t* cr = cv.cr();
    const double w = cv.width(), h = cv.height();
    cairo_save(cr);
    roundRectPath(cr, 6, 6, w - 12, h - 12, 11);
    cairo_clip(cr);
    cairo_rectangle(cr, 6, 6, w - 12, 22);
    setColor(cr, palette::kRival);
    cairo_fill(cr);
    cairo_restore(cr);
    drawText(cr, title, w / 2, 17, bigWhite(15));
}

void drawStoreBonus(Canvas& cv, int n) {
    struct Bonus {
        const char* title;
        const char* text;
        Rgb color;
    };
    static const Bonus kBonus[5] = {
        {"Sand Chick bonus", "Your franchise store\ndeals you a free card!", palette::kOrange},
        {"Steak bonus", "Your cash grows\nby 10 percent!", hexRgb(0xb8452c)},
        {"Salad Bar bonus", "Your rival loses\n10 percent of his cash!", palette::kGreen},
        {"Family bonus", "Every store of yours\ngets +100 G!", palette::kHuman},
        {"Buffet bonus", "Warp to any empty lot\nor one of your stores!", palette::kPurple},
    };
    const Bonus& b = kBonus[n - 1];
    double w = cv.width(), h = cv.height();
    cairo_t* cr = cv.cr();
    drawPanel(cr, 6, 6, w - 12, h - 16, b.color, b.title, 44);
    // The middle shows what the bonus gives; the sand chick's dealt card (100 x 140 on the
    // panel's (240, 133)) then lies exactly over its card back.
    const double mx = w / 2, my = 133;
    switch (n) {
    case 1:
        fillRoundRect(cr, mx - 50, my - 70, 100, 140, 10, palette::kInk);
        fillRoundRect(cr, mx - 46, my - 66, 92, 132, 7, palette::kOrange);
        roundRectPath(cr, mx - 38, my - 58, 76, 116, 5);
        setColor(cr, palette::kWhite, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        drawText(cr, "?", mx, my - 6, bigWhite(52));
        drawText(cr, "FREE CARD", mx, my + 44, bigWhite(12));
        break;
    case 2:
    case 3:
        for (int i = 0; i < 3; ++i) drawCoinIcon(cr, mx - 40, my + 36 - i * 14, 40);
        drawBadge(cr, mx + 36, my - 6, 96, 40, n == 2 ? palette::kGreen : palette::kRival, n == 2 ? "+10%" : "-10%",
                  22);
        if (n == 3) drawText(cr, "from the rival", mx + 36, my + 34, caption(13, palette::kGrey));
        break;
    case 4:
        drawStoreBuilding(cr, mx - 44, my + 48, 44, 0, 0, false);
        drawStoreBuilding(cr, mx + 6, my + 48, 44, 0, 0, true);
        drawBadge(cr, mx + 70, my - 30, 84, 32, palette::kGreen, "+100 G", 16);
        break;
    default: {
        // A warp: rings round a star.
        for (int r = 3; r >= 1; --r) {
            circlePath(cr, mx, my, 20 * r);
            setColor(cr, mixRgb(palette::kPurple, palette::kWhite, 0.25 * r), 0.9);
            cairo_fill(cr);
        }
        starPath(cr, mx, my, 18, 8, 5);
        setColor(cr, palette::kNeutral);
        cairo_fill(cr);
        break;
    }
    }
    drawLines(cr, b.text, w / 2, h - 88, 22, caption(17));
    drawText(cv.cr(), "Tap to go on", w / 2, h - 34, caption(13, palette::kGrey));
    static const char* kLevels[5] = {"F5-F6", "F7", "F8", "F9", "F10"};
    drawText(cv.cr(), kLevels[n - 1], 44, 28, bigWhite(16));
}

void drawSpinBanner(Canvas& cv, Rgb c, const char* words);

// Over the spin after a lucky stop: the panel (560 x 340 on the centre) and a banner of its
// own over the spin's, whose "stop" call is answered.
void drawWillpower(Canvas& cv) {
    cv.setPlacement(480, 320);
    drawSpinBanner(cv, palette::kPurple, "LUCKY STOP!");
    const double w = 560, h = 340;
    cairo_t* cr = cv.cr();
    cairo_translate(cr, cv.px(480 - w / 2), cv.py(320 + h / 2));
    drawPanel(cr, 6, 6, w - 12, h - 16, palette::kOrange, "Willpower outburst!", 48);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        starPath(cr, w / 2 + std::cos(a) * (w / 2 - 50), h / 2 + std::sin(a) * (h / 2 - 60), 9, 4, 5);
    }
    setColor(cr, palette::kNeutral);
    cairo_fill(cr);
    drawLines(cr, "Lucky stop: the number you pointed at!\nTap to draw a reward, tap again to close", w / 2,
              h - 62, 22, caption(15));
}

void drawJewelIconPicture(Canvas& cv) {
    cairo_t* cr = cv.cr();
    double w = cv.width();
    circlePath(cr, w / 2, w / 2, w / 2 - 1);
    setColor(cr, palette::kJewel, 0.3);
    cairo_fill(cr);
    drawJewelIcon(cr, w / 2, w / 2 + 2, w * 0.7);
}

// ===========================================================================
// 5. Match start, win and loss pictures
// ===========================================================================

void drawFullScreenBackdrop(Canvas& cv, Rgb tint) {
    cairo_t* cr = cv.cr();
    setColor(cr, mixRgb(tint, palette::kInk, 0.6), 0.78);
    cairo_paint(cr);
    for (int i = 0; i < 14; ++i) {
        cairo_move_to(cr, 480, 320);
        double a0 = i * 2 * kPi / 14, a1 = a0 + kPi / 14;
        cairo_line_to(cr, 480 + 900 * std::cos(a0), 320 + 900 * std::sin(a0));
        cairo_line_to(cr, 480 + 900 * std::cos(a1), 320 + 900 * std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, palette::kWhite, 0.06);
    cairo_fill(cr);
}

void drawPrologue(Canvas& cv) {
    drawFullScreenBackdrop(cv, palette::kHuman);
    cairo_t* cr = cv.cr();
    drawPanel(cr, 190, 120, 580, 400, palette::kHuman, "Stage start!", 52);
    drawLines(cr,
              "Open stores, collect their money\nand pass the HQ holding the goal cash\n- or bankrupt your rival.",
              480, 300, 30, caption(20));
    drawCoinIcon(cr, 330, 420, 44);
    drawJewelIcon(cr, 480, 420, 44);
    drawCoinIcon(cr, 630, 420, 44);
    drawText(cr, "Tap to begin", 480, 490, caption(16, palette::kGrey));
}

void drawEpilogue(Canvas& cv) {
    drawFullScreenBackdrop(cv, palette::kNeutral);
    cairo_t* cr = cv.cr();
    drawPanel(cr, 230, 150, 500, 340, palette::kGreen, "You win!", 56);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, 400 + 80 * i, 280 - (i == 1 ? 18 : 0), 30, 13, 5);
        setColor(cr, palette::kNeutral);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // The game writes how the match was won between the stars and the reward (design y 300).
    // Reward labels: jewels at (421, 227), money at (518, 227).
    cv.setPlacement(480, 320);
    drawText(cr, "Reward", cv.px(470), cv.py(262), caption(18, palette::kGrey));
    drawJewelIcon(cr, cv.px(389), cv.py(227), 24);
    designLabelBox(cv, 421, 227, 40, 28, palette::kPaperDark);
    drawCoinIcon(cr, cv.px(470), cv.py(227), 22);
    designLabelBox(cv, 518, 227, 60, 28, palette::kPaperDark);
    drawText(cr, "Tap to return to the menu", 480, 470, caption(14, palette::kGrey));
}

void drawGameOver(Canvas& cv) {
    drawFullScreenBackdrop(cv, palette::kRival);
    cairo_t* cr = cv.cr();
    drawPanel(cr, 250, 190, 460, 260, palette::kRival, "Game over", 56);
    // The first line is the game's: how the match was lost (design y 335).
    drawText(cr, "Better luck next time!", 480, 352, caption(20));
    drawText(cr, "Tap to return to the menu", 480, 420, caption(14, palette::kGrey));
}

// ===========================================================================
// 6. Spin screen and jewel chamber
// ===========================================================================
// The roulette: ten sections on a half dial around (480, 140); needle
// positions 0..19 run from left to right, two per section, with the faces
// 9, 10, 1, 2, ..., 8.

int needleFace(int needle) { return kDialFaces[needle / 2]; }

double needleAngle(int needle) { return kPi - (needle + 0.5) * kPi / 20; }  // maths angle, y up

// An empty card slot. Its caption is the spin frames' (dice_base2/3), which the spin shows
// and the duel does not: the duel's table names the same slots for itself.
void drawCardSlot(Canvas& cv, double cx, double cy) {
    cairo_t* cr = cv.cr();
    roundRectPath(cr, cv.px(cx - 40), cv.py(cy + 56), 80, 112, 8);
    setColor(cr, palette::kWhite, 0.12);
    cairo_fill_preserve(cr);
    double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, palette::kWhite, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The spin's three player slots as the spin names them.
constexpr double kSlotX[3] = {384, 476, 568};
constexpr double kSlotY = 271;

// A figure's plate on the spin table, as the status bar draws its own: the goal with its
// caption on the top edge, the jewels with their icon.
void drawTablePlate(Canvas& cv, const SpinTablePlate& p, bool goal) {
    cairo_t* cr = cv.cr();
    const double w = p.x1 - p.x0, h = p.y1 - p.y0;
    fillRoundRect(cr, cv.px(p.x0), cv.py(p.y1), w, h, 8, palette::kInk);
    fillRoundRect(cr, cv.px(p.x0) + 2, cv.py(p.y1) + 2, w - 4, h - 4, 6, palette::kPaper);
    if (goal)
        drawBadge(cr, cv.px((p.x0 + p.x1) / 2.0), cv.py(p.y1) - 2, 50, 14, palette::kOrange, "GOAL", 10);
    else
        drawJewelIcon(cr, cv.px(p.x0) + 15, cv.py((p.y0 + p.y1) / 2.0), 22);
}

void drawSpinBase(Canvas& cv) {
    const char* pic = "grp/dice_base.png";
    cairo_t* cr = cv.cr();
    // A bay of the table round the Back, over the status bar's goal plate and its caption
    // (x 6..110, y 14..58): the table shows the goal on a plate of its own.
    fillRoundRect(cr, cv.px(0), cv.py(70), 136, 70, 14, palette::kInk);
    fillRoundRect(cr, cv.px(0), cv.py(66), 132, 66, 11, hexRgb(0xb9834f));
    // Table.
    fillRoundRect(cr, cv.px(120) + 4, cv.py(556) + 6, 720, 548, 24, palette::kInk, 0.4);
    fillRoundRect(cr, cv.px(120), cv.py(556), 720, 548, 24, palette::kInk);
    fillRoundRect(cr, cv.px(124), cv.py(552), 712, 540, 20, hexRgb(0xb9834f));
    roundRectPath(cr, cv.px(124) + 8, cv.py(552) + 8, 696, 524, 14);
    setColor(cr, hexRgb(0x8e5e33));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    fillRoundRect(cr, cv.px(150), cv.py(430), 660, 240, 18, hexRgb(0x2e7d5b));
    designText(cv, "Hold the button and let go to stop the needle", 480, 470, bigWhite(15));
    // Player card slots: move card in the middle.
    for (double x : kSlotX) drawCardSlot(cv, x, kSlotY);
    // Move and profit label spots, clear of the slots below (whose top is y 327).
    designText(cv, "Move", 312, 341, bigWhite(15));
    designLabelBox(cv, 396, 342, 70, 28, hexRgb(0x15243d));
    designText(cv, "Profit", 650, 341, bigWhite(15));
    designLabelBox(cv, 555, 342, 110, 28, hexRgb(0x15243d));
    // Dial.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cv.px(kDialX), cv.py(kDialY), kDialR + 6, kPi, 2 * kPi);
    cairo_close_path(cr);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    for (int s = 0; s < 10; ++s) {
        double a0 = kPi - s * kPi / 10, a1 = kPi - (s + 1) * kPi / 10;  // maths angles
        cairo_move_to(cr, cv.px(kDialX), cv.py(kDialY));
        // Cairo angles grow clockwise with y down: negate.
        cairo_arc(cr, cv.px(kDialX), cv.py(kDialY), kDialR, -a0, -a1);
        cairo_close_path(cr);
        Rgb c = (s % 2 == 0) ? hexRgb(0xfff4c2) : hexRgb(0xffd98a);
        if (needleFace(s * 2) == 10) c = hexRgb(0xffb3a7);
        setColor(cr, c);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        double am = (a0 + a1) / 2;
        TextStyle t = caption(12);
        designText(cv, format("%d", needleFace(s * 2)), kDialX + std::cos(am) * (kDialR - 13),
                   kDialY + std::sin(am) * (kDialR - 13), t);
    }
    circlePath(cr, cv.px(kDialX), cv.py(kDialY), 16);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    // The button's words are pictures of their own over it (what it does changes).
    ButtonRect roulette = tableButton(pic, "Hold to spin");
    roulette.caption = "";
    drawButton(cv, roulette, palette::kOrange);
    drawButton(cv, tableButton(pic, "Back"), palette::kGrey);
    drawTablePlate(cv, kSpinTableGoal, true);
    drawTablePlate(cv, kSpinTableJewels, false);
    // The players' frames stay whole: their cash and profit figures are shown over the table,
    // so the table leaves a notch around each frame's corner it would cover.
    for (int p = 0; p < 2; ++p) {
        // Round the frame's corner (radius 16) and its name tag at the same distance all along,
        // the rim on the table's side only, so it follows the frame's own edge.
        const int* f = kPlayerFrame[p];
        const double m = 6, r = 16 + m;
        const double x = cv.px(f[0] - m), y = cv.py(f[3] + m), w = f[1] - f[0] + 2 * m, h = f[3] - f[2] + 2 * m;
        const double tw = kPlayerTagWidth + 2 * m, th = kPlayerTagHeight + 2 * m;
        const double tx = cv.px(kPlayerTag[p][0]) - tw / 2, ty = cv.py(kPlayerTag[p][1]) - th / 2;
        auto notch = [&] { roundRectPath(cr, x, y, w, h, r); };
        auto tag = [&] { roundRectPath(cr, tx, ty, tw, th, th / 2); };
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        notch();
        cairo_fill(cr);
        tag();
        cairo_fill(cr);
        cairo_restore(cr);
        // The rim on the table and outside both.
        cairo_save(cr);
        cairo_rectangle(cr, cv.px(120), cv.py(556), 720, 548);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, cv.width(), cv.height());
        notch();
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, cv.width(), cv.height());
        tag();
        cairo_clip(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 8);
        notch();
        cairo_stroke(cr);
        tag();
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// The roulette button's words alone, as a button draws its caption, on the button's spot.
void drawSpinCaption(Canvas& cv, int k) {
    const ButtonRect& b = tableButton("grp/dice_base.png", "Hold to spin");
    cv.setPlacement((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    if (k == kSpinCaptionWait) {
        // No words: the button greyed, as it does nothing now.
        fillRoundRect(cv.cr(), cv.px(b.x0) + 3, cv.py(b.y1) + 3, b.x1 - b.x0 - 6, b.y1 - b.y0 - 6, 7,
                      hexRgb(0x3a3f4b), 0.45);
        return;
    }
    TextStyle t = bigWhite(std::min(24.0, std::max(11.0, (b.y1 - b.y0) * 0.42)));
    t.maxWidth = b.x1 - b.x0 - 12;
    drawText(cv.cr(), kSpinCaptionText[k], cv.px((b.x0 + b.x1) / 2.0), cv.py((b.y0 + b.y1) / 2.0), t);
}

void drawSpinPressed(Canvas& cv) {
    drawButton(cv, tableButton("grp/dice_base1.png", "Release to stop"), palette::kOrange, true);
}

// The spin's banner (600 x 100 around (480, 578)); the picture reaches down over the player's
// card slots to caption them under the cards. The duel shows neither frame.
void drawSpinBanner(Canvas& cv, Rgb c, const char* words) {
    cairo_t* cr = cv.cr();
    const double w = 600, h = 100, x0 = cv.px(180), y0 = cv.py(628);
    fillRoundRect(cr, x0 + 4, y0 + 10, w - 8, h - 20, 22, palette::kInk);
    fillRoundRect(cr, x0 + 8, y0 + 14, w - 16, h - 28, 18, c);
    for (int i = 0; i < 12; ++i) {
        circlePath(cr, x0 + 30 + i * (w - 60) / 11.0, y0 + 22, 3.5);
        circlePath(cr, x0 + 30 + i * (w - 60) / 11.0, y0 + h - 22, 3.5);
    }
    setColor(cr, hexRgb(0xfff4c2));
    cairo_fill(cr);
    drawText(cr, words, x0 + w / 2, y0 + h / 2, bigWhite(34));
}

void drawSpinFrame(Canvas& cv, bool result) {
    cv.setPlacement(480, 578);
    drawSpinBanner(cv, result ? palette::kGreen : palette::kOrange, result ? "YOUR CARDS" : "STOP THE ROULETTE!");
    static const char* const kCaption[3] = {"LEFT", "MOVE", "RIGHT"};
    for (int i = 0; i < 3; ++i) designText(cv, kCaption[i], kSlotX[i], kSlotY, bigWhite(13));
}

void drawNeedle(Canvas& cv, int needle) {
    cairo_t* cr = cv.cr();
    double a = needleAngle(needle);
    double tipX = kDialX + std::cos(a) * (kDialR + 2), tipY = kDialY + std::sin(a) * (kDialR + 2);
    double sideA = a + kPi / 2;
    double bx = 6 * std::cos(sideA), by = 6 * std::sin(sideA);
    cairo_move_to(cr, cv.px(kDialX + bx), cv.py(kDialY + by));
    cairo_line_to(cr, cv.px(tipX), cv.py(tipY));
    cairo_line_to(cr, cv.px(kDialX - bx), cv.py(kDialY - by));
    cairo_close_path(cr);
    setColor(cr, palette::kRival);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    circlePath(cr, cv.px(kDialX), cv.py(kDialY), 10);
    setColor(cr, palette::kNeutral);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
}

void drawSpinArrow(Canvas& cv) {
    const double w = cv.width(), h = cv.height();
    drawDownArrow(cv.cr(), w, h, 0.55, 16, 3, 2);
    drawText(cv.cr(), "TAP", w / 2, 8, bigWhite(11));
}

void drawStopFlash(Canvas& cv, int frame) {
    // Six frames: a burst that grows and fades.
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    double t = frame / 5.0;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, 1.0, h / w * 1.6);
    starPath(cr, 0, 0, 40 + 110 * t, 18 + 50 * t, 12);
    setColor(cr, palette::kWhite, 0.9 - 0.6 * t);
    cairo_fill(cr);
    starPath(cr, 0, 0, 20 + 80 * t, 8 + 30 * t, 12);
    setColor(cr, hexRgb(0xffd23f), 0.9 - 0.5 * t);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHandLabel(Canvas& cv, int label) {
    struct Hand {
        const char* name;
        const char* bonus;
        Rgb color;
    };
    static const Hand kHands[6] = {
        {"STRAIGHT FLUSH", "profit x10", palette::kPurple}, {"THREE OF A KIND", "profit x8", palette::kRival},
        {"STRAIGHT", "profit x3", palette::kOrange},         {"FLUSH", "profit x2.5", palette::kTeal},
        {"PAIR", "profit x1.5", palette::kHuman},            {"PAIR OF SEVENS", "profit x2.5", palette::kGreen},
    };
    const Hand& hd = kHands[label - 1];
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    fillRoundRect(cr, 3, 3, w - 6, h - 6, h / 2 - 3, palette::kInk);
    fillRoundRect(cr, 7, 7, w - 14, h - 14, h / 2 - 7, hd.color);
    drawText(cr, hd.name, w / 2, h * 0.4, bigWhite(28));
    TextStyle b = bigWhite(14);
    b.color = hexRgb(0xfff4c2);
    drawText(cr, hd.bonus, w / 2, h * 0.78, b);
}

void drawFlourish(Canvas& cv, int frame) {
    // Ten frames: sparkles drifting outwards around the hand name.
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    double t = (frame - 1) / 9.0;
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * kPi / 10 + t * 0.8;
        double rx = w * (0.28 + 0.2 * t), ry = h * (0.25 + 0.2 * t);
        double x = w / 2 + std::cos(a) * rx, y = h / 2 + std::sin(a) * ry;
        starPath(cr, x, y, 9 - 4 * t, 3.5 - 1.5 * t, 4);
        setColor(cr, i % 2 ? hexRgb(0xffd23f) : palette::kWhite, 1.0 - 0.7 * t);
        cairo_fill(cr);
    }
}

void drawChamberBase(Canvas& cv, int kind) {
    // kind 1 table, 2 lost, 3 won. One frame over the spin table, 440 wide around x 480, from
    // y 207 to 510 (the picture reaches to 633, transparent above): windows onto the house
    // cards at (387|479|571, 403) and onto the player's slots of the spin at (384|476|568, 271),
    // which it names for the duel; the won-jewels label sits at (629, 356).
    cairo_t* cr = cv.cr();
    const double left = cv.px(260), right = cv.px(700), top = cv.py(510), bottom = cv.py(207);
    Rgb frame = kind == 2 ? palette::kRival : (kind == 3 ? palette::kGreen : palette::kPurple);
    const double houseX[3] = {387, 479, 571};
    auto windows = [&](double grow) {
        // Sub-paths inside the frame are holes (even-odd rule).
        for (double x : houseX) {
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, cv.px(x - 42 - grow), cv.py(403 + 58 + grow), 84 + 2 * grow, 116 + 2 * grow);
        }
        for (double x : kSlotX) {
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, cv.px(x - 42 - grow), cv.py(kSlotY + 57 + grow), 84 + 2 * grow, 114 + 2 * grow);
        }
    };
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRectPath(cr, left + 2, top + 2, right - left - 4, bottom - top - 2, 18);
    windows(0);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    roundRectPath(cr, left + 6, top + 6, right - left - 12, bottom - top - 9, 15);
    windows(2);
    setColor(cr, frame);
    cairo_fill(cr);
    cairo_restore(cr);
    // The house's row and the player's, parted by a line.
    cairo_rectangle(cr, left + 14, cv.py(337), right - left - 28, 3);
    setColor(cr, palette::kInk, 0.45);
    cairo_fill(cr);
    const char* title = kind == 2 ? "HOUSE WINS - STORE LOST" : (kind == 3 ? "YOU WIN THE DUEL!" : "THE HOUSE");
    TextStyle t = bigWhite(20);
    t.maxWidth = right - left - 40;
    drawText(cr, title, (left + right) / 2, (top + cv.py(461)) / 2 + 2, t);
    // Beside the player's slots: the two dealt cards are the hand, the roulette's stop adds
    // the third on the right.
    TextStyle side = bigWhite(13);
    auto pointer = [&](double x, double y, double dir) {
        cairo_move_to(cr, cv.px(x + 9 * dir), cv.py(y));
        cairo_line_to(cr, cv.px(x - 7 * dir), cv.py(y + 9));
        cairo_line_to(cr, cv.px(x - 7 * dir), cv.py(y - 9));
        cairo_close_path(cr);
        fillAndOutline(cr, hexRgb(0xffd23f), 2);
    };
    drawLines(cr, "YOUR\nHAND", cv.px(301), cv.py(kSlotY + 14), 16, side);
    pointer(301, kSlotY - 20, 1);
    drawLines(cr, "STOP\nPICKS\nTHIS", cv.px(656), cv.py(kSlotY + 20), 16, side);
    pointer(656, kSlotY - 30, -1);
    // Over the top of the table: the next tap ends the duel.
    if (kind != 1) drawBadge(cr, cv.px(480), cv.py(528), 200, 28, palette::kInk, "Tap to go on", 15);
    if (kind == 3) {
        designLabelBox(cv, 634, 356, 44, 26, hexRgb(0x15243d));
        drawJewelIcon(cr, cv.px(634), cv.py(392), 26);
    }
    // Left of the frame, the store at stake: the game writes its block, level and money and
    // what a win pays on the plate.
    const double sx = cv.px(kDuelStakeX0), sy = cv.py(kDuelStakeY1);
    const double sw = kDuelStakeX1 - kDuelStakeX0, sh = kDuelStakeY1 - kDuelStakeY0;
    fillRoundRect(cr, sx + 3, sy + 4, sw, sh, 12, palette::kInk, 0.35);
    fillRoundRect(cr, sx, sy, sw, sh, 12, palette::kInk);
    fillRoundRect(cr, sx + 3, sy + 3, sw - 6, sh - 6, 10, kind == 2 ? hexRgb(0xf3c6bf) : palette::kPaper);
    drawBadge(cr, cv.px(kDuelStakeLineX), sy, sw - 24, 20, frame, kind == 2 ? "STORE LOST" : "AT STAKE", 12);
    cairo_rectangle(cr, sx + 12, cv.py(360), sw - 24, 1.5);
    setColor(cr, palette::kInk, 0.3);
    cairo_fill(cr);
    designText(cv, "store money", kDuelStakeLineX, kDuelStakeCaptionY[0], caption(11, palette::kGrey));
    designText(cv, "a win pays", kDuelStakeLineX, kDuelStakeCaptionY[1], caption(11, palette::kGrey));
}

// ===========================================================================
// 7. Small pictures
// ===========================================================================

void drawDie(Canvas& cv, int n) {
    cairo_t* cr = cv.cr();
    double s = cv.width();
    fillRoundRect(cr, 2, 2, s - 4, s - 4, s * 0.18, palette::kInk);
    fillRoundRect(cr, 5, 5, s - 10, s - 10, s * 0.15, palette::kWhite);
    static const int kPips[7][6][2] = {
        {{1, 1}},
        {{0, 0}, {2, 2}},
        {{0, 0}, {1, 1}, {2, 2}},
        {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
        {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
    };
    if (n <= 6) {
        for (int i = 0; i < n; ++i) {
            circlePath(cr, s * (0.27 + 0.23 * kPips[n - 1][i][0]), s * (0.27 + 0.23 * kPips[n - 1][i][1]), s * 0.08);
        }
        setColor(cr, n == 1 ? palette::kRival : palette::kInk);
        cairo_fill(cr);
    } else {
        drawText(cr, format("%d", n), s / 2, s / 2, caption(s * 0.5, palette::kRival));
    }
}

void drawNumberBadge(Canvas& cv, int n, Rgb fill) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    drawRingedDisc(cr, w, h, 4, fill);
    TextStyle t = bigWhite(h * 0.48);
    t.maxWidth = w - 14;
    drawText(cr, format("%d", n), w / 2, h / 2, t);
}

void drawMedal(Canvas& cv, Rgb c, const char* name, bool heart) {
    cairo_t* cr = cv.cr();
    double w = cv.width(), h = cv.height();
    cairo_move_to(cr, w * 0.3, 0);
    cairo_line_to(cr, w * 0.45, h * 0.4);
    cairo_line_to(cr, w * 0.55, h * 0.4);
    cairo_line_to(cr, w * 0.7, 0);
    cairo_close_path(cr);
    setColor(cr, palette::kHuman);
    cairo_fill(cr);
    if (heart) {
        suitPath(cr, 1, w / 2, h * 0.55, h * 0.6);
    } else {
        circlePath(cr, w / 2, h * 0.55, h * 0.3);
    }
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawBadge(cr, w / 2, h - 10, w - 8, 18, palette::kInk, name, 11);
}

}  // namespace

void addPanelPictures(PictureList& list) {
    // State panels.
    addPlaced(list, "grp/mapui1_chancedice.png", drawTurnPanel);
    addPlaced(list, "grp/mapui2_usecard.png", drawCardPanel);
    addPlaced(list, "grp/mapui3_dice.png", drawDicePanel);
    addPlaced(list, "grp/mapui4_myland.png", drawOwnStorePanel);
    addPlaced(list, "grp/mapui5_enemyland.png", drawEnemyStorePanel);
    for (const RivalVeil& v : kRivalVeils)
        list.push_back({v.picture, 960, 640, [&v](Canvas& cv) {
                            cv.setPlacement(480, 320);
                            drawRivalPanelVeil(cv, v);
                        }});
    list.push_back({"grp/rival_spin_veil.png", 960, 640, [](Canvas& cv) {
                        cv.setPlacement(480, 320);
                        drawRivalSpinVeil(cv);
                    }});
    list.push_back({"grp/rival_salary_veil.png", 960, 640, [](Canvas& cv) {
                        cv.setPlacement(480, 320);
                        drawRivalSalaryVeil(cv);
                    }});
    list.push_back({"grp/dice_back_off.png", 86, 48, drawSpinBackOff});
    addPlaced(list, "grp/mapui6_event.png", drawEmptyLotPanel);
    addPlaced(list, "grp/mapui7_hq.png", drawHqPanel);
    addPlaced(list, "grp/mapui9_jewelcham.png", drawChamberPanel);
    addPlaced(list, "grp/mapui12_jail.png", drawJailPanel);
    addPlaced(list, "grp/arrow_pause.png", [](Canvas& cv) { drawPauseButton(cv, "grp/arrow_pause.png"); });
    list.push_back({"grp/mapui4_mylandbtn.png", 26, 44, [](Canvas& cv) {
                        cairo_t* cr = cv.cr();
                        fillRoundRect(cr, 1, 1, 24, 42, 8, palette::kInk);
                        fillRoundRect(cr, 4, 4, 18, 36, 6, palette::kWhite);
                        for (int i = 0; i < 3; ++i) {
                            cairo_rectangle(cr, 8, 15 + 6 * i, 10, 2);
                        }
                        setColor(cr, palette::kGrey);
                        cairo_fill(cr);
                    }});

    list.push_back({"grp/block_card.png", kBlockCardWidth, kBlockCardHeight, drawBlockCard});
    list.push_back({"grp/block_card_ring.png", kBlockCardRingWidth, kBlockCardRingHeight, drawBlockCardRing});

    // Pause, give-up and the block-picking pad.
    addPlaced(list, "grp/infopause_1.png", drawPausePanel);
    addPlaced(list, "grp/infopause_2.png", drawQuitPanel);
    addPlaced(list, "grp/dice_map_control.png", drawMapControl);

    // Notices.
    list.push_back({"grp/info_impossible.png", 420, 140, [](Canvas& cv) {
                        notice(cv, palette::kRival, "Not possible!", "That cannot be done right now.", "Tap to close");
                    }});
    list.push_back({"grp/info_forcedsale.png", 480, 190, [](Canvas& cv) {
                        notice(cv, palette::kRival, "Out of cash!", "A store must be sold\nto pay the debt.",
                               "Tap to go on");
                    }});
    // Salary notice, centred on (476, 364); its label sits at (476, 307). Tall enough that its
    // words stand between the title and the card drawn in the middle (480, 347, 100 x 140).
    list.push_back({"grp/info_salary.png", 340, 320, [](Canvas& cv) {
                        cv.setPlacement(476, 364);
                        drawPanel(cv.cr(), 4, 4, 332, 308, palette::kNeutral, "Salary bonus", 40);
                        drawLines(cv.cr(), "You passed the HQ!\nTap for a bonus card", 170, 76, 22, caption(16));
                        // Where the label box was: the game gives its label no text, so a card.
                        cairo_t* cr = cv.cr();
                        fillRoundRect(cr, cv.px(456), cv.py(330), 40, 50, 5, palette::kInk);
                        fillRoundRect(cr, cv.px(456) + 2, cv.py(330) + 2, 36, 46, 4, palette::kPurple);
                        drawText(cr, "?", cv.px(476), cv.py(305), bigWhite(22));
                    }});
    list.push_back({"grp/info_losemoney.png", 300, 80, [](Canvas& cv) { drawMoneyNotice(cv, false); }});
    list.push_back({"grp/info_getmoney.png", 300, 80, [](Canvas& cv) { drawMoneyNotice(cv, true); }});
    list.push_back({"grp/rival_toll_paid.png", 300, 80, [](Canvas& cv) { drawRivalMoneyTitle(cv, "The rival paid a toll"); }});
    list.push_back({"grp/rival_cash_in.png", 300, 80, [](Canvas& cv) { drawRivalMoneyTitle(cv, "The rival cashes in"); }});
    for (int n = 1; n <= 5; ++n) {
        static const char* kNames[5] = {"grp/infof1_sandchick.png", "grp/infof2_steak.png", "grp/infof3_saladbar.png",
                                        "grp/infof4_familyresto.png", "grp/infof5_buffet.png"};
        list.push_back({kNames[n - 1], 480, 320, [n](Canvas& cv) { drawStoreBonus(cv, n); }});
    }
    list.push_back({"grp/infof6_jewelget.png", 210, 44, [](Canvas& cv) {
                        drawBadge(cv.cr(), 105, 22, 206, 40, palette::kPurple, "    Jewels get!", 18);
                        drawJewelIcon(cv.cr(), 34, 22, 24);
                    }});
    list.push_back({"grp/info6_willpower.png", 600, 616, drawWillpower});
    list.push_back({"grp/jewel_bonus0.png", 44, 44, drawJewelIconPicture});
    list.push_back({"grp/infoturn_1.png", 560, 140, [](Canvas& cv) { drawTurnBanner(cv, 1); }});
    list.push_back({"grp/infoturn_2.png", 560, 140, [](Canvas& cv) { drawTurnBanner(cv, 2); }});
    list.push_back({"grp/info_com2.png", 120, 56, [](Canvas& cv) {
                        drawBadge(cv.cr(), 60, 28, 116, 40, palette::kRival, "Rival thinks", 13);
                    }});

    // Match start, win and loss.
    addPlaced(list, "grp/prologue.png", drawPrologue);
    addPlaced(list, "grp/epilogue.png", drawEpilogue);
    addPlaced(list, "grp/gameover.png", drawGameOver);

    // Spin screen.
    addPlaced(list, "grp/dice_base.png", drawSpinBase);
    addPlaced(list, "grp/dice_base1.png", drawSpinPressed);
    // Down to y 258, over the slot captions.
    list.push_back({"grp/dice_base2.png", 600, 640, [](Canvas& cv) { drawSpinFrame(cv, false); }});
    list.push_back({"grp/dice_base3.png", 600, 640, [](Canvas& cv) { drawSpinFrame(cv, true); }});
    for (int k = 0; k < kSpinCaptionCount; ++k)
        list.push_back({kSpinCaptionPicture[k], 330, 82, [k](Canvas& cv) { drawSpinCaption(cv, k); }});
    list.push_back({"grp/dice_spinarrow.png", 44, 58, drawSpinArrow});
    for (int i = 1; i <= 20; ++i) {
        list.push_back({format("grp/diceroll_needle%d.png", i), 160, 100, [i](Canvas& cv) {
                            cv.setPlacement(480, 157);
                            drawNeedle(cv, i - 1);
                        }});
    }
    for (int i = 1; i <= 6; ++i) {
        list.push_back({format("grp/dice_boom%d.png", i), 320, 130, [i](Canvas& cv) { drawStopFlash(cv, i - 1); }});
        list.push_back({format("grp/dicec_%d.png", i), 420, 72, [i](Canvas& cv) { drawHandLabel(cv, i); }});
    }
    for (int i = 1; i <= 10; ++i) {
        list.push_back({format("grp/dice_flo%d.png", i), 440, 120, [i](Canvas& cv) { drawFlourish(cv, i); }});
    }
    for (int k = 1; k <= 3; ++k) {
        list.push_back({format("grp/jewelchamber_base%d.png", k), 720, 426, [k](Canvas& cv) {
                            cv.setPlacement(480, 420);
                            drawChamberBase(cv, k);
                        }});
    }

    // Small pictures.
    for (int n = 1; n <= 7; ++n) {
        list.push_back({format("grp/dice%d.png", n), 64, 64, [n](Canvas& cv) { drawDie(cv, n); }});
        list.push_back({format("grp/emptyevent%d.png", n), 200, 64, [n](Canvas& cv) {
                            drawBadge(cv.cr(), 100, 32, 194, 54, palette::kGreen, format("Lot event %d", n), 20);
                        }});
    }
    for (int n = 1; n <= 12; ++n) {
        list.push_back({format("grp/dice_no%d.png", n), 64, 64, [n](Canvas& cv) {
                            drawNumberBadge(cv, n, palette::kOrange);
                        }});
    }
    for (int n = 1; n <= 5; ++n) {
        list.push_back({format("grp/dogdice%d.png", n), 240, 160, [n](Canvas& cv) {
                            notice(cv, palette::kOrange, "Dog dice", format("Number %d", n), "");
                        }});
    }
    list.push_back({"grp/scoreitem1_dia.png", 96, 110, [](Canvas& cv) {
                        drawMedal(cv, palette::kJewel, "DIAMOND", false);
                    }});
    list.push_back({"grp/scoreitem2_gold.png", 96, 110, [](Canvas& cv) {
                        drawMedal(cv, hexRgb(0xf2c94c), "GOLD", false);
                    }});
    list.push_back({"grp/scoreitem3_silver.png", 96, 110, [](Canvas& cv) {
                        drawMedal(cv, hexRgb(0xd3dae2), "SILVER", false);
                    }});
    list.push_back({"grp/scoreitem4_bronz.png", 96, 110, [](Canvas& cv) {
                        drawMedal(cv, hexRgb(0xd08a4a), "BRONZE", false);
                    }});
    list.push_back({"grp/scoreitem5_heart.png", 96, 110, [](Canvas& cv) {
                        drawMedal(cv, palette::kRival, "HEART", true);
                    }});
}

}  // namespace tradavoro_assets
