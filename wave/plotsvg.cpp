// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotsvg.h"

#include "floatchars.h"
#include "latin1text.h"

#include <cstdio>

namespace {

std::string colourText(PlotColour c)
{
    // Room for the hash sign, two hex digits for each of the three byte-sized channels, and the
    // terminating zero; yellow gives #ffff00.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

// Works byte by byte, which suits UTF-8 because the bytes of a multi-byte character are all above
// the ASCII range and match no case. The double quote is included since the caption goes into a
// quoted attribute.
std::string escaped(const std::string &utf8)
{
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Narrows the extended value to a double for the data attributes. The result is cut at
// written.ptr, as the buffer gets no terminating zero.
std::string number(Extended value)
{
    char digits[40];
    const auto written = floatToChars(digits, digits + sizeof digits, double(value.value()));
    return std::string(digits, written.ptr);
}

// The pen of the lines that follow: round ends and joins from a width of 2, a dash of three
// pixels on and three off for a dotted pen (its gaps black, as the window fills them).
std::string penAttributes(const PlotOperation &pen)
{
    std::string a = " stroke=\"" + colourText(pen.colour) + "\" stroke-width=\""
        + std::to_string(pen.width) + "\"";
    if (pen.width > 1)
        a += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (pen.dotted)
        a += " stroke-dasharray=\"3 3\"";
    return a;
}

// A text's cell: the form font's advance is about 6 pixels a character at 11 pixels.
constexpr int approximateAdvance = 6;
// SVG places text by its baseline, while a Text operation gives the top of the cell; the baseline
// is taken 10 pixels down in the 13-pixel cell.
constexpr int textAscent = 10;

} // namespace

// Replays the operations in order into one group; SVG paints in document order, so later elements
// cover earlier ones as in the scene. The caption is expected in Latin-1, like the scene's texts.
std::string plotSceneSvg(const PlotScene &scene, int width, int height, const std::string &caption)
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h
        + "\" viewBox=\"0 0 " + w + " " + h + "\" data-ax=\"" + number(scene.transform.ax)
        + "\" data-bx=\"" + number(scene.transform.bx) + "\" data-ay=\""
        + number(scene.transform.ay) + "\" data-by=\"" + number(scene.transform.by)
        + "\" data-caption=\"" + escaped(latin1ToUtf8(caption)) + "\">\n";
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#000000\"/>\n";
    // Lines of one pixel lie on pixel centres.
    svg += "<g transform=\"translate(0.5 0.5)\" fill=\"none\" font-family=\"'MS Sans Serif', "
           "'Microsoft Sans Serif', 'Liberation Sans', Arial, sans-serif\" font-size=\"11px\">\n";
    // The pen in force, replaced by each Pen operation. Before the first one, lines would be solid
    // black and 1 pixel wide.
    PlotOperation pen;
    pen.kind = PlotOperation::Kind::Pen;
    for (const PlotOperation &op : scene.operations) {
        switch (op.kind) {
        case PlotOperation::Kind::Pen:
            pen = op;
            break;
        case PlotOperation::Kind::Line: {
            // A trace that faulted at its first or second point leaves fewer than two points,
            // which make no segment.
            if (op.points.size() < 2)
                break;
            std::string points;
            for (const PlotPoint &p : op.points)
                points += (points.empty() ? "" : " ") + std::to_string(p.x) + ","
                    + std::to_string(p.y);
            svg += "<polyline points=\"" + points + "\"" + penAttributes(pen) + "/>\n";
            break;
        }
        case PlotOperation::Kind::Text: {
            const PlotPoint at = op.points[0];
            const std::string text = latin1ToUtf8(op.text);
            // The width counts the Latin-1 bytes of op.text, not the converted text, where the
            // micro sign takes two bytes: "time(us)" with a micro sign has 8 characters and a cell
            // of 48 pixels. The translation cancels the group's half pixel, so the cell's edges
            // lie on pixel boundaries.
            svg += "<rect x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y)
                + "\" width=\"" + std::to_string(approximateAdvance * int(op.text.size()))
                + "\" height=\"" + std::to_string(plotTextCellHeight)
                + "\" fill=\"#000000\" transform=\"translate(-0.5 -0.5)\"/>\n";
            // The preserve attribute keeps leading and repeated spaces, which would otherwise
            // collapse and shift the digits.
            svg += "<text x=\"" + std::to_string(at.x) + "\" y=\""
                + std::to_string(at.y + textAscent) + "\" fill=\"" + colourText(op.colour)
                + "\" transform=\"translate(-0.5 -0.5)\"" + " xml:space=\"preserve\">"
                + escaped(text) + "</text>\n";
            break;
        }
        case PlotOperation::Kind::Marker: {
            // The circle inscribed in the 5-pixel square from (x - 3, y - 3).
            const PlotPoint at = op.points[0];
            // The group's 0.5 and this -1 put the centre at x - 0.5: for x = 100 it is 99.5, and
            // the radius of 2.5 reaches from 97 to 102.
            svg += "<circle cx=\"" + std::to_string(at.x) + "\" cy=\"" + std::to_string(at.y)
                + "\" r=\"2.5\" fill=\"#000000\" transform=\"translate(-1 -1)\""
                + penAttributes(pen) + "/>\n";
            break;
        }
        }
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

std::string plotSvg(DesignState &state, CurrentUnit unit, int width, int height)
{
    // Must run before plotScene and plotCaption, since it writes the current unit and the rms
    // ratio that the texts read from the state.
    const WaveformSet set = synthesizeWaveforms(state, unit);
    const PlotScene scene = plotScene(set, state, width, height, {});
    // A scene cut short by a fault is not turned into a picture.
    if (scene.fault)
        std::rethrow_exception(scene.fault);
    return plotSceneSvg(scene, width, height, plotCaption(state));
}
