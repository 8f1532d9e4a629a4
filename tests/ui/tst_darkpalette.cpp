// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a dark desktop palette: every text stands at least 4.5:1 against its
// background, measured in the pixels the window draws.
#include "legibletext.h"
#include "mainwindow.h"
#include "radiogroup.h"
#include "windowtest.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// The "darker" colour scheme of Debian's qt6ct platform theme: white text on near-black, the
// disabled texts in mid grey (2.8:1 on its inputs, 4.1:1 on its window).
QPalette darkDesktopPalette()
{
    QPalette palette;
    // Active and inactive windows get the same colour and the disabled state its own, so a text
    // does not change colour when the test window loses the focus.
    const auto set = [&](QPalette::ColorRole role, const char *active, const char *disabled) {
        for (const auto group : { QPalette::Active, QPalette::Inactive })
            palette.setColor(group, role, QColor(QLatin1String(active)));
        palette.setColor(QPalette::Disabled, role, QColor(QLatin1String(disabled)));
    };
    set(QPalette::WindowText, "#ffffff", "#808080");
    set(QPalette::Button, "#424245", "#424245");
    set(QPalette::Light, "#979797", "#979797");
    set(QPalette::Midlight, "#5e5c5b", "#5e5c5b");
    set(QPalette::Dark, "#302f2e", "#302f2e");
    set(QPalette::Mid, "#4a4947", "#4a4947");
    set(QPalette::Text, "#ffffff", "#808080");
    set(QPalette::BrightText, "#ffffff", "#ffffff");
    set(QPalette::ButtonText, "#ffffff", "#808080");
    set(QPalette::Base, "#3d3d3d", "#3d3d3d");
    set(QPalette::Window, "#222020", "#222020");
    set(QPalette::Shadow, "#e7e4e0", "#e7e4e0");
    set(QPalette::Highlight, "#12608a", "#12608a");
    set(QPalette::HighlightedText, "#f9f9f9", "#808080");
    set(QPalette::AlternateBase, "#5c5b5a", "#5c5b5a");
    set(QPalette::ToolTipBase, "#3f3f36", "#3f3f36");
    set(QPalette::ToolTipText, "#ffffff", "#ffffff");
    return palette;
}

// WCAG's relative luminance and contrast, written out here as the measure of the pixels.
double luminance(QRgb pixel)
{
    // Turns an sRGB channel into linear light, with the straight piece for very dark values. For
    // 128 of 255, c is 0.502 and the result about 0.216, so mid grey #808080 has a luminance of
    // 0.216 and not 0.5.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel))
        + 0.0722 * linear(qBlue(pixel));
}

// The order of the colours does not matter, and the added 0.05 keeps the divisor above zero. Equal
// colours give 1 and black with white 1.05 / 0.05 = 21. The palette's disabled #808080 on its
// window #222020 gives 0.266 / 0.065, about 4.1, which is under the 4.5 the tests ask for.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The defaults are what an empty area yields: ratio 0 and no text pixels, which textsAreLegible()
// counts as illegible.
struct Measure
{
    QRgb background = 0; // the most frequent colour in the text's area
    double ratio = 0; // of the pixel that stands out most against it
    int textPixels = 0; // pixels that differ visibly from the background
};

// Works from the drawn pixels and not from the palette, so it sees what the style made of the
// colours. It counts each colour in the area, takes the most frequent as the background, then
// rates the others against it. The area must therefore hold more background than text.
Measure measure(QWidget *widget, const QRect &area)
{
    // RGB32 gives each pixel the same opaque alpha, so two hash keys differ only when their
    // colours do.
    const QImage image = widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    Measure result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.background = it.key();
        }
    }
    // A second pass, because the background is not known until all colours have been counted.
    // Smoothed glyph edges lie between text and background colour, so the highest ratio stands for
    // the text's own colour.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(it.key(), result.background);
        result.ratio = std::max(result.ratio, ratio);
        // Leaves out shades close to the background, such as the faint edges of glyphs, so that
        // textPixels shows whether a text was really drawn.
        if (ratio > 1.5)
            result.textPixels += it.value();
    }
    return result;
}

// A text shown by the window and the area of the widget that holds it.
struct Text
{
    QString name;
    // Points into the open window and owns nothing, so a list of texts must not be kept beyond the
    // test function that made it.
    QWidget *widget;
    QRect area;
};

} // namespace

class TestDarkPalette : public WindowTest
{
    Q_OBJECT

private slots:

    void textsAreLegible_data();
    void textsAreLegible();
    void followsPaletteChanges();

private:
    void setUpTestCase() override;
    void tearDownTestCase() override;
    void setUp() override;

    QList<Text> texts(const QString &kind) const;

    QPalette m_lightPalette;
};

void TestDarkPalette::setUpTestCase()
{
    // The style comes first because setStyle() may change the application's palette; the light
    // palette is read after it. The dark one is in place before the base opens any window.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_qs));
    m_lightPalette = QApplication::palette();
    QApplication::setPalette(darkDesktopPalette());
}

void TestDarkPalette::tearDownTestCase()
{
    QApplication::setPalette(m_lightPalette);
}

void TestDarkPalette::setUp()
{
    // The widgets get their final sizes when the window is shown, and texts() takes its areas from
    // those sizes.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

// Each area is in its own widget's coordinates, as measure() grabs from that widget, and is cut to
// the text so that frames and indicators do not count as text. An unknown kind gives an empty
// list, which textsAreLegible() rejects.
QList<Text> TestDarkPalette::texts(const QString &kind) const
{
    QList<Text> found;
    QWidget *client = m_main->clientArea();
    if (kind == u"labels") {
        for (QLabel *label : client->findChildren<QLabel *>())
            found.append({ label->objectName(), label, label->rect() });
    } else if (kind == u"inputs" || kind == u"disabled inputs") {
        // The line edits and the editable lists' own line edits; the frame is left out.
        for (QLineEdit *edit : client->findChildren<QLineEdit *>()) {
            // For "inputs" the right side is true and disabled edits are skipped; for "disabled
            // inputs" it is false and enabled ones are.
            if (edit->isEnabled() != (kind == u"inputs"))
                continue;
            const int frame = edit->hasFrame() ? 3 : 0;
            // The line edit inside an editable list may have no object name, so the list's own
            // name, such as CBK, stands in for it in the report.
            const QString name = edit->objectName().isEmpty() ? edit->parentWidget()->objectName()
                                                              : edit->objectName();
            found.append({ name, edit, edit->rect().adjusted(frame, frame, -frame, -frame) });
        }
    } else if (kind == u"buttons") {
        for (QPushButton *button : client->findChildren<QPushButton *>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            // initFrom() copies what any widget has, such as size, state and palette, but not the
            // button's text, which the style may need to place the contents.
            option.text = button->text();
            found.append({ button->objectName(), button,
                           button->style()->subElementRect(QStyle::SE_PushButtonContents, &option,
                                                           button) });
        }
    } else if (kind == u"radio groups") {
        for (RadioGroup *group : client->findChildren<RadioGroup *>()) {
            const QFontMetrics metrics = group->fontMetrics();
            // The title's area is worked out from the font: it starts 8 pixels in and is one text
            // line high, which keeps the buttons below out of it.
            found.append(
                { group->objectName(), group,
                  QRect(8, 0, metrics.horizontalAdvance(group->title()) + 4, metrics.height()) });
            for (QRadioButton *button : group->buttons()) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                found.append({ group->objectName() + u' ' + button->text(), button,
                               button->style()->subElementRect(QStyle::SE_RadioButtonContents,
                                                               &option, button) });
            }
        }
    } else if (kind == u"log") {
        // A scrolling text edit paints its text on the viewport, so the frame and the scroll bars
        // stay out of the measurement.
        found.append({ u"Memo1"_qs, m_main->Memo1->viewport(), m_main->Memo1->viewport()->rect() });
    } else if (kind == u"menu bar") {
        found.append({ u"menu bar"_qs, m_main->menuBar(), m_main->menuBar()->rect() });
    }
    return found;
}

void TestDarkPalette::textsAreLegible_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind :
         { "labels", "inputs", "disabled inputs", "buttons", "radio groups", "log", "menu bar" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestDarkPalette::textsAreLegible()
{
    QFETCH(QString, kind);
    const QList<Text> found = texts(kind);
    // Without this a kind that finds no widgets would pass, since the loop would have nothing to
    // reject.
    QVERIFY(!found.isEmpty());
    QStringList illegible;
    // The loop collects the failures and does not stop at the first one, so a single run names
    // each illegible text with its figures.
    for (const Text &text : found) {
        // A background above luminance 0.2 is rejected even if its text is legible: the palette's
        // window colour #222020 is at about 0.015, white at 1.
        const Measure seen = measure(text.widget, text.area);
        const QString figures = u"%1: %2:1 on %3, %4 text pixels"_qs.arg(text.name)
                                    .arg(seen.ratio, 0, 'f', 2)
                                    .arg(QColor(seen.background).name())
                                    .arg(seen.textPixels);
        qInfo("%s", qPrintable(figures));
        // The window takes the desktop's dark colours, and each text is there and legible.
        if (luminance(seen.background) > 0.2 || seen.textPixels < 8 || seen.ratio < 4.5)
            illegible << figures;
    }
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(u"; ")));
}

void TestDarkPalette::followsPaletteChanges()
{
    // The disabled label Li1 on the light palette is drawn as the desktop draws it, and it is
    // lifted again as soon as the desktop turns dark.
    const auto disabledText
        = [this] { return m_main->Li1->palette().color(QPalette::Disabled, QPalette::WindowText); };
    // The desktop's own disabled colour reaches about 4.1:1 here, so this holds only if the window
    // has lifted it.
    QVERIFY(contrastRatio(disabledText(), darkDesktopPalette().color(QPalette::Window)) >= 4.5);
    QApplication::setPalette(m_lightPalette);
    // On the light palette the colour must be exactly the desktop's, whatever its contrast, so a
    // lift left over from the dark palette would fail here.
    QCOMPARE(disabledText(), m_lightPalette.color(QPalette::Disabled, QPalette::WindowText));
    QCOMPARE(m_main->Li1->palette().color(QPalette::Window),
             m_lightPalette.color(QPalette::Window));
    // Goes back to the palette that setUpTestCase() chose, which the other test functions expect.
    QApplication::setPalette(darkDesktopPalette());
    QVERIFY(contrastRatio(disabledText(), darkDesktopPalette().color(QPalette::Window)) >= 4.5);
    QCOMPARE(m_main->Li1->palette().color(QPalette::Window),
             darkDesktopPalette().color(QPalette::Window));
}

QTEST_MAIN(TestDarkPalette)
#include "tst_darkpalette.moc"
