#include "TApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <vector>

#include "FormReader.h"
#include "TForm.h"

namespace {

TApplication TheApplication;

std::string ProgramName() {
    const QString Path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return Path.isEmpty() ? "SliderExample" : QFileInfo(Path).fileName().toStdString();
}

bool DisplayNamed() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// While Qt connects, its messages are held back. If it cannot connect it ends the process from
// inside its fatal message; one line of ours then says why, instead of its many. Qt takes a
// plain function as handler, so what it needs lives here for that short while.
std::vector<std::pair<QtMsgType, QString>>* HeldMessages = nullptr;
const std::string* ConnectingProgram = nullptr;

void HoldMessage(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type != QtFatalMsg) {
        HeldMessages->emplace_back(Type, Message);
        return;
    }
    const QByteArray Display = qgetenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open a display: no window system answers%s%s\n",
                 ConnectingProgram->c_str(),
                 Display.isEmpty() ? "" : " at DISPLAY=", Display.constData());
    std::_Exit(1);
}

}  // namespace

TApplication* Application = &TheApplication;

struct TApplication::TImpl {
    std::string Name;
    int ArgumentCount = 1;
    std::vector<char*> Arguments;
    std::unique_ptr<QApplication> OwnApplication;
};

TApplication::TApplication() : TComponent(nullptr), FImpl(std::make_unique<TImpl>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    if (QApplication::instance() || FFailed) return;
    FImpl->Name = ProgramName();
    if (!DisplayNamed()) {
        Fail("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return;
    }
    // Qt keeps the arguments for the application's lifetime: the program's name, no more.
    FImpl->Arguments = {FImpl->Name.data(), nullptr};
    std::vector<std::pair<QtMsgType, QString>> Held;
    HeldMessages = &Held;
    ConnectingProgram = &FImpl->Name;
    const QtMessageHandler Previous = qInstallMessageHandler(HoldMessage);
    FImpl->OwnApplication =
        std::make_unique<QApplication>(FImpl->ArgumentCount, FImpl->Arguments.data());
    qInstallMessageHandler(Previous);
    HeldMessages = nullptr;
    ConnectingProgram = nullptr;
    for (const auto& [Type, Message] : Held) qt_message_output(Type, {}, Message);
}

bool TApplication::Ready() const {
    return !FFailed && QApplication::instance();
}

bool TApplication::Adopt(TForm& Form) {
    try {
        BuildForm(Form);
    } catch (const std::exception& Error) {
        delete &Form;
        Fail(Error.what());
        return false;
    }
    if (!FMainForm) FMainForm = &Form;
    return true;
}

void TApplication::Fail(const std::string& Message) {
    std::cerr << (FImpl->Name.empty() ? ProgramName() : FImpl->Name) << ": " << Message << '\n';
    FFailed = true;
}

int TApplication::Run() {
    int ExitCode = 1;
    if (Ready() && FMainForm) {
        FMainForm->Show();
        ExitCode = QApplication::exec();
    }
    // The forms' widgets go before the application that they need.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    FMainForm = nullptr;
    FImpl->OwnApplication.reset();
    return FFailed ? 1 : ExitCode;
}
