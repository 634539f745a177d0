// Tells which art frame a screenshot shows in a square area: every candidate is decoded
// at the area's size, laid over the background colour found at the area's top-left
// corner, and the candidate with the smallest mean difference wins.
// Usage: frameof RESOURCES X Y EDGE NAMES(comma-separated) SHOT.png...
// Prints one line per shot: "SHOT NAME DIFFERENCE".
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {

double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x]))
                   + std::abs(qBlue(la[x]) - qBlue(lb[x]));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        QTextStream(stderr) << "usage: frameof RESOURCES X Y EDGE NAMES SHOT.png...\n";
        return 2;
    }
    const QDir resources(args.at(1));
    const QRect area(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(4).toInt());
    const QStringList names = args.at(5).split(QLatin1Char(','));
    QTextStream out(stdout);
    for (const QString &shotPath : args.mid(6)) {
        const QImage shot = QImage(shotPath).convertToFormat(QImage::Format_RGB32);
        if (shot.isNull()) {
            out << shotPath << " unreadable 0\n";
            continue;
        }
        const QImage region = shot.copy(area);
        const QColor background = region.pixelColor(0, 0);
        QString best = QStringLiteral("none");
        double bestDiff = std::numeric_limits<double>::max();
        for (const QString &name : names) {
            QImageReader reader(resources.filePath(name));
            reader.setScaledSize(reader.size().scaled(area.size(), Qt::KeepAspectRatio));
            const QImage art = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage candidate(area.size(), QImage::Format_RGB32);
            candidate.fill(background);
            QPainter painter(&candidate);
            painter.drawImage(QPoint((area.width() - art.width()) / 2, (area.height() - art.height()) / 2), art);
            painter.end();
            const double diff = difference(region, candidate);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = name;
            }
        }
        out << shotPath << ' ' << best << ' ' << QString::number(bestDiff, 'f', 2) << '\n';
    }
    return 0;
}
