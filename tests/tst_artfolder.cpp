/*
 * Checks what ArtFolder answers for a file name, both whether an entry is there and what image it
 * decodes to. One test lays a single kind of entry at a fixed name and compares has() with the
 * outcome of read(). The other writes a picture of known size and checks the pixel size, ratio and
 * alpha channel that read() gives back. Table rows supply the inputs, and each run builds its own
 * temporary folder, so rows leave no files for one another.
 */
#include "ui/art/artfolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A picture of `size`: an opaque disc on a transparent ground, in the format its name says.
bool writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so the ground has to be cleared before the disc
    // is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(Qt::darkYellow);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    painter.end();
    // The format is passed explicitly; a name without the .webp ending gets PNG data. The result
    // is false when the image cannot be written, for instance without a WebP plug-in.
    return image.save(path, path.endsWith(QLatin1String(".webp")) ? "WEBP" : "PNG");
}

} // namespace

class TestArtFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presence_data()
    {
        QTest::addColumn<QString>("entry"); // what lies at the asked name
        QTest::addColumn<bool>("withFolder"); // false: an art folder without a path
        QTest::addColumn<bool>("has");
        QTest::addColumn<bool>("reads");
        QTest::newRow("picture") << "picture" << true << true << true;
        QTest::newRow("missing file") << "nothing" << true << false << false;
        QTest::newRow("folder named like a frame") << "folder" << true << false << false;
        QTest::newRow("link to a picture") << "link to picture" << true << true << true;
        QTest::newRow("link to a folder") << "link to folder" << true << false << false;
        QTest::newRow("dangling link") << "dangling link" << true << false << false;
        QTest::newRow("FIFO: never opened") << "fifo" << true << false << false;
        // The one row where the two answers part: has() goes by the entry being a file, while
        // read() must give a null image when the bytes do not decode.
        QTest::newRow("undecodable file") << "garbage" << true << true << false;
        // The working folder holds the picture: a missing path must not mean "here".
        QTest::newRow("no art folder") << "picture" << false << false << false;
    }
    void presence()
    {
        QFETCH(QString, entry);
        QFETCH(bool, withFolder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("idle.webp");
        const QString path = dir.filePath(name);
        QVERIFY(writePicture(dir.filePath(QStringLiteral("other.png")), QSize(8, 8)));
        // "nothing" matches no branch, so the asked name stays free while other.png still lies
        // beside it.
        if (entry == QLatin1String("picture")) {
            QVERIFY(writePicture(path, QSize(8, 8)));
        } else if (entry == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (entry == QLatin1String("link to picture")) {
            // The link ends in .webp but leads to PNG data, so this row passes only if the suffix
            // alone does not decide the decoder.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.png")), path));
        } else if (entry == QLatin1String("link to folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), path));
        } else if (entry == QLatin1String("dangling link")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.webp")), path));
        } else if (entry == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally blocks until a writer comes, and none does here:
            // code that opened it would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (entry == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const ArtFolder art = withFolder ? ArtFolder(dir.path()) : ArtFolder();
        // Both answers are stored before anything is compared. A failing QTEST returns at once,
        // which would leave the process inside a temporary folder about to be deleted.
        const bool has = art.has(name);
        const QImage read = art.read(name);
        QVERIFY(QDir::setCurrent(before));
        QTEST(has, "has");
        QTEST(!read.isNull(), "reads");
    }

    void decode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("size"); // asked for; empty: the file's own
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("want");
        QTest::newRow("own size") << "a.png" << QSize(560, 560) << QSize() << 1.0 << QSize(560, 560);
        QTest::newRow("own size at a ratio") << "a.png" << QSize(560, 560) << QSize() << 2.0 << QSize(560, 560);
        QTest::newRow("webp decoded down") << "a.webp" << QSize(560, 560) << QSize(280, 280) << 1.0 << QSize(280, 280);
        // The asked size counts device pixels: 520 at ratio 2.0 stays 520, not 1040. The ratio is
        // only recorded on the image.
        QTest::newRow("webp for a HiDPI screen") << "a.webp" << QSize(560, 560) << QSize(520, 520) << 2.0
                                                 << QSize(520, 520);
        // The smaller factor wins, keeping the proportions: min(100/400, 100/200) = 0.25 gives 100
        // x 50.
        QTest::newRow("wide into a square") << "a.png" << QSize(400, 200) << QSize(100, 100) << 1.0 << QSize(100, 50);
        QTest::newRow("tall into a wide place") << "a.png" << QSize(200, 400) << QSize(300, 100) << 1.0
                                                << QSize(50, 100);
        QTest::newRow("smaller is not enlarged") << "a.png" << QSize(100, 100) << QSize(280, 280) << 2.0
                                                 << QSize(100, 100);
        // The width scales to 1 * 280/300 = 0.93, which cut to a whole number would be 0 and leave
        // an empty image.
        QTest::newRow("thin keeps one pixel") << "a.png" << QSize(1, 300) << QSize(280, 280) << 1.0 << QSize(1, 280);
    }
    void decode()
    {
        QFETCH(QString, name);
        QFETCH(QSize, picture);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath(name), picture));
        const QImage image = ArtFolder(dir.path()).read(name, size, ratio);
        QVERIFY(!image.isNull());
        QTEST(image.size(), "want");
        QCOMPARE(image.devicePixelRatio(), ratio);
        // The transparent ground has to survive decoding and scaling.
        QVERIFY(image.hasAlphaChannel());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // image plug-ins (WebP) are found through the application
    TestArtFolder test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_artfolder.moc"
