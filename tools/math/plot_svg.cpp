/*
 * Builds a complete SVG document in memory and returns it as one string. Elements are appended in
 * painting order, since SVG draws later ones on top: background, title, grid, frame, then each
 * curve with its legend entry. Curves and grid lines share two functions that map a level and a
 * return to picture coordinates, so they stay aligned. Each curve computes its figures afresh from
 * the report's grids and wheel.
 */
#include "tools/math/plot_svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace fg::math {
namespace {

// The returns run from about 90 credits per credit at level 1 to about 2 at level 100, so the
// vertical axis is logarithmic.
constexpr double width = 880, height = 520;
constexpr double left = 80, right = 200, top = 50, bottom = 60;
constexpr double lowest = 1, highest = 100;

// Level 1 lands on the left edge, x = 80, and level 100 on the right edge, x = 80 + 99 * 600 / 99
// = 680.
double x_of(int level) { return left + (level - 1) * (width - left - right) / (plot_highest_level - 1); }
// SVG's y grows downwards, hence the subtraction: a return of 1 gives t = 0 and y = 460, 10 gives
// t = 0.5 and y = 255, 100 gives y = 50.
double y_of(double rtp) {
    const double t = (std::log10(rtp) - std::log10(lowest)) / (std::log10(highest) - std::log10(lowest));
    return height - bottom - t * (height - top - bottom);
}

struct Series {
    const char* label;
    const char* colour;
    int lines;
    bool doubled;
    bool with_wheel;
};

std::string path(const ExactReport& report, const Series& s) {
    std::ostringstream d;
    for (int level = 1; level <= plot_highest_level; ++level) {
        const Play play{s.lines, level, s.doubled, report.jackpot};
        const Figures f = exact_figures(report.grids[static_cast<std::size_t>(s.lines - 1)], play, report.wheel);
        // Clamping keeps the curve inside the frame and the logarithm finite: a return of 0.8
        // would be drawn on the bottom edge, as 1.
        const double rtp = std::clamp(s.with_wheel ? f.rtp_total : f.rtp_lines, lowest, highest);
        char point[48];
        std::snprintf(point, sizeof point, "%c%.1f,%.1f ", level == 1 ? 'M' : 'L', x_of(level), y_of(rtp));
        d << point;
    }
    return d.str();
}

} // namespace

std::string rtp_plot_svg(const ExactReport& report) {
    // One line can stand for any number in the line wins, because win and bet grow alike with the
    // lines played.
    const Series series[] = {
        {"line wins (any lines)", "#c9a227", 1, false, false},
        {"total, 1 line", "#d6336c", 1, false, true},
        {"total, 5 lines", "#7048e8", 5, false, true},
        {"total, 5 lines, double", "#1c7ed6", 5, true, true},
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Holds one formatted piece at a time; snprintf cuts off whatever goes beyond 255 characters,
    // which would leave broken markup.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "<text x=\"%.0f\" y=\"28\" font-size=\"16\">Return to player per credit bet against the level (jackpot %.0f)</text>\n",
                  left, report.jackpot);
    svg << buffer;
    for (double rtp : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        // Returns are ratios, so 1.0 is labelled 100%; its line is darker because there the player
        // gets back the bet on average.
        std::snprintf(buffer, sizeof buffer,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>"
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%g%%</text>\n",
                      left, y_of(rtp), width - right, y_of(rtp), rtp == 1.0 ? "#888" : "#e5e5e5", left - 6, y_of(rtp) + 4,
                      rtp * 100);
        svg << buffer;
    }
    for (int level : {1, 10, 20, 40, 60, 80, 100}) {
        std::snprintf(buffer, sizeof buffer,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e5e5e5\"/>"
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n",
                      x_of(level), top, x_of(level), height - bottom, x_of(level), height - bottom + 18, level);
        svg << buffer;
    }
    std::snprintf(buffer, sizeof buffer, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level</text>\n",
                  (left + width - right) / 2, height - 18);
    svg << buffer;
    std::snprintf(buffer, sizeof buffer,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#333\"/>\n", left, top,
                  width - left - right, height - top - bottom);
    svg << buffer;
    double legend_y = top + 10;
    for (const Series& s : series) {
        svg << "<path fill=\"none\" stroke-width=\"2\" stroke=\"" << s.colour << "\" d=\"" << path(report, s) << "\"/>\n";
        std::snprintf(buffer, sizeof buffer,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"3\"/>"
                      "<text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                      width - right + 12, legend_y, width - right + 34, legend_y, s.colour, width - right + 40, legend_y + 4,
                      s.label);
        svg << buffer;
        legend_y += 22;
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace fg::math
