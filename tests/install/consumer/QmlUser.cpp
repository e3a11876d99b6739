// A QML window with a fader at -20 dB, resized: exits 0 when `import RateLimitedFader` found the
// installed module, the level came from the QML and the resize kept it.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(FADER_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport RateLimitedFader\n"
        "Window { width: 49; height: 249; visible: true\n"
        "  Fader { objectName: \"fader\"; anchors.fill: parent; value: -20; profile.downRate: 8 } "
        "}\n",
        QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QElapsedTimer waited;
    waited.start();
    while (!window->isExposed() && waited.elapsed() < 10'000) QGuiApplication::processEvents();
    window->resize(220, 500);
    QObject* fader = window->findChild<QObject*>("fader");
    const bool kept = fader && fader->property("value").toDouble() == -20;
    delete window;
    return kept ? 0 : 1;
}
