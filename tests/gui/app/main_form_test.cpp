#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "gui/app/jpeg_image.h"
#include "gui/app/main_form.h"
#include "gui/tables/string_grid.h"
#include "gui/tables/table_form.h"
#include "support/message_box_answerer.h"

namespace {

std::string FileBytes(const QString& relativePath)
{
    QFile file(ResourcePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { watchdog_ = std::make_unique<ModalDialogWatchdog>(); }
    void cleanup()
    {
        QVERIFY2(!watchdog_->tripped, qPrintable(watchdog_->what));
        watchdog_.reset();
    }

    void opensAndClosesCleanly()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("TOLVAR 2013.4.5 - NewWall.tv4d"));
        QVERIFY(form.ClientArea() != nullptr);
        QVERIFY(form.close());
    }

    void createsTheTablesAndTheDefaultProject()
    {
        TMainForm form;
        QCOMPARE(form.Tables().size(), size_t{19});
        // Rows come with the project, at the first show.
        QCOMPARE(form.Table("NewSoil").RowCount(), 0);
        form.show();
        QCOMPARE(ProgramData->Main(), &form.State());
        QCOMPARE(ProgramData->FileName, std::string("NewWall.tv4d"));
        TGridTable& soil = form.Table("NewSoil");
        QCOMPARE(soil.RowCount(), 1);
        QCOMPARE(soil.Cell(0, 0).GetInteger(), 1);
        QVERIFY(soil.Cell(2, 0).AsTable());
        QCOMPARE(soil.Cell(2, 0).AsTable()->Caption, std::string("Clay"));
        QCOMPARE(form.Table("PYMod").RowCount(), 2);
        QVERIFY(!form.State().IsModified());
    }

    void setsTheTableCommentsWordForWord_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("comments");
        const QString interpolation = QStringLiteral(
            "Linear interpolation (when selected) is performed from START node of previous line "
            "to END node of the following line.");
        QTest::newRow("PileSect")
            << "PileSect"
            << "The nodal number at the top of the wall is set to be 0.\r"
               "Values of Flexural Stiffness (EI) must be specified for all nodes of the wall.\r" +
                   interpolation;
        QTest::newRow("BoundCond") << "BoundCond"
                                   << "The concentrated loads are applied at nodal points only "
                                      "(including the specified START and END nodes).\r" +
                                          interpolation;
        QTest::newRow("SoilStrength") << "SoilStrength"
                                      << "The spring stiffnesses are applied at nodal points only "
                                         "(including the specified START and END nodes).\r" +
                                             interpolation;
        QTest::newRow("TblRock2")
            << "TblRock2"
            << "* krm is a strain constant that seve to establish the overall stiffness of the curves";
        QTest::newRow("SurchargeTable") << "SurchargeTable"
                                        << "The unit for point load is lbs or kN \r"
                                           "The unit for line load is lbs/in. or kN/m \r"
                                           "The unit for strip load is lbs/in^2 or kN/m^2 ";
        QTest::newRow("PYCurve")
            << "PYCurve"
            << "* Use negative (-) values for deflections to the left (to backfill)\r"
               "     and positive (+) to the right (to excavation).\r"
               "Lateral movement (y) should start from negative deflection\r"
               "     (towards backfill) and gradually increase to positive\r"
               "     deflection (towards excavation) for the range of the response.\r"
               "Positive soil resistance (p) should correspond to the negative\r"
               "     soil movement (-y) and negative soil resistance (-p) should\r"
               "     correspond to the positive soil movement (y).";
        QTest::newRow("no comments") << "NewSoil" << "";
    }

    void setsTheTableCommentsWordForWord()
    {
        QFETCH(QString, table);
        QFETCH(QString, comments);
        TMainForm form;
        QCOMPARE(QString::fromStdString(form.Table(table.toStdString()).Comments), comments);
    }

    void handsTheHelpPicturesToTheirTables()
    {
        TMainForm form;
        const std::string pressure = FileBytes(PressurePictureFile);
        const std::string tieBack = FileBytes(TieBackPictureFile);
        QVERIFY(!pressure.empty());
        QVERIFY(!tieBack.empty());
        QVERIFY(form.ImagePressure() == pressure);
        QVERIFY(form.ImageTieBack() == tieBack);
        QVERIFY(form.Table("DistLoad").HelpPicture() == pressure);
        QVERIFY(form.Table("LongDist").HelpPicture() == pressure);
        QVERIFY(form.Table("SoilStrength").HelpPicture() == tieBack);
        QVERIFY(form.Table("PileSect").HelpPicture().empty());
    }

    void dataMenuOpensTheInputTables_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        QTest::newRow("DataAxLoads") << "DataAxLoads" << "&Soil Layer Data" << "Soil Layers ";
        QTest::newRow("DistributedActiveEarthPressureMenu")
            << "DistributedActiveEarthPressureMenu" << "&Distributed Active Earth Pressure"
            << "Distributed Loads ";
        QTest::newRow("ShortTerm1") << "ShortTerm1" << "Short-Term" << "Distributed Loads ";
        QTest::newRow("LongTerm1") << "LongTerm1" << "Long-Term" << "Distributed Load (Long-Term) ";
        QTest::newRow("DataSoilLayer") << "DataSoilLayer"
                                       << "&Boundary Condition on Deflection or Slope"
                                       << "Specify Deflection and Slope on Wall ";
        QTest::newRow("DataPYMod") << "DataPYMod" << "Modification &Factors for p-y Curves"
                                   << "p-y Modification Factors ";
        QTest::newRow("DataPYCurves") << "DataPYCurves" << "Sets of &External p-y Curves"
                                      << "Sets of Ext. p-y Curves ";
        QTest::newRow("DataEICurves") << "DataEICurves" << "Sets of Nonlinear Moment vs EI Curves"
                                      << "Nonlinear Moment vs EI Curves ";
        // The submenu entries of the two soil tables open only in long-term projects.
        QTest::newRow("ShortTerm2") << "ShortTerm2" << "Short-Term" << "";
        QTest::newRow("LongTerm2") << "LongTerm2" << "Long-Term" << "";
    }

    void dataMenuOpensTheInputTables()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        TMainForm form;
        form.show();
        QAction* action = form.findChild<QAction*>(entry);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        action->trigger();
        const QList<QMdiSubWindow*> children = form.ClientArea()->subWindowList();
        if (window.isEmpty()) {
            QVERIFY(children.isEmpty());
            return;
        }
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first()->windowTitle(), window);
        QCOMPARE(form.ClientArea()->activeSubWindow(), children.first());
        // A second choice brings the same window forward.
        action->trigger();
        QCOMPARE(form.ClientArea()->subWindowList().size(), 1);
    }

    void longTermSoilEntriesOpenTheirTables()
    {
        TMainForm form;
        form.show();
        ProgramData->LongTerm = true;
        form.findChild<QAction*>("DataAxLoads")->trigger();
        QVERIFY(form.ClientArea()->subWindowList().isEmpty());
        form.findChild<QAction*>("ShortTerm2")->trigger();
        form.findChild<QAction*>("LongTerm2")->trigger();
        QStringList captions;
        for (QMdiSubWindow* child : form.ClientArea()->subWindowList())
            captions << child->windowTitle();
        QCOMPARE(captions, (QStringList{"Soil Layers ", "Soil Layers (Long-Term) "}));
    }

    void openingAMenuStoresTheCellBeingTyped()
    {
        TMainForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TGridTable& modifiers = form.Table("PYMod");
        modifiers.ShowEditor();
        auto* editor = dynamic_cast<TTableForm*>(modifiers.Form());
        QLineEdit* cell = editor->Grid()->Editor();
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("3+4"));
        auto* dataMenu = form.findChild<QMenu*>("DataMenu");
        QVERIFY(dataMenu);
        emit dataMenu->aboutToShow();
        QCOMPARE(static_cast<double>(modifiers.Cell(0, 0).GetFloat()), 7.0);
        QVERIFY(form.State().IsModified());
    }

    void fileExitClosesTheWindowAndItsChildren()
    {
        TMainForm form;
        form.show();
        form.Table("PYMod").ShowEditor();
        form.Table("NewSoil").ShowEditor();
        QAction* exit = form.findChild<QAction*>("FileExit");
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("E&xit"));
        QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        exit->trigger();
        QVERIFY(!form.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return form.ClientArea()->subWindowList().isEmpty(); }));
        QCOMPARE(form.Table("PYMod").Form(), nullptr);
        QCOMPARE(form.Table("NewSoil").Form(), nullptr);
    }

private:
    std::unique_ptr<ModalDialogWatchdog> watchdog_;
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
