#include "gui/graphs/dialogs/graph_dialog.h"

#include <QKeyEvent>

TGraphDialog::TGraphDialog(QWidget* parent) : QDialog(parent) {}

void TGraphDialog::reject()
{
    done(mrCancel);
}

QPushButton* TGraphDialog::AddModalButton(const QString& caption, TModalResult result)
{
    auto* button = new QPushButton(caption, this);
    // Only a button made the default takes Enter typed elsewhere in the dialog.
    button->setAutoDefault(false);
    if (result != mrNone)
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void TGraphDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        if (cancelButton_ && cancelButton_->isEnabled())
            cancelButton_->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
