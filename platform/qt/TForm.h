#pragma once

#include <string>

#include "TPublished.h"
#include "TWidgetControl.h"

// Where the window system puts a form: where it likes, or at the form's own Left and Top.
enum TFormPosition { poDesigned, poDefaultPosOnly };

// A window, built from a form description: a JSON document of objects nested by parent, each
// with its class, name and settings, read from a file or a resource (":/..."). Its Width and
// Height are those of its client area.
class TForm : public TWidgetControl {
  public:
    TForm(TComponent* AOwner, std::string DescriptionPath);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);
    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition Value);
    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Creates the components of the description, all owned by the form, in the order given;
    // binds the declared fields and handlers; then runs OnCreate. Throws EFormError.
    void ReadDescription();

    void Show();
    void Close();

  protected:
    virtual void DeclarePublished(TPublished& Published) = 0;

  private:
    std::string FDescriptionPath;
    std::string FCaption;
    TFormPosition FPosition = poDefaultPosOnly;
    TNotifyEvent FOnCreate;
};
