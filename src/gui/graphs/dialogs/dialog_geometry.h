#pragma once

#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "core/graphs/dialog_layout.h"

// Between the widgets and the layouts of core/graphs/dialog_layout.h, which work on plain
// rectangles.

inline TDialogRect RectOf(const QWidget* widget)
{
    return {widget->x(), widget->y(), widget->width(), widget->height()};
}

inline void Place(QWidget* widget, const TDialogRect& rect)
{
    widget->setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
}

// At least 75 pixels wide, as high as the style makes it.
inline void FitButton(QPushButton* button)
{
    button->resize(std::max(75, button->sizeHint().width()), button->sizeHint().height());
}

// Raises a side of the dialog below its minimum; true when it had to, since the resize
// that follows lays the dialog out again.
inline bool GrowToMinimum(QWidget* dialog, TDialogSize minimum)
{
    const TDialogSize client = SnapClientSize({dialog->width(), dialog->height()}, minimum);
    if (client.Width == dialog->width() && client.Height == dialog->height())
        return false;
    dialog->resize(client.Width, client.Height);
    return true;
}
