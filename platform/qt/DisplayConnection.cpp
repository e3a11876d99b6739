#include "DisplayConnection.h"

#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Qt takes a plain function as message handler, so what it needs lives here while it is
// installed: the program's name for our line, and the messages held back while connecting.
const std::string* ProgramName = nullptr;
std::vector<std::pair<QtMsgType, QString>>* HeldMessages = nullptr;
QtMessageHandler PassedOn = nullptr;

QString Variable(const char* Name) {
    return QString::fromLocal8Bit(qgetenv(Name));
}

// Set by the first thread to end the process: Qt's threads may each find the display gone.
std::atomic_flag Ending = ATOMIC_FLAG_INIT;

[[noreturn]] void EndWith(const QString& Line) {
    // One line, once: a second thread waits here for the first one's exit.
    while (Ending.test_and_set()) std::this_thread::sleep_for(std::chrono::seconds(1));
    std::fprintf(stderr, "%s: %s\n", ProgramName->c_str(), Line.toLocal8Bit().constData());
    std::_Exit(1);
}

// Why one platform plugin did not start, from the message Qt gave just before it gave up.
QString CauseFor(const QString& Plugin, const QString& Reason) {
    if (Plugin == "xcb" && Reason.startsWith("could not connect to display")) {
        const QString Display = Variable("DISPLAY");
        return Display.isEmpty() ? "DISPLAY is not set"
                                 : "no X server answers at DISPLAY=" + Display;
    }
    if (Plugin.startsWith("wayland") && Reason.startsWith("Failed to create wl_display")) {
        const QString Display = Variable("WAYLAND_DISPLAY");
        return "no Wayland compositor answers at WAYLAND_DISPLAY=" +
               (Display.isEmpty() ? QStringLiteral("wayland-0") : Display);
    }
    return "the Qt platform plugin \"" + Plugin + "\" cannot load" +
           (Reason.isEmpty() ? QString() : ": " + Reason);
}

// The causes, one for each platform plugin Qt tried, as its held messages tell them.
QString CausesOfFailure(const std::vector<std::pair<QtMsgType, QString>>& Held) {
    static const QRegularExpression Missing(
        R"re(^Could not find the Qt platform plugin "([^"]*)")re");
    static const QRegularExpression Unloadable(
        R"re(^Could not load the Qt platform plugin "([^"]*)")re");
    QStringList Causes;
    for (std::size_t Index = 0; Index < Held.size(); ++Index) {
        const QString& Message = Held[Index].second;
        if (const auto Match = Missing.match(Message); Match.hasMatch()) {
            Causes << "no Qt platform plugin \"" + Match.captured(1) +
                          "\" is installed (QT_QPA_PLATFORM=" + Variable("QT_QPA_PLATFORM") + ")";
        } else if (const auto Found = Unloadable.match(Message); Found.hasMatch()) {
            const QString Reason = Index > 0 ? Held[Index - 1].second : QString();
            Causes << CauseFor(Found.captured(1), Reason);
        }
    }
    return Causes.isEmpty() ? QStringLiteral("no window system answers") : Causes.join("; ");
}

void HoldMessage(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    // Qt gives up from inside its fatal message; our one line then says why.
    if (Type == QtFatalMsg) EndWith("cannot open a display: " + CausesOfFailure(*HeldMessages));
    HeldMessages->emplace_back(Type, Message);
}

void WatchForLoss(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    // Both Qt's X11 and Wayland plugins say so, then leave through exit().
    if (Message.contains("connection broke"))
        EndWith("the display was lost: " + Message.section('.', 0, 0));
    PassedOn(Type, Context, Message);
}

// Ends the process if the connection is not made within a bound: a display that accepts the
// connection and never answers would hold it in the X library forever.
class ConnectionDeadline final {
  public:
    ConnectionDeadline() : FWatch([this] { Watch(); }) {}
    ~ConnectionDeadline() {
        {
            const std::lock_guard Lock(FMutex);
            FConnected = true;
        }
        FChange.notify_one();
        FWatch.join();
    }

  private:
    void Watch() {
        std::unique_lock Lock(FMutex);
        if (FChange.wait_for(Lock, std::chrono::seconds(10), [this] { return FConnected; })) return;
        QStringList Named;
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (!Variable(Name).isEmpty()) Named << QString(Name) + "=" + Variable(Name);
        EndWith("cannot open a display: " +
                (Named.isEmpty() ? QStringLiteral("the window system") : Named.join(" and ")) +
                " did not answer within 10 seconds");
    }

    std::mutex FMutex;
    std::condition_variable FChange;
    bool FConnected = false;
    std::thread FWatch;
};

}  // namespace

std::unique_ptr<QApplication> ConnectToDisplay(int& ArgumentCount, char** Arguments,
                                               const std::string& Program) {
    std::vector<std::pair<QtMsgType, QString>> Held;
    ProgramName = &Program;
    HeldMessages = &Held;
    const QtMessageHandler Previous = qInstallMessageHandler(HoldMessage);
    std::unique_ptr<QApplication> Connected;
    {
        const ConnectionDeadline Deadline;
        Connected = std::make_unique<QApplication>(ArgumentCount, Arguments);
    }
    qInstallMessageHandler(Previous);
    HeldMessages = nullptr;
    for (const auto& [Type, Message] : Held) qt_message_output(Type, {}, Message);
    return Connected;
}

LostDisplayWatch::LostDisplayWatch(const std::string& Program) {
    ProgramName = &Program;
    // Qt gives its default handler back where no other was installed.
    FPrevious = qInstallMessageHandler(WatchForLoss);
    PassedOn = FPrevious;
}

LostDisplayWatch::~LostDisplayWatch() {
    qInstallMessageHandler(FPrevious);
}
