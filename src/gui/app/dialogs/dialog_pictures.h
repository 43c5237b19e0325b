#pragma once

#include <QString>

class QLabel;
class QWidget;

// The explanatory pictures of the dialogs, below the resource folder.
inline const QString WallSectionPictureFile = QStringLiteral("pictures/wall_section.jpg");
inline const QString WallUnitsPictureFile = QStringLiteral("pictures/wall_units.jpg");
inline const QString SurchargePictureFile = QStringLiteral("pictures/surcharge.jpg");
inline const QString ConcentratedLoadsPictureFile =
    QStringLiteral("pictures/concentrated_loads.jpg");

// A label sized to the picture. A picture that cannot be read leaves the label
// empty with a warning: the dialog's input does not depend on it.
QLabel* MakePictureLabel(const QString& relativePath, QWidget* parent);
