#include "gui/app/dialogs/concentrated_loads_dialog.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "gui/app/dialogs/dialog_pictures.h"

namespace {

const TSwitchDialog::TSwitch ConcentratedLoads = {
    &TMainState::ConLoadsDlgOpen,
    "Concentrated Loads",
    "ChkConLoads",
    "Apply &Concentrated Loads",
    "btnConLoads",
    "&Edit Concentrated Loads",
    "BoundCond",
    &TProgramData::UseConcentratedLoads,
    &ConcentratedLoadsPictureFile,
};

// A force arrow against a wall, in the colours of the dialog's picture.
QIcon ConcentratedLoadIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(11, 1, 3, 14), QColor(168, 168, 168));
    painter.setPen(QPen(QColor(200, 40, 30), 2));
    painter.drawLine(QPointF(1, 8), QPointF(7, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 30));
    painter.drawPolygon(QPolygonF({QPointF(11, 8), QPointF(6, 4.5), QPointF(6, 11.5)}));
    return QIcon(pixmap);
}

} // namespace

TDlgConLoads::TDlgConLoads(TMainState& state) : TSwitchDialog(state, ConcentratedLoads)
{
    setWindowIcon(ConcentratedLoadIcon());
}
