// One behaviour tick in a steady pose, with the real artwork. A steady pose must decode
// no file and scale no image: the benchmark fails if either happens while it runs.
#include "ui/app/petcontroller.h"
#include "ui/owl/petimageview.h"
#include "ui/owl/petwindow.h"
#include "core/session/platformservices.h"
#include "platform/windowplatform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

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

void steadyTick(benchmark::State &state, Move move)
{
    BenchServices services;
    PetController controller(services);
    controller.applicationDidFinishLaunching();
    controller.timer()->stop();
    Settings settings;
    settings.sitAfter = std::numeric_limits<qint64>::max() - 1;
    settings.sleepAfter = std::numeric_limits<qint64>::max();
    settings.idleFrameInterval = 1;
    settings.steps = {Step{move, std::numeric_limits<qint64>::max()}};
    controller.setSettings(settings);
    controller.setStepIndex(0);
    for (int i = 0; i < 8; ++i) // every frame of the pose once: decoded and prepared
        controller.tick();
    const quint64 decodes = controller.imageCache().decodeCount();
    const quint64 scalings = controller.petWindow()->imageView()->scaleCount();
    for (auto _ : state)
        controller.tick();
    state.counters["decodes"] = double(controller.imageCache().decodeCount() - decodes);
    state.counters["scalings"] = double(controller.petWindow()->imageView()->scaleCount() - scalings);
    if (controller.imageCache().decodeCount() != decodes || controller.petWindow()->imageView()->scaleCount() != scalings)
        state.SkipWithError("a steady pose decoded or scaled an image");
}

void sleepingTick(benchmark::State &state)
{
    BenchServices services;
    PetController controller(services);
    controller.applicationDidFinishLaunching();
    controller.timer()->stop();
    controller.showSit();
    controller.showSleep();
    for (int i = 0; i < 8; ++i)
        controller.tick();
    const quint64 decodes = controller.imageCache().decodeCount();
    quint64 restartDecodes = 0; // the restart sits down again: the sitting frames, let go in sleep
    for (auto _ : state) {
        controller.tick();
        if (controller.behaviour().sleepSeconds() > 1700) // stay asleep: start the sleep over
        {
            state.PauseTiming();
            const quint64 before = controller.imageCache().decodeCount();
            controller.showSit();
            controller.showSleep();
            for (int i = 0; i < 8; ++i)
                controller.tick();
            restartDecodes += controller.imageCache().decodeCount() - before;
            state.ResumeTiming();
        }
    }
    const quint64 sleepingDecodes = controller.imageCache().decodeCount() - decodes - restartDecodes;
    state.counters["decodes"] = double(sleepingDecodes);
    if (sleepingDecodes != 0)
        state.SkipWithError("sleeping decoded an image");
}

} // namespace

BENCHMARK_CAPTURE(steadyTick, think, Move::Think);
BENCHMARK_CAPTURE(steadyTick, walk, Move::Walk);
BENCHMARK_CAPTURE(steadyTick, idle, Move::Idle);
BENCHMARK(sleepingTick);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen display cannot shape or raise windows and says so on every frame.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
