/*
 * Supplies text widths from Qt font metrics and a whole-number screen resolution, which the caller
 * passes to the constructor itself.
 */
#include "gui/tables/text_measure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "gui/app/text_codec.h"

TFontTextMeasure::TFontTextMeasure(const QFont& font, int32_t pixelsPerInch)
    : metrics_(font), pixelsPerInch_(pixelsPerInch)
{
}

int32_t TFontTextMeasure::TextWidth(const std::string& text) const
{
    return metrics_.horizontalAdvance(FromAnsi(text));
}

int32_t ScreenPixelsPerInch(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    // Reached for a null widget too; with no primary screen either, 96 is returned.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    // Rounds instead of truncating: 95.9 gives 96, not 95.
    return static_cast<int32_t>(std::lrint(screen->logicalDotsPerInch()));
}
