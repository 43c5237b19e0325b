#pragma once

#include <QFont>
#include <QFontMetrics>

#include "core/tables/table_model.h"

class QWidget;

// Measures texts in a font for the core's column widths.
class TFontTextMeasure : public TTextMeasure {
public:
    TFontTextMeasure(const QFont& font, int32_t pixelsPerInch);
    int32_t TextWidth(const std::string& text) const override;
    int32_t PixelsPerInch() const override { return pixelsPerInch_; }

private:
    QFontMetrics metrics_;
    int32_t pixelsPerInch_;
};

// The pixels per inch of the screen a widget is on (the primary screen without one).
int32_t ScreenPixelsPerInch(const QWidget* widget);
