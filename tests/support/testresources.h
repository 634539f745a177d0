#pragma once

#include "core/session/platformservices.h"
#include "platform/windowplatform.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

// A throw-away artwork folder and data folder, with the alert sound and the browser
// recorded instead of used.
class TestServices final : public PlatformServices {
public:
    TestServices() = default;

    QString resourceFolder() const override { return noResources ? QString() : resources.path(); }
    QString dataFolder() const override { return dataFolderOverride.isEmpty() ? data.path() : dataFolderOverride; }
    void beep() override { ++beeps; }
    bool openUrl(const QUrl &url, OpenFinished finished) override
    {
        openedUrls.append(url);
        if (onOpen)
            onOpen();
        if (!acceptOpen)
            return false;
        openFinished.append(std::move(finished));
        return true;
    }

    WindowPlatform &windowPlatform() override
    {
        if (platform)
            return *platform;
        if (!displayPlatform)
            displayPlatform = WindowPlatform::create();
        return *displayPlatform;
    }

    /// Writes a small owl-like test picture: an opaque disc on a transparent square.
    bool addImage(const QString &name, int edge = 56, QColor color = Qt::darkYellow) const
    {
        QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(edge * 0.1, edge * 0.1, edge * 0.8, edge * 0.8));
        painter.end();
        const QString path = QDir(resources.path()).filePath(name);
        const char *format = name.endsWith(QLatin1String(".webp")) ? "WEBP"
                             : name.endsWith(QLatin1String(".jpg")) ? "JPEG"
                                                                    : "PNG";
        return image.save(path, format);
    }

    /// Adds every named file as a small test picture.
    void addImages(const QStringList &names) const
    {
        for (const QString &name : names)
            addImage(name);
    }

    bool removeImage(const QString &name) const { return QFile::remove(QDir(resources.path()).filePath(name)); }

    QTemporaryDir resources;
    QTemporaryDir data;
    QString dataFolderOverride; // overrides `data` when set
    bool noResources = false;
    int beeps = 0;
    QList<QUrl> openedUrls;
    std::function<void()> onOpen; // called as the browser is asked
    bool acceptOpen = true; // whether the browser's opener starts
    QList<OpenFinished> openFinished; // one for each started open, to be told later
    WindowPlatform *platform = nullptr; // the display's own when unset
    std::unique_ptr<WindowPlatform> displayPlatform; // made when first needed
};
