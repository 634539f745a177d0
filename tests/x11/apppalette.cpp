// Prints the window and text colours of the palette a Qt program gets in this environment,
// so a test can tell that a dark desktop theme really reaches Qt programs.
#include <QApplication>
#include <QPalette>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QPalette palette = QApplication::palette();
    std::printf("%d %d\n", palette.color(QPalette::Window).lightness(), palette.color(QPalette::WindowText).lightness());
    return 0;
}
