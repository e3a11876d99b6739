#include "DisplayGuard.h"

#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "DisplayProbe.h"
#include "PlatformFailure.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr std::chrono::seconds AnswerBound(10);

// What the message handler needs. It is made once and never freed: Qt's threads may give a
// message at any time until the process ends, after main() has returned too, so the handler
// stays installed and its state stays valid.
struct Guard {
    std::string Program;
    std::mutex Mutex;
    // Guarded by Mutex from here on; PassedOn is set once, before any message can read it.
    QtMessageHandler PassedOn = nullptr;
    bool Holding = false;
    QString Platform;  // the one asked for, while holding; empty for Qt's default
    std::vector<HeldMessage> Held;
#if QT_CONFIG(xcb)
    xcb_connection_t* X11 = nullptr;  // while the application lives
#endif
    QString X11Name;
    QString WaylandName;
};

std::atomic<Guard*> Installed{nullptr};

std::string EnvironmentValue(const char* Name) {
    return qEnvironmentVariable(Name).toStdString();
}

[[noreturn]] void EndWith(const std::string& Program, const QString& Line) {
    // One line, once: a second thread to come here waits for the first one's exit.
    static std::atomic_flag Ending = ATOMIC_FLAG_INIT;
    if (Ending.test_and_set())
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    std::fprintf(stderr, "%s: %s\n", Program.c_str(), Line.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// What was lost, where this message comes with a display gone; called with the mutex held.
std::optional<QString> LossIn(const Guard& State, const QString& Message) {
#if QT_CONFIG(xcb)
    // Qt says so before it leaves, from the main thread or from one that draws; the connection
    // itself tells whether it broke.
    if (State.X11 && xcb_connection_has_error(State.X11))
        return "the connection to the X server at DISPLAY=" + State.X11Name + " broke";
#endif
    // Qt 6.4 gives no handle to its Wayland connection to ask; its message is what it offers.
    if (!State.WaylandName.isNull() && Message.startsWith("The Wayland connection"))
        return "the connection to the Wayland compositor at WAYLAND_DISPLAY=" + State.WaylandName +
               " broke";
    return std::nullopt;
}

void Handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    Guard& State = *Installed.load(std::memory_order_acquire);
    QtMessageHandler PassedOn = nullptr;
    {
        const std::lock_guard Lock(State.Mutex);
        if (State.Holding) {
            // Qt gives up on its platform with a fatal message; our line says why instead.
            if (Type == QtFatalMsg)
                EndWith(State.Program, "cannot open a display: " +
                                           PlatformFailure(State.Held, Message, State.Platform));
            State.Held.push_back({Type, Message});
            return;
        }
        if (const std::optional<QString> Lost = LossIn(State, Message))
            EndWith(State.Program, "the display was lost: " + *Lost);
        PassedOn = State.PassedOn;
    }
    PassedOn(Type, Context, Message);
}

Guard& Install(const std::string& Program) {
    if (Guard* State = Installed.load(std::memory_order_acquire)) return *State;
    auto* State = new Guard;
    State->Program = Program;
    Installed.store(State, std::memory_order_release);
    // Another thread's message may come as soon as the handler is in: it waits here until the
    // handler it passes on to is known. Qt gives its default back where no other was installed.
    const std::lock_guard Lock(State->Mutex);
    State->PassedOn = qInstallMessageHandler(Handle);
    return *State;
}

// The platform Qt will start: its -platform argument, else QT_QPA_PLATFORM.
std::string PlatformNamed(int ArgumentCount, char** Arguments) {
    for (int Index = 1; Index + 1 < ArgumentCount; ++Index) {
        const std::string Argument = Arguments[Index];
        if (Argument == "-platform" || Argument == "--platform") return Arguments[Index + 1];
    }
    return EnvironmentValue("QT_QPA_PLATFORM");
}

// While the application connects: each display it may be connecting to is asked on a
// connection of the guard's own, and one that has taken the connection and said nothing for the
// whole bound ends the process, named. A start that is slow for any other reason is not ended.
class AnswerDeadline final {
  public:
    AnswerDeadline(const std::string& Program, std::vector<DisplayEndpoint> Displays)
        : FDisplays(std::move(Displays)), FWatch([this, Program] { Watch(Program); }) {}
    ~AnswerDeadline() {
        FProbe.Cancel();
        FWatch.join();
    }
    AnswerDeadline(const AnswerDeadline&) = delete;
    AnswerDeadline& operator=(const AnswerDeadline&) = delete;

  private:
    void Watch(const std::string& Program) {
        const std::vector<std::string> Silent = FProbe.Silent(FDisplays, AnswerBound);
        if (Silent.empty()) return;
        QStringList Named;
        for (const std::string& Each : Silent) Named << QString::fromStdString(Each);
        EndWith(Program, "cannot open a display: " + Named.join(" and ") +
                             " took the connection and did not answer within " +
                             QString::number(AnswerBound.count()) + " seconds");
    }

    std::vector<DisplayEndpoint> FDisplays;
    DisplayProbe FProbe;
    std::thread FWatch;
};

// The application stands: from now on a lost display is watched for, on the connection it uses.
void Watch(Guard& State) {
    {
        const std::lock_guard Lock(State.Mutex);
        const QString Platform = QGuiApplication::platformName();
        // A platform that started but found no screen (linuxfb without a framebuffer) would
        // abort at the first window; the one line says so now, with what Qt said meanwhile.
        if (qGuiApp && QGuiApplication::screens().isEmpty())
            EndWith(State.Program, "cannot open a display: " + NoScreen(Platform, State.Held));
#if QT_CONFIG(xcb)
        if (auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            State.X11 = X11->connection();
            State.X11Name = qEnvironmentVariable("DISPLAY");
        }
#endif
        if (Platform.startsWith("wayland")) {
            const QString Name = qEnvironmentVariable("WAYLAND_DISPLAY");
            State.WaylandName = Name.isEmpty() ? QStringLiteral("wayland-0") : Name;
        }
    }
    // The held messages go on outside the lock, in case the handler before ours logs too; the
    // holding ends once none is left, so that each thread's messages keep their order.
    for (;;) {
        std::vector<HeldMessage> Held;
        {
            const std::lock_guard Lock(State.Mutex);
            if (State.Held.empty()) {
                State.Holding = false;
                break;
            }
            Held.swap(State.Held);
        }
        for (const HeldMessage& Message : Held) State.PassedOn(Message.Type, {}, Message.Text);
    }
    // The connection goes with the application; Qt calls this as the application is destroyed,
    // before it closes the connection.
    qAddPostRoutine([] {
        Guard& Ending = *Installed.load(std::memory_order_acquire);
        const std::lock_guard Lock(Ending.Mutex);
#if QT_CONFIG(xcb)
        Ending.X11 = nullptr;
#endif
        Ending.WaylandName = QString();
    });
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, the leak check runs once main() has returned and the program's own
// objects are gone, but before the libraries tear themselves down. At the exit proper it would
// judge Qt's teardown midway: the thread that Qt's D-Bus module stops in its exit-time
// destructor can still be ending when Qt Core deletes the key of its threads' data, and that
// thread's data is then never freed: a leak, seen now and then on a loaded machine.
void CheckLeaksBeforeLibrariesEnd() {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        // Registered last, so run first of the handlers at the exit.
        std::atexit(__lsan_do_leak_check);
    });
}
#endif

}  // namespace

void GuardDisplayWhile(const std::string& Program, int ArgumentCount, char** Arguments,
                       const std::function<void()>& Connect) {
#ifndef _WIN32
    // A write to a display that has just gone would end the process with SIGPIPE before the
    // connection could tell it broke: the write fails instead, and the one line follows.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Guard& State = Install(Program);
    {
        const std::lock_guard Lock(State.Mutex);
        State.Holding = true;
        State.Platform = QString::fromStdString(PlatformNamed(ArgumentCount, Arguments));
    }
    {
        const AnswerDeadline Deadline(
            Program,
            DisplaysToProbe({PlatformNamed(ArgumentCount, Arguments), EnvironmentValue("DISPLAY"),
                             EnvironmentValue("WAYLAND_DISPLAY"),
                             EnvironmentValue("XDG_RUNTIME_DIR")}));
        Connect();
    }
#if defined(__SANITIZE_ADDRESS__)
    CheckLeaksBeforeLibrariesEnd();
#endif
    Watch(State);
}
