#include "gui/app/dialogs/input_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QShowEvent>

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
    for (TDataEdit* edit : contents->findChildren<TDataEdit*>())
        connect(edit, &TDataEdit::Exited, this, [this, edit] { checkedEntry_ = edit; });
}

TProgramData& TInputDialog::Project()
{
    return ProgramData.Get();
}

void TInputDialog::FormActivate()
{
    loadedFor_ = &Project();
    checkedEntry_ = nullptr;
    LoadValues();
}

void TInputDialog::FormDeactivate()
{
    if (closed_)
        return;
    if (!FocusedEntryValid()) {
        ComeBack();
        return;
    }
    if (HoldsCurrentProject())
        StoreValues();
}

void TInputDialog::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        if (!FocusedEntryValid()) {
            event->ignore();
            return;
        }
        if (HoldsCurrentProject())
            StoreValues();
        closed_ = true;
        state_.*openFlag_ = false;
    }
    QMdiSubWindow::closeEvent(event);
}

void TInputDialog::showEvent(QShowEvent* event)
{
    // The frame and title bar are known only inside the area.
    if (!sized_) {
        sized_ = true;
        adjustSize();
    }
    QMdiSubWindow::showEvent(event);
}

void TInputDialog::WindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    if (closed_)
        return;
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    if (isActive && !wasActive) {
        if (!EntryToMend())
            FormActivate();
    } else if (wasActive && !isActive) {
        FormDeactivate();
    }
}

QWidget* TInputDialog::ActiveControl() const
{
    // The window forgets its focus child when it loses the activation; the one
    // remembered from the focus changes stands in then.
    QWidget* focused = focusWidget();
    if (focused && focused != this && isAncestorOf(focused))
        return focused;
    return activeControl_;
}

void TInputDialog::FocusChanged(QWidget*, QWidget* now)
{
    if (now && isAncestorOf(now))
        activeControl_ = now;
}

bool TInputDialog::FocusedEntryValid()
{
    auto* edit = qobject_cast<TDataEdit*>(ActiveControl());
    return !edit || ValidateDataEdit(edit);
}

// A numeric field that has just refused its entry pulls the focus back, which
// activates the dialog again, also in the middle of its being left: the values
// shown then are the user's to mend, not to be overwritten by the project's.
// A project opened meanwhile is loaded as usual.
bool TInputDialog::EntryToMend() const
{
    auto* edit = qobject_cast<TDataEdit*>(ActiveControl());
    return edit && edit == checkedEntry_ && !edit->Valid() && HoldsCurrentProject();
}

// A dialog that refused to close while another project replaced its own still
// shows the old project's values; they must not overwrite the new project's.
bool TInputDialog::HoldsCurrentProject() const
{
    return loadedFor_ == &Project();
}

void TInputDialog::ComeBack()
{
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
