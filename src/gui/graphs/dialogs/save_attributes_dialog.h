#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include "gui/graphs/dialogs/graph_dialog.h"
#include "gui/tables/data_edit.h"

// Save Attributes: the size and resolution of the bitmap that Save To Disk writes. OK sizes
// the bitmap to the rounded pixels of height and width; the colour choice is not applied.
// Results: mrOk, mrCancel, or mrAbort when no memory could hold a bitmap of that size.
class TdlgFormat : public TGraphDialog {
    Q_OBJECT
public:
    explicit TdlgFormat(QWidget* parent = nullptr);

    // The bitmap that OK sizes: the dialog's own until the caller puts its own in its place;
    // the caller keeps ownership of that one.
    QImage* Bitmap;

    QLabel* HeightLabel;
    TDataEdit* deHeight;
    QLabel* WidthLabel;
    TDataEdit* deWidth;
    QLabel* PPILabel;
    TDataEdit* dePPI;
    QGroupBox* GroupBox1;
    QRadioButton* rbBW;
    QRadioButton* rb16;
    QRadioButton* rb256;
    QRadioButton* rbHigh;
    QRadioButton* rbTrue;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void btnOKClick();

    QImage ownBitmap_;
};

// Shows the dialog modally over parent with `bitmap` in place of its own; returns the result.
// Only on mrOk has the bitmap been sized.
TModalResult ExecuteSaveAttributes(QWidget* parent, QImage& bitmap);
