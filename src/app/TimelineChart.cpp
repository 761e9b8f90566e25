/*
 * Draws a simulated play as one PNG: the wallet's dollars as a curve, the tier as a staircase, and
 * a full-height line where a room numbered above 0 opened. Write first scans the samples for the
 * largest values, which fix the scales, then paints onto an in-memory Canvas and saves it at the
 * end. Nothing is blended, so later strokes cover earlier ones: grid and labels come first, then
 * axes, curves and room lines. Text is drawn from a tiny built-in font, so a new label may need a
 * new glyph.
 */
#include "app/TimelineChart.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <vector>
#include <stb/stb_image_write.h>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Figures and the few letters the axes need, 3 × 5 pixels, a row per 3 bits.
const std::uint8_t* Glyph(char c) {
    static const std::uint8_t digits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                               {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                               {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    static const std::uint8_t h[5] = {4, 4, 7, 5, 5}, m[5] = {0, 0, 7, 7, 5}, k[5] = {4, 5, 6, 5, 5},
                              M[5] = {5, 7, 7, 5, 5}, dollar[5] = {7, 6, 7, 3, 7}, T[5] = {7, 2, 2, 2, 2},
                              dot[5] = {0, 0, 0, 0, 2};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    switch (c) {
        case 'h': return h;
        case 'm': return m;
        case 'k': return k;
        case 'M': return M;
        case '$': return dollar;
        case 'T': return T;
        case '.': return dot;
        default: return nullptr;
    }
}

class Canvas {
public:
    // Three bytes a pixel, top row first, all white at the start. The cast comes first so the
    // product is computed in size_t, not int.
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * h * 3, 255) {}
    void Set(int x, int y, Rgb c) {
        // Points outside are dropped, so lines and text may run over the edge without checks of
        // their own.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        std::uint8_t* p = &_px[(static_cast<std::size_t>(y) * _w + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // Bresenham's line, both ends included; equal ends give a single dot. From (0,0) to (3,1), err
    // starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1). A thickness of 2 reaches one
    // pixel left and up, 3 reaches one pixel to every side.
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            for (int a = 0; a < thick; ++a)
                for (int b = 0; b < thick; ++b) Set(x0 + a - thick / 2, y0 + b - thick / 2, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
        for (char ch : text) {
            if (const std::uint8_t* g = Glyph(ch))
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (g[row] & (4 >> col))
                            for (int a = 0; a < scale; ++a)
                                for (int b = 0; b < scale; ++b) Set(x + col * scale + a, y + row * scale + b, c);
            // Three columns and a gap, 8 pixels at scale 2. A character without a glyph still
            // advances, leaving a blank.
            x += 4 * scale;
        }
    }
    bool Save(const std::string& path) const {
        return stbi_write_png(path.c_str(), _w, _h, 3, _px.data(), _w * 3) != 0;
    }

private:
    int _w, _h;
    std::vector<std::uint8_t> _px;
};

// 9500 stays "9500", 12345 becomes "12k" and 2500000 "2.5M". Whatever this prints must have its
// characters in Glyph.
std::string Short(double v) {
    if (v >= 1e6) return fmt::format("{:.1f}M", v / 1e6);
    if (v >= 1e4) return fmt::format("{:.0f}k", v / 1e3);
    return fmt::format("{:.0f}", v);
}

}  // namespace

bool TimelineChart::Write(const SimulationReport& report, const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    const int left = 70, right = kWidth - 50, top = 30, bottom = kHeight - 40;
    const Rgb grid{225, 225, 225}, axis{60, 60, 60}, money{38, 102, 196}, tier{240, 140, 20};
    // The floors of 1 here and below keep the scales from dividing by zero when the run has no
    // length, money or tiers.
    double endTime = std::max(1.0, report.hours * 3600.0);
    long long maxMoney = 1;
    int maxTier = 1;
    for (const SimulationSample& s : report.samples) {
        maxMoney = std::max(maxMoney, s.dollars);
        maxTier = std::max(maxTier, s.tier);
    }
    // Times past the end are pinned to the right edge. The two vertical scales don't clamp; they
    // rely on the maxima found above. They subtract from bottom because y grows downwards.
    auto X = [&](double t) { return left + static_cast<int>((right - left) * std::clamp(t / endTime, 0.0, 1.0)); };
    auto Ym = [&](double m) { return bottom - static_cast<int>((bottom - top) * m / static_cast<double>(maxMoney)); };
    auto Yt = [&](double t) { return bottom - static_cast<int>((bottom - top) * t / maxTier); };
    // The time axis in round steps: minutes for a short run, hours for a long one.
    const double hours = endTime / 3600.0;
    // A one-hour run gets 900 seconds, so marks at 0m, 15m, 30m, 45m and 60m.
    const double step = hours <= 0.1 ? 60 : hours <= 0.5 ? 300 : hours <= 2 ? 900 : hours <= 6 ? 3600 : 7200;
    // The extra second keeps the last mark when rounding leaves endTime just short of it; X holds
    // it inside the chart.
    for (double t = 0; t <= endTime + 1; t += step) {
        c.Line(X(t), top, X(t), bottom, grid);
        const std::string label =
            step < 3600 ? fmt::format("{}m", static_cast<int>(t / 60)) : fmt::format("{}h", static_cast<int>(t / 3600));
        c.Text(X(t) - 6, bottom + 10, label, axis);
    }
    for (int i = 0; i <= 4; ++i) {
        const double m = maxMoney * i / 4.0;
        c.Line(left, Ym(m), right, Ym(m), grid);
        // Text is 10 pixels high at scale 2, so 5 up centres it on its line.
        c.Text(4, Ym(m) - 5, "$" + Short(m), money);
    }
    for (int t = 0; t <= maxTier; ++t) c.Text(right + 8, Yt(t) - 5, "T" + std::to_string(t), tier);
    c.Line(left, top, left, bottom, axis, 2);
    c.Line(left, bottom, right, bottom, axis, 2);
    // Works on pairs of neighbours, so fewer than two samples draw no curves.
    for (std::size_t i = 1; i < report.samples.size(); ++i) {
        const SimulationSample& a = report.samples[i - 1];
        const SimulationSample& b = report.samples[i];
        c.Line(X(a.seconds), Ym(a.dollars), X(b.seconds), Ym(b.dollars), money, 2);
        // The tier as steps.
        c.Line(X(a.seconds), Yt(a.tier), X(b.seconds), Yt(a.tier), tier, 3);
        // The riser stands at the later sample's time: tier 1 at 10 s and 2 at 15 s runs flat
        // until 15 s, then climbs.
        if (b.tier != a.tier) c.Line(X(b.seconds), Yt(a.tier), X(b.seconds), Yt(b.tier), tier, 3);
    }
    // The rooms' openings as dark marks on the time axis.
    for (const auto& [room, at] : report.roomAt)
        if (room > 0) c.Line(X(at), top, X(at), bottom, axis, 1);
    if (!c.Save(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
