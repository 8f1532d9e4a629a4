// SPDX-License-Identifier: GPL-3.0-or-later
#include "legibletext.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 4.5:1 and a margin: the best pixel of an anti-aliased 11-pixel stroke is not always fully
// covered, and the text must still reach 4.5:1 there.
constexpr double legibleContrast = 5.0;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

QColor mix(const QColor &from, const QColor &to, int step, int steps)
{
    const auto channel = [&](int a, int b) { return (a * (steps - step) + b * step) / steps; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

// Applies the lifted colours to its window whenever the desktop palette changes.
class PaletteFollower : public QObject
{
public:
    explicit PaletteFollower(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The application hears of every change of the desktop palette, the window not always.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        // Only the lifted roles are set on the window; the rest follow the desktop.
        const QPalette desktop = QApplication::palette(m_window);
        const QPalette lifted = withLegibleDisabledText(desktop);
        QPalette own;
        own.setResolveMask(0);
        for (const QPalette::ColorRole role :
             { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
            if (lifted.color(QPalette::Disabled, role) != desktop.color(QPalette::Disabled, role))
                own.setColor(QPalette::Disabled, role, lifted.color(QPalette::Disabled, role));
        }
        m_window->setPalette(own);
    }

    QWidget *m_window;
};

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette withLegibleDisabledText(const QPalette &palette)
{
    QPalette result = palette;
    const bool dark = luminance(palette.color(QPalette::Active, QPalette::Window))
        < luminance(palette.color(QPalette::Active, QPalette::WindowText));
    if (!dark)
        return result;
    // Each text against the backgrounds it is drawn on; styles shade button faces between
    // the button colour and the midlight.
    const std::pair<QPalette::ColorRole, std::vector<QPalette::ColorRole>> pairs[] = {
        { QPalette::WindowText, { QPalette::Window } },
        { QPalette::Text, { QPalette::Base } },
        { QPalette::ButtonText, { QPalette::Button, QPalette::Midlight } },
    };
    const auto legible = [&](const QColor &text, const std::vector<QPalette::ColorRole> &behind) {
        return std::all_of(behind.begin(), behind.end(), [&](QPalette::ColorRole background) {
            return contrastRatio(text, palette.color(QPalette::Disabled, background))
                >= legibleContrast;
        });
    };
    constexpr int steps = 64;
    for (const auto &[text, behind] : pairs) {
        const QColor disabled = palette.color(QPalette::Disabled, text);
        const QColor enabled = palette.color(QPalette::Active, text);
        // The first step that is legible, so the disabled text stays as dim as it can.
        int step = 0;
        while (step < steps && !legible(mix(disabled, enabled, step, steps), behind))
            ++step;
        result.setColor(QPalette::Disabled, text, mix(disabled, enabled, step, steps));
    }
    return result;
}

void keepDisabledTextLegible(QWidget *window)
{
    new PaletteFollower(window);
}
