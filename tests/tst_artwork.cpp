/*
 * Decodes pictures from the source resource folder and checks format, pixel size and transparency
 * file by file, then two properties that hold between owl frames. files_data() supplies one row
 * per picture and files() checks one row at a time, while the other two tests fetch their frames
 * through load(). No state is kept between tests, so they can run alone or in any order.
 */
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>

#ifndef TOVIK_SOURCE_RESOURCES
#error "TOVIK_SOURCE_RESOURCES must name the artwork folder"
#endif

namespace {

const QString kFolder = QStringLiteral(TOVIK_SOURCE_RESOURCES);

// files_data() and the ground-line test both walk this list, so a frame added here is checked for
// size, format, transparency, footing and memory without further changes.
const QStringList kOwlFrames{
    "idle.webp",      "idle-happy3.png", "idle-playful1.png",     "idle-relaxed.png",       "walking.webp",
    "walking-1.webp", "walking-left-left.webp", "walking-left-right.webp", "thinking.webp", "coaching.webp",
    "idle-excited.png", "idle_surprised04.png", "sad.webp",        "idle-small-sad-01.png",  "sitting.webp",
    "sitting-1.webp", "sleeping.webp",   "sleeping-1.webp",       "sleeping-2.webp"};

QImage load(const QString &name)
{
    // A missing or undecodable file ends as a null image with no error text. files() has its own
    // reader, which lets it report errorString().
    QImageReader reader(QDir(kFolder).filePath(name));
    return reader.read();
}

// The lowest row holding a mostly opaque pixel (the faint ground shadow is left out).
int groundRow(const QImage &image)
{
    // The cast below needs four-byte ARGB pixels, and a PNG may decode to a palette or another
    // depth. A null image stays null, has height 0 and so ends in -1.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) >= 128)
                return y;
        }
    }
    return -1;
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void files_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("transparent");
        for (const QString &frame : kOwlFrames)
            QTest::newRow(qPrintable(frame)) << frame << QSize(560, 560)
                                             << QByteArray(frame.endsWith(".webp") ? "webp" : "png") << true;
        for (const char *ring : {"ring-sit-transparent.png", "ring-settings-transparent.png",
                                 "ring-sleep-transparent.png", "ring-notes-transparent.png",
                                 "ring-quit-transparent.png", "ring-showcase-transparent.png"})
            QTest::newRow(ring) << QString::fromLatin1(ring) << QSize(128, 128) << QByteArray("png") << true;
        for (const char *icon : {"ring-settings.png", "ring-notes.png", "ring-showcase.png"})
            QTest::newRow(icon) << QString::fromLatin1(icon) << QSize(108, 108) << QByteArray("png") << true;
        QTest::newRow("night-owl.png") << "night-owl.png" << QSize(168, 144) << QByteArray("png") << true;
        QTest::newRow("menu-branch.png") << "menu-branch.png" << QSize(1044, 350) << QByteArray("png") << true;
        QTest::newRow("showcase-hub.png") << "showcase-hub.png" << QSize(500, 288) << QByteArray("png") << false;
        QTest::newRow("showcase-yosk.jpg") << "showcase-yosk.jpg" << QSize(500, 288) << QByteArray("jpeg") << false;
    }
    void files()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);
        QFETCH(bool, transparent);
        QImageReader reader(QDir(kFolder).filePath(name));
        QCOMPARE(reader.format(), format); // the contents, not only the name
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        if (!transparent)
            return;
        // The conversion below would make an image without alpha fully opaque. The corners looked
        // at are the two top ones, x = 0 and x = 559 for an owl frame.
        QVERIFY(image.hasAlphaChannel());
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0)})
            QCOMPARE(qAlpha(argb.pixel(corner)), 0);
    }

    void owlFramesShareTheGroundLineAndFitTheCache()
    {
        qsizetype bytes = 0;
        int ground = -1;
        for (const QString &frame : kOwlFrames) {
            const QImage image = load(frame);
            QVERIFY2(!image.isNull(), qPrintable(frame));
            // The cast comes before the multiplication, so the product is worked out in qsizetype.
            // One 560 x 560 frame takes 1,254,400 bytes, and the 19 frames 23,833,600.
            bytes += qsizetype(image.width()) * image.height() * 4;
            const int row = groundRow(image);
            // The first frame sets the row that the later ones are compared with.
            if (ground < 0)
                ground = row;
            QVERIFY2(row == ground, qPrintable(QStringLiteral("%1 stands on row %2, not %3").arg(frame).arg(row).arg(ground)));
        }
        // The limit is 25,165,824 bytes. One more frame of this size would still fit (25,088,000),
        // a second would not (26,342,400).
        QVERIFY(bytes < 0x3000000 / 2); // all frames decoded together: well under the 48 MiB cache
    }

    void sitBlinkChangesOnlyTheEyes()
    {
        const QImage open = load(QStringLiteral("sitting.webp")).convertToFormat(QImage::Format_ARGB32);
        const QImage closed = load(QStringLiteral("sitting-1.webp")).convertToFormat(QImage::Format_ARGB32);
        // Equal sizes keep closed.pixel(x, y) inside its image in the loop below.
        QCOMPARE(open.size(), closed.size());
        // Uniting a null rectangle with a pixel gives just that pixel, so this grows into the
        // smallest box around the differences.
        QRect changed;
        for (int y = 0; y < open.height(); ++y) {
            for (int x = 0; x < open.width(); ++x) {
                if (open.pixel(x, y) != closed.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        // Identical pictures would leave the box null, and a null box would pass the limits below.
        // For 560 x 560 frames those are a width under 280, a height under 112 and a last row
        // under 392.
        QVERIFY(!changed.isEmpty());
        // A band across the face, well above the body.
        QVERIFY2(changed.width() < open.width() / 2 && changed.height() < open.height() / 5 && changed.bottom() < open.height() * 0.7,
                 qPrintable(QStringLiteral("changed area %1x%2 down to row %3").arg(changed.width()).arg(changed.height()).arg(changed.bottom())));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // finds the WebP plug-in
    TestArtwork test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_artwork.moc"
