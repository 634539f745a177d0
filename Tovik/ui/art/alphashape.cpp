/*
 * Reads an image's alpha row by row to build the region it covers, and separately rewrites partly
 * transparent pixels as opaque ones. The two functions share no state and leave the image they are
 * given untouched. Both answer an empty result for a null image.
 */
#include "ui/art/alphashape.h"

#include <QList>

#include <algorithm>
#include <cmath>

QRegion alphaShape(const QImage &image, int threshold, QPoint offset)
{
    if (image.isNull())
        return {};
    // Only 32-bit formats can have their scan lines read as QRgb below; any other layout is
    // converted first.
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
                            || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal ratio = std::max<qreal>(1.0, argb.devicePixelRatio());
    // Rounding up keeps the last partial column and row: 101 device pixels at ratio 2 give 51
    // logical ones.
    const int logicalW = int(std::ceil(argb.width() / ratio));
    const int logicalH = int(std::ceil(argb.height() / ratio));
    // A threshold of 0 would count fully clear pixels as covered, and one above 255 would match
    // nothing.
    threshold = std::clamp(threshold, 1, 255);

    // Rows with the same runs as the row above extend that row's rectangles downward,
    // which keeps the region in the banded form the toolkit expects.
    QList<QRect> rects;
    qsizetype bandStart = 0;
    QList<std::pair<int, int>> previousRuns;
    QList<std::pair<int, int>> runs;
    QList<bool> covered(logicalW);
    for (int ly = 0; ly < logicalH; ++ly) {
        std::fill(covered.begin(), covered.end(), false);
        const int y0 = int(ly * ratio);
        // Neighbouring logical rows may share a device row: at ratio 1.5, row 0 reads device rows
        // 0 and 1, and row 1 reads 1 and 2.
        const int y1 = std::min(argb.height(), std::max(y0 + 1, int(std::ceil((ly + 1) * ratio))));
        for (int y = y0; y < y1; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(line[x]) >= threshold)
                    covered[std::min(logicalW - 1, int(x / ratio))] = true;
            }
        }
        runs.clear();
        for (int x = 0; x < logicalW;) {
            if (!covered[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < logicalW && covered[x])
                ++x;
            runs.append({start, x - start});
        }
        // An empty row also becomes previousRuns, so equal runs on both sides of a gap start new
        // rectangles instead of stretching across it.
        if (!runs.isEmpty() && runs == previousRuns) {
            for (qsizetype i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
        } else {
            bandStart = rects.size();
            for (const auto &[start, length] : runs)
                rects.append(QRect(start + offset.x(), ly + offset.y(), length, 1));
        }
        std::swap(previousRuns, runs);
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

QImage paintedOpaque(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // Clear pixels have no colour to recover and would divide by zero; opaque ones are
            // already right.
            if (alpha == 0 || alpha == 255)
                continue;
            // Premultiplied: the colour at full opacity is each channel divided by alpha.
            auto opaque = [alpha](int channel) { return std::min(255, (channel * 255 + alpha / 2) / alpha); };
            // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
            // = 128.
            line[x] = qRgba(opaque(qRed(line[x])), opaque(qGreen(line[x])), opaque(qBlue(line[x])), 255);
        }
    }
    return out;
}
