#pragma once

#include <QApplication>

// The application object: no exception may cross the event loop, so notify()
// is the general error handler that shows an unexpected error's text.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static QString Title();
};
