#include "gui/app/dialogs/input_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "gui/tables/data_edit.h"

TInputDialog::TInputDialog(TMainState& state, bool TMainState::*openFlag, const QString& caption,
                           bool minimizeBox)
    : state_(state), openFlag_(openFlag)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(caption);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &TInputDialog::WindowStateChanged);
    connect(qApp, &QApplication::focusChanged, this, &TInputDialog::FocusChanged);
}

TInputDialog::~TInputDialog()
{
    disconnect(this, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

void TInputDialog::SetContents(QWidget* contents)
{
    contents->setFixedSize(contents->sizeHint());
    setWidget(contents);
    adjustSize();
}

TProgramData& TInputDialog::Project()
{
    return ProgramData.Get();
}

void TInputDialog::FormDeactivate()
{
    if (closed_)
        return;
    if (!FocusedEntryValid()) {
        ComeBack();
        return;
    }
    keptFor_ = nullptr;
    StoreValues();
}

void TInputDialog::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        if (!FocusedEntryValid()) {
            event->ignore();
            return;
        }
        keptFor_ = nullptr;
        StoreValues();
        closed_ = true;
        state_.*openFlag_ = false;
    }
    QMdiSubWindow::closeEvent(event);
}

void TInputDialog::WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    if (closed_)
        return;
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    if (isActive && !wasActive) {
        if (keptFor_ != &Project()) {
            keptFor_ = nullptr;
            FormActivate();
        }
    } else if (wasActive && !isActive) {
        FormDeactivate();
    }
}

void TInputDialog::FocusChanged(QWidget*, QWidget* now)
{
    if (now && isAncestorOf(now))
        activeControl_ = now;
}

bool TInputDialog::FocusedEntryValid()
{
    auto* edit = qobject_cast<TDataEdit*>(activeControl_.data());
    return !edit || ValidateDataEdit(edit);
}

void TInputDialog::ComeBack()
{
    keptFor_ = &Project();
    show();
    raise();
    // Run while the area may be handing the activation to another window:
    // taking it back has to wait until that is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMdiArea* area = mdiArea();
            if (!closed_ && area && area->activeSubWindow() != this)
                area->setActiveSubWindow(this);
        },
        Qt::QueuedConnection);
}
