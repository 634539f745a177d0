#pragma once

#include <QAbstractButton>
#include <QString>

// One website card: a rounded, softly shadowed card with a preview picture, a title and a
// detail line. A click anywhere on it (picture and texts included), Return or Space while it
// has the focus, triggers it.
class ShowcaseCardView : public QAbstractButton {
    Q_OBJECT
public:
    /// A card for `url` named `title` (its accessible name; its tooltip is "Visit " + title).
    ShowcaseCardView(const QString &title, const QString &url, QWidget *parent = nullptr);

    /// The web address the card stands for, as given.
    const QString &url() const { return m_url; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_url;
    // The focus ring shows once the keyboard is in use, not on a panel opened by the mouse.
    bool m_showFocus = false;
};
