/*
 * Exercises the decoded-image cache against real files in a temporary art folder: what an image
 * costs, when a decode is repeated and which entries are let go. Tests that need files get them
 * through TestServices, which is created before the cache that reads its folder. Images are
 * requested by bare file name, and the results are judged from the returned QImage and the cache's
 * own counters. No state passes from one test to the next, as each builds its own cache.
 */
#include "ui/art/imagecache.h"
#include "support/testresources.h"

#include <QGuiApplication>
#include <QTest>

#include <sys/stat.h>

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row and reads the columns with QFETCH.
class TestImageCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cost_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("decodeEdge");
        QTest::addColumn<qsizetype>("cost");
        // Cost is width times height times 4 bytes per pixel: 280 * 280 * 4 = 313600. A decode
        // edge of 0 leaves the image at its own size.
        QTest::newRow("280 png at its own size") << "a.png" << 280 << 0 << qsizetype(313600);
        QTest::newRow("280 webp at its own size") << "a.webp" << 280 << 0 << qsizetype(313600);
        // Cost follows the decoded size and not the file's: a 560 image reduced to 280 costs the
        // same 313600 as one stored at 280.
        QTest::newRow("560 png decoded for 280") << "b.png" << 560 << 280 << qsizetype(313600);
        QTest::newRow("560 webp decoded for 280") << "b.webp" << 560 << 280 << qsizetype(313600);
        QTest::newRow("560 webp decoded for 150") << "c.webp" << 560 << 150 << qsizetype(150 * 150 * 4);
        // The decode edge is an upper bound, so a 100 pixel image asked for at 280 stays at 100
        // and costs 40000.
        QTest::newRow("small art is not enlarged") << "d.png" << 100 << 280 << qsizetype(100 * 100 * 4);
        QTest::newRow("1 pixel") << "e.png" << 1 << 0 << qsizetype(4);
    }
    void cost()
    {
        QFETCH(QString, name);
        QFETCH(int, edge);
        QFETCH(int, decodeEdge);
        QFETCH(qsizetype, cost);
        TestServices env;
        QVERIFY(env.addImage(name, edge));
        ImageCache cache(ArtFolder(env.resourceFolder()));
        cache.setTotalCostLimit(0x3000000);
        cache.setDecodeSize(decodeEdge, 1.0);
        const QImage image = cache.image(name);
        QVERIFY(!image.isNull());
        QCOMPARE(ImageCache::costOf(image), cost);
        // With a single entry held, the running total must equal that image's own cost.
        QCOMPARE(cache.totalCost(), cost);
        QVERIFY(image.hasAlphaChannel());
    }

    void undecodableExtensions_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QStringList>("want");
        const QStringList art{"idle.webp", "idle-happy3.png", "sitting.webp", "showcase-yosk.jpg"};
        QTest::newRow("every decoder") << art << QStringList{"png", "jpg", "jpeg", "webp"} << QStringList{};
        QTest::newRow("no WebP plugin") << art << QStringList{"png", "jpg", "jpeg"} << QStringList{"webp"};
        // The art has two webp names, listed before the jpg, yet the result is jpg, webp: each
        // extension is reported once, in sorted order.
        QTest::newRow("nothing but PNG") << art << QStringList{"png"} << QStringList{"jpg", "webp"};
        // Extensions are compared without regard to case and reported in lower case.
        QTest::newRow("upper-case name") << QStringList{"IDLE.WEBP"} << QStringList{"png"} << QStringList{"webp"};
        // A name without an extension adds nothing to the result.
        QTest::newRow("no extension") << QStringList{"idle"} << QStringList{"png"} << QStringList{};
        QTest::newRow("no art") << QStringList{} << QStringList{} << QStringList{};
    }
    void undecodableExtensions()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, formats);
        QList<QByteArray> decoders;
        for (const QString &format : formats)
            decoders.append(format.toLatin1());
        QTEST(ImageCache::undecodableExtensions(names, decoders), "want");
    }

    void specialFilesAreNotRead()
    {
        // A FIFO in the art's place would block the decoder until a writer came.
        TestServices env;
        const QString path = QDir(env.resourceFolder()).filePath(QStringLiteral("idle.webp"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        ImageCache cache(ArtFolder(env.resourceFolder()));
        // A cache that opened the FIFO would hang here instead of failing the comparison.
        QVERIFY(cache.image(QStringLiteral("idle.webp")).isNull());
    }

    void hitIsServedWithoutTheFile()
    {
        TestServices env;
        QVERIFY(env.addImage(QStringLiteral("idle.webp")));
        ImageCache cache(ArtFolder(env.resourceFolder()));
        cache.setTotalCostLimit(0x3000000);
        const QImage first = cache.image(QStringLiteral("idle.webp"));
        // With the file gone, a second read could only give a null image, so a matching key has to
        // come from the cache.
        QVERIFY(env.removeImage(QStringLiteral("idle.webp")));
        const QImage again = cache.image(QStringLiteral("idle.webp"));
        QCOMPARE(again.cacheKey(), first.cacheKey()); // the same decoded pixels, no new decode
    }

    void keepOnlyDropsTheOthers_data()
    {
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("held"); // sorted
        QTest::addColumn<int>("dropped");
        QTest::newRow("some") << QStringList{"sad.webp", "idle.webp"} << QStringList{"idle.webp", "sad.webp"} << 1;
        QTest::newRow("all") << QStringList{"sad.webp", "idle.webp", "coaching.webp"}
                             << QStringList{"coaching.webp", "idle.webp", "sad.webp"} << 0;
        // Names to keep that are not in the cache are passed over, not loaded: all 3 entries go
        // and nothing takes their place.
        QTest::newRow("names not held") << QStringList{"walking.webp"} << QStringList{} << 3;
        QTest::newRow("none") << QStringList{} << QStringList{} << 3;
    }
    void keepOnlyDropsTheOthers()
    {
        QFETCH(QStringList, kept);
        QFETCH(QStringList, held);
        QFETCH(int, dropped);
        TestServices env;
        const QStringList names{"idle.webp", "sad.webp", "coaching.webp"};
        ImageCache cache(ArtFolder(env.resourceFolder()));
        cache.setTotalCostLimit(0x3000000);
        for (const QString &name : names) {
            QVERIFY(env.addImage(name));
            QVERIFY(!cache.image(name).isNull());
        }
        QCOMPARE(cache.keepOnly(kept), qsizetype(dropped));
        QStringList now;
        for (const QString &name : names) {
            // Asks with contains() because image() would decode a dropped name again and put it
            // back.
            if (cache.contains(name))
                now.append(name);
        }
        now.sort();
        QCOMPARE(now, held);
        QCOMPARE(cache.count(), held.size());
        QCOMPARE(cache.decodeCount(), quint64(names.size())); // keeping decodes nothing
    }

    void missesAreNotRemembered_data()
    {
        QTest::addColumn<QByteArray>("badContents"); // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("undecodable file") << QByteArray("not an image");
    }
    void missesAreNotRemembered()
    {
        QFETCH(QByteArray, badContents);
        TestServices env;
        const QString name = QStringLiteral("sad.webp");
        const QString path = QDir(env.resourceFolder()).filePath(name);
        if (!badContents.isEmpty()) {
            // The inner scope closes the file, which flushes the bad bytes to disk before the
            // cache reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(badContents);
        }
        ImageCache cache(ArtFolder(env.resourceFolder()));
        cache.setTotalCostLimit(0x3000000);
        QVERIFY(cache.image(name).isNull());
        QCOMPARE(cache.count(), 0);
        // The result is not checked, since in the missing-file row there is nothing to remove.
        QFile::remove(path);
        QVERIFY(env.addImage(name));
        QVERIFY(!cache.image(name).isNull());
        QCOMPARE(cache.count(), 1);
    }

    void noFolderLoadsNothing()
    {
        ImageCache cache;
        QVERIFY(cache.image(QStringLiteral("idle.webp")).isNull());
    }

    void limitDropsOldEntriesButStillServesLargeOnes()
    {
        TestServices env;
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(env.addImage(QString::fromLatin1(name), 100));
        ImageCache cache(ArtFolder(env.resourceFolder()));
        // Each 100 pixel image costs 40000, so the limit is 80000. The third would bring the total
        // to 120000, so one entry has to go.
        cache.setTotalCostLimit(2 * 100 * 100 * 4); // room for two
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(!cache.image(QString::fromLatin1(name)).isNull());
        QCOMPARE(cache.count(), 2);
        QVERIFY(cache.totalCost() <= cache.totalCostLimit());

        // 300 * 300 * 4 = 360000, more than the whole limit of 80000.
        QVERIFY(env.addImage(QStringLiteral("huge.png"), 300));
        QVERIFY(!cache.image(QStringLiteral("huge.png")).isNull()); // dearer than the limit: shown, not kept
        QVERIFY(cache.totalCost() <= cache.totalCostLimit());
    }

    void newDecodeSizeDecodesAgain()
    {
        TestServices env;
        QVERIFY(env.addImage(QStringLiteral("idle.webp"), 560));
        ImageCache cache(ArtFolder(env.resourceFolder()));
        cache.setTotalCostLimit(0x3000000);
        cache.setDecodeSize(280, 1.0);
        QCOMPARE(cache.image(QStringLiteral("idle.webp")).size(), QSize(280, 280));
        // The edge counts device pixels: 520 at ratio 2.0 gives a 520 pixel image, not 1040, which
        // is drawn 260 units wide.
        cache.setDecodeSize(520, 2.0);
        // Changing the decode size empties the cache at once, so an image of the old size cannot
        // be served afterwards.
        QCOMPARE(cache.count(), 0);
        const QImage hiDpi = cache.image(QStringLiteral("idle.webp"));
        QCOMPARE(hiDpi.size(), QSize(520, 520));
        QCOMPARE(hiDpi.devicePixelRatio(), 2.0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // image plug-ins (WebP) are found through the application
    TestImageCache test;
    // qExec returns the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_imagecache.moc"
