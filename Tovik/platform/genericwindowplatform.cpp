/*
 * Sets one widget attribute, which matters only for macOS tool windows.
 */
#include "platform/genericwindowplatform.h"

#include <QWidget>

void GenericWindowPlatform::prepareCompanionWindow(QWidget *window)
{
    window->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}
