/*
 * Types entries into a numeric field in a small window, leaves it or presses Enter, and checks the
 * text, the validity, the focus and the messages that result. Messages are caught in two ways:
 * MessageBoxAnswerer clicks real modal boxes from a timer, while RecordingMessages replaces the
 * message service, so that no box opens and a test can act at the moment one would be up. The
 * later tests set limits, units and label directly on a field, with no typing involved.
 */
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "gui/app/messages.h"
#include "gui/tables/data_edit.h"
#include "support/message_box_answerer.h"

namespace {

// Numbers as the field shows them: with the system's decimal separator.
QString Local(QString number)
{
    // Replaces each point in the text, including one that ends a sentence. Messages such as "Entry
    // must be an integer." are therefore left out of it, and only their numbers are passed
    // through.
    return number.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// A message as its box shows it: the carriage return becomes a line break.
QString Shown(QString message)
{
    return message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A small dialog: a label, the field under test, a plain line edit to move to, and a
// second numeric field.
struct Form {
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        // Qt's Tab order follows the order in which the widgets are created, so Tab goes from edit
        // to other and then to second. The label takes no focus.
        label = new QLabel(&window);
        edit = new TDataEdit(&window);
        other = new QLineEdit(&window);
        second = new TDataEdit(&window);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(second);
        edit->SetEditLabel(label);
        window.show();
        window.activateWindow();
        // Focus events reach the field only in an active window. A failure here is recorded but
        // returns from the constructor alone, so the test body still runs.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // The window is the parent of the widgets below and deletes them; the pointers own nothing.
    QWidget window;
    QLabel* label;
    TDataEdit* edit;
    QLineEdit* other;
    TDataEdit* second;
};

// Types a new entry into the field as a user would.
void Type(TDataEdit* edit, const QString& text)
{
    // The old text is cleared before typing, and the keys then pass through the field's own key
    // handling, which setText() would bypass. An empty text just leaves the field blank.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Leaves the field with Tab, to the next one.
void Leave(QWidget* field)
{
    QTest::keyClick(field, Qt::Key_Tab);
}

// Records the messages instead of showing them, and runs `during` while "showing" the
// first one.
class RecordingMessages : public TMessageService {
public:
    // The service in use before is put back on destruction, so nested recorders have to be
    // destroyed in reverse order.
    RecordingMessages() { previous_ = SetMessageService(this); }
    ~RecordingMessages() override { SetMessageService(previous_); }

    void Information(const QString& text) override
    {
        // The text is added before the callback runs. A message raised from inside the callback is
        // then the second one and does not start it again.
        texts.append(text);
        if (during && texts.size() == 1)
            during();
    }
    void Error(const QString& text) override { texts.append(text); }
    TAnswer YesNoCancel(const QString& text) override
    {
        texts.append(text);
        return TAnswer::Cancel;
    }

    QStringList texts;
    // Run by Information() alone, and it may stay empty.
    std::function<void()> during;

private:
    TMessageService* previous_;
};

// Fields with and without the integer restriction report this same text.
const char* const DivisionByZero = "Floating point division by zero";

} // namespace

// Each test builds its own fields, so there is no shared state to reset. Tests that type or
// validate entries start a ModalDialogWatchdog first, which turns a box left open for 2 seconds
// into a failure instead of a hang.
class DataEditTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void leavingShowsTheValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quotient") << "10/4" << "2.5";
        QTest::newRow("product") << "2*3" << "6";
        // Values are shown with 18 significant digits, more than a double carries: pi held in a
        // double would end in 312 rather than 324.
        QTest::newRow("third") << "1/3" << "0.333333333333333333";
        QTest::newRow("pi") << "pi" << "3.14159265358979324";
        // Blanks around a number are accepted and do not come back in the text.
        QTest::newRow("blanks around") << " 7 " << "7";
        QTest::newRow("negative") << "-7.25" << "-7.25";
        QTest::newRow("power") << "2^10" << "1024";
    }

    void leavingShowsTheValue()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ModalDialogWatchdog watchdog;
        Form form;
        Type(form.edit, Local(typed));
        Leave(form.edit);
        QCOMPARE(form.edit->text(), Local(shown));
        QVERIFY(form.edit->Valid());
        // The window's focusWidget() names its focused child even if the window has lost
        // activation meanwhile, unlike the one of QApplication.
        QCOMPARE(form.window.focusWidget(), form.other);
    }

    // Each failure gives one box with its message; the field keeps the focus and either
    // the typed text or the violated limit; the next try then goes through.
    void failuresAreReportedOnceAndRetried_data()
    {
        QTest::addColumn<bool>("integerOnly");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("retyped"); // empty: leave again as it is

        // Stands for "no limit" in columns of type double. An integer-only field cuts it to the
        // 32-bit range when it is set.
        const double none = 1e300;
        QTest::newRow("below the minimum")
            << false << 2.0 << none << "1" << "Entry must be greater than or equal to 2" << "2"
            << "";
        // The value of the whole expression, -8, is held against the limit, and the limit then
        // replaces the expression in the field.
        QTest::newRow("below a negative minimum")
            << false << -5.5 << 5.0 << "-10+2"
            << Local("Entry must be greater than or equal to -5.5") << Local("-5.5") << "";
        QTest::newRow("above the maximum")
            << true << 1.0 << 300.0 << "301" << "Entry must be less than or equal to 300"
            << "300" << "";
        // The entry is neither rounded nor replaced, so the user can correct it.
        QTest::newRow("not whole")
            << true << 1.0 << 300.0 << Local("2.5") << "Entry must be an integer."
            << Local("2.5") << "3";
        // Wholeness is checked before the limits.
        QTest::newRow("not whole, above the maximum")
            << true << 1.0 << 300.0 << Local("300.5") << "Entry must be an integer."
            << Local("300.5") << "300";
        QTest::newRow("not whole, below the minimum")
            << true << 1.0 << 300.0 << Local("0.5") << "Entry must be an integer."
            << Local("0.5") << "1";
        // An integer field gives one general message for this entry; the next rows show that other
        // fields name the cause after a carriage return.
        QTest::newRow("no integer")
            << true << 1.0 << 300.0 << "abc" << "Entry must be a valid integer." << "abc"
            << "3";
        QTest::newRow("not evaluated")
            << false << -none << none << "abc"
            << "Entry could not be evaluated:\rinvalid character(s) in expression" << "abc"
            << "3";
        QTest::newRow("blank")
            << false << -none << none << ""
            << "Entry could not be evaluated:\rentry cannot be blank" << "" << "3";
        QTest::newRow("division by zero")
            << false << -none << none << "1/0" << DivisionByZero << "1/0" << "3";
        QTest::newRow("division by zero, integer")
            << true << -none << none << "1/0" << DivisionByZero << "1/0" << "3";
    }

    void failuresAreReportedOnceAndRetried()
    {
        QFETCH(bool, integerOnly);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        QFETCH(QString, retyped);
        ModalDialogWatchdog watchdog;
        Form form;
        // Comes before the limits because it brings them to the 32-bit integer range itself, as
        // limitsAndValueSetters() shows.
        form.edit->SetIntegerOnly(integerOnly);
        form.edit->SetMaxVal(maximum);
        form.edit->SetMinVal(minimum);
        Type(form.edit, typed);
        {
            // Ready for three boxes although one is expected: a repeated message is then answered
            // and recorded, and the comparison fails, instead of the box staying open. The short
            // wait below gives late boxes time to appear.
            MessageBoxAnswerer answerer(QMessageBox::Ok, 3);
            Leave(form.edit);
            QTest::qWait(50);
            QCOMPARE(answerer.texts, QStringList{Shown(message)});
            QCOMPARE(answerer.title, QStringLiteral("TOLVAR 2013"));
        }
        QCOMPARE(form.edit->text(), textAfter);
        // Even when the text is now the limit itself, the entry counts as invalid until it has
        // been validated again.
        QVERIFY(!form.edit->Valid());
        QCOMPARE(form.window.focusWidget(), form.edit);

        if (!retyped.isEmpty())
            Type(form.edit, retyped);
        // The answerer is gone by now, so a further message on this second try would trip the
        // watchdog.
        Leave(form.edit);
        QVERIFY(form.edit->Valid());
        QCOMPARE(form.window.focusWidget(), form.other);
    }

    // The limit's 18-digit text may read back just past the limit; the field holds the
    // limit itself, so the retry succeeds and yields it exactly.
    void pulledLimitIsHeldExactly()
    {
        struct Case {
            const char* name;
            long double minimum;
            long double maximum;
            const char* typed;
            const char* message;
        };
        // The text for one third is about 3e-19 short of the value, so read back it lies below the
        // minimum, and with a minus sign above the maximum. In the last case the maximum's own
        // 18-digit text is typed and counts as too large.
        const Case cases[] = {
            {"third as minimum", 1.0L / 3, DataEditLargest, "0",
             "Entry must be greater than or equal to 0.333333333333333333"},
            {"third as maximum", -DataEditLargest, -1.0L / 3, "0",
             "Entry must be less than or equal to -0.333333333333333333"},
            {"default maximum", -DataEditLargest, DataEditLargest, "1.18973149535723176E4932",
             "Entry must be less than or equal to 1.18973149535723176E4932"},
        };
        ModalDialogWatchdog watchdog;
        for (const Case& test : cases) {
            Form form;
            form.edit->SetMinVal(test.minimum);
            form.edit->SetMaxVal(test.maximum);
            Type(form.edit, Local(test.typed));
            {
                MessageBoxAnswerer answerer(QMessageBox::Ok, 3);
                Leave(form.edit);
                QTest::qWait(20);
                QVERIFY2(answerer.texts == QStringList{Local(test.message)}, test.name);
            }
            // Only the first case has a positive minimum, and that is the limit its entry breaks;
            // the other two break the maximum.
            const long double limit = test.minimum > 0 ? test.minimum : test.maximum;
            QVERIFY2(form.edit->Number() == limit, test.name);
            // The text is left as it is. If it were evaluated again, the rounded digits would
            // break the limit once more and the field could not be left.
            Leave(form.edit);
            QVERIFY2(form.edit->Valid(), test.name);
            QVERIFY2(form.edit->Number() == limit, test.name);
        }
    }

    // The box takes the focus, and other events may try to validate the same entry while
    // it is up; none of them may show a second box or start a loop.
    void oneBoxPerInvalidEntry()
    {
        ModalDialogWatchdog watchdog;
        {
            Form form;
            RecordingMessages messages;
            // Moves the focus while the message is up, as a real box would; the recorder opens no
            // window that could do so.
            messages.during = [&] { form.other->setFocus(Qt::OtherFocusReason); };
            Type(form.edit, "abc");
            Leave(form.edit);
            QCOMPARE(messages.texts.size(), 1);
            QCOMPARE(form.window.focusWidget(), form.edit);
        }
        {
            Form form;
            RecordingMessages messages;
            // Starts as true so that the check below also fails if the callback did not run.
            bool validDuringBox = true;
            // A validation started while the first is still reporting has to answer false without
            // a message of its own.
            messages.during = [&] { validDuringBox = ValidateDataEdit(form.edit); };
            Type(form.edit, "abc");
            QTest::keyClick(form.edit, Qt::Key_Return);
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY(!validDuringBox);
            QVERIFY(!form.edit->Valid());
        }
        {
            // Two invalid fields: moving from one to the other must not hand the focus
            // and the messages back and forth.
            Form form;
            // Setting the text from code raises no message; this entry would be checked only when
            // the field is left or validated.
            form.second->setText("xyz");
            Type(form.edit, "abc");
            MessageBoxAnswerer answerer(QMessageBox::Ok, 3);
            // The first field fails and takes the focus back, which makes the second one lose it
            // with an invalid text. That loss must not count as leaving the second field.
            form.second->setFocus(Qt::MouseFocusReason);
            QTest::qWait(50);
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(form.window.focusWidget(), form.edit);
            QCOMPARE(form.second->text(), QStringLiteral("xyz"));
        }
    }

    // Enter validates and selects the value; an operator typed then extends the value
    // instead of replacing it, any other character replaces it.
    void enterValidatesAndOperatorsExtend()
    {
        ModalDialogWatchdog watchdog;
        Form form;
        Type(form.edit, "12");
        QTest::keyClick(form.edit, Qt::Key_Return);
        QVERIFY(form.edit->Valid());
        QCOMPARE(form.edit->selectedText(), QStringLiteral("12"));
        // A plain line edit would replace the selected 12 by the asterisk. Here the text becomes
        // 12*2, which the next Enter turns into 24.
        QTest::keyClicks(form.edit, "*2");
        QCOMPARE(form.edit->text(), QStringLiteral("12*2"));
        // Key_Enter is the key on the number pad, Key_Return the main one; both have to validate.
        QTest::keyClick(form.edit, Qt::Key_Enter);
        QCOMPARE(form.edit->text(), QStringLiteral("24"));
        QCOMPARE(form.window.focusWidget(), form.edit);
        QTest::keyClicks(form.edit, "5");
        QCOMPARE(form.edit->text(), QStringLiteral("5"));
    }

    void validateRunsTheExitNotificationFirst()
    {
        ModalDialogWatchdog watchdog;
        Form form;
        QStringList textsAtExit;
        QList<bool> validAtExit;
        // The handler notes the text and the validity at the time of the signal. Finding "2*3"
        // there and not "6" shows that it comes before the evaluation.
        connect(form.edit, &TDataEdit::Exited, this, [&] {
            textsAtExit.append(form.edit->text());
            validAtExit.append(form.edit->Valid());
        });
        // Neither typing nor focus is involved: ValidateDataEdit() works on a field whose text was
        // set from code.
        form.edit->setText("2*3");
        QVERIFY(ValidateDataEdit(form.edit));
        QCOMPARE(form.edit->text(), QStringLiteral("6"));
        form.edit->setText("abc");
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        QVERIFY(!ValidateDataEdit(form.edit));
        // No wait is needed: the call above returns only after its box has been closed, so the
        // answerer has already seen it.
        QVERIFY(answerer.seen);
        // The extra parentheses stop the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(textsAtExit, (QStringList{"2*3", "abc"}));
        // The success before must not show through while the next entry is checked.
        QCOMPARE(validAtExit, (QList<bool>{false, false}));
    }

    void limitsAndValueSetters()
    {
        TDataEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("0"));
        QCOMPARE(edit.Units(), usEnglish);
        QVERIFY(edit.MaxVal() == DataEditLargest);
        QVERIFY(edit.MinVal() == -DataEditLargest);
        QCOMPARE(TDataEdit::FormatNumber(false, edit.MaxVal()),
                 Local("1.18973149535723176E4932"));

        // A new limit pulls the value with it: 50 becomes 10 under a maximum of 10.
        edit.SetNumber(50);
        edit.SetMaxVal(10);
        QCOMPARE(edit.text(), QStringLiteral("10"));
        // A minimum above the maximum is cut to the maximum, so 20 is stored as 10 and the range
        // does not turn inside out.
        edit.SetMinVal(20);
        QVERIFY(edit.MinVal() == 10);
        edit.SetMinVal(-10);
        edit.SetNumber(1000);
        QCOMPARE(edit.text(), QStringLiteral("10"));
        edit.SetNumber(-1000);
        QCOMPARE(edit.text(), QStringLiteral("-10"));
        // The value stands at -10 from the line before, so raising the minimum moves it to -5.
        edit.SetMinVal(-5);
        QCOMPARE(edit.text(), QStringLiteral("-5"));

        // A text that is no entry stays for the validation to report.
        edit.setText("abc");
        edit.SetMaxVal(5);
        QCOMPARE(edit.text(), QStringLiteral("abc"));

        TDataEdit whole;
        // Turning this on narrows the default limits to what a 32-bit integer holds, and a later,
        // wider limit such as 1e12 is cut to the same range.
        whole.SetIntegerOnly(true);
        QVERIFY(whole.MaxVal() == 2147483647.0L);
        QVERIFY(whole.MinVal() == -2147483648.0L);
        whole.SetMaxVal(1e12);
        QVERIFY(whole.MaxVal() == 2147483647.0L);
    }

    void unitSystemIsKeptInRange()
    {
        struct Case { TUnitSystem set; TUnitSystem stored; };
        // Values outside 1 to 3 go to the nearer end: 0 and -3 become 1, and 7 becomes 3.
        const Case cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
        TDataEdit edit;
        for (const Case& test : cases) {
            edit.SetUnits(test.set);
            QCOMPARE(edit.Units(), test.stored);
        }
    }

    void hexadecimalFormat()
    {
        struct Case { long double value; const char* text; };
        // The value is first rounded to a whole number, with halves going to the even neighbour,
        // so 2.5 gives 2 and 3.5 gives 4. It is then padded to four digits, and larger values take
        // as many as they need.
        const Case cases[] = {
            {255, "$00FF"}, {2.5L, "$0002"}, {3.5L, "$0004"}, {65536, "$10000"}, {0, "$0000"},
        };
        for (const Case& test : cases)
            QCOMPARE(TDataEdit::FormatNumber(true, test.value), QString::fromLatin1(test.text));
    }

    void labelShowsCaptionWithUnits_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("label");
        QTest::newRow("feet") << "L2" << 1 << "Free Height of Wall (ft)";
        QTest::newRow("metres") << "L2" << 2 << "Free Height of Wall (m)";
        // System 3 has no names for the tokens, so the units text appears unchanged.
        QTest::newRow("other") << "L2" << 3 << "Free Height of Wall (L2)";
        // Tokens are replaced where they stand and the rest is kept: in F/L2^2, F becomes lbs and
        // L2 becomes ft, while the slash and ^2 stay.
        QTest::newRow("pressure, English") << "F/L2^2" << 1 << "Free Height of Wall (lbs/ft^2)";
        QTest::newRow("pressure, SI") << "F/L2^2" << 2 << "Free Height of Wall (kN/m^2)";
        // L and L2 are different tokens, inches and feet here. A digit directly after the letter
        // belongs to the token, one after ^ is an exponent.
        QTest::newRow("stiffness") << "F-L^2" << 1 << "Free Height of Wall (lbs-in^2)";
        QTest::newRow("kips per inch") << "F1/L" << 1 << "Free Height of Wall (kips/in)";
        QTest::newRow("millimetres") << "L1" << 2 << "Free Height of Wall (mm)";
        QTest::newRow("mass") << "F4" << 1 << "Free Height of Wall (lb-sec2/in)";
        QTest::newRow("no tokens") << "deg." << 2 << "Free Height of Wall (deg.)";
        // Without units the brackets are left out too.
        QTest::newRow("no units") << "" << 1 << "Free Height of Wall";
    }

    void labelShowsCaptionWithUnits()
    {
        QFETCH(QString, units);
        QFETCH(int, system);
        QFETCH(QString, label);
        // Declared before the field so that it is destroyed after it, as the field refers to its
        // label.
        QLabel caption;
        TDataEdit edit;
        edit.SetEditLabel(&caption);
        edit.SetCaption("Free Height of Wall");
        edit.SetUnitsString(units);
        edit.SetUnits(system);
        QCOMPARE(caption.text(), label);
        // As the label's buddy, the field receives the focus when a shortcut letter in the label
        // is used.
        QCOMPARE(caption.buddy(), &edit);
    }

    void labelFollowsEnabledState()
    {
        QWidget window;
        auto* caption = new QLabel(&window);
        auto* edit = new TDataEdit(&window);
        edit->SetEditLabel(caption);
        // The window is not shown, so the label has to follow the change of state itself and
        // cannot rely on a repaint or on the event loop.
        edit->setEnabled(false);
        QVERIFY(!caption->isEnabled());
        edit->setEnabled(true);
        QVERIFY(caption->isEnabled());
    }
};

QTEST_MAIN(DataEditTest)
#include "data_edit_test.moc"
