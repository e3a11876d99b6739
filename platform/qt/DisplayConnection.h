#pragma once

#include <QApplication>
#include <memory>
#include <string>

// Opens the connection to the window system for Program, with Qt's own arguments. Qt's messages
// are held back meanwhile. Where no display answers, or the platform plugin cannot start, it
// ends the process with one line that gives the cause, and exit status 1; so it does when a
// display takes the connection and then stays silent for ten seconds.
std::unique_ptr<QApplication> ConnectToDisplay(int& ArgumentCount, char** Arguments,
                                               const std::string& Program);

// While it lives, a display that goes away ends the process with one line that says so, and
// exit status 1: Qt would otherwise leave through exit() from inside the event loop, tearing
// down the application under the loop's feet.
class LostDisplayWatch final {
  public:
    explicit LostDisplayWatch(const std::string& Program);
    ~LostDisplayWatch();
    LostDisplayWatch(const LostDisplayWatch&) = delete;
    LostDisplayWatch& operator=(const LostDisplayWatch&) = delete;

  private:
    QtMessageHandler FPrevious;
};
