#include <QMdiArea>
#include <QtTest>

#include "gui/app/main_form.h"

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void opensAndClosesCleanly()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("TOLVAR 2013"));
        QVERIFY(form.ClientArea() != nullptr);
        QVERIFY(form.close());
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
