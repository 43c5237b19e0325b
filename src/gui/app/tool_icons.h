#pragma once

#include <QIcon>

// The pictures of the main window's tool-bar buttons, drawn by the program.
enum class TToolIcon {
    New,
    Open,
    Save,
    Run,
    StageOption,
    ViewOutput,
    SoilProfile,
    PYCurves,
    Deflection,
    Moment,
    Shear,
    SoilReaction,
    DeflectionMomentShear,
    Pressure,
};

QIcon ToolIcon(TToolIcon icon);

// The button of construction stage 1 to 5: the stage's number on a soil step.
QIcon StageIcon(int stage);
