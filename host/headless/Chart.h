// The report's chart as a PNG: the human's win rate by stage with its 95% intervals, one
// line per player strength of the run, and beside it the campaigns' survival curve.
// Drawn with cairo, which only the desktop build links; other builds refuse with a reason.
#pragma once

#include <string>

struct Report;

// Whether this build can draw the chart.
bool chartAvailable();
// Written to a temporary file and renamed over path; false with the reason.
bool writeChart(const Report& report, const std::string& path, std::string& error);
