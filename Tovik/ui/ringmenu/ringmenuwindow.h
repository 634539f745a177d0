#pragma once

#include "core/geometry/frame.h"
#include "ui/ringmenu/ringmenuart.h"
#include "core/behaviour/ringreststate.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

class QUrl;
class RingMenuActions;
class RingButton;
class RingMenuLabel;
class StoryOwlButton;
class WebsiteBadge;
class WindowPlatform;
class BranchBackdropView;

// The owl's action menu: a transparent floating panel, 520 × 470, in which a painted
// branch carries six picture buttons on cords with captions, and a night owl in the middle
// opens the story website. It is built on the first opening, from art kept between
// openings, hidden when it closes and placed again for the next; it never takes the focus.
class RingMenuWindow : public QWidget {
    Q_OBJECT
public:
    /// Builds the panel centred on `centre` (global, bottom-left origin, y up), drawn from
    /// `art`, which it shares and adds to, with its rest actions set for `rest`; not yet shown.
    /// `actions` and `platform` must outlive the panel.
    RingMenuWindow(RingMenuActions &actions, WindowPlatform &platform, QPointF centre,
                   std::shared_ptr<const RingMenuArt> art, const QUrl &storyUrl, RingRestState rest);
    ~RingMenuWindow() override;

    /// Makes the hidden panel ready to show again centred on `centre` with its rest actions
    /// set for `rest`; false when it cannot be, as it draws at another pixel ratio than the
    /// screen there (a new panel is needed then).
    bool reopen(QPointF centre, RingRestState rest);

    /// Dims and disables the Sit pair while the owl sits and the Sleep pair while it sleeps.
    void setRestState(RingRestState rest);
    RingRestState restState() const { return m_restState; }

    /// The panel's frame (bottom-left origin, y up).
    Frame frame() const;

    // The parts, for the controller and for tests.
    QList<RingButton *> buttons() const { return m_buttons; }
    QList<RingMenuLabel *> captions() const { return m_captions; }
    RingButton *sitActionButton() const;
    RingButton *sleepActionButton() const;
    RingMenuLabel *sitActionCaption() const;
    RingMenuLabel *sleepActionCaption() const;
    BranchBackdropView *backdrop() const { return m_backdrop; }
    StoryOwlButton *storyOwl() const { return m_storyOwl; }
    WebsiteBadge *badge() const { return m_badge; }

    /// What is shown of the panel, and the part of it that takes presses (widget coordinates).
    QRegion drawnShape() const { return m_drawnShape; }
    QRegion pressableShape() const { return m_pressableShape; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStoryButton(RingMenuActions &actions, const QUrl &storyUrl);
    void applyRestState();
    void updateShape();
    RingMenuArt::Shapes cutShapes();
    void followCompositor();
    void setPartsComposited(bool composited);
    void followMotion();
    void forgetPointer();
    QList<QWidget *> parts() const;

    RingMenuActions &m_actions;
    WindowPlatform &m_platform;
    std::shared_ptr<const RingMenuArt> m_art;
    BranchBackdropView *m_backdrop = nullptr;
    QList<RingButton *> m_buttons;
    QList<RingMenuLabel *> m_captions;
    QPointer<RingButton> m_sitButton;
    QPointer<RingButton> m_sleepButton;
    QPointer<RingMenuLabel> m_sitCaption;
    QPointer<RingMenuLabel> m_sleepCaption;
    StoryOwlButton *m_storyOwl = nullptr;
    WebsiteBadge *m_badge = nullptr;
    Frame m_frame;
    RingRestState m_restState;
    bool m_composited = true;
    qreal m_cutRatio = 0; // the pixel ratio the shapes were last cut for
    QRegion m_drawnShape;
    QRegion m_pressableShape;
};
