/*
 * Decodes a picture from below the resource folder into a label owned by its parent; only
 * EJpegError is caught, so other exceptions reach the caller.
 */
#include "gui/app/dialogs/dialog_pictures.h"

#include <QLabel>
#include <QPixmap>
#include <QtDebug>

#include "gui/app/jpeg_image.h"

QLabel* MakePictureLabel(const QString& relativePath, QWidget* parent)
{
    auto* label = new QLabel(parent);
    try {
        label->setPixmap(QPixmap::fromImage(LoadResourcePicture(relativePath)));
    } catch (const EJpegError& error) {
        qWarning("%s", error.what());
    }
    return label;
}
