// canvas.h - a cairo picture plus the few drawing helpers the pack shares.
//
// Sections:
//   1. Colours and the palette
//   2. Canvas (surface, placement on the design screen, saving)
//   3. Shapes and text
//   4. Widgets in the pack's style (panels, buttons, badges)
#pragma once

#include <cairo.h>

#include <string>

namespace tradavoro_assets {

struct ButtonRect;

// ---------------------------------------------------------------------------
// 1. Colours
// ---------------------------------------------------------------------------

struct Rgb {
    double r, g, b;
};

constexpr Rgb hexRgb(unsigned v) {
    return Rgb{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Mix a towards b by t (0 = a, 1 = b).
Rgb mixRgb(Rgb a, Rgb b, double t);

namespace palette {
inline constexpr Rgb kInk = hexRgb(0x2b2d42);       // outlines and dark text
inline constexpr Rgb kPaper = hexRgb(0xfff8e7);     // panel bodies
inline constexpr Rgb kPaperDark = hexRgb(0xf1e3c4); // panel insets
inline constexpr Rgb kWhite = hexRgb(0xffffff);
inline constexpr Rgb kHuman = hexRgb(0x3d7dd8);     // player 0
inline constexpr Rgb kRival = hexRgb(0xe04f3f);     // player 1
inline constexpr Rgb kNeutral = hexRgb(0xe9b949);   // neutral blocks, gold
inline constexpr Rgb kGreen = hexRgb(0x3fae5a);
inline constexpr Rgb kOrange = hexRgb(0xf28c28);
inline constexpr Rgb kPurple = hexRgb(0x8e5bd0);
inline constexpr Rgb kTeal = hexRgb(0x2bb3a3);
inline constexpr Rgb kGrey = hexRgb(0x8d99ae);
inline constexpr Rgb kJewel = hexRgb(0x36c5f0);
inline constexpr Rgb kGrass = hexRgb(0x7cc36a);
inline constexpr Rgb kRoad = hexRgb(0x6b6f80);
inline constexpr Rgb kSand = hexRgb(0xf3deb0);
}  // namespace palette

// ---------------------------------------------------------------------------
// 2. Canvas
// ---------------------------------------------------------------------------

// A transparent ARGB picture. Coordinates given to the helpers are picture
// pixels (origin top left, y down) unless a function says "design": design
// coordinates are those of the 960 x 640 screen (origin bottom left, y up)
// for a picture the game places with its centre at the placement point.
class Canvas {
public:
    Canvas(int width, int height);
    // Drawn at width x height as usual, stored as pixelWidth x pixelHeight pixels.
    Canvas(int width, int height, int pixelWidth, int pixelHeight);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Where the game puts the picture's centre, for the design helpers.
    void setPlacement(int centerX, int centerY);
    // Design point -> picture pixel.
    double px(double designX) const;
    double py(double designY) const;

    // Writes the picture trimmed to its visible pixels, keeping its canvas (engine/PngSize.h).
    bool savePng(const std::string& path) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
    double originX_ = 0;  // design x of the picture's left edge
    double topY_ = 0;     // design y of the picture's top edge
};

// ---------------------------------------------------------------------------
// 3. Shapes and text
// ---------------------------------------------------------------------------

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double alpha = 1.0);
// Fills the current path and outlines it in ink; the path is used up.
void fillAndOutline(cairo_t* cr, Rgb fill, double lineWidth);
void diamondPath(cairo_t* cr, double cx, double cy, double halfW, double halfH);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points);

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 16;
    Rgb color = palette::kInk;
    bool bold = true;
    Align align = Align::Center;
    double maxWidth = 0;        // shrink the size until the text fits (0: no limit)
    bool outline = false;       // dark outline around light text
    Rgb outlineColor = palette::kInk;
};

// Dark text of a size, optionally coloured.
inline TextStyle caption(double size = 13, Rgb color = palette::kInk) {
    TextStyle t;
    t.size = size;
    t.color = color;
    return t;
}
// White outlined text, for captions on coloured buttons.
inline TextStyle bigWhite(double size) {
    TextStyle t;
    t.size = size;
    t.color = palette::kWhite;
    t.outline = true;
    return t;
}

// A disc filling a w x h picture: a dark rim ring pixels wide around fill.
void drawRingedDisc(cairo_t* cr, double w, double h, double ring, Rgb fill);

// A yellow arrow pointing down over a w x h picture: the head's shoulders at shoulder x h,
// the stem from stemTop down; inset and tip keep the outline inside the picture.
void drawDownArrow(cairo_t* cr, double w, double h, double shoulder, double stemTop, double inset, double tip);

// Draw text whose vertical centre is y.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Draw several lines centred on (x, y), lineGap apart.
void drawLines(cairo_t* cr, const std::string& textWithNewlines, double x, double y, double lineGap,
               const TextStyle& style);

// Suit symbols (0 spade, 1 heart, 2 diamond, 3 club) and small icons.
void suitPath(cairo_t* cr, int suit, double cx, double cy, double size);
void drawJewelIcon(cairo_t* cr, double cx, double cy, double size);
void drawCoinIcon(cairo_t* cr, double cx, double cy, double size);
void drawLockIcon(cairo_t* cr, double cx, double cy, double size, Rgb c);

// ---------------------------------------------------------------------------
// 4. Widgets
// ---------------------------------------------------------------------------

// Panel body with an optional title bar (picture pixels).
void drawPanel(cairo_t* cr, double x, double y, double w, double h, Rgb titleColor, const std::string& title,
               double titleHeight = 34);

// A button painted exactly on a design rectangle: a 3-pixel ink rim on the
// rectangle's edge and the face inside it. Rim pixels touch every edge of
// the rectangle and nothing of the button lies outside it.
void drawButton(Canvas& canvas, const ButtonRect& rect, Rgb face, bool pressed = false);
// Every button of the table for this picture, with the given face colour.
void drawTableButtons(Canvas& canvas, const char* picture, Rgb face, bool pressed = false);
// The one button of this picture with this caption (it must exist).
const ButtonRect& tableButton(const char* picture, const char* caption);

// A small rounded badge with a number or short text (picture pixels).
void drawBadge(cairo_t* cr, double cx, double cy, double w, double h, Rgb fill, const std::string& text,
               double textSize);

}  // namespace tradavoro_assets
