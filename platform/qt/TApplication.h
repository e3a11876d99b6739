#pragma once

#include <memory>
#include <string>

#include "TComponent.h"

class TForm;

// The program's application: opens the connection to the window system, owns the forms, and
// runs the message loop until the main form, the first one created, is closed. It reads no
// command line. Failures to start are reported on standard error and make Run return 1.
class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    // Connects to the window system, under the name of the program's file.
    void Initialize();

    // Creates a form of that class, owned by the application, and reads its description; the
    // first form becomes the main form. After a failure, no form is created any more.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference) {
        Reference = nullptr;
        if (!Ready()) return;
        auto* Form = new TFormClass(this);
        if (Adopt(*Form)) Reference = Form;
    }

    // Shows the main form and runs the message loop until it is closed; then destroys the
    // forms. Returns the program's exit code.
    int Run();

    TForm* MainForm() const { return FMainForm; }

  private:
    bool Ready() const;
    // Reads the new form's description; on failure reports it and destroys the form.
    bool Adopt(TForm& Form);
    void Fail(const std::string& Message);

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    TForm* FMainForm = nullptr;
    bool FFailed = false;
};

extern TApplication* Application;
