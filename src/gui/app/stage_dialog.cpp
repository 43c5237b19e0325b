#include "gui/app/stage_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "core/project/construction_stages.h"
#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "gui/tables/data_edit.h"

namespace {

QPointer<TDlgStaged> instance;

const char* const Explanation =
    "The staged-construction analysis allows the user to compare the predicted deflection, "
    "bending moment and shear of the wall at different stages of construction by a "
    "simplified approach.\n"
    "\n"
    "The analysis does not trace the stress history of the soil and of the structure from one "
    "stage to the next. For each stage, the earth pressure, the restrained boundary conditions "
    "and the p-y curves of that stage are taken as the initial condition of the computation.\n"
    "\n"
    "The p-y curves of each stage are generated from the excavation depth, the wall height and "
    "the water table of that stage.\n"
    "\n"
    "The approach is not rigorous. It gives general ideas of the deformation of the wall and of "
    "the stresses in it during construction; the interpretation of the results relies on the "
    "judgement of the user.";

QToolButton* MakeArrow(Qt::ArrowType arrow, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFixedSize(17, 12);
    return button;
}

}  // namespace

TDlgStaged::TDlgStaged(TConstructionStages& stages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), stages_(stages)
{
    setObjectName(QStringLiteral("DlgStaged"));
    setWindowTitle(QStringLiteral("Staged Construction Options"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("GroupBox1"));
    stageAnalysis_ = new QCheckBox(QStringLiteral("Conduct &Staged-Construction Analysis"), groupBox);
    stageAnalysis_->setObjectName(QStringLiteral("StageAnalysis"));
    label5_ = new QLabel(groupBox);
    label5_->setObjectName(QStringLiteral("Label5"));
    deStage_ = new TDataEdit(groupBox);
    deStage_->setObjectName(QStringLiteral("deStage"));
    deStage_->setFixedWidth(60);
    deStage_->SetIntegerOnly(true);
    deStage_->SetMaxVal(5);
    deStage_->SetMinVal(1);
    deStage_->SetUnits(usEnglish);
    deStage_->SetCaption(QStringLiteral("Enter the total number of stages (Max. = 5, Min =2)"));
    deStage_->SetEditLabel(label5_);

    upDown_ = new QWidget(groupBox);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upArrow_ = MakeArrow(Qt::UpArrow, "UpDown1Up", upDown_);
    downArrow_ = MakeArrow(Qt::DownArrow, "UpDown1Down", upDown_);
    auto* arrows = new QVBoxLayout(upDown_);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(upArrow_);
    arrows->addWidget(downArrow_);

    auto* entry = new QHBoxLayout;
    entry->addWidget(label5_);
    entry->addWidget(deStage_);
    entry->addWidget(upDown_);
    entry->addStretch();
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addWidget(stageAnalysis_);
    groupLayout->addLayout(entry);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* button : {okButton_, cancelButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setReadOnly(true);
    memo_->setPlainText(QString::fromLatin1(Explanation));
    QFont font = memo_->font();
    font.setPixelSize(15);
    font.setBold(true);
    memo_->setFont(font);
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    memo_->setPalette(palette);

    auto* layout = new QGridLayout(this);
    layout->addWidget(groupBox, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(memo_, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    setFixedSize(561, 479);

    connect(stageAnalysis_, &QCheckBox::toggled, this, &TDlgStaged::StageAnalysisClick);
    connect(upArrow_, &QToolButton::clicked, this, [this] { UpDown1Click(true); });
    connect(downArrow_, &QToolButton::clicked, this, [this] { UpDown1Click(false); });
    connect(okButton_, &QPushButton::clicked, this, &TDlgStaged::Button1Click);
    connect(cancelButton_, &QPushButton::clicked, this, &TDlgStaged::Button2Click);
}

void TDlgStaged::ShowStaged(TConstructionStages& stages, QWidget* parent, bool modal)
{
    TMainState& main = stages.Main();
    if (main.StagedDlgOpen && instance) {
        // Already shown from the tool bar: brought to the front rather than made modal.
        instance->show();
        instance->raise();
        instance->activateWindow();
        return;
    }
    instance = new TDlgStaged(stages, parent);
    main.StagedDlgOpen = true;
    if (modal) {
        instance->exec();
        return;
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
}

TDlgStaged* TDlgStaged::Instance()
{
    return instance;
}

bool TDlgStaged::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TDlgStaged::FormActivate()
{
    const int32_t stageCount = stages_.Project().StageCount;
    deStage_->SetNumber(stageCount);
    const bool staged = stageCount > 1;
    stageAnalysis_->setChecked(staged);
    SetStageFieldEnabled(staged);
}

void TDlgStaged::StageAnalysisClick()
{
    if (stageAnalysis_->isChecked()) {
        // A text that is no valid entry is left for OK to report.
        try {
            if (deStage_->Number() == 1)
                deStage_->SetNumber(2);
        } catch (const std::exception&) {
        }
        SetStageFieldEnabled(true);
    } else {
        deStage_->SetNumber(1);
        SetStageFieldEnabled(false);
    }
}

void TDlgStaged::UpDown1Click(bool up)
{
    const long double stages = deStage_->Number();
    if (up && stages < 5)
        deStage_->SetNumber(stages + 1);
    else if (!up && stages > 2)
        deStage_->SetNumber(stages - 1);
}

void TDlgStaged::Button1Click()
{
    // The entry error is shown by the field; nothing has changed yet.
    if (!ValidateDataEdit(deStage_))
        return;
    stages_.ApplyStageCount(static_cast<int32_t>(std::llrint(deStage_->Number())));
    close();
}

void TDlgStaged::Button2Click()
{
    close();
}

void TDlgStaged::closeEvent(QCloseEvent* event)
{
    stages_.Main().StagedDlgOpen = false;
    QDialog::closeEvent(event);
}

void TDlgStaged::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TDlgStaged::SetStageFieldEnabled(bool enabled)
{
    deStage_->setEnabled(enabled);
    upDown_->setEnabled(enabled);
}
