/*
 * Draws two panels side by side on one in-memory cairo surface, then saves it as a PNG. The
 * report's stage rows become points with intervals on the left, and its campaign summaries become
 * stepped curves on the right. Panel turns data values into pixels for both, and the strength
 * index picks the colour of a curve and of its legend entry. The helpers share the cairo context
 * and change its colour, line width and font size, so callers set their own again before drawing.
 */
#include "host/headless/Chart.h"

#include <cairo.h>
#include <cstdio>
#include <string>

#include "host/headless/Report.h"

namespace {

constexpr int kWidth = 1400, kHeight = 560;
constexpr double kColours[kStrengths][3] = {{0.85, 0.33, 0.10}, {0.00, 0.45, 0.74}, {0.13, 0.60, 0.20}};

// A plot area in pixels with its data range. cairo's y grows downwards, so a share of 1 maps to
// the top edge and 0 to the bottom. In the left panel below, x(1) = 90 + 0.5 / 10 * 560 = 118 and
// y(0.5) = 50 + 0.5 * 420 = 260.
struct Panel {
    double left, top, width, height;
    double xMin, xMax;
    double x(double v) const { return left + (v - xMin) / (xMax - xMin) * width; }
    double y(double share) const { return top + (1 - share) * height; }
};

// y is the baseline. Centring subtracts the bearing as well as half the width, because the ink
// need not start at the pen position.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

void axes(cairo_t* cr, const Panel& p, const std::string& title, const std::string& yLabel, int firstTick)
{
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 1);
    for (int pct = 0; pct <= 100; pct += 10) {
        cairo_move_to(cr, p.left, p.y(pct / 100.0));
        cairo_line_to(cr, p.left + p.width, p.y(pct / 100.0));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, p.left, p.top, p.width, p.height);
    cairo_stroke(cr);
    for (int pct = 0; pct <= 100; pct += 20) text(cr, p.left - 42, p.y(pct / 100.0) + 5, std::to_string(pct) + "%", 13);
    for (int s = firstTick; s <= 10; ++s) text(cr, p.x(s), p.top + p.height + 20, std::to_string(s), 13, true);
    text(cr, p.left + p.width / 2, p.top + p.height + 42, "stage", 14, true);
    text(cr, p.left + p.width / 2, p.top - 14, title, 16, true);
    // The text is drawn at the origin, so it turns about the translated point and reads upwards.
    // Save and restore keep the rotation away from later drawing.
    cairo_save(cr);
    cairo_translate(cr, p.left - 52, p.top + p.height / 2);
    cairo_rotate(cr, -1.5707963);
    text(cr, 0, 0, yLabel, 14, true);
    cairo_restore(cr);
}

// y is the text baseline of row 0, and rows follow 20 pixels apart. The source colour is black on
// return.
void legend(cairo_t* cr, double x, double y, int strength, int row)
{
    const double* c = kColours[strength];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x, y + row * 20 - 5);
    cairo_line_to(cr, x + 24, y + row * 20 - 5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, x + 30, y + row * 20, strengthName(strength), 13);
}

}  // namespace

bool chartAvailable() { return true; }

bool writeChart(const Report& rep, const std::string& path, std::string& error)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Half a stage of margin keeps the end points off the frame. The right panel starts lower
    // because its curves begin at stage 0.
    const Panel wins{90, 50, 560, 420, 0.5, 10.5};
    const Panel camp{800, 50, 560, 420, -0.5, 10.5};
    axes(cr, wins, "human win rate by stage (95% Wilson interval)", "matches won", 1);
    axes(cr, camp, "campaigns: share that won the stage or beyond", "campaigns", 0);

    bool drawn[kStrengths] = {};
    for (int s = 0; s < kStrengths; ++s) {
        const double* c = kColours[s];
        bool first = true;
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        // Each strength a little to the side, so that intervals of equal stages stay apart.
        const double shift = (s - 1) * 0.12;
        for (const StageRow& r : rep.rows) {
            // A row without matches would divide by zero below. The line joins points in the order
            // of the rows, so they must come in ascending stage.
            if (r.strength != s || r.stage < 1 || r.matches == 0) continue;
            drawn[s] = true;
            // A stage is 56 pixels wide, so stage 3 of strength 0 lands at 90 + (2.88 - 0.5) * 56
            // = 223.28.
            const double x = wins.x(r.stage + shift), y = wins.y(static_cast<double>(r.humanWins) / r.matches);
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        for (const StageRow& r : rep.rows) {
            if (r.strength != s || r.stage < 1 || r.matches == 0) continue;
            const double x = wins.x(r.stage + shift);
            cairo_move_to(cr, x, wins.y(r.humanRate.low));
            cairo_line_to(cr, x, wins.y(r.humanRate.high));
            cairo_move_to(cr, x - 4, wins.y(r.humanRate.low));
            cairo_line_to(cr, x + 4, wins.y(r.humanRate.low));
            cairo_move_to(cr, x - 4, wins.y(r.humanRate.high));
            cairo_line_to(cr, x + 4, wins.y(r.humanRate.high));
            // Stroking clears the path; otherwise the arc would be joined to the last cap by a
            // line.
            cairo_stroke(cr);
            cairo_arc(cr, x, wins.y(static_cast<double>(r.humanWins) / r.matches), 3.5, 0, 6.2831853);
            cairo_fill(cr);
        }
    }
    int row = 0;
    // The row advances just for strengths with points, so the legend has no gaps, and a row still
    // at 0 means nothing was plotted.
    for (int s = 0; s < kStrengths; ++s)
        if (drawn[s]) legend(cr, wins.left + wins.width - 110, wins.top + 22, s, row++);
    if (row == 0) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(cr, wins.left + wins.width / 2, wins.top + wins.height / 2, "no single-stage matches in this run", 15, true);
    }

    row = 0;
    for (const CampaignSummary& c : rep.campaigns) {
        // The strength indexes the colours unchecked and must lie in 0 to kStrengths - 1.
        const double* col = kColours[c.strength];
        cairo_set_source_rgb(cr, col[0], col[1], col[2]);
        cairo_set_line_width(cr, 2.5);
        // A survival curve is a step function: flat until the next stage falls. Each
        // strength sits a few pixels apart, so that equal curves stay visible.
        const double dy = (c.strength - 1) * 3.0;
        cairo_move_to(cr, camp.x(0), camp.y(c.reached[0]) + dy);
        // Across at the old share, then down to the new one: a fall from 1 to 0.8 at stage 1 goes
        // from y = 50 to 134 before dy. Indexes 0 to 10 of reached are read.
        for (int s = 1; s <= 10; ++s) {
            cairo_line_to(cr, camp.x(s), camp.y(c.reached[s - 1]) + dy);
            cairo_line_to(cr, camp.x(s), camp.y(c.reached[s]) + dy);
        }
        cairo_stroke(cr);
        legend(cr, camp.left + camp.width - 110, camp.top + 22, c.strength, row++);
    }
    if (rep.campaigns.empty()) text(cr, camp.left + camp.width / 2, camp.top + camp.height / 2, "no campaigns in this run", 15, true);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, 20, kHeight - 12, rep.command, 11);

    const std::string tmp = path + ".tmp";
    // The one status check: cairo calls on a failed surface do nothing, and its error comes back
    // here.
    const cairo_status_t status = cairo_surface_write_to_png(surface, tmp.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + tmp + ": " + cairo_status_to_string(status);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tmp + " to " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
