#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

#include "gui/graphs/dialogs/graph_dialog.h"

// Graph Caption: the graph's title and whether it stands above or below the graph. OK is the
// default button; closing the window by its box gives Cancel.
class TfrmGraphCaption : public TGraphDialog {
    Q_OBJECT
public:
    explicit TfrmGraphCaption(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* edtCaption;
    QGroupBox* GroupBox1;
    QRadioButton* rbTop;
    QRadioButton* rbBottom;
    QPushButton* btnOK;
};

// Shows the dialog modally with the title and its place, and takes both back whatever the
// result; true when the dialog was closed with OK.
bool EditGraphTitle(QWidget* parent, std::string& title, bool& onTop);
