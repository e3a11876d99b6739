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
// before it gave up tell them; a general cause where they tell none.
QString PlatformFailure(const std::vector<HeldMessage>& Held);
