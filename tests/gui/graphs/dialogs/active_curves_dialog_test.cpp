/*
 * Plays a user at the dialog that EditActiveCurves opens and checks what comes back in the flag
 * list. A test fills a Curves record and hands RunActiveCurves a lambda that works the shown
 * dialog and closes it; the return value then tells whether the changes were accepted. Flags are
 * plain strings that serve both as stored state and as the start of a row's text, so rows are
 * compared inside the lambda and the flag list after it. Names and flags are parallel lists and
 * must have equal length.
 */
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/tables/checks.h"
#include "graphs/dialogs/modal_driver.h"
#include "gui/graphs/dialogs/active_curves_dialog.h"
#include "support/message_box_answerer.h"

namespace {

// The spaces are part of the value: both flags are seven characters long, and a string that
// differs in spacing is neither of them.
const std::string Yes = " yes : ";
const std::string No = " no  : ";

// The row is scrolled into view first, because visualItemRect gives viewport coordinates and a
// click on a row outside the visible part would miss it. The event goes to the viewport, the child
// widget that receives an item view's mouse input.
void ClickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
}

// Sends the whole event sequence of a real double click, so a test also notices if the leading
// single click changes the flag as well.
void DoubleClickItem(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    const QPoint at = list->visualItemRect(item).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Five curves, the middle one inactive.
struct Curves {
    TLineNameList names{"Load #1", "Load #2", "Load #3", "Load #4", "Load #5"};
    TActiveFlagList flags{Yes, Yes, No, Yes, Yes};
};

// Shows the dialog with `act` playing the user and returns whether it was accepted. The driver has
// to exist before EditActiveCurves is called, since that call comes back only after the dialog has
// closed. A QCOMPARE that fails inside `act` leaves the lambda alone: the steps after it are
// skipped, including the click that closes the dialog.
bool RunActiveCurves(Curves& curves, const std::function<void(TfrmActiveLines*)>& act)
{
    ModalDriver<TfrmActiveLines> user(act);
    const bool accepted = EditActiveCurves(nullptr, curves.names, curves.flags);
    // Without this check a dialog that never appeared would leave the checks in `act` unrun and
    // unnoticed. qFail records the failure but does not return, so the calling test still gets its
    // result.
    if (!user.ran)
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    return accepted;
}

} // namespace

class ActiveCurvesDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Sends QStandardPaths to test locations, so the run stays away from the user's own settings
    // and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // QtTest calls init and cleanup around each data row too, so no watchdog outlives the row it
    // was made for.
    void init() { watchdog_ = std::make_unique<ModalDialogWatchdog>(); }
    void cleanup() { watchdog_.reset(); }

    void showsEachCurvesFlagAndName()
    {
        Curves curves;
        RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Active Curves"));
            QCOMPARE(dialog->Label1->text(), QStringLiteral("Select Curve to Active/Desactive"));
            QCOMPARE(dialog->Label3->text(), QStringLiteral("Active :"));
            QCOMPARE(dialog->Label2->text(), QStringLiteral("Curve"));
            QCOMPARE(dialog->ActivateDesactivateButton->text(), QStringLiteral("Activate/Desactivate Selected"));
            QCOMPARE(dialog->ActivateButton->text(), QStringLiteral("Activate All"));
            QCOMPARE(dialog->DesactivateButton->text(), QStringLiteral("Desactivate All"));
            QCOMPARE(dialog->btnOK->text(), QStringLiteral("&OK"));
            QCOMPARE(dialog->btnCancel->text(), QStringLiteral("&Cancel"));
            // A row is the flag, three spaces and the name; the flag's own last space makes four
            // in front of the name.
            QCOMPARE(Items(dialog->lbLines),
                     QStringList({" yes :    Load #1", " yes :    Load #2", " no  :    Load #3",
                                  " yes :    Load #4", " yes :    Load #5"}));
            QCOMPARE(dialog->lbLines->currentRow(), 0);
            QCOMPARE(dialog->lbLines->selectedItems(), QList<QListWidgetItem*>{dialog->lbLines->item(0)});
            // The names form a column after flags of either kind.
            const QFontMetrics metrics(dialog->lbLines->font());
            // Both prefixes have ten characters, so their widths agree in a fixed-pitch font; in a
            // proportional one they could differ and the names would no longer line up.
            QCOMPARE(metrics.horizontalAdvance(" yes :    "), metrics.horizontalAdvance(" no  :    "));
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
    }

    void doubleClickTurnsTheCurveOver()
    {
        Curves curves;
        const bool accepted = RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            // Row 2 starts inactive and row 4 active, so the two double clicks cover both
            // directions. A click that also turned the flag over would cancel the change and fail
            // the text check.
            DoubleClickItem(dialog->lbLines, 2);
            QCOMPARE(dialog->lbLines->item(2)->text(), QStringLiteral(" yes :    Load #3"));
            DoubleClickItem(dialog->lbLines, 4);
            QCOMPARE(dialog->lbLines->item(4)->text(), QStringLiteral(" no  :    Load #5"));
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
        QCOMPARE(curves.flags, TActiveFlagList({Yes, Yes, Yes, Yes, No}));
    }

    // `selected` lists the rows to click, where an empty list keeps the selection the dialog opens
    // with. `flags` holds the state expected afterwards, "y" for active and "n" for inactive, one
    // entry per curve.
    void buttonsSetTheFlags_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("all off") << QList<int>{} << "off" << QStringList{"n", "n", "n", "n", "n"};
        QTest::newRow("all on") << QList<int>{} << "on" << QStringList{"y", "y", "y", "y", "y"};
        // Nothing is clicked, so the button acts on row 0, which is selected on opening: yes, yes,
        // no, yes, yes becomes no, yes, no, yes, yes.
        QTest::newRow("the first, selected at the start") << QList<int>{} << "selected"
                                                           << QStringList{"n", "y", "n", "y", "y"};
        QTest::newRow("one clicked") << QList<int>{2} << "selected" << QStringList{"y", "y", "y", "y", "y"};
        // The selected flags are turned over one by one, not set to a common value: rows 0 and 4
        // go from yes to no while row 2 goes from no to yes.
        QTest::newRow("three selected") << QList<int>{0, 2, 4} << "selected"
                                        << QStringList{"n", "y", "y", "y", "n"};
    }

    void buttonsSetTheFlags()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, button);
        QFETCH(QStringList, flags);
        Curves curves;
        const bool accepted = RunActiveCurves(curves, [&](TfrmActiveLines* dialog) {
            // The first click carries no modifier and so replaces the selection made on opening;
            // the later ones hold Ctrl to add to it. With Ctrl on the first click as well, {0, 2,
            // 4} would take row 0 out instead of selecting it.
            for (int i = 0; i < selected.size(); ++i)
                ClickItem(dialog->lbLines, selected[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            // An empty `selected` still means one selected row, the first.
            QCOMPARE(dialog->lbLines->selectedItems().size(), selected.isEmpty() ? 1 : selected.size());
            QPushButton* pressed = button == QLatin1String("on")    ? dialog->ActivateButton
                                   : button == QLatin1String("off") ? dialog->DesactivateButton
                                                                    : dialog->ActivateDesactivateButton;
            QTest::mouseClick(pressed, Qt::LeftButton);
            // The rows must show the new flags before OK is pressed, which separates a wrong
            // button action from a wrong transfer on closing.
            for (int i = 0; i < dialog->lbLines->count(); ++i)
                QCOMPARE(dialog->lbLines->item(i)->text(),
                         QString::fromStdString((flags[i] == "y" ? Yes : No) + "   " + curves.names[size_t(i)]));
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
        TActiveFlagList expected;
        for (const QString& flag : flags)
            expected.push_back(flag == "y" ? Yes : No);
        QCOMPARE(curves.flags, expected);
    }

    // Ctrl+click takes an item out of the selection but leaves the focus on it; the button
    // turns over the one item still selected, not the item under the focus.
    void onlySelectedItemsAreTurnedOver()
    {
        Curves curves;
        const bool accepted = RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            ClickItem(dialog->lbLines, 1);
            ClickItem(dialog->lbLines, 3, Qt::ControlModifier);
            ClickItem(dialog->lbLines, 3, Qt::ControlModifier);
            QCOMPARE(dialog->lbLines->currentRow(), 3);
            QCOMPARE(dialog->lbLines->selectedItems(), QList<QListWidgetItem*>{dialog->lbLines->item(1)});
            QTest::mouseClick(dialog->ActivateDesactivateButton, Qt::LeftButton);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
        // Only index 1 differs from the starting flags. Had the button used the current row, index
        // 3 would have become No instead.
        QCOMPARE(curves.flags, TActiveFlagList({Yes, No, No, Yes, Yes}));
    }

    // An entry that is neither flag counts as inactive and is turned on.
    void anUnknownFlagTurnsOn()
    {
        Curves curves;
        // "yes" lacks the surrounding spaces and the colon, so it equals neither constant. It is
        // still shown as it stands, followed by the usual three spaces.
        curves.flags[0] = "yes";
        const bool accepted = RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            QCOMPARE(dialog->lbLines->item(0)->text(), QStringLiteral("yes   Load #1"));
            // No row is clicked first; the button works on row 0 because the dialog opens with it
            // selected.
            QTest::mouseClick(dialog->ActivateDesactivateButton, Qt::LeftButton);
            QCOMPARE(dialog->lbLines->item(0)->text(), QStringLiteral(" yes :    Load #1"));
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
        QCOMPARE(curves.flags[0], Yes);
    }

    void cancelAndEscapeLeaveTheFlags_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeLeaveTheFlags()
    {
        QFETCH(bool, escape);
        Curves curves;
        const TActiveFlagList before = curves.flags;
        const bool accepted = RunActiveCurves(curves, [&](TfrmActiveLines* dialog) {
            // The change is made before the dialog is dismissed. Unchanged flags at the end
            // therefore prove that edits stay in the dialog until OK, not merely that nothing was
            // edited.
            QTest::mouseClick(dialog->DesactivateButton, Qt::LeftButton);
            if (escape)
                QTest::keyClick(dialog->lbLines, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        QVERIFY(!accepted);
        QCOMPARE(curves.flags, before);
    }

    void enterInTheListDoesNotCloseTheDialog()
    {
        Curves curves;
        const bool accepted = RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            ClickItem(dialog->lbLines, 0);
            QTest::keyClick(dialog->lbLines, Qt::Key_Return);
            // Return must not act as OK. This is checked before the click on OK, because the
            // accepted result alone could not tell which of the two closed the dialog.
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
    }

    void withoutCurvesNothingHappens()
    {
        Curves curves;
        // Both lists are emptied together, since lists of unequal length are refused.
        curves.names.clear();
        curves.flags.clear();
        const bool accepted = RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            QCOMPARE(dialog->lbLines->count(), 0);
            // With no rows there is neither a selection nor a current item, and the three buttons
            // must cope with that and add nothing to the flags.
            for (QPushButton* button :
                 {dialog->ActivateDesactivateButton, dialog->ActivateButton, dialog->DesactivateButton})
                QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QVERIFY(accepted);
        QVERIFY(curves.flags.empty());
    }

    void listsOfDifferentLengthsAreRefused()
    {
        Curves curves;
        // Leaves four flags for five names. No driver stands ready here, so the refusal has to
        // come as an exception before a dialog waits for input.
        curves.flags.pop_back();
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, EditActiveCurves(nullptr, curves.names, curves.flags));
    }

    void layoutFollowsTheSizeAndSnapsBackToTheMinimum()
    {
        Curves curves;
        RunActiveCurves(curves, [](TfrmActiveLines* dialog) {
            dialog->resize(420, 380);
            // A resize may take effect only after events have been processed, so the size is
            // polled; the child positions are read once it has settled.
            QTRY_COMPARE(dialog->size(), QSize(420, 380));
            QCOMPARE(dialog->lbLines->x(), 10);
            // The list keeps a margin of 10 on both sides: 420 - 20 = 400.
            QCOMPARE(dialog->lbLines->width(), 400);
            QCOMPARE(dialog->ActivateDesactivateButton->x(), 15);
            // QRect::bottom() is the last row inside the rectangle, one less than y plus height.
            // The 1 makes up for that, and the 10 is the gap between list and button.
            QCOMPARE(dialog->ActivateDesactivateButton->y(), dialog->lbLines->geometry().bottom() + 1 + 10);
            QCOMPARE(dialog->DesactivateButton->x() + dialog->DesactivateButton->width(), 420 - 10);
            QCOMPARE(dialog->btnCancel->x() + dialog->btnCancel->width(), 420 - 20);
            QCOMPARE(dialog->btnOK->y() + dialog->btnOK->height(), 380 - 10);
            // The headings stay over their columns.
            QVERIFY(dialog->Label2->x() > dialog->Label3->x() + dialog->Label3->width() / 2);
            QVERIFY(dialog->Label2->y() + dialog->Label2->height() <= dialog->lbLines->y());

            dialog->resize(120, 100);
            // 120 by 100 is below the minimum, so the dialog settles at 190 by 234 and the list at
            // 190 - 20 = 170.
            QTRY_COMPARE(dialog->size(), QSize(190, 234));
            QCOMPARE(dialog->lbLines->width(), 170);
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
    }

private:
    // Owned by the fixture but alive only between init and cleanup.
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
};

QTEST_MAIN(ActiveCurvesDialogTest)
#include "active_curves_dialog_test.moc"
