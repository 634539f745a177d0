#pragma once

#include "ui/app/petcontroller.h"
#include "ui/owl/petwindow.h"
#include "support/posekeys.h"
#include "support/testresources.h"

#include <QDir>
#include <QFile>
#include <QTimer>

// A started owl with a complete set of test art, whose timers never fire by themselves:
// tests call tick() and the blink step directly.
struct PetFixture {
    /// The art names every pose uses.
    static QStringList allArt()
    {
        QStringList names;
        for (Move move : Moves::allCases())
            names += Moves::frames(move);
        names += PetBehaviour::sleepFrames();
        names += PetBehaviour::sitFrames();
        names.removeDuplicates();
        return names;
    }

    /// Starts with `settingsJson` as the settings file (none when empty), without `missingArt`.
    explicit PetFixture(const QByteArray &settingsJson = {}, const QStringList &missingArt = {})
        : controller(env)
    {
        env.addImages(allArt());
        for (const QString &name : missingArt)
            env.removeImage(name);
        if (!settingsJson.isEmpty()) {
            QDir().mkpath(QFileInfo(controller.settingsURL()).absolutePath());
            QFile file(controller.settingsURL());
            if (file.open(QIODevice::WriteOnly))
                file.write(settingsJson);
        }
        controller.applicationDidFinishLaunching();
        controller.timer()->stop();
    }

    /// Starts with the complete test art on `platform`, in place of the display's own.
    explicit PetFixture(WindowPlatform &platform)
        : controller(env)
    {
        env.platform = &platform;
        env.addImages(allArt());
        controller.applicationDidFinishLaunching();
        controller.timer()->stop();
    }

    /// Runs `count` ticks and answers the frame shown after the last.
    QString tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            controller.tick();
        return controller.shownFrame();
    }

    TestServices env;
    PetController controller;
};
