/*
 * Checks four Fitting functions that scale a picture to a place and position it there. Each test
 * has a table of rows, and the test body runs once per row and compares the result with the
 * expected column. The two size functions are run on the same input in whole and in fractional
 * units, so that rounding shows up only in the whole-unit answer. The two rectangle functions work
 * in fractional units alone.
 */
#include "core/geometry/fitting.h"

#include <QTest>

// QTest pairs a slot with its table by name: fittedSize() draws its rows from fittedSize_data(),
// so the two must be renamed together.
class TestFitting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fittedSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QSize>("want");
        QTest::addColumn<QSizeF>("wantF"); // the same in fractional units
        QTest::newRow("wide into a square") << QSize(400, 200) << QSize(100, 100) << QSize(100, 50) << QSizeF(100, 50);
        QTest::newRow("tall into a square") << QSize(200, 400) << QSize(100, 100) << QSize(50, 100) << QSizeF(50, 100);
        QTest::newRow("square into a square") << QSize(300, 300) << QSize(100, 100) << QSize(100, 100)
                                              << QSizeF(100, 100);
        QTest::newRow("square into a wide place") << QSize(100, 100) << QSize(300, 120) << QSize(120, 120)
                                                  << QSizeF(120, 120);
        QTest::newRow("small is enlarged") << QSize(10, 5) << QSize(100, 100) << QSize(100, 50) << QSizeF(100, 50);
        // The scale is 100 / 3, so the height is 66.67: cut to 66 in whole units, kept as 200 / 3
        // in fractional ones.
        QTest::newRow("whole units rounded down") << QSize(3, 2) << QSize(100, 100) << QSize(100, 66)
                                                  << QSizeF(100, 200.0 / 3);
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(100, 100) << QSize(0, 0) << QSizeF(0, 0);
        // One zero side is enough to make the result 0 × 0; the other side is not scaled up to the
        // place.
        QTest::newRow("picture without height") << QSize(100, 0) << QSize(100, 100) << QSize(0, 0) << QSizeF(0, 0);
        QTest::newRow("empty place") << QSize(100, 100) << QSize(0, 0) << QSize(0, 0) << QSizeF(0, 0);
    }
    void fittedSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, bounds);
        QTEST(Fitting::fittedSize(size, bounds), "want");
        // The QSizeF arguments select the fractional overload.
        QTEST(Fitting::fittedSize(QSizeF(size), QSizeF(bounds)), "wantF");
    }

    void shrunkToFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QSize>("want");
        QTest::addColumn<QSizeF>("wantF");
        // This is where the function differs from fittedSize, which would enlarge 40 × 20 to 100 ×
        // 50.
        QTest::newRow("smaller stays") << QSize(40, 20) << QSize(100, 100) << QSize(40, 20) << QSizeF(40, 20);
        QTest::newRow("exact stays") << QSize(100, 100) << QSize(100, 100) << QSize(100, 100) << QSizeF(100, 100);
        QTest::newRow("wider shrinks") << QSize(400, 100) << QSize(100, 100) << QSize(100, 25) << QSizeF(100, 25);
        QTest::newRow("taller shrinks") << QSize(50, 200) << QSize(100, 100) << QSize(25, 100) << QSizeF(25, 100);
        // The scale is 100 / 101, which gives a width of 99.0099 and 99 after rounding down.
        QTest::newRow("one side too long") << QSize(100, 101) << QSize(100, 100) << QSize(99, 100)
                                           << QSizeF(10000.0 / 101, 100);
    }
    void shrunkToFit()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, bounds);
        QTEST(Fitting::shrunkToFit(size, bounds), "want");
        QTEST(Fitting::shrunkToFit(QSizeF(size), QSizeF(bounds)), "wantF");
    }

    void fittedRect_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("want");
        const QRectF place(10, 20, 100, 100);
        // The spare height of 50 is split evenly, so y = 20 + 50 / 2 = 45.
        QTest::newRow("wide: bands above and below") << QSizeF(200, 100) << place << QRectF(10, 45, 100, 50);
        QTest::newRow("tall: bands left and right") << QSizeF(100, 200) << place << QRectF(35, 20, 50, 100);
        QTest::newRow("square fills the place") << QSizeF(20, 20) << place << QRectF(place);
        QTest::newRow("half-point margins kept") << QSizeF(54, 53) << QRectF(0, 0, 54, 54)
                                                 << QRectF(0, 0.5, 54, 53);
        // The point is 10 + 100 / 2 and 20 + 100 / 2, not the corner of the place.
        QTest::newRow("empty picture: nothing, at the centre") << QSizeF(0, 0) << place << QRectF(60, 70, 0, 0);
        QTest::newRow("empty place") << QSizeF(30, 10) << QRectF(10, 20, 0, 0) << QRectF(10, 20, 0, 0);
    }
    void fittedRect()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, bounds);
        QTEST(Fitting::fittedRect(size, bounds), "want");
    }

    void centred_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("want");
        QTest::newRow("smaller") << QSizeF(40, 20) << QRectF(0, 0, 100, 100) << QRectF(30, 40, 40, 20);
        // The margin (100 - 120) / 2 = -10 is allowed to be negative.
        QTest::newRow("larger sticks out evenly") << QSizeF(120, 100) << QRectF(0, 0, 100, 100)
                                                  << QRectF(-10, 0, 120, 100);
        QTest::newRow("odd margin") << QSizeF(99, 100) << QRectF(5, 5, 100, 100) << QRectF(5.5, 5, 99, 100);
    }
    void centred()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, bounds);
        QTEST(Fitting::centred(size, bounds), "want");
    }
};

QTEST_APPLESS_MAIN(TestFitting)
#include "tst_fitting.moc"
