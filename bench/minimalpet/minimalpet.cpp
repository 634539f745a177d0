// The yardstick for Tovik's resource use: the least a program can do to show an owl, one
// frame in a frameless translucent window, swapped every second.
// Usage: minimalpet RESOURCES
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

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
