#include "DisplayGuard.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

// Qt's messages from threads that talk all through the application's start, and threads that
// give up at once: each message reaches the handler that was there before exactly once and in
// its thread's order, and giving up ends the process with one line. Run under ThreadSanitizer
// too, which then reports any race in the guard.
namespace {

std::mutex SeenMutex;
std::vector<QString> Seen;

void Remember(QtMsgType, const QMessageLogContext&, const QString& Message) {
    const std::lock_guard Lock(SeenMutex);
    Seen.push_back(Message);
}

char Name[] = "display_guard_tests";
char* Arguments[] = {Name, nullptr};

TEST(DisplayGuard, PassesEveryMessageOnOnceInEachThreadsOrderAcrossTheStart) {
    constexpr int Talkers = 4;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Remember);
    // Qt takes the first thread it meets for its main thread: this one, as in a program.
    QThread::currentThread();
    std::atomic<int> Said[Talkers] = {};
    std::atomic<bool> Stop{false};
    std::vector<std::thread> Threads;
    for (int Talker = 0; Talker < Talkers; ++Talker)
        Threads.emplace_back([&, Talker] {
            for (int Index = 0; !Stop; ++Index) {
                qInfo("talker %d says %d", Talker, Index);
                ++Said[Talker];
            }
        });
    const auto EachHasSaid = [&](const int(&AtLeast)[Talkers]) {
        for (int Talker = 0; Talker < Talkers; ++Talker)
            while (Said[Talker] < AtLeast[Talker]) std::this_thread::yield();
    };

    int ArgumentCount = 1;
    std::unique_ptr<QGuiApplication> Application;
    GuardDisplayWhile(Name, ArgumentCount, Arguments, [&] {
        // Some held back while the application starts, ...
        EachHasSaid({100, 100, 100, 100});
        Application = std::make_unique<QGuiApplication>(ArgumentCount, Arguments);
    });
    // ... and some passed on at once after.
    int After[Talkers];
    for (int Talker = 0; Talker < Talkers; ++Talker) After[Talker] = Said[Talker] + 100;
    EachHasSaid(After);
    Stop = true;
    for (std::thread& Thread : Threads) Thread.join();
    qInstallMessageHandler(nullptr);

    std::map<int, int> Next;
    const std::lock_guard Lock(SeenMutex);
    for (const QString& Message : Seen) {
        const QStringList Words = Message.split(' ');
        if (Words.size() != 4 || Words[0] != "talker") continue;
        const int Talker = Words[1].toInt();
        ASSERT_EQ(Words[3].toInt(), Next[Talker]++) << "talker " << Talker;
    }
    for (int Talker = 0; Talker < Talkers; ++Talker) EXPECT_EQ(Next[Talker], Said[Talker].load());
}

#ifndef _WIN32
// A display gone mid-write must end with the one line, not with SIGPIPE: once the guard is
// in, a write to a closed pipe fails where it would have ended the process.
TEST(DisplayGuard, AWriteToAClosedConnectionFailsInsteadOfEndingTheProcess) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QThread::currentThread();
    int ArgumentCount = 1;
    std::unique_ptr<QGuiApplication> Application;
    GuardDisplayWhile("guarded", ArgumentCount, Arguments, [&] {
        Application = std::make_unique<QGuiApplication>(ArgumentCount, Arguments);
    });
    int Ends[2];
    ASSERT_EQ(pipe(Ends), 0);
    close(Ends[0]);
    EXPECT_EQ(write(Ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    close(Ends[1]);
}
#endif

TEST(DisplayGuardDeathTest, ThreadsGivingUpAtOnceEndTheProcessWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int ArgumentCount = 1;
            GuardDisplayWhile("guarded", ArgumentCount, Arguments, [] {
                std::vector<std::thread> Threads;
                for (int Each = 0; Each < 8; ++Each)
                    Threads.emplace_back([] { qFatal("the platform gave up"); });
                for (std::thread& Thread : Threads) Thread.join();
            });
        },
        testing::ExitedWithCode(1),
        "^guarded: cannot open a display: the Qt platform plugin (\"[a-z]+\" )?cannot start: "
        "the platform gave up\n$");
}

}  // namespace
