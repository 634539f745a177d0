#pragma once

#include "platform/windowplatform.h"

// Platforms where the toolkit and the desktop already do the right thing (and the
// offscreen one tests run on).
class GenericWindowPlatform final : public WindowPlatform {
    Q_OBJECT
public:
    /// Keeps the tool window visible when another application is active (macOS).
    void prepareCompanionWindow(QWidget *window) override;
    /// Always true: these platforms blend translucent windows themselves.
    bool hasCompositor() const override { return true; }
};
