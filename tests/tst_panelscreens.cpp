#include "ui/app/petcontroller.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petwindow.h"
#include "support/petfixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Runs on two offscreen screens (support/twoscreens.json): a 1440 × 900 primary and a
// 1920 × 1080 screen at twice the pixel density to its right, 180 higher.
class TestPanelScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::screens().size() != 2)
            QSKIP("needs the two-screen offscreen configuration");
    }

    void centredOnTheOwlsScreen_data()
    {
        QTest::addColumn<QRect>("owl");
        QTest::addColumn<QRect>("want");
        QTest::newRow("owl on the primary") << QRect(1100, 560, 280, 300) << QRect(395, 230, 650, 440);
        QTest::newRow("owl on the second screen") << QRect(2900, 600, 280, 300) << QRect(2075, 140, 650, 440);
        // Off every screen: the primary screen stands in.
        QTest::newRow("owl off every screen") << QRect(-5000, 4000, 280, 300) << QRect(395, 230, 650, 440);
    }
    void centredOnTheOwlsScreen()
    {
        QFETCH(QRect, owl);
        QFETCH(QRect, want);
        PetFixture pet;
        pet.controller.petWindow()->setGeometry(owl);
        pet.controller.openShowcase();
        ControlsWindow *panel = pet.controller.showcaseWindow();
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), want);
        // Dragged away and opened again: back in the centre.
        panel->move(10, 10);
        panel->close();
        pet.controller.openShowcase();
        QCOMPARE(panel->geometry(), want);
    }
};

QTEST_MAIN(TestPanelScreens)
#include "tst_panelscreens.moc"
