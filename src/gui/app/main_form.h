#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the multiple-document parent of every table editor, dialog and graph.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* ClientArea() const { return clientArea_; }

private:
    QMdiArea* clientArea_;
};
