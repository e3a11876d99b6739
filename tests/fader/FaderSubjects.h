#pragma once

// The two controls behind one small adapter, so that one behaviour suite runs over both: the
// widget in a window of its own, and the Quick Fader in a QQuickView from QML. Each holds a
// fader of the demonstration's size at (10, 10), on a clock of the test's; points are given
// in the fader's own coordinates and reach it as real Qt events through its window.
#include <fader/FaderItem.h>
#include <fader/FaderWidget.h>
#include <fader/TestClock.h>

#include <QApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FaderSubject {
  public:
    virtual ~FaderSubject() = default;

    QObject* Fader() const { return FFader; }
    double Value() const { return FFader->property("value").toDouble(); }
    bool Pressed() const { return FFader->property("pressed").toBool(); }
    bool Ticking() const { return Timer() && Timer()->isActive(); }
    int TimerInterval() const { return Timer() ? Timer()->interval() : 0; }
    void Set(const char* Name, const QVariant& Value) { FFader->setProperty(Name, Value); }

    // The clock moved on by Milliseconds, then one event of the motion timer, as Qt delivers
    // it; none where the timer does not run.
    void Tick(std::uint32_t Milliseconds = 15) {
        Now += Milliseconds;
        QTimer* Running = Timer();
        if (!Running || !Running->isActive()) return;
        QTimerEvent Event(Running->timerId());
        QApplication::sendEvent(Running, &Event);
    }
    void TickFor(std::uint32_t Milliseconds) {
        for (std::uint32_t Done = 0; Done < Milliseconds; Done += 15) Tick();
    }

    virtual void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) = 0;
    virtual void Move(QPoint At) = 0;
    virtual void Release(QPoint At, Qt::MouseButton Button = Qt::LeftButton) = 0;
    virtual QTest::QTouchEventSequence Touch() = 0;
    // Qt Quick holds a finger's moves back until its next frame.
    virtual void SettleTouches() {}
    virtual void KeyPress(Qt::Key Key) = 0;
    virtual void KeyRelease(Qt::Key Key) = 0;
    virtual void Resize(int Width, int Height) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual QImage Picture() = 0;
    virtual QWindow* Window() = 0;
    virtual void Destroy() = 0;
    // Call Slot on the fader's signal of that name: pressedChanged, valueChanged or moved.
    virtual void OnSignal(const std::string& Name, std::function<void()> Slot) = 0;

    static QPoint InWindow(QPoint At) { return At + QPoint(10, 10); }

    std::uint32_t Now = 5000;
    const std::unique_ptr<QPointingDevice> Screen{QTest::createTouchDevice()};

  protected:
    template <class TFader>
    static void Connect(TFader* Fader, const std::string& Name, std::function<void()> Slot) {
        auto Signal = Name == "pressedChanged" ? &TFader::pressedChanged
                      : Name == "valueChanged" ? &TFader::valueChanged
                                               : &TFader::moved;
        QObject::connect(Fader, Signal, Fader, std::move(Slot));
    }
    void Adopt(QObject* Fader) {
        FFader = Fader;
        new fader::TestClock(Fader, [this] { return Now; });
    }
    QTimer* Timer() const {
        if (!FFader) return nullptr;
        const QObject* Driver = FFader->findChild<QObject*>(QStringLiteral("fader::MotionDriver"));
        return Driver ? Driver->findChild<QTimer*>() : nullptr;
    }
    QPointer<QObject> FFader;
};

class WidgetSubject final : public FaderSubject {
  public:
    WidgetSubject() {
        FWindow.resize(300, 300);
        FWidget->setGeometry(10, 10, 49, 249);
        Adopt(FWidget);
        FWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        FWidget->setFocus();
    }
    fader::FaderWidget* Widget() const { return FWidget; }

    void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) override {
        QTest::mousePress(FWidget, Button, {}, At);
    }
    void Move(QPoint At) override { QTest::mouseMove(FWidget, At); }
    void Release(QPoint At, Qt::MouseButton Button = Qt::LeftButton) override {
        QTest::mouseRelease(FWidget, Button, {}, At);
    }
    QTest::QTouchEventSequence Touch() override {
        return QTest::touchEvent(FWindow.windowHandle(), Screen.get());
    }
    void KeyPress(Qt::Key Key) override { QTest::keyPress(FWidget, Key); }
    void KeyRelease(Qt::Key Key) override { QTest::keyRelease(FWidget, Key); }
    void Resize(int Width, int Height) override { FWidget->resize(Width, Height); }
    void SetEnabled(bool Enabled) override { FWidget->setEnabled(Enabled); }
    void SetVisible(bool Visible) override { FWidget->setVisible(Visible); }
    QImage Picture() override { return FWidget->grab().toImage(); }
    QWindow* Window() override { return FWindow.windowHandle(); }
    void Destroy() override { delete FWidget; }
    void OnSignal(const std::string& Name, std::function<void()> Slot) override {
        Connect<fader::FaderWidget>(FWidget, Name, std::move(Slot));
    }

  private:
    QWidget FWindow;
    QPointer<fader::FaderWidget> FWidget = new fader::FaderWidget(&FWindow);
};

class QuickSubject final : public FaderSubject {
  public:
    // Properties: the fader's; Around: its parent item's.
    explicit QuickSubject(const std::string& Properties = {}, const std::string& Around = {}) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        View.engine()->addImportPath(QStringLiteral(FADER_QML_DIR));
        View.setResizeMode(QQuickView::SizeRootObjectToView);
        View.resize(300, 300);
        const std::string Source = "import QtQuick\nimport RateLimitedFader\nItem {\n" + Around +
                                   "\nFader { objectName: \"fader\"; x: 10; y: 10; width: 49; "
                                   "height: 249\n" +
                                   Properties + "\n}\n}\n";
        QQmlComponent Component(View.engine());
        Component.setData(QByteArray::fromStdString(Source), QUrl());
        EXPECT_TRUE(Component.isReady()) << Component.errorString().toStdString();
        View.setContent(QUrl(), &Component, Component.create());
        View.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
        Adopt(Item());
        Item()->forceActiveFocus();
    }
    QQuickItem* Item() const {
        return View.rootObject()->findChild<QQuickItem*>(QStringLiteral("fader"));
    }

    void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) override {
        QTest::mousePress(&View, Button, {}, InWindow(At));
    }
    void Move(QPoint At) override { QTest::mouseMove(&View, InWindow(At)); }
    void Release(QPoint At, Qt::MouseButton Button = Qt::LeftButton) override {
        QTest::mouseRelease(&View, Button, {}, InWindow(At));
    }
    QTest::QTouchEventSequence Touch() override { return QTest::touchEvent(&View, Screen.get()); }
    void SettleTouches() override { QTest::qWait(50); }
    void KeyPress(Qt::Key Key) override { QTest::keyPress(&View, Key); }
    void KeyRelease(Qt::Key Key) override { QTest::keyRelease(&View, Key); }
    void Resize(int Width, int Height) override { Item()->setSize(QSizeF(Width, Height)); }
    void SetEnabled(bool Enabled) override { Item()->setEnabled(Enabled); }
    void SetVisible(bool Visible) override { Item()->setVisible(Visible); }
    QImage Picture() override { return View.grabWindow().copy(10, 10, 49, 249); }
    QWindow* Window() override { return &View; }
    // As QML's destroy() does: Qt Quick's own delivery of a press still holds the item when a
    // slot runs, so an item deleted at once there takes Qt Quick down with it.
    void Destroy() override { Item()->deleteLater(); }
    void OnSignal(const std::string& Name, std::function<void()> Slot) override {
        Connect<fader::FaderItem>(qobject_cast<fader::FaderItem*>(Item()), Name, std::move(Slot));
    }

    QQuickView View;
};
