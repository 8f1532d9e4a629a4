// SPDX-License-Identifier: GPL-3.0-or-later
#include "lossreport.h"

#include "engineering.h"

#include <cmath>
#include <cstdio>

using nlohmann::ordered_json;

std::string shareText(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f %%", double(100 * value));
    return buffer;
}

std::string secondsText(long double value)
{
    return EngineeringStr(double(value), "s", 7);
}

std::string ohmsText(long double value)
{
    return EngineeringStr(double(value), "\xCE\xA9", 6);
}

std::string qualityText(long double value)
{
    if (std::isinf(value))
        return "inf";
    // In long double: a Q from a resistance of 1e-310 ohms lies beyond the range of a double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6Lg", value);
    return buffer;
}

void printLossFigures(const LossAnalysis &a, std::ostream &out)
{
    out << "Output share at T: " << shareText(a.shareAtT) << "\n\n";
    out << "Peaks of the output share, 0 < t <= 1.5 T:\n";
    for (size_t i = 0; i < a.peaks.size(); ++i)
        out << "  " << (i + 1) << "  " << secondsText(a.peaks[i].time) << "  "
            << shareText(a.peaks[i].share) << '\n';
    if (a.first)
        out << "First peak: " << shareText(a.first->share) << " at " << secondsText(a.first->time)
            << '\n';
    if (a.best)
        out << "Best peak: " << shareText(a.best->share) << " at " << secondsText(a.best->time)
            << " (peak " << a.bestIndex << ")\n";
    // What C1 holds at a zero is not left: in the asymmetrical design it is part of the output.
    out << "\nZeros of the current through C1 (a gap can open), share left in the network "
           "outside C1, share in C1:\n";
    for (const QuenchInstant &zero : a.currentZeros)
        out << "  " << secondsText(zero.time) << "  " << shareText(zero.trapped) << "  "
            << shareText(zero.inC1) << '\n';
    if (a.bestQuench)
        out << "Best quench: " << shareText(a.bestQuench->trapped) << " trapped at "
            << secondsText(a.bestQuench->time) << '\n';
    out << "\nLossy modes:\n";
    for (const ModeFigures &mode : a.modes)
        out << "  f = " << EngineeringStr(double(mode.frequency), "Hz", 7)
            << ", Q = " << qualityText(mode.quality) << '\n';
}

void addLossFiguresJson(ordered_json &document, const LossAnalysis &a)
{
    document["transfer_time_s"] = double(a.transferTime);
    document["share_at_T"] = double(a.shareAtT);
    const auto peak = [](const std::optional<SharePeak> &p) {
        return p ? ordered_json { { "t_s", double(p->time) }, { "share", double(p->share) } }
                 : ordered_json(nullptr);
    };
    document["first_max"] = peak(a.first);
    document["best"] = peak(a.best);
    if (a.best)
        document["best"]["index"] = a.bestIndex;
    ordered_json peaks = ordered_json::array();
    for (const SharePeak &p : a.peaks)
        peaks.push_back({ { "t_s", double(p.time) }, { "share", double(p.share) } });
    document["peaks"] = peaks;
    ordered_json zeros = ordered_json::array();
    for (const QuenchInstant &z : a.currentZeros)
        zeros.push_back({ { "t_s", double(z.time) },
                          { "trapped", double(z.trapped) },
                          { "in_C1", double(z.inC1) } });
    document["current_zeros"] = zeros;
    document["best_quench"] = a.bestQuench
        ? ordered_json { { "t_s", double(a.bestQuench->time) },
                         { "trapped", double(a.bestQuench->trapped) },
                         { "in_C1", double(a.bestQuench->inC1) } }
        : ordered_json(nullptr);
    ordered_json modes = ordered_json::array();
    for (const ModeFigures &m : a.modes)
        modes.push_back({ { "f_Hz", double(m.frequency) },
                          { "Q",
                            std::isinf(m.quality) ? ordered_json(nullptr)
                                                  : ordered_json(double(m.quality)) } });
    document["modes"] = modes;
}
