#pragma once

#include <QGuiApplication>
#include <functional>
#include <memory>
#include <string>

// A program's guard over its display, for the whole process. OpenDisplay makes the application,
// and so the connection to the window system, with Qt's arguments. Meanwhile Qt's messages are
// held back; where the platform cannot start, the process ends with one line on standard error
// that gives the cause, and exit status 1, as it does where a display takes the connection and
// says nothing for ten seconds, naming that display. From then on a display that goes away ends
// the process the same way, "Program: the display was lost: ...", from whichever thread sees it
// first: Qt would leave through exit() and tear the application down under its event loop and
// render threads.
template <class Application>
std::unique_ptr<Application> OpenDisplay(int& ArgumentCount, char** Arguments,
                                         const std::string& Program);

void GuardDisplayWhile(const std::string& Program, int ArgumentCount, char** Arguments,
                       const std::function<void()>& Connect);

template <class Application>
std::unique_ptr<Application> OpenDisplay(int& ArgumentCount, char** Arguments,
                                         const std::string& Program) {
    std::unique_ptr<Application> Opened;
    GuardDisplayWhile(Program, ArgumentCount, Arguments,
                      [&] { Opened = std::make_unique<Application>(ArgumentCount, Arguments); });
    return Opened;
}
