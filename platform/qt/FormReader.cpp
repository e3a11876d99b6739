/*
 * Turns a JSON form description into components in one depth-first walk. BuildForm makes a TReader
 * for a single Read, which builds the tree, binds the form's fields and then tells the components
 * and the form that they are loaded. An object is created, named, parented and given its settings
 * before its children are read. Work put off in FAfterReading waits until the whole tree stands,
 * and errors found in the description leave as EFormError with its path in front.
 */
#include "FormReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

#include "ComponentRegistry.h"
#include "EFormError.h"
#include "SettingValues.h"
#include "TForm.h"

namespace {

class TReader {
  public:
    explicit TReader(TForm& Form)
        : FForm(Form),
          FSource(Form.DescriptionPath()),
          FContext{Form, Form.Published(), FAfterReading} {}

    void Read() {
        QFile File(QString::fromStdString(FSource));
        if (!File.open(QIODevice::ReadOnly))
            Fail("cannot read the form description: " + File.errorString().toStdString());
        Build(File.readAll());
        Attempt("", [this] { FForm.BindFields(); });
        // Loaded runs after the whole tree is built and the fields are bound, so a component may
        // look at others there. The form comes last, when its components have all had their turn.
        for (int Index = 0; Index < FForm.ComponentCount(); ++Index)
            FForm.Components(Index)->Loaded();
        FForm.Loaded();
    }

  private:
    void Build(const QByteArray& Json) {
        QJsonParseError Error{};
        const QJsonDocument Document = QJsonDocument::fromJson(Json, &Error);
        if (Document.isNull())
            Fail("not valid JSON: " + Error.errorString().toStdString() + " at character " +
                 std::to_string(Error.offset));
        if (!Document.isObject()) Fail("the description must be one object, the form");
        const QJsonObject Root = Document.object();
        const std::string FormClass = FContext.Published.FormClass();
        const std::string What = "the form";
        CheckKeys(Root, What);
        if (TextAt(Root, "class", What) != FormClass)
            Fail(What + ": its class must be " + FormClass);
        // The name must be set before the children are read, since ReadObject compares their names
        // with it.
        FForm.SetName(TextAt(Root, "name", What));
        ApplySettings(FForm, TForm::Settings(), Root, "the form " + FForm.Name());
        ReadChildren(Root, &FForm, "the form " + FForm.Name());
        // By now the objects from the whole description exist, so this work may use ones listed
        // later than the setting that asked for it. It must not add to FAfterReading, because
        // growth could invalidate this loop's iterators.
        for (const auto& Work : FAfterReading) Attempt("the form " + FForm.Name(), Work);
    }

    [[noreturn]] void Fail(const std::string& Message) const {
        throw EFormError(FSource + ": " + Message);
    }

    // Adds the place to an exception that doesn't know it: "bad number" from setting Width of
    // object Ok becomes "<path>: object Ok (TButton), setting Width: bad number". An EFormError
    // passes unchanged, as Fail has already put the path in front.
    template <class TWork>
    void Attempt(const std::string& Where, TWork&& Work) const {
        try {
            Work();
        } catch (const EFormError&) {
            throw;
        } catch (const std::exception& Error) {
            Fail(Where.empty() ? Error.what() : Where + ": " + Error.what());
        }
    }

    // A misspelt key such as "setings" stops the reading here; otherwise its contents would be
    // silently ignored.
    void CheckKeys(const QJsonObject& Object, const std::string& What) const {
        for (auto Key = Object.begin(); Key != Object.end(); ++Key)
            if (Key.key() != "class" && Key.key() != "name" && Key.key() != "settings" &&
                Key.key() != "children")
                Fail(What + ": unknown key \"" + Key.key().toStdString() +
                     "\"; an object has class, name, settings and children");
    }

    std::string TextAt(const QJsonObject& Object, const char* Key, const std::string& What) const {
        // A missing key gives an undefined value, which is no string, so it fails with the same
        // message as a wrong type.
        const QJsonValue Value = Object.value(QLatin1String(Key));
        if (!Value.isString() || Value.toString().isEmpty())
            Fail(What + ": its " + Key + " must be a text that is not empty, found " +
                 Describe(Value));
        return Value.toString().toStdString();
    }

    void ApplySettings(TComponent& Component, const TSettings& Known, const QJsonObject& Object,
                       const std::string& What) {
        const QJsonValue Settings = Object.value(QLatin1String("settings"));
        // Leaving settings out is allowed and changes nothing, but an explicit null is not
        // undefined and fails the next check. ReadChildren treats children the same way.
        if (Settings.isUndefined()) return;
        if (!Settings.isObject())
            Fail(What + ": settings must be an object, found " + Describe(Settings));
        const QJsonObject All = Settings.toObject();
        for (auto Setting = All.begin(); Setting != All.end(); ++Setting) {
            const std::string Name = Setting.key().toStdString();
            const auto Found = Known.find(Name);
            if (Found == Known.end()) Fail(What + ": unknown setting " + Name);
            Attempt(What + ", setting " + Name,
                    [&] { Found->second(Component, Setting.value(), FContext); });
        }
    }

    // Calls ReadObject, which calls back here for the object's own children, so one child's whole
    // subtree is finished before its next sibling is begun.
    void ReadChildren(const QJsonObject& Object, TComponent* Parent, const std::string& What) {
        const QJsonValue Children = Object.value(QLatin1String("children"));
        if (Children.isUndefined()) return;
        if (!Children.isArray())
            Fail(What + ": children must be a list, found " + Describe(Children));
        for (const QJsonValue& Child : Children.toArray()) {
            if (!Child.isObject())
                Fail(What + ": a child must be an object, found " + Describe(Child));
            ReadObject(Child.toObject(), Parent, What);
        }
    }

    void ReadObject(const QJsonObject& Object, TComponent* Parent, const std::string& ParentWhat) {
        CheckKeys(Object, "an object in " + ParentWhat);
        const std::string Name = TextAt(Object, "name", "an object in " + ParentWhat);
        const std::string ClassName = TextAt(Object, "class", "object " + Name);
        // The wording gets more exact as more is known: errors name the parent first, then the
        // object's name, and from here on its class too.
        const std::string What = "object " + Name + " (" + ClassName + ")";
        const TComponentClass* Class = FindComponentClass(ClassName);
        if (!Class) Fail(What + ": unknown class " + ClassName);
        // Names are unique across the whole form, not per parent: two objects called Ok under
        // different panels fail. The form's own name is not in FNames, so it is compared
        // separately.
        if (!FNames.insert(Name).second || Name == FForm.Name())
            Fail(What + ": another object has the same name");
        TComponent* Component = Class->Create(&FForm);
        Component->SetName(Name);
        if (auto* Control = dynamic_cast<TControl*>(Component)) {
            auto* WindowedParent = dynamic_cast<TWinControl*>(Parent);
            if (!WindowedParent) Fail(What + ": its parent cannot hold controls");
            Control->SetParent(WindowedParent);
        } else if (Object.contains(QLatin1String("children"))) {
            Fail(What + ": it is no control and can hold no children");
        }
        // The parent is already set here, so a setting's function can rely on it.
        ApplySettings(*Component, Class->Settings, Object, What);
        ReadChildren(Object, Component, What);
    }

    TForm& FForm;
    std::string FSource;
    // Must stay declared above FContext: members are built in declaration order, and FContext is
    // initialised with this list.
    std::vector<std::function<void()>> FAfterReading;
    TReadingContext FContext;
    std::set<std::string> FNames;
};

}  // namespace

void BuildForm(TForm& Form) {
    // The reader is gone once this line ends, and DoCreate is not reached if it throws.
    TReader(Form).Read();
    Form.DoCreate();
}
