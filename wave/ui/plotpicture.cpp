// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotpicture.h"

#include "faults.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

// Paints with copies, so whatever the paint changes in the state or the plot stays out of the
// caller's objects.
void paintPlot(QPaintDevice &device, const DesignState &state, CurrentUnit unit, QSize size,
               const WavePlot &plot)
{
    DesignState painted = state;
    WavePlot painter = plot;
    QPainter canvas(&device);
    painter.paint(canvas, size, painted, unit);
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string &path)
{
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a directory: "plots.v2/out" has no
    // suffix.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string suffix = path.substr(dot + 1);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (suffix == "svg")
        return PictureFormat::Svg;
    if (suffix == "png")
        return PictureFormat::Png;
    return std::nullopt;
}

QImage plotImage(const DesignState &state, CurrentUnit unit, QSize size, const WavePlot &plot)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the black field must be filled in before painting.
    image.fill(Qt::black);
    paintPlot(image, state, unit, size, plot);
    return image;
}

std::string pictureFile(PictureFormat format, QSize size,
                        const std::function<void(QPainter &)> &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The inner scope ends the painter before the image is converted and saved.
            QPainter painter(&image);
            paint(painter);
        }
        // Threshold dithering maps each pixel to its closest palette colour without spreading the
        // error to its neighbours. A failed save throws, so no partial file is returned.
        if (!image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                 .save(&buffer, "PNG", 70))
            throw FileError(EIO);
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // Pixels of the window at 96 dots per inch, as the fonts' pixel sizes assume.
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("tav4 waveforms"));
        // Created after the generator is set up, because size, view box and resolution cannot
        // change once painting has begun. It is also destroyed before the generator, which
        // completes the document in the buffer before the bytes are returned.
        QPainter painter(&svg);
        paint(painter);
    }
    return bytes.toStdString();
}

std::string plotPicture(PictureFormat format, const DesignState &state, CurrentUnit unit,
                        QSize size, const WavePlot &plot)
{
    // The copies are made inside the callback, so the caller's state and plot are only read, and
    // the picture starts from the plot's last paint.
    return pictureFile(format, size, [&](QPainter &canvas) {
        DesignState painted = state;
        WavePlot painter = plot;
        painter.paint(canvas, size, painted, unit);
    });
}
