#include "TApplication.h"

#include <QApplication>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "DisplayGuard.h"
#include "FormReader.h"
#include "ProgramPath.h"
#include "TForm.h"

namespace {

TApplication TheApplication;

std::string ProgramName() {
    const std::filesystem::path Path = std::filesystem::u8path(ProgramPath());
    if (Path.empty()) return "SliderExample";
#ifdef _WIN32
    return Path.stem().string();  // as a user types it, without .exe
#else
    return Path.filename().string();
#endif
}

bool DisplayNamed() {
#ifdef _WIN32
    return true;  // Windows always has its desktop
#else
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#endif
}

}  // namespace

TApplication* Application = &TheApplication;

struct TApplication::TImpl {
    std::string Name;
    int ArgumentCount = 1;
    std::vector<char*> Arguments;
    std::unique_ptr<QApplication> OwnApplication;
    bool Running = false;
};

TApplication::TApplication() : TComponent(nullptr), FImpl(std::make_unique<TImpl>()) {}

TApplication::~TApplication() {
    // The process is ending from inside the message loop, through exit(): the forms and the
    // application are in use below us, so they are left to the end of the process.
    if (FImpl->Running) std::_Exit(1);
}

void TApplication::Initialize() {
    if (QApplication::instance() || FFailed) return;
    FImpl->Name = ProgramName();
    if (!DisplayNamed()) {
        Fail("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return;
    }
    // Qt keeps the arguments for the application's lifetime: the program's name, no more.
    FImpl->Arguments = {FImpl->Name.data(), nullptr};
    FImpl->OwnApplication =
        OpenDisplay<QApplication>(FImpl->ArgumentCount, FImpl->Arguments.data(), FImpl->Name);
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
        FImpl->Running = true;
        ExitCode = QApplication::exec();
        FImpl->Running = false;
    }
    // The forms' widgets go before the application that they need.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    FMainForm = nullptr;
    FImpl->OwnApplication.reset();
    return FFailed ? 1 : ExitCode;
}
