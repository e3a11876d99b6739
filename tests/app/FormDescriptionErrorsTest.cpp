/*
 * Checks what BuildForm makes of good and faulty form descriptions. Each row of Cases is written
 * to a temporary Probe.json and read into a ProbeForm, which must end in an EFormError that starts
 * with the file's path and contains the row's message. A good description must bind the form's
 * fields, and a last test takes a faulty form through the whole application to its exit code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "EFormError.h"
#include "FormReader.h"
#include "FreshApplication.h"
#include "TApplication.h"
#include "TForm.h"
#include "TPanel.h"
#include "TTimer.h"

namespace {

// A small form whose description a test writes itself.
class ProbeForm : public TForm {
  public:
    ProbeForm(TComponent* AOwner, const std::string& Path) : TForm(AOwner, Path) {}
    TPanel* Panel1 = nullptr;
    TTimer* Timer1 = nullptr;

  protected:
    // What a description can bind to. The faulty rows play on these names: Panel9 is no field
    // here, and Tock no handler. The handler does nothing, since only its name matters.
    void DeclarePublished(TPublished& Published) override {
        Published.SetFormClass("ProbeForm");
        Published.Field("Panel1", Panel1);
        Published.Field("Timer1", Timer1);
        Published.Handler("Tick", [](TObject*) {});
    }
};

struct DescriptionCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from row to row.
    const char* Name;
    const char* Json;
    const char* Message;  // what the error must say, after the description's path
};

// googletest finds this by its name and argument type, and shows a failing row by its name instead
// of its raw bytes.
void PrintTo(const DescriptionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Pastes string literals together, so both arguments must be literals. One argument may hold
// several objects, as in PANEL ", " PANEL. Inside this macro, PANEL and TIMER are its parameters,
// not the macros below.
#define OBJECTS(PANEL, TIMER) \
    "{\"class\": \"ProbeForm\", \"name\": \"Probe\", \"children\": [" PANEL ", " TIMER "]}"
#define PANEL "{\"class\": \"TPanel\", \"name\": \"Panel1\"}"
#define TIMER "{\"class\": \"TTimer\", \"name\": \"Timer1\", \"settings\": {\"OnTimer\": \"Tick\"}}"

// A row keeps the good parts where it can, so that the fault under test is the one found:
// UnknownClass keeps the name Panel1 and the good TIMER, and only the class is wrong.
const DescriptionCase Cases[] = {
    {"NotJson", "{\"class\": \"ProbeForm\",", "not valid JSON"},
    {"UnknownClass", OBJECTS("{\"class\": \"TButton\", \"name\": \"Panel1\"}", TIMER),
     "object Panel1 (TButton): unknown class TButton"},
    {"ObjectWithoutField", OBJECTS(PANEL ", {\"class\": \"TPanel\", \"name\": \"Panel9\"}", TIMER),
     "object Panel9: the form declares no field Panel9"},
    {"FieldOfAnotherClass", OBJECTS("{\"class\": \"TTimer\", \"name\": \"Panel1\"}", TIMER),
     "object Panel1: the form declares its field with another class"},
    {"FieldWithoutObject",
     "{\"class\": \"ProbeForm\", \"name\": \"Probe\", \"children\": [" PANEL "]}",
     "declares the field Timer1, but the description has no object of that name"},
    {"MissingHandler",
     OBJECTS(
         PANEL,
         "{\"class\": \"TTimer\", \"name\": \"Timer1\", \"settings\": {\"OnTimer\": \"Tock\"}}"),
     "object Timer1 (TTimer), setting OnTimer: the form ProbeForm has no handler Tock"},
    {"SettingOfTheWrongType",
     OBJECTS("{\"class\": \"TPanel\", \"name\": \"Panel1\", \"settings\": {\"Color\": true}}",
             TIMER),
     "object Panel1 (TPanel), setting Color: expected a colour name or a number"},
    {"NumberThatIsNoWholeNumber",
     OBJECTS("{\"class\": \"TPanel\", \"name\": \"Panel1\", \"settings\": {\"Left\": 2.5}}", TIMER),
     "object Panel1 (TPanel), setting Left: expected a whole number, found 2.5"},
    {"UnknownSetting",
     OBJECTS("{\"class\": \"TPanel\", \"name\": \"Panel1\", \"settings\": {\"Colour\": \"clRed\"}}",
             TIMER),
     "object Panel1 (TPanel): unknown setting Colour"},
    {"UnknownName",
     OBJECTS(
         "{\"class\": \"TPanel\", \"name\": \"Panel1\", \"settings\": {\"Align\": \"alMiddle\"}}",
         TIMER),
     "object Panel1 (TPanel), setting Align: expected one of alNone alTop alBottom"},
    {"SameNameTwice", OBJECTS(PANEL ", " PANEL, TIMER),
     "object Panel1 (TPanel): another object has the same name"},
    {"FormOfAnotherClass", "{\"class\": \"TOtherForm\", \"name\": \"Probe\"}",
     "the form: its class must be ProbeForm"},
    {"ChildOfATimer",
     OBJECTS(PANEL, "{\"class\": \"TTimer\", \"name\": \"Timer1\", \"children\": []}"),
     "object Timer1 (TTimer): it is no control and can hold no children"},
    {"PictureThatCannotBeRead",
     "{\"class\": \"ProbeForm\", \"name\": \"Probe\", \"children\": [{\"class\": \"TPanel\", "
     "\"name\": \"Panel1\", \"children\": [{\"class\": \"TImage\", \"name\": \"Logo\", "
     "\"settings\": {\"Picture\": \"no-such-picture.bmp\"}}]}]}",
     "object Logo (TImage), setting Picture: cannot read an image from no-such-picture.bmp"},
};

class FormDescriptionErrors : public testing::TestWithParam<DescriptionCase> {
  protected:
    std::string Write(const char* Json) {
        const std::string Path = Folder.filePath("Probe.json").toStdString();
        QFile File(QString::fromStdString(Path));
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value. The
        // file is closed, and so flushed, when File goes out of scope, before the path is read
        // from.
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Json);
        return Path;
    }
    // Each test has its own fixture and so its own folder, which is deleted with it.
    QTemporaryDir Folder;
};

TEST_P(FormDescriptionErrors, StopReadingWithAMessageNamingTheObjectAndSetting) {
    const std::string Path = Write(GetParam().Json);
    ProbeForm Form(nullptr, Path);
    try {
        BuildForm(Form);
        // Reached only if BuildForm returns. An exception of another type is not caught below and
        // fails the test too.
        FAIL() << "the description was read";
    } catch (const EFormError& Error) {
        const std::string Message = Error.what();
        // rfind from position 0 can match only at the very start, so 0 means that the message
        // begins with the path.
        EXPECT_EQ(Message.rfind(Path + ": ", 0), 0u) << Message;
        EXPECT_NE(Message.find(GetParam().Message), std::string::npos) << Message;
    }
}

INSTANTIATE_TEST_SUITE_P(, FormDescriptionErrors, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A suite of its own, as TEST_F and TEST_P can't share one. It takes over Write and Folder, but
// must not call GetParam(), which has no value here.
class FormDescriptionRead : public FormDescriptionErrors {};

TEST_F(FormDescriptionRead, GoodDescriptionBindsFieldsAndHandlers) {
    ProbeForm Form(nullptr, Write(OBJECTS(PANEL, TIMER)));
    BuildForm(Form);
    EXPECT_EQ(Form.Panel1, Form.FindComponent("Panel1"));
    EXPECT_EQ(Form.Panel1->Parent(), &Form);
    // The description sets no more than OnTimer, so a timer with a handler has to run without
    // being switched on.
    EXPECT_TRUE(Form.Timer1->Running());
}

// The probe form with a description, built into the tests, that lacks the timer.
class TimerlessProbeForm final : public ProbeForm {
  public:
    explicit TimerlessProbeForm(TComponent* AOwner) : ProbeForm(AOwner, ":/probe/Timerless.json") {}
};

TEST_F(FreshApplication, AFaultyFormStopsTheProgramWithOneMessageAndExitCodeOne) {
    TimerlessProbeForm* Form = nullptr;

    // Capturing starts before the form is created, so the message is caught whether it is printed
    // there or in Run().
    testing::internal::CaptureStderr();
    Application->Initialize();
    Application->CreateForm(Form);
    const int ExitCode = Application->Run();
    const std::string Printed = testing::internal::GetCapturedStderr();

    // The failure must not leave CreateForm as an exception, nor leave a half-built form in the
    // pointer.
    EXPECT_EQ(Form, nullptr);
    EXPECT_EQ(ExitCode, 1);
    EXPECT_NE(Printed.find(":/probe/Timerless.json: the form Probe declares the field Timer1"),
              std::string::npos)
        << Printed;
    // The first line break must be the last character, which makes it one line. Empty output would
    // pass as well, since npos equals 0 - 1 here, but the check above rules that out.
    EXPECT_EQ(Printed.find('\n'), Printed.size() - 1) << Printed;
}

}  // namespace
