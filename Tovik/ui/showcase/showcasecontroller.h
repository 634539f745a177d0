#pragma once

#include "ui/art/artfolder.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class StatusLine;
class ShowcaseCardView;

// The showcase panel: two website cards under the storybook header and a status line that
// tells when an address could not be opened.
class ShowcaseController : public QObject {
    Q_OBJECT
public:
    /// Hands a web address to the browser without waiting, answering whether that got under
    /// way; later tells its second argument whether it went through.
    using Opener = std::function<bool(const QUrl &, std::function<void(bool)>)>;

    /// A controller for the two sites, with previews from `art`.
    ShowcaseController(QString hubURL, QString yoskURL, ArtFolder art, Opener open,
                       QObject *parent = nullptr);
    ~ShowcaseController() override;

    /// Builds the panel's content once; the caller takes it.
    QWidget *makeView();
    /// One card: preview picture, serif title and italic detail; a click opens `url`.
    ShowcaseCardView *card(const QString &title, const QString &detail, const QString &preview, const QString &url);
    /// Opens the card's address; a failure, now or once the browser's opener reports it,
    /// shows "Could not open item" for good.
    void openCard(ShowcaseCardView *card);

    const QString &hubURL() const { return m_hubURL; }
    const QString &yoskURL() const { return m_yoskURL; }
    /// The status line.
    StatusLine *status() const { return m_status; }

Q_SIGNALS:
    /// A card's address is about to go to the browser, whose window may come up any moment.
    void opening();
    /// A card's address could not be opened, and the status line says so.
    void openFailed();

private:
    void showOpenFailed();

    const QString m_hubURL;
    const QString m_yoskURL;
    const ArtFolder m_art;
    Opener m_open;
    std::unique_ptr<StatusLine> m_unplacedStatus; // until the view takes it
    StatusLine *m_status;
};
