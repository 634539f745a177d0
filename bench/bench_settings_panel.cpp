// The settings panel with a long movement sequence, as the owl opens it: a settings file of
// N steps read at start-up, the panel opened from the owl (built, shown, its posted events
// handled as the event loop would and painted, offscreen), then "+ Add step" and "Save"
// pressed (the rows changed, the file written, what was posted handled, painted). N is 10
// and the most steps a settings file may hold. Goals are judged on the main thread's CPU
// time, which a machine busy with other work changes less than the wall clock.
#include "ui/app/petcontroller.h"
#include "core/settings/settingsdocument.h"
#include "ui/panels/controlswindow.h"
#include "core/session/platformservices.h"
#include "platform/windowplatform.h"
#include "ui/settings/controlscontroller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class BenchServices final : public PlatformServices {
public:
    QString resourceFolder() const override { return QStringLiteral(TOVIK_SOURCE_RESOURCES); }
    QString dataFolder() const override { return data.path(); }
    void beep() override {}
    bool openUrl(const QUrl &, OpenFinished) override { return false; }
    WindowPlatform &windowPlatform() override
    {
        if (!platform)
            platform = WindowPlatform::create();
        return *platform;
    }
    QTemporaryDir data;
    std::unique_ptr<WindowPlatform> platform;
};

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and CPU time of one piece of work.
struct Span {
    Span() { wall.start(); }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return threadMilliseconds() - cpuStart; }
    QElapsedTimer wall;
    double cpuStart = threadMilliseconds();
};

// What the event loop does before the next paint: posted layout and deletion events.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->repaint();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures {
    double openMs = 0;
    double openCpuMs = 0;
    double addAndSaveMs = 0;
    double addAndSaveCpuMs = 0;
    bool saved = false; // the file holds the sequence with the added step
};

Figures measureOnce(int steps)
{
    BenchServices services;
    Settings settings;
    settings.steps.clear();
    for (int i = 0; i < steps; ++i)
        settings.steps.append(Step{Moves::allCases().at(i % 7), 1 + i % 30});
    const QString path = QDir(services.data.path()).filePath(QStringLiteral("Tovik/settings.json"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SettingsDocument::write(settings)) < 0)
        return {};
    file.close();

    PetController controller(services);
    controller.applicationDidFinishLaunching();
    controller.timer()->stop();

    Figures figures;
    const Span open;
    controller.openControls();
    settle(controller.controlsWindow());
    figures.openMs = open.wallMs();
    figures.openCpuMs = open.cpuMs();

    ControlsController *panel = controller.controlsController();
    const Span addAndSave;
    QTest::mouseClick(panel->addStepButton(), Qt::LeftButton);
    QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
    controller.waitForSettingsSaved(-1); // the file is written beside the panel
    settle(controller.controlsWindow());
    figures.addAndSaveMs = addAndSave.wallMs();
    figures.addAndSaveCpuMs = addAndSave.cpuMs();

    QFile written(path);
    const std::optional<Settings> back =
        written.open(QIODevice::ReadOnly) ? SettingsDocument::read(written.readAll()) : std::nullopt;
    figures.saved = back && back->steps.size() == qsizetype(steps) + (steps < SettingsDocument::kMaxSteps ? 1 : 0);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The usual limits of response time: a second keeps the user's train of thought (the panel
    // is built once per run and kept), a tenth of a second feels instant (one press).
    const double openGoal = 1000;
    const double addAndSaveGoal = 100;
    bool allMet = true;
    std::printf("%6s %16s %16s %8s %22s %16s %8s\n", "steps", "open ms (wall)", "open ms (cpu)", "goal",
                "add+save ms (wall)", "add+save (cpu)", "goal");
    for (const int steps : {10, int(SettingsDocument::kMaxSteps) - 1, int(SettingsDocument::kMaxSteps)}) {
        std::vector<double> opens, openCpus, saves, saveCpus;
        bool saved = true;
        for (int i = 0; i < rounds; ++i) {
            const Figures f = measureOnce(steps);
            opens.push_back(f.openMs);
            openCpus.push_back(f.openCpuMs);
            saves.push_back(f.addAndSaveMs);
            saveCpus.push_back(f.addAndSaveCpuMs);
            saved = saved && f.saved;
        }
        const bool met = saved && median(openCpus) <= openGoal && median(saveCpus) <= addAndSaveGoal;
        allMet = allMet && met;
        std::printf("%6d %16.1f %16.1f %8.0f %22.1f %16.1f %8.0f %s\n", steps, median(opens), median(openCpus),
                    openGoal, median(saves), median(saveCpus), addAndSaveGoal,
                    !saved ? "NOT SAVED" : met ? "met" : "MISSED");
    }
    std::printf("(at %lld steps \"+ Add step\" is disabled: the save writes the same %lld)\n",
                static_cast<long long>(SettingsDocument::kMaxSteps), static_cast<long long>(SettingsDocument::kMaxSteps));
    std::printf("peak memory: %ld MiB\n", peakKilobytes() / 1024);
    return allMet ? 0 : 1;
}
