// canvas.cpp - the cairo picture and the pack's shared drawing helpers.
#include "canvas.h"

#include "panel_rects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace tradavoro_assets {

namespace {
constexpr double kPi = 3.14159265358979323846;
// The factor 0.365 in drawText is half the cap height of this font, so another family needs
// another factor to keep text centred.
constexpr const char* kFontFamily = "Liberation Sans";
}  // namespace

// Blends each channel linearly: t = 0 gives a and t = 1 gives b. t is not clamped, so values
// outside 0..1 go past the end colours.
Rgb mixRgb(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// ===========================================================================
// Canvas
// ===========================================================================

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height) {
    // The context is made from surface_, and members are initialised in declaration order, so the
    // class must declare surface_ before cr_. The round joins and caps hold for all later strokes,
    // including text outlines, unless a painter changes them.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::Canvas(int width, int height, int pixelWidth, int pixelHeight)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)),
      cr_(nullptr),
      width_(width),
      height_(height) {
    // Painters keep working in width x height units while the image has its own pixel count: 200 x
    // 100 on 400 x 200 pixels gives a scale of 2. The cast keeps fractions, so 300 over 200 is 1.5
    // and not 1.
    cairo_surface_set_device_scale(surface_, double(pixelWidth) / width, double(pixelHeight) / height);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// The canvas owns both objects. The context holds its own reference to the surface, so the two
// calls are both needed before the pixels can be freed.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Records which design point lies at the canvas's top left corner. Design y grows upward and
// canvas y downward, hence the plus for the top. A 100 x 60 canvas centred on (480, 320) has its
// corner at (430, 350), so px(480) is 50 and py(320) is 30. Dividing by 2.0 keeps the half unit of
// odd sizes.
void Canvas::setPlacement(int centerX, int centerY) {
    originX_ = centerX - width_ / 2.0;
    topY_ = centerY + height_ / 2.0;
}

double Canvas::px(double designX) const { return designX - originX_; }
double Canvas::py(double designY) const { return topY_ - designY; }

namespace {

// Table-driven CRC-32 as PNG chunks use it. It returns the running value without the final
// inversion, so a result can be passed back in to continue over more bytes, and the caller inverts
// at the end.
uint32_t crc32(const unsigned char* p, std::size_t n, uint32_t crc = 0xffffffffu) {
    // Built once, on first use. Initialising a local static is thread-safe in C++, so concurrent
    // first calls are no problem.
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Works out the effect of one byte by shifting out its eight bits, lowest first.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

void putBigEndian(std::string& out, uint32_t v) {
    // PNG stores numbers with the highest byte first, whatever the machine's order: 640 is written
    // as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A PNG chunk of 4 + 4 + 1 bytes: two numbers and a unit (0: pixels).
std::string pixelChunk(const char* type, uint32_t a, uint32_t b) {
    std::string body = type;
    putBigEndian(body, a);
    putBigEndian(body, b);
    // Appended as a character, because an empty string literal would add nothing and leave the
    // data one byte short of the stated 9.
    body += '\0';
    std::string chunk;
    // The length counts the data alone, without the type, the length field or the checksum. The
    // whole chunk is 4 + 4 + 9 + 4 = 21 bytes.
    putBigEndian(chunk, 9);
    chunk += body;
    // The checksum covers type and data but not the length, which is why body is kept apart from
    // chunk. The XOR is the final inversion that crc32 leaves out.
    putBigEndian(chunk, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xffffffffu);
    return chunk;
}

// The smallest box holding every pixel that is not fully transparent; 1 x 1 at the corner
// when there is none (a PNG has at least one pixel).
void visibleBox(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Starts inside out, so the first visible pixel sets all four edges and x1 stays -1 if there
    // is none. Both corners are inclusive.
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may be larger than the row's pixels, so the offset is added
        // before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // ARGB32 pixels are native 32-bit values with alpha in the top byte, so the shift
            // works on either byte order.
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            // Rows are visited from top to bottom, so the latest row with a visible pixel is the
            // lowest so far and needs no max.
            y1 = y;
        }
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;
}

}  // namespace

// Only the box round the visible pixels is stored; the canvas size (vpAg) and the box's
// corner on it (oFFs) go in two chunks ahead of the pixels, where a reader finds them with
// the header. The pixels left out are fully transparent, so the picture reads back the same.
bool Canvas::savePng(const std::string& path) const {
    // Finishes pending drawing, so that the pixel memory read directly below is up to date.
    cairo_surface_flush(surface_);
    int x0, y0, x1, y1;
    visibleBox(surface_, x0, y0, x1, y1);
    // The corners are inclusive, hence the + 1: a box from 3 to 7 is 5 pixels wide.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // With one pixel per canvas unit, a box of full size means nothing was trimmed, so the plain
    // PNG is written without the extra chunks.
    if (w == width_ && h == height_) return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;

    cairo_surface_t* box = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(box);
    // The two strides can differ from each other and from w * 4, so the copy goes row by row, with
    // x0 * 4 skipping the bytes left of the box.
    const int from = cairo_image_surface_get_stride(surface_), to = cairo_image_surface_get_stride(box);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    unsigned char* dst = cairo_image_surface_get_data(box);
    for (int y = 0; y < h; ++y) std::memcpy(dst + y * to, src + (y0 + y) * from + x0 * 4, static_cast<std::size_t>(w) * 4);
    // Tells cairo that the pixels were changed behind its back; without it the write below could
    // use stale contents.
    cairo_surface_mark_dirty(box);
    std::string png;
    // The PNG is collected in memory because the chunks have to be spliced in before it reaches
    // the disk. The callback is a plain C function pointer, so the lambda captures nothing and
    // gets the string through the closure argument.
    const cairo_status_t st = cairo_surface_write_to_png_stream(
        box,
        [](void* out, const unsigned char* data, unsigned int n) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // Released before the status is looked at, so the early return for a failed encode does not
    // leak it.
    cairo_surface_destroy(box);
    // Signature (8) and header chunk (25): the two chunks go right after.
    constexpr std::size_t kAfterHeader = 33;
    // The size is tested before compare, which would throw if position 12 lay past the end. Offset
    // 12 is the 8-byte signature plus the 4-byte length, where the first chunk's type stands.
    if (st != CAIRO_STATUS_SUCCESS || png.size() < kAfterHeader || png.compare(12, 4, "IHDR") != 0) return false;
    png.insert(kAfterHeader, pixelChunk("vpAg", static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)) +
                                 pixelChunk("oFFs", static_cast<uint32_t>(x0), static_cast<uint32_t>(y0)));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, since fclose runs first in the expression. Its
    // result counts too, because buffered data may fail to reach the disk only at that point.
    return std::fclose(f) == 0 && ok;
}

// ===========================================================================
// Shapes and text
// ===========================================================================

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Adds the outline to the current path without painting it. The four arcs run clockwise from the
// top right, and cairo joins each to the next with a straight line, which makes the sides.
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the radius between 0 and half the shorter side, so the arcs cannot overlap: 100 x 20
    // with r = 18 uses 10 and becomes a pill.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Any path still pending on the context is filled along with the rectangle, so callers should
// arrive with none. The fill leaves the path empty.
void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double alpha) {
    roundRectPath(cr, x, y, w, h, r);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void diamondPath(cairo_t* cr, double cx, double cy, double halfW, double halfH) {
    cairo_move_to(cr, cx, cy - halfH);
    cairo_line_to(cr, cx + halfW, cy);
    cairo_line_to(cr, cx, cy + halfH);
    cairo_line_to(cr, cx - halfW, cy);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Walks points * 2 corners that alternate between the outer and inner radius, starting straight
// up. Five points give ten corners 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        double a = -kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? rOuter : rInner;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// Here y is the middle of the capitals, not the baseline, and x is the left edge, centre or right
// edge depending on the alignment.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    if (text.empty()) return;
    cairo_save(cr);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = style.size;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    // Scales the font down in proportion to fit: 200 wide at size 24 with a limit of 100 becomes
    // size 12. The floor of 6 wins over the limit, so very long text can still stick out. A limit
    // of 0 or less turns the fitting off.
    if (style.maxWidth > 0 && te.x_advance > style.maxWidth) {
        size = std::max(6.0, size * style.maxWidth / te.x_advance);
        cairo_set_font_size(cr, size);
        // Measured again, because the alignment below relies on the advance at the final size.
        cairo_text_extents(cr, text.c_str(), &te);
    }
    // Centre capitals on y: the cap height of Liberation Sans is 0.73 em.
    double baseline = y + size * 0.365;
    double left = x;
    if (style.align == Align::Center) left = x - te.x_advance / 2;
    if (style.align == Align::Right) left = x - te.x_advance;
    cairo_move_to(cr, left, baseline);
    // Taken as a path rather than shown directly, so the same glyph shapes can be both stroked and
    // filled.
    cairo_text_path(cr, text.c_str());
    if (style.outline) {
        setColor(cr, style.outlineColor);
        // The stroke is centred on the glyph edge and the fill then covers its inner half. At size
        // 24 the line is 4 wide and 2 of it stay visible; filling first would thin the letters.
        cairo_set_line_width(cr, std::max(2.0, size / 6));
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.color);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Centres the block of lines on y: three lines with a gap of 20 sit at y - 20, y and y + 20. An
// empty line keeps its place but draws nothing, and a newline at the very end adds no line.
void drawLines(cairo_t* cr, const std::string& textWithNewlines, double x, double y, double lineGap,
               const TextStyle& style) {
    std::vector<std::string> lines;
    std::stringstream ss(textWithNewlines);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    double top = y - (lines.size() - 1) * lineGap / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) drawText(cr, lines[i], x, top + i * lineGap, style);
}

// Only builds the path; the caller colours and fills it. Offsets are fractions of half the height,
// so a symbol scales with s. Suits outside 0..2 fall through to the club.
void suitPath(cairo_t* cr, int suit, double cx, double cy, double s) {
    // s is the symbol's height.
    double h = s / 2;
    switch (suit) {
    case 0:  // spade: an upside-down heart on a stem
        cairo_move_to(cr, cx, cy - h);
        cairo_curve_to(cr, cx + h * 0.35, cy - h * 0.45, cx + h, cy - h * 0.1, cx + h * 0.95, cy + h * 0.3);
        cairo_curve_to(cr, cx + h * 0.9, cy + h * 0.75, cx + h * 0.3, cy + h * 0.8, cx + h * 0.08, cy + h * 0.45);
        cairo_line_to(cr, cx + h * 0.3, cy + h);
        cairo_line_to(cr, cx - h * 0.3, cy + h);
        cairo_line_to(cr, cx - h * 0.08, cy + h * 0.45);
        cairo_curve_to(cr, cx - h * 0.3, cy + h * 0.8, cx - h * 0.9, cy + h * 0.75, cx - h * 0.95, cy + h * 0.3);
        cairo_curve_to(cr, cx - h, cy - h * 0.1, cx - h * 0.35, cy - h * 0.45, cx, cy - h);
        cairo_close_path(cr);
        break;
    case 1:  // heart
        cairo_move_to(cr, cx, cy + h);
        cairo_curve_to(cr, cx - h * 0.4, cy + h * 0.55, cx - h, cy + h * 0.15, cx - h, cy - h * 0.35);
        cairo_curve_to(cr, cx - h, cy - h * 0.95, cx - h * 0.2, cy - h * 1.05, cx, cy - h * 0.5);
        cairo_curve_to(cr, cx + h * 0.2, cy - h * 1.05, cx + h, cy - h * 0.95, cx + h, cy - h * 0.35);
        cairo_curve_to(cr, cx + h, cy + h * 0.15, cx + h * 0.4, cy + h * 0.55, cx, cy + h);
        cairo_close_path(cr);
        break;
    case 2:  // diamond
        cairo_move_to(cr, cx, cy - h);
        cairo_curve_to(cr, cx + h * 0.3, cy - h * 0.5, cx + h * 0.5, cy - h * 0.2, cx + h * 0.75, cy);
        cairo_curve_to(cr, cx + h * 0.5, cy + h * 0.2, cx + h * 0.3, cy + h * 0.5, cx, cy + h);
        cairo_curve_to(cr, cx - h * 0.3, cy + h * 0.5, cx - h * 0.5, cy + h * 0.2, cx - h * 0.75, cy);
        cairo_curve_to(cr, cx - h * 0.5, cy - h * 0.2, cx - h * 0.3, cy - h * 0.5, cx, cy - h);
        cairo_close_path(cr);
        break;
    default:  // club: three leaves and a stem
        // The leaves and the stem overlap and all run in the same direction, so cairo's default
        // winding rule fills them as one solid shape. Reversing one of them would cut holes where
        // they meet.
        circlePath(cr, cx, cy - h * 0.5, h * 0.45);
        circlePath(cr, cx - h * 0.5, cy + h * 0.1, h * 0.45);
        circlePath(cr, cx + h * 0.5, cy + h * 0.1, h * 0.45);
        cairo_move_to(cr, cx - h * 0.12, cy);
        cairo_line_to(cr, cx + h * 0.12, cy);
        cairo_line_to(cr, cx + h * 0.3, cy + h);
        cairo_line_to(cr, cx - h * 0.3, cy + h);
        cairo_close_path(cr);
        break;
    }
}

// The gem reaches from 0.4 s above cy to 0.5 s below it, so its body sits slightly low around the
// given centre.
void drawJewelIcon(cairo_t* cr, double cx, double cy, double s) {
    double w = s / 2, h = s / 2;
    cairo_save(cr);
    cairo_move_to(cr, cx - w, cy - h * 0.3);
    cairo_line_to(cr, cx - w * 0.5, cy - h * 0.8);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.8);
    cairo_line_to(cr, cx + w, cy - h * 0.3);
    cairo_line_to(cr, cx, cy + h);
    cairo_close_path(cr);
    setColor(cr, palette::kJewel);
    // Keeps the path so the outline can follow the same edge.
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, std::max(1.0, s / 14));
    cairo_stroke(cr);
    // Facet lines: the widest edge first, then one line from the upper left corner down to the tip
    // and back up to the right.
    cairo_move_to(cr, cx - w, cy - h * 0.3);
    cairo_line_to(cr, cx + w, cy - h * 0.3);
    cairo_move_to(cr, cx - w * 0.5, cy - h * 0.8);
    cairo_line_to(cr, cx - w * 0.25, cy - h * 0.3);
    cairo_line_to(cr, cx, cy + h);
    cairo_line_to(cr, cx + w * 0.25, cy - h * 0.3);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.8);
    cairo_set_line_width(cr, std::max(0.8, s / 24));
    setColor(cr, palette::kWhite, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Line widths shrink with the icon but stop at 1, so the rim and the inner ring still show on
// small coins.
void drawCoinIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    circlePath(cr, cx, cy, s / 2);
    setColor(cr, palette::kNeutral);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, std::max(1.0, s / 14));
    cairo_stroke(cr);
    circlePath(cr, cx, cy, s / 2 * 0.68);
    setColor(cr, hexRgb(0xc98f1c));
    cairo_set_line_width(cr, std::max(1.0, s / 18));
    cairo_stroke(cr);
    TextStyle t;
    t.size = s * 0.55;
    t.color = hexRgb(0x8a5a00);
    drawText(cr, "G", cx, cy, t);
    cairo_restore(cr);
}

void drawLockIcon(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.12);
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. The
    // shackle is drawn before the body, which then covers its round ends.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.25, kPi, 2 * kPi);
    cairo_stroke(cr);
    fillRoundRect(cr, cx - s * 0.38, cy - s * 0.1, s * 0.76, s * 0.55, s * 0.08, c);
    circlePath(cr, cx, cy + s * 0.15, s * 0.08);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ===========================================================================
// Widgets
// ===========================================================================

void drawPanel(cairo_t* cr, double x, double y, double w, double h, Rgb titleColor, const std::string& title,
               double titleHeight) {
    // Paints from back to front. The shadow extends 4 to the right of and 6 below the given
    // rectangle, so the canvas needs that much room there.
    cairo_save(cr);
    // Drop shadow, body, rim.
    fillRoundRect(cr, x + 4, y + 6, w, h, 18, palette::kInk, 0.35);
    // The rim is simply what the inner fill leaves uncovered: 4 on each side, with radius 18 - 4 =
    // 14 so both corners share a centre.
    fillRoundRect(cr, x, y, w, h, 18, palette::kInk);
    fillRoundRect(cr, x + 4, y + 4, w - 8, h - 8, 14, palette::kPaper);
    if (!title.empty()) {
        cairo_save(cr);
        roundRectPath(cr, x + 4, y + 4, w - 8, h - 8, 14);
        // Clips to the inner body, so the square-cornered title band follows its rounded top. The
        // restore below lifts the clip again.
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, w, titleHeight + 4);
        setColor(cr, titleColor);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y + titleHeight + 4, w, 3);
        setColor(cr, palette::kInk);
        cairo_fill(cr);
        cairo_restore(cr);
        TextStyle t;
        // A band 30 high gives 18.6, and from about 39 the cap of 24 applies.
        t.size = std::min(24.0, titleHeight * 0.62);
        t.color = palette::kWhite;
        t.outline = true;
        t.maxWidth = w - 24;
        drawText(cr, title, x + w / 2, y + 4 + titleHeight / 2, t);
    }
    cairo_restore(cr);
}

// The rectangle is in design coordinates, so setPlacement must have been called on the canvas
// first. As design y grows upward, y1 is the top edge and y0 the bottom.
void drawButton(Canvas& canvas, const ButtonRect& rect, Rgb face, bool pressed) {
    cairo_t* cr = canvas.cr();
    double left = canvas.px(rect.x0);
    double right = canvas.px(rect.x1);
    double top = canvas.py(rect.y1);
    double bottom = canvas.py(rect.y0);
    double w = right - left;
    double h = bottom - top;
    double r = std::min(10.0, std::min(w, h) / 4);
    cairo_save(cr);
    cairo_rectangle(cr, left, top, w, h);
    // Keeps the whole drawing inside the button's rectangle, including wide outlines and the
    // shifted caption.
    cairo_clip(cr);
    fillRoundRect(cr, left, top, w, h, r, palette::kInk);
    Rgb body = pressed ? mixRgb(face, palette::kInk, 0.22) : face;
    // The face is inset by 3 with a matching radius, and the floor of 1 keeps small buttons
    // slightly rounded.
    fillRoundRect(cr, left + 3, top + 3, w - 6, h - 6, std::max(1.0, r - 3), body);
    if (!pressed) {
        // Light upper half gives the flat button a little lift.
        cairo_save(cr);
        roundRectPath(cr, left + 3, top + 3, w - 6, h - 6, std::max(1.0, r - 3));
        cairo_clip(cr);
        // Covers the top 45 percent of the face; the + 3 makes up for the border above it. For h =
        // 46 the band ends 21 below the top.
        cairo_rectangle(cr, left, top, w, (h - 6) * 0.45 + 3);
        setColor(cr, palette::kWhite, 0.22);
        cairo_fill(cr);
        // Shades the lowest 5 units of the face, just above the 3 of border.
        cairo_rectangle(cr, left, bottom - 8, w, 5);
        setColor(cr, palette::kInk, 0.18);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    TextStyle t;
    t.size = std::min(24.0, std::max(11.0, h * 0.42));
    t.color = palette::kWhite;
    t.outline = true;
    t.maxWidth = w - 12;
    // A pressed button moves its caption or symbol down and right, while its frame stays put.
    double shift = pressed ? 2 : 0;
    std::string caption = rect.caption;
    if (caption == "<" || caption == ">") {
        // Arrow buttons get a drawn triangle instead of a glyph.
        double cx = left + w / 2 + shift, cy = top + h / 2 + shift;
        double s = std::min(w, h) * 0.28;
        // Mirrors one triangle for both arrows: the tip lies at cx + dir * s and the base on the
        // other side.
        double dir = caption == "<" ? -1 : 1;
        cairo_move_to(cr, cx + dir * s, cy);
        cairo_line_to(cr, cx - dir * s * 0.7, cy - s);
        cairo_line_to(cr, cx - dir * s * 0.7, cy + s);
        cairo_close_path(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kWhite);
        cairo_fill(cr);
    } else if (caption == "Pause") {
        // The symbol sits above the middle to leave room for the small label at 80 percent of the
        // height. The bars span -1.1 s to -0.3 s and 0.3 s to 1.1 s, even about cx.
        double cx = left + w / 2 + shift, cy = top + h * 0.42 + shift;
        double s = std::min(w, h) * 0.22;
        fillRoundRect(cr, cx - s * 1.1, cy - s * 1.2, s * 0.8, s * 2.4, 2, palette::kWhite);
        fillRoundRect(cr, cx + s * 0.3, cy - s * 1.2, s * 0.8, s * 2.4, 2, palette::kWhite);
        TextStyle small = t;
        small.size = 13;
        drawText(cr, "Info", cx, top + h * 0.8 + shift, small);
    } else {
        drawText(cr, caption, left + w / 2 + shift, top + h / 2 + shift, t);
    }
    cairo_restore(cr);
}

// Draws every table entry that belongs to the picture, compared by text and not by pointer. A name
// without entries draws nothing, unlike tableButton, which aborts.
void drawTableButtons(Canvas& canvas, const char* picture, Rgb face, bool pressed) {
    for (const ButtonRect& b : kButtonRects) {
        if (std::strcmp(b.picture, picture) == 0) drawButton(canvas, b, face, pressed);
    }
}

// Returns the first match as a reference into the table, not a copy. With no match there is
// nothing valid to refer to, so it reports the pair and stops the program.
const ButtonRect& tableButton(const char* picture, const char* caption) {
    for (const ButtonRect& b : kButtonRects) {
        if (std::strcmp(b.picture, picture) == 0 && std::strcmp(b.caption, caption) == 0) return b;
    }
    std::fprintf(stderr, "tradavoro_assets: no button '%s' on %s\n", caption, picture);
    std::abort();
}

void drawBadge(cairo_t* cr, double cx, double cy, double w, double h, Rgb fill, const std::string& text,
               double textSize) {
    // Half the shorter side makes a square badge a circle and a wide one a pill.
    double r = std::min(w, h) / 2;
    fillRoundRect(cr, cx - w / 2, cy - h / 2, w, h, r, palette::kInk);
    fillRoundRect(cr, cx - w / 2 + 2, cy - h / 2 + 2, w - 4, h - 4, r - 2, fill);
    TextStyle t;
    t.size = textSize;
    t.color = palette::kWhite;
    t.outline = true;
    t.maxWidth = w - 6;
    drawText(cr, text, cx, cy, t);
}


// Uses up the current path. The outline is centred on the edge, so half of lineWidth lies outside
// the shape and needs room on the canvas.
void fillAndOutline(cairo_t* cr, Rgb fill, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// The arguments mix units: shoulder is a fraction of h, while stemTop, inset and tip are lengths
// from the top, the sides and the bottom. The stem takes the middle 36 percent of the width.
void drawDownArrow(cairo_t* cr, double w, double h, double shoulder, double stemTop, double inset, double tip) {
    cairo_move_to(cr, w / 2, h - tip);
    cairo_line_to(cr, w - inset, h * shoulder);
    cairo_line_to(cr, w * 0.68, h * shoulder);
    cairo_line_to(cr, w * 0.68, stemTop);
    cairo_line_to(cr, w * 0.32, stemTop);
    cairo_line_to(cr, w * 0.32, h * shoulder);
    cairo_line_to(cr, inset, h * shoulder);
    cairo_close_path(cr);
    fillAndOutline(cr, hexRgb(0xffd23f), 3);
}

void drawRingedDisc(cairo_t* cr, double w, double h, double ring, Rgb fill) {
    const double r = std::min(w, h) / 2;
    // Leaves 1 free at the edge so the smooth border is not cut off. The visible ring is therefore
    // ring - 1 wide: in a 40 x 40 picture with ring 4 the radii are 19 and 16.
    circlePath(cr, w / 2, h / 2, r - 1);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    circlePath(cr, w / 2, h / 2, r - ring);
    setColor(cr, fill);
    cairo_fill(cr);
}

}  // namespace tradavoro_assets
