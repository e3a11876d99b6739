#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// A message Qt gave while its platform plugin started.
struct HeldMessage {
    QtMsgType Type;
    QString Text;
};

// Why no platform plugin started, one cause for each that Qt tried, as the messages it gave
// before it gave up tell them; else Qt's own last word, the fatal message Fatal (a panel's
// eglfs: "Could not find DRM device!"), with the Platform asked for if one was; a general
// cause where there is none.
QString PlatformFailure(const std::vector<HeldMessage>& Held, const QString& Fatal,
                        const QString& Platform);

// Why a platform that started gave no screen to show a window on (a panel's linuxfb without a
// framebuffer): what Qt said while it started, or a general cause.
QString NoScreen(const QString& Platform, const std::vector<HeldMessage>& Held);
