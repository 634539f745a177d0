// Opening the journal panel and typing in its note, for notes of the same size but different
// shapes: lines of about 80 characters, one paragraph of words, and one paragraph without a
// single space. Opening is the controller's makeView, show and the first paint (offscreen); a
// keystroke is one character typed in the middle of the note, its save and the repaint.
// Goal: a note in one paragraph opens and types within 2 x the same note in lines.
#include "ui/journal/notestodocontroller.h"
#include "core/journal/notestodostore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

enum class Shape { Lines, Paragraph, OneWord };

const char *nameOf(Shape shape)
{
    switch (shape) {
    case Shape::Lines:
        return "lines of ~80";
    case Shape::Paragraph:
        return "one paragraph";
    case Shape::OneWord:
        return "one word";
    }
    return "";
}

QString note(Shape shape, qsizetype length)
{
    const QString words = QStringLiteral("Tovik's field journal: seeds, berries and a path through the woods. ");
    QString text;
    text.reserve(length);
    qsizetype lineStart = 0;
    while (text.size() < length) {
        if (shape == Shape::OneWord) {
            text += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
            continue;
        }
        text += words;
        if (shape == Shape::Lines && text.size() - lineStart >= 80) {
            text.back() = QLatin1Char('\n');
            lineStart = text.size();
        }
    }
    text.truncate(length);
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

double millisecondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double openMs = 0;
    double keyMs = 0;
    bool noteKept = true; // the panel read the note and shows it unchanged
};

// One opening of a fresh panel on the note, then `keys` keystrokes in the middle of it.
Figures measureOnce(const QString &text, int keys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
    if (!NotesTodoStore(path).save(NotesTodoData(text)))
        qFatal("could not write the journal"); // larger than the journal's limit

    Figures figures;
    QElapsedTimer timer;
    timer.start();
    NotesTodoController controller(path, {}, ArtFolder());
    std::unique_ptr<QWidget> view(controller.makeView());
    view->resize(600, 660);
    view->show();
    view->repaint();
    figures.openMs = millisecondsSince(timer);

    auto *editor = view->findChild<QPlainTextEdit *>();
    figures.noteKept = editor && controller.data().note == text;
    if (!figures.noteKept)
        return figures;
    editor->setFocus();
    QTextCursor cursor(editor->document());
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    view->repaint();
    std::vector<double> samples;
    for (int i = 0; i < keys; ++i) {
        timer.restart();
        QTest::keyClick(editor, Qt::Key_X);
        view->repaint();
        samples.push_back(millisecondsSince(timer));
    }
    figures.keyMs = median(samples);
    return figures;
}

Figures measure(Shape shape, qsizetype length, int openings)
{
    const QString text = note(shape, length);
    std::vector<double> opens;
    std::vector<double> keys;
    bool noteKept = true;
    for (int i = 0; i < openings; ++i) {
        const Figures once = measureOnce(text, 9);
        opens.push_back(once.openMs);
        keys.push_back(once.keyMs);
        noteKept = noteKept && once.noteKept;
    }
    return Figures{median(opens), median(keys), noteKept};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as soon as it is measured
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bool allMet = true;
    std::printf("%-14s %9s %10s %10s %14s %14s\n", "note", "chars", "open ms", "key ms", "open goal ms", "key goal ms");
    // The larger note is about as long as the journal file can hold (1 MiB).
    for (const qsizetype length : {qsizetype(200'000), qsizetype(1'000'000)}) {
        const Figures lines = measure(Shape::Lines, length, openings);
        allMet = allMet && lines.noteKept;
        std::printf("%-14s %9lld %10.1f %10.2f %14s %14s %s\n", nameOf(Shape::Lines), static_cast<long long>(length),
                    lines.openMs, lines.keyMs, "reference", "reference", lines.noteKept ? "" : "NOTE NOT KEPT");
        for (const Shape shape : {Shape::Paragraph, Shape::OneWord}) {
            const Figures f = measure(shape, length, openings);
            const double openGoal = 2 * lines.openMs;
            const double keyGoal = 2 * lines.keyMs;
            const bool met = f.noteKept && f.openMs <= openGoal && f.keyMs <= keyGoal;
            allMet = allMet && met;
            std::printf("%-14s %9lld %10.1f %10.2f %14.1f %14.2f %s\n", nameOf(shape), static_cast<long long>(length),
                        f.openMs, f.keyMs, openGoal, keyGoal,
                        !f.noteKept ? "NOTE NOT KEPT" : met ? "met" : "MISSED");
        }
    }
    return allMet ? 0 : 1;
}
