// The yardstick for Tovik's resource use: the least a program can do to show an owl, one
// frame in a frameless translucent window, swapped every second.
// Usage: minimalpet RESOURCES
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

// With TOVIK_PAINT_MARKS=1, the same first-paint mark Tovik writes, for the start-up benchmark.
class FirstPaintMark : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_marked) {
            m_marked = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::fprintf(stderr, "tovik-mark owl-painted %lld\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stderr);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_marked = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    const QPixmap frames[2] = {
        QPixmap(folder + QStringLiteral("/idle.webp")).scaled(280, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation),
        QPixmap(folder + QStringLiteral("/idle-happy3.png"))
            .scaled(280, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
    QLabel label;
    label.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    label.setAttribute(Qt::WA_TranslucentBackground);
    label.setWindowTitle(QStringLiteral("minimalpet"));
    label.setPixmap(frames[0]);
    label.resize(280, 300);
    label.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 100));
    FirstPaintMark mark;
    if (qEnvironmentVariableIntValue("TOVIK_PAINT_MARKS") == 1)
        label.installEventFilter(&mark);
    label.show();
    int shown = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] {
        shown = 1 - shown;
        label.setPixmap(frames[shown]);
    });
    timer.start(1000);
    return app.exec();
}
