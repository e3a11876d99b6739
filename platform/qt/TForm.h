#pragma once

#include <memory>
#include <string>

#include "TPublished.h"
#include "TWidgetControl.h"

// Where the window system puts a form: where it likes, or at the form's own Left and Top.
enum TFormPosition { poDesigned, poDefaultPosOnly };

// A window, described by a form description that a reader builds it from (FormReader.h). Its
// Width and Height are those of its client area.
class TForm : public TWidgetControl {
  public:
    // The description is a file, or a resource (":/...").
    TForm(TComponent* AOwner, std::string DescriptionPath);
    ~TForm() override;

    static TSettings Settings();

    const std::string& DescriptionPath() const { return FDescriptionPath; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);
    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition Value);
    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // What the form's class makes known by name: its class name, fields and handlers.
    const TPublished& Published();
    // Binds each declared field to the owned component of its name. Throws std::runtime_error
    // for a field without such a component or with one of another class, and for a named
    // component without a field.
    void BindFields();
    // Runs OnCreate, once the form's components have been made and bound.
    void DoCreate();

    void Show();
    void Close();

  protected:
    virtual void DeclarePublished(TPublished& Published) = 0;

  private:
    std::string FDescriptionPath;
    std::unique_ptr<TPublished> FPublished;
    std::string FCaption;
    TFormPosition FPosition = poDefaultPosOnly;
    TNotifyEvent FOnCreate;
};
