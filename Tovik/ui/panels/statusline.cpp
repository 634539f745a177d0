#include "ui/panels/statusline.h"

StatusLine::StatusLine(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The role goes in the description: a fixed name would hide the text from screen readers.
    setAccessibleDescription(tr("Status", "the role of the line that tells what happened"));
}

void StatusLine::setStatus(const QString &text)
{
    // With no accessible name of its own, the label's name is its text, and the toolkit
    // announces each new text as a change of name.
    if (text != this->text())
        setText(text);
}
