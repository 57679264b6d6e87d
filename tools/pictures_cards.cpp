// pictures_cards.cpp - the 40 playing cards and the 34 chance cards.
//
// Playing card c (1..40) is "grp/card%d_%d.png" with (suit + 1, rank + 1)
// and shows the number rank + 1 (c mod 10, 0 meaning 10). Suits 1..4 are
// spade, heart, diamond, club.
#include "asset_pack.h"

#include <cmath>

namespace tradavoro_assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The suit counts from zero here, one less than in the file names, so 1 and 2 are heart and
// diamond and come out red, while 0 (spade) and 3 (club) take the ink colour.
Rgb suitColor(int suit) { return (suit == 1 || suit == 2) ? hexRgb(0xd7263d) : palette::kInk; }

// cairo_fill uses up the path that suitPath laid down, so the next shape starts from an empty one.
void fillSuit(cairo_t* cr, int suit, double cx, double cy, double size) {
    suitPath(cr, suit, cx, cy, size);
    setColor(cr, suitColor(suit));
    cairo_fill(cr);
}

// Paints from back to front: card, inner frame, two corners, big suit and its number. The suit
// counts from zero, but the number is the one-based value to print.
void drawPlayingCard(Canvas& cv, int suit, int number) {
    cairo_t* cr = cv.cr();
    const double w = cv.width(), h = cv.height();
    // The white sheet lies 2 pixels inside the ink one, which leaves the border. On a card 80
    // pixels wide the ink runs from 1 to 79 and the white from 3 to 77.
    fillRoundRect(cr, 1, 1, w - 2, h - 2, 8, palette::kInk);
    fillRoundRect(cr, 3, 3, w - 6, h - 6, 6, palette::kWhite);
    // Thin inner frame in the suit's colour.
    roundRectPath(cr, 8, 8, w - 16, h - 16, 4);
    setColor(cr, suitColor(suit), 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const std::string label = format("%d", number);
    TextStyle corner;
    corner.size = 20;
    corner.color = suitColor(suit);
    corner.maxWidth = 26;
    drawText(cr, label, 17, 19, corner);
    fillSuit(cr, suit, 17, 37, 13);
    // Bottom-right corner, upside down.
    cairo_save(cr);
    // Moving the origin to the far corner and turning by half a circle lets the same corner
    // coordinates serve again: (17, 19) lands on (w - 17, h - 19), which is (63, 93) on an 80 x
    // 112 card. Without the restore below, the centre would be drawn upside down too.
    cairo_translate(cr, w, h);
    cairo_rotate(cr, kPi);
    drawText(cr, label, 17, 19, corner);
    fillSuit(cr, suit, 17, 37, 13);
    cairo_restore(cr);
    // Centre: a big suit with the number on it.
    fillSuit(cr, suit, w / 2, h / 2 + 2, 50);
    TextStyle big;
    big.size = 24;
    big.color = palette::kWhite;
    big.outline = true;
    big.outlineColor = suitColor(suit);
    big.maxWidth = 34;
    // The number sits on the big suit, so it must be drawn after it. For a spade it stands 2
    // pixels higher: y 54 instead of 56 on a card 112 high.
    drawText(cr, label, w / 2, h / 2 + (suit == 0 ? -2 : 0), big);
}

// ---------------------------------------------------------------------------
// Chance cards
// ---------------------------------------------------------------------------

enum class CardIcon { Dice, Money, Store, Attack, Cards, Spin, Power, Franchise, Mystery };

// The two texts point at string literals, which live as long as the program, so a copied record
// stays valid. The number is 0 where drawCardIcon has no use for it: it reads it for Dice and
// Franchise.
struct ChanceCard {
    const char* name;
    const char* effect;
    int cost;
    CardIcon icon;
    int number;  // dice face, or franchise number
};

// Kinds 0..23 ("grp/chancecard_n%d.png" with kind + 1).
const ChanceCard kChanceCards[24] = {
    {"Dice 1", "Your next move\nis 1 block", 1, CardIcon::Dice, 1},
    {"Dice 2", "Your next move\nis 2 blocks", 1, CardIcon::Dice, 2},
    {"Dice 3", "Your next move\nis 3 blocks", 1, CardIcon::Dice, 3},
    {"Dice 4", "Your next move\nis 4 blocks", 1, CardIcon::Dice, 4},
    {"Dice 5", "Your next move\nis 5 blocks", 1, CardIcon::Dice, 5},
    {"Dice 6", "Your next move\nis 6 blocks", 1, CardIcon::Dice, 6},
    {"Financing", "Cash + half the\nmoney of this block", 2, CardIcon::Money, 0},
    {"Open", "Open a store on\nan empty lot", 2, CardIcon::Store, 0},
    {"Sales Cut", "A store loses\n40% of its money", 3, CardIcon::Attack, 0},
    {"Sales Boost", "A store gets\n20 more customers", 3, CardIcon::Money, 0},
    {"Draw People", "The store here\ngains 50%", 1, CardIcon::Money, 0},
    {"Food Poison", "Closes the store\nyou stand on", 3, CardIcon::Attack, 0},
    {"Upgrade", "Rebuild a store\nas a random type", 3, CardIcon::Store, 0},
    {"Triple", "Draw three\ncards", 0, CardIcon::Cards, 0},
    {"Etc. A", "A keepsake\ncard", 1, CardIcon::Mystery, 0},
    {"Lucky Draw", "Double the money of\nup to 5 stores", 3, CardIcon::Money, 0},
    {"Dice 7", "Your next move\nis 7 blocks", 1, CardIcon::Dice, 7},
    {"Dice 8", "Your next move\nis 8 blocks", 1, CardIcon::Dice, 8},
    {"Dice 9", "Your next move\nis 9 blocks", 1, CardIcon::Dice, 9},
    {"Dice 10", "Your next move\nis 10 blocks", 1, CardIcon::Dice, 10},
    {"Third Card", "Spin again for\nthe third card", 2, CardIcon::Spin, 0},
    {"Sure Hit", "The next stop hits\nthe pointed number", 2, CardIcon::Spin, 0},
    {"Willpower", "All abilities +30\nuntil the HQ", 2, CardIcon::Power, 0},
    {"Profit Triple", "This turn's profit\nis tripled", 2, CardIcon::Money, 0},
};

// Franchise cards 1..10 build franchise stores of levels 6..15.
int franchiseCost(int n) { return n <= 4 ? 1 : (n <= 9 ? 3 : 4); }

// Gives the colour of a card's header; drawChanceCard also mixes it with white for the disc behind
// the icon. Mystery has no case of its own and gets the default grey, as would a new icon that is
// not added here.
Rgb iconColor(CardIcon icon) {
    switch (icon) {
    case CardIcon::Dice: return palette::kHuman;
    case CardIcon::Money: return palette::kGreen;
    case CardIcon::Store: return palette::kOrange;
    case CardIcon::Attack: return palette::kRival;
    case CardIcon::Cards: return palette::kTeal;
    case CardIcon::Spin: return palette::kPurple;
    case CardIcon::Power: return hexRgb(0xd94f9a);
    case CardIcon::Franchise: return hexRgb(0xc9a227);
    default: return palette::kGrey;
    }
}

// Draws around (cx, cy), the middle of the disc that drawChanceCard has painted. The style t
// serves the "!" and "?" icons; a dice face has its own.
void drawCardIcon(cairo_t* cr, CardIcon icon, int number, double cx, double cy) {
    TextStyle t;
    t.size = 30;
    t.color = palette::kWhite;
    t.outline = true;
    switch (icon) {
    case CardIcon::Dice: {
        fillRoundRect(cr, cx - 22, cy - 22, 44, 44, 9, palette::kInk);
        fillRoundRect(cr, cx - 19, cy - 19, 38, 38, 7, palette::kWhite);
        TextStyle d;
        // The faces go up to 10, and two digits get the smaller type to suit the 38 pixel white
        // square.
        d.size = number >= 10 ? 22 : 28;
        d.color = palette::kHuman;
        drawText(cr, format("%d", number), cx, cy, d);
        break;
    }
    case CardIcon::Money:
        drawCoinIcon(cr, cx - 10, cy + 6, 30);
        drawCoinIcon(cr, cx + 10, cy - 6, 30);
        break;
    case CardIcon::Store:
        drawStoreBuilding(cr, cx, cy + 24, 30, 0, 0, false);
        break;
    case CardIcon::Attack:
        starPath(cr, cx, cy, 24, 10, 8);
        setColor(cr, palette::kOrange);
        // The path is kept for the outline. The stroke comes second, or the fill would cover the
        // inner half of the line.
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        drawText(cr, "!", cx, cy, t);
        break;
    case CardIcon::Cards:
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy + 8);
            // The turns are -0.3, 0 and 0.3 radians about the middle of the cards' bottom edge,
            // which makes a fan. The save and restore around each card keep the turns from adding
            // up.
            cairo_rotate(cr, (i - 1) * 0.3);
            fillRoundRect(cr, -12, -34, 24, 34, 4, palette::kInk);
            fillRoundRect(cr, -10, -32, 20, 30, 3, palette::kWhite);
            cairo_restore(cr);
        }
        break;
    case CardIcon::Spin:
        cairo_new_sub_path(cr);
        // With y pointing down, the arc from pi to 2 pi is the upper half of the circle, and
        // closing the path adds the flat base of the dial.
        cairo_arc(cr, cx, cy + 8, 24, kPi, 2 * kPi);
        cairo_close_path(cr);
        setColor(cr, hexRgb(0xffd98a));
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy + 8);
        cairo_line_to(cr, cx + 14, cy - 10);
        setColor(cr, palette::kRival);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    case CardIcon::Power:
        cairo_move_to(cr, cx - 16, cy + 8);
        cairo_line_to(cr, cx, cy - 22);
        cairo_line_to(cr, cx + 16, cy + 8);
        cairo_line_to(cr, cx + 6, cy + 8);
        cairo_line_to(cr, cx + 6, cy + 22);
        cairo_line_to(cr, cx - 6, cy + 22);
        cairo_line_to(cr, cx - 6, cy + 8);
        cairo_close_path(cr);
        setColor(cr, hexRgb(0xffd23f));
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case CardIcon::Franchise:
        drawStoreBuilding(cr, cx - 2, cy + 24, 25, number, 0, false);
        break;
    default:
        drawText(cr, "?", cx, cy, t);
        break;
    }
}

void drawChanceCard(Canvas& cv, const std::string& name, const std::string& effect, int cost, CardIcon icon,
                    int number) {
    cairo_t* cr = cv.cr();
    const double w = cv.width(), h = cv.height();
    Rgb c = iconColor(icon);
    fillRoundRect(cr, 1, 1, w - 2, h - 2, 10, palette::kInk);
    fillRoundRect(cr, 4, 4, w - 8, h - 8, 8, palette::kPaper);
    // Header with the name.
    cairo_save(cr);
    // The header is a plain rectangle, so the clip gives it the card's rounded top corners. The
    // restore lifts the clip again before the title is drawn.
    roundRectPath(cr, 4, 4, w - 8, h - 8, 8);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, 28);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
    TextStyle title;
    title.size = 14;
    title.color = palette::kWhite;
    title.outline = true;
    title.maxWidth = w - 14;
    drawText(cr, name, w / 2, 17, title);
    // Icon.
    circlePath(cr, w / 2, 58, 27);
    setColor(cr, mixRgb(c, palette::kWhite, 0.7));
    cairo_fill(cr);
    drawCardIcon(cr, icon, number, w / 2, 58);
    // Effect.
    TextStyle body;
    body.size = 9.5;
    body.color = palette::kInk;
    body.bold = false;
    body.maxWidth = w - 10;
    drawLines(cr, effect, w / 2, 102, 12, body);
    // Price in jewels.
    fillRoundRect(cr, w / 2 - 24, h - 22, 48, 16, 8, palette::kInk);
    drawJewelIcon(cr, w / 2 - 12, h - 14, 11);
    TextStyle price;
    price.size = 11;
    price.color = palette::kWhite;
    drawText(cr, format("%d", cost), w / 2 + 8, h - 14, price);
}

}  // namespace

// Adds 40 playing cards, 24 table cards and 10 franchise cards. Nothing is drawn here: each entry
// holds a file name, a size and a function that paints when it is called.
void addCardPictures(PictureList& list) {
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 10; ++rank) {
            list.push_back({format("grp/card%d_%d.png", suit, rank), 80, 112, [suit, rank](Canvas& cv) {
                                // Shown number: c mod 10 with 0 meaning 10, which is rank + 1 of
                                // the zero-based rank, i.e. this one-based rank.
                                drawPlayingCard(cv, suit - 1, rank);
                            }});
        }
    }
    for (int k = 0; k < 24; ++k) {
        const ChanceCard& c = kChanceCards[k];
        // The capture copies the record. With k = 6 the file is chancecard_n7.png and the card is
        // Financing.
        list.push_back({format("grp/chancecard_n%d.png", k + 1), 100, 140, [c](Canvas& cv) {
                            drawChanceCard(cv, c.name, c.effect, c.cost, c.icon, c.number);
                        }});
    }
    for (int n = 1; n <= 10; ++n) {
        // Name, text and cost are worked out when the picture is drawn. For n = 5 that gives store
        // level 10 and, from franchiseCost, a price of 3.
        list.push_back({format("grp/chancecard_f%d.png", n), 100, 140, [n](Canvas& cv) {
                            drawChanceCard(cv, format("Franchise %d", n),
                                           format("Build a %s\n(store level %d)", franchiseName(n), n + 5),
                                           franchiseCost(n), CardIcon::Franchise, n);
                        }});
    }
}

}  // namespace tradavoro_assets
