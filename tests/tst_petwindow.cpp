/*
 * Builds a PetWindow and checks where it sits, how it resizes, which shapes it derives from its
 * picture and what it asks of its platform. Pictures go in through imageView()->setImage(), and
 * the effect is read back from the window's mask, pressable shape and frame. Most tests share the
 * platform in m_platform; the one that lists platform calls brings a recording platform whose
 * compositing it can switch. A slot ending in _data fills the table for the slot it is named
 * after.
 */
#include "ui/art/alphashape.h"
#include "ui/owl/petimageview.h"
#include "ui/owl/petwindow.h"
#include "core/geometry/screenspace.h"
#include "platform/windowplatform.h"
#include "support/recordingwindowplatform.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A frame of the owl: an opaque square at `at` on a transparent 280 × 280 image.
QImage owlFrame(QPoint at)
{
    QImage image(280, 280, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is returned.
    QPainter(&image).fillRect(QRect(at, QSize(60, 60)), Qt::darkRed);
    return image;
}

// Jumps a running resize to its end instead of waiting for it. A window that resized at once has
// no running animation and is left alone, so callers need not know which case they have.
void finishAnimation(PetWindow &window)
{
    QVariantAnimation *animation = window.frameAnimation();
    if (animation->state() == QAbstractAnimation::Running)
        animation->setCurrentTime(animation->duration());
}

} // namespace

class TestPetWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void constructedBottomRight()
    {
        PetWindow window(*m_platform);
        const QRect area = availableArea();
        QCOMPARE(window.geometry().size(), QSize(280, 300));
        // QRect::right() is the last column inside, hence the + 1 on both sides. In an area 1920
        // wide from x = 0, the window's right edge is at 1884 and its left at 1604.
        QCOMPARE(window.geometry().right() + 1, area.right() + 1 - 36);
        QCOMPARE(window.geometry().bottom(), area.bottom());
        QCOMPARE(window.imageView()->geometry(), QRect(0, 20, 280, 280));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void setPetSize_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QSize>("want");
        for (bool shown : {false, true}) {
            const char *state = shown ? "shown" : "hidden";
            // Heights keep the 280:300 proportion, rounded: 150 × 300 / 280 = 160.7 gives 161, and
            // 520 gives 557. The ll suffix matters, because a streamed value must have exactly the
            // column's type, qint64.
            QTest::addRow("%s 100 clamps to 150", state) << shown << 100ll << QSize(150, 161);
            QTest::addRow("%s 1000 clamps to 520", state) << shown << 1000ll << QSize(520, 557);
            QTest::addRow("%s 280", state) << shown << 280ll << QSize(280, 300);
            QTest::addRow("%s 400", state) << shown << 400ll << QSize(400, 429);
        }
    }
    void setPetSize()
    {
        QFETCH(bool, shown);
        QFETCH(qint64, size);
        QFETCH(QSize, want);
        PetWindow window(*m_platform);
        if (shown)
            window.orderFrontRegardless();
        const Frame before = window.frame();
        window.setPetSize(size);
        // While it animates, the window already reports where it is going.
        QCOMPARE(window.frame().width, double(want.width()));
        finishAnimation(window);
        const Frame after = window.frame();
        QCOMPARE(window.size(), want);
        // A resize keeps the frame's minY and its horizontal centre, so the owl grows and shrinks
        // about the middle of that edge.
        QCOMPARE(after.minY(), before.minY());
        QVERIFY2(qAbs(after.midX() - before.midX()) <= 0.5, qPrintable(QString::number(after.midX() - before.midX())));
        QCOMPARE(window.imageView()->geometry(), QRect(0, want.height() - want.width(), want.width(), want.width()));
    }

    void repeatedResizesDoNotDrift()
    {
        PetWindow window(*m_platform);
        const Frame start = window.frame();
        // Odd widths cannot keep the centre on whole pixels. If each resize started from the last
        // rounded position, the halves could add up; ending on the starting size of 280 makes the
        // two frames comparable.
        for (qint64 size : {151, 333, 150, 519, 201, 280})
            window.setPetSize(size);
        QCOMPARE(window.frame().minY(), start.minY());
        QVERIFY(qAbs(window.frame().midX() - start.midX()) <= 1.0);
    }

    void alphaShape_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QRect>("want");
        // 8 × 8 device pixels, opaque in columns 2..5 of rows 2..5, half-transparent column 6.
        QTest::newRow("1x, every visible pixel") << 1.0 << 1 << QRect(2, 2, 5, 4);
        QTest::newRow("1x, mostly opaque pixels") << 1.0 << 200 << QRect(2, 2, 4, 4);
        // At ratio 2, device columns 2..6 fall in logical columns 1..3 and rows 2..5 in logical
        // rows 1..2. Logical column 3 counts although only device column 6 of its two is visible.
        QTest::newRow("2x, logical pixels touched") << 2.0 << 1 << QRect(1, 1, 3, 2);
    }
    void alphaShape()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, threshold);
        QFETCH(QRect, want);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (int y = 2; y < 6; ++y) {
            for (int x = 2; x < 6; ++x)
                image.setPixel(x, y, qRgba(90, 60, 30, 255));
            // The format is premultiplied and setPixel stores the value as given, so no colour
            // part may exceed the alpha of 100.
            image.setPixel(6, y, qRgba(40, 30, 15, 100));
        }
        image.setDevicePixelRatio(ratio);
        // The leading :: is needed: inside the class, the test slot of the same name hides the
        // function.
        const QRegion region = ::alphaShape(image, threshold);
        QCOMPARE(region, QRegion(want));
    }

    void transparentPixelsLetPressesThrough()
    {
        PetWindow window(*m_platform);
        QImage owl(280, 280, QImage::Format_ARGB32_Premultiplied);
        owl.fill(Qt::transparent);
        QPainter(&owl).fillRect(QRect(100, 100, 80, 80), Qt::darkRed);
        window.imageView()->setImage(owl);
        // The view sits 20 points below the window's top.
        QVERIFY(window.pressableShape().xored(QRegion(100, 120, 80, 80)).isEmpty());
        QImage other(280, 280, QImage::Format_ARGB32_Premultiplied);
        other.fill(Qt::transparent);
        QPainter(&other).fillRect(QRect(0, 200, 50, 80), Qt::darkRed);
        window.imageView()->setImage(other);
        QVERIFY(window.pressableShape().xored(QRegion(0, 220, 50, 80)).isEmpty());
        // What is drawn holds every frame shown so far, so it rarely changes.
        QVERIFY(window.mask().xored(QRegion(100, 120, 80, 80) + QRegion(0, 220, 50, 80)).isEmpty());
        window.imageView()->setImage(QImage());
        // Without a picture the shape shrinks to one pixel, not to nothing: Qt takes an empty mask
        // to mean no mask at all.
        QCOMPARE(window.pressableShape().boundingRect().size(), QSize(1, 1));
        // A new size starts over.
        window.setPetSize(400);
        window.imageView()->setImage(owl);
        QCOMPARE(window.mask(), window.pressableShape());
    }

    void askedOfItsPlatform_data()
    {
        QTest::addColumn<bool>("composited");
        QTest::addColumn<bool>("compositorStops");
        QTest::addColumn<QStringList>("calls");
        const QString companion = QStringLiteral("prepareCompanion");
        const QString pressable = QStringLiteral("pressableShape");
        const QString drawn = QStringLiteral("drawnShape");
        // Each run shows two frames, then the first again. With a compositor the drawn shape
        // stops changing once every frame has been seen; without one it follows each frame.
        QTest::newRow("compositor") << true << false
                                    << QStringList{companion, pressable, drawn, pressable, drawn, pressable};
        QTest::newRow("no compositor") << false << false
                                       << QStringList{companion, pressable, drawn, pressable, drawn, pressable, drawn};
        // The third frame adds only a pressable shape, as both squares are already in the drawn
        // one. When compositing ends, both shapes are sent again without a new frame, which
        // accounts for the last two entries.
        QTest::newRow("compositor stops") << true << true
                                          << QStringList{companion, pressable, drawn, pressable, drawn,
                                                         pressable, pressable, drawn};
    }
    void askedOfItsPlatform()
    {
        QFETCH(bool, composited);
        QFETCH(bool, compositorStops);
        // Declared before the window so that it outlives it; locals are destroyed in reverse
        // order.
        RecordingWindowPlatform platform;
        platform.composited = composited;
        PetWindow window(platform);
        QCOMPARE(platform.callsFor(&window), QStringList{QStringLiteral("prepareCompanion")});
        const QImage first = owlFrame(QPoint(40, 40));
        window.imageView()->setImage(first);
        window.imageView()->setImage(owlFrame(QPoint(150, 150)));
        window.imageView()->setImage(first);
        if (compositorStops) {
            // The flag changes before the signal goes out, so a receiver that asks the platform
            // finds the new state.
            platform.composited = false;
            Q_EMIT platform.compositorChanged();
        }
        QTEST(platform.callsFor(&window), "calls");
        QCOMPARE(window.shapedForCompositor(), composited && !compositorStops);
    }

    void frameIsPreparedOncePerSize()
    {
        PetWindow window(*m_platform);
        QImage big(560, 560, QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::darkGreen);
        window.imageView()->setImage(big);
        const QImage prepared = window.imageView()->preparedImage();
        QCOMPARE(prepared.size(), QSize(280, 280) * window.devicePixelRatioF());
        // Art already at the shown size is painted as it is, without a scaled copy.
        QImage exact(280, 280, QImage::Format_ARGB32_Premultiplied);
        exact.fill(Qt::darkBlue);
        window.imageView()->setImage(exact);
        // Equal cache keys mean that both images share the same pixel data, so nothing was copied
        // or scaled.
        QCOMPARE(window.imageView()->preparedImage().cacheKey(), exact.cacheKey());
    }

private:
    // The platform of the display the tests run on (offscreen: the toolkit's own ways).
    const std::unique_ptr<WindowPlatform> m_platform = WindowPlatform::create();
};

QTEST_MAIN(TestPetWindow)
#include "tst_petwindow.moc"
