#pragma once

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QString>
#include <functional>

class QPushButton;

// A label that reacts to a click of the left mouse button.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// "About TOLVAR": the program's version, today's date and its release date, and the
// maker's addresses, of which the e-mail and web ones open on a click. A fixed box
// centred on the screen, filled anew each time it is shown.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The clock behind "Today's Date:"; a test sets the day it shows.
    void SetToday(std::function<QDate()> today) { today_ = std::move(today); }

    void setVisible(bool visible) override;

private:
    void FormActivate();
    void Label4Click();
    void Label6Click();

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* lbltoday;
    QLabel* lblrelease;
    TLinkLabel* Label4;  // e-mail address
    TLinkLabel* Label6;  // web address
    QPushButton* OKButton;
    std::function<QDate()> today_;
};

// The release date, 28 May 2013, in the locale's short date format.
QString GetReleaseDate(const QLocale& locale = QLocale::system());

// Makes the one About box, hidden, owned by the main window; start-up calls it once.
TAboutBox& CreateAboutBox(QWidget* owner);

// Help, "&About...": shows the About box modally, making it first if start-up did not.
void ShowAboutBox(QWidget* owner);
