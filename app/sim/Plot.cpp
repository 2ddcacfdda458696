/*
 * Builds the SVG as one string from back to front: background, title, grid with tick labels,
 * frame, purchases, and last the wallet line, which is therefore drawn over the rest. MoneyPlotSvg
 * first settles the scales from the run's length and the highest balance; X and Y then map game
 * seconds and money to pixels inside the margins. NiceStep picks the tick distances, and text from
 * outside goes through Escaped.
 */
#include "app/sim/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sim/EconomyLog.h"

namespace sf {

namespace {

constexpr double kWidth = 900, kHeight = 480;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;

// A round step that splits `span` into about `parts`: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int parts) {
    // log10 needs a positive number, so an empty span gets a step of 1.
    if (span <= 0) return 1;
    const double raw = span / parts;
    // The largest power of ten not above raw. A span of 130 in 6 parts has raw 21.7 and power 10,
    // and of 10, 20, 50 and 100 the first one large enough is 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Catches a raw that rounding in log10 or pow leaves just above 10 * power.
    return 10 * power;
}

std::string Fixed(double v, int decimals = 1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Works in a single pass over the input, so the & of an entity just written is not escaped again.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string MoneyPlotSvg(const EconomyLog& log, const std::string& title) {
    const auto& samples = log.Money();
    // At least one second, so that X does not divide by a zero span.
    const double seconds = std::max(log.Elapsed(), 1.0);
    // Minutes on the axis, or hours for long runs.
    const bool hours = seconds > 2 * 3600;
    const double unit = hours ? 3600 : 60;
    // Starting at 10 gives the axis a height even for a run without money.
    int most = 10;
    for (const MoneySample& s : samples) most = std::max(most, s.money);
    const double xSpan = seconds / unit;
    const double xStep = NiceStep(xSpan, 10), yStep = NiceStep(most, 6);
    // The top is a whole number of steps: a peak of 130 with a step of 50 gives 150, so the wallet
    // line stays below the frame's upper edge.
    const double yTop = std::ceil(most / yStep) * yStep;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto X = [&](double t) { return kLeft + plotW * (t / unit) / xSpan; };
    // SVG's y grows downwards, hence the 1 - : no money lies on the bottom edge and yTop on the
    // upper one.
    auto Y = [&](double m) { return kTop + plotH * (1 - m / yTop); };

    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kWidth, 0) +
           "\" height=\"" + Fixed(kHeight, 0) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Fixed(kLeft) + "\" y=\"24\" font-size=\"15\">" + Escaped(title) +
           "</text>\n";
    // Grid and ticks.
    for (double y = 0; y <= yTop + 1e-9; y += yStep) {
        svg += "<line x1=\"" + Fixed(kLeft) + "\" x2=\"" + Fixed(kLeft + plotW) + "\" y1=\"" +
               Fixed(Y(y)) + "\" y2=\"" + Fixed(Y(y)) + "\" stroke=\"#e4e4e4\"/>\n";
        svg += "<text x=\"" + Fixed(kLeft - 6) + "\" y=\"" + Fixed(Y(y) + 4) +
               "\" text-anchor=\"end\">$" + Fixed(y, 0) + "</text>\n";
    }
    // The small tolerance keeps the last grid line when adding xStep again and again lands just
    // above xSpan.
    for (double x = 0; x <= xSpan + 1e-9; x += xStep) {
        // x is already in minutes or hours, so X, which takes seconds, cannot be used here.
        const double px = kLeft + plotW * x / xSpan;
        svg += "<line x1=\"" + Fixed(px) + "\" x2=\"" + Fixed(px) + "\" y1=\"" + Fixed(kTop) +
               "\" y2=\"" + Fixed(kTop + plotH) + "\" stroke=\"#e4e4e4\"/>\n";
        svg += "<text x=\"" + Fixed(px) + "\" y=\"" + Fixed(kTop + plotH + 18) +
               "\" text-anchor=\"middle\">" + Fixed(x, xStep < 1 ? 1 : 0) + "</text>\n";
    }
    svg += "<text x=\"" + Fixed(kLeft + plotW / 2) + "\" y=\"" + Fixed(kHeight - 10) +
           "\" text-anchor=\"middle\">game " + (hours ? "hours" : "minutes") + "</text>\n";
    svg += "<rect x=\"" + Fixed(kLeft) + "\" y=\"" + Fixed(kTop) + "\" width=\"" + Fixed(plotW) +
           "\" height=\"" + Fixed(plotH) + "\" fill=\"none\" stroke=\"#888\"/>\n";
    // The purchases: a dashed line where each happened, with its name in the first of a few
    // rows where it does not run into the name before it; purchases close together in a
    // long run keep only their lines.
    constexpr int kRows = 5;
    constexpr double kCharWidth = 6.5;  // pixels per character at this font size, about
    double rowFreeFrom[kRows];
    for (double& x : rowFreeFrom) x = -1e9;
    for (const Purchase& p : log.Purchases()) {
        const double px = X(p.time);
        svg += "<line x1=\"" + Fixed(px) + "\" x2=\"" + Fixed(px) + "\" y1=\"" + Fixed(kTop) +
               "\" y2=\"" + Fixed(kTop + plotH) +
               "\" stroke=\"#d9822b\" stroke-dasharray=\"4 3\"/>\n";
        const std::string label = std::string(p.what) + " $" + std::to_string(p.price);
        for (int row = 0; row < kRows; ++row) {
            // Only the right end of each row's last name is kept, so this counts on purchases
            // coming in time order.
            if (rowFreeFrom[row] > px) continue;
            // Leaves 3 pixels before the text and 6 after it: a label of 10 characters at px 100
            // blocks its row until 100 + 3 + 65 + 6 = 174.
            rowFreeFrom[row] = px + 3 + kCharWidth * static_cast<double>(label.size()) + 6;
            svg += "<text x=\"" + Fixed(px + 3) + "\" y=\"" + Fixed(kTop + 14 + 14 * row) +
                   "\" fill=\"#b0601a\">" + Escaped(label) + "</text>\n";
            break;
        }
    }
    // The wallet.
    if (!samples.empty()) {
        svg += "<polyline fill=\"none\" stroke=\"#2a7ab0\" stroke-width=\"1.5\" points=\"";
        for (const MoneySample& s : samples)
            svg += Fixed(X(s.time)) + "," + Fixed(Y(s.money)) + " ";
        svg += "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace sf
