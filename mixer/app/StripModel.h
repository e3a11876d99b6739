#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "mixer/Backend.h"
#include "mixer/Console.h"
#include "mixer/Settings.h"

namespace mixer {

// The console's strips as Qt Quick shows them, a row each (see Console): what changed is told
// once a frame, by the roles that changed, however often it changed, so that a client setting
// a level a thousand times a second costs the window a pass of the strip a frame, and no slot
// of the window's runs inside the one that told the change.
class StripModel final : public QAbstractListModel, private ConsoleView {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    // Devices beyond the most strips shown, when every device has one.
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenCountChanged FINAL)
    // The meters are told apart from the rows, all at once, at most 25 times a second (the
    // pace the sound server tells peaks at): their peaks change many times a second, each
    // strip's at its own moment, and a change costs the window a frame. A binding on a meter
    // reads this count, to be evaluated again on each telling.
    Q_PROPERTY(int meterPass READ meterPass NOTIFY metersChanged FINAL)

  public:
    enum Role {
        Label = Qt::UserRole + 1,
        Level,
        Available,
        Muted,
        Ceiling,
        IconName,
        Kind,
        // What stands in the place of a level: "offline", "no server", "not found", or nothing.
        Absence,
        Profile,  // a StripProfile
        Section,  // "Outputs", "Applications", or a network device's name
        // The streams a configured application's strip holds, 0 for any other strip.
        Streams
    };

    explicit StripModel(Settings settings, Console::Log log = {}, QObject* parent = nullptr);
    ~StripModel() override;

    using BackendMaker = Console::BackendMaker;
    void addBackend(const BackendMaker& make, const std::string& network = {});
    void start();

    bool isConnected() const;
    QString status() const;
    int hiddenCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a strip's fader does.
    Q_INVOKABLE void touchBegan(int row);
    Q_INVOKABLE void touchEnded(int row);
    Q_INVOKABLE void moved(int row, double levelDb);
    // What a strip's mute toggle does.
    Q_INVOKABLE void toggleMute(int row);
    // A strip's meter in view, or not; its clip mark tapped.
    Q_INVOKABLE void setMeterShown(int row, bool shown);
    Q_INVOKABLE void clearClip(int row);
    // A strip's meter: the peak shown and the peak held, in dBFS, and whether it clipped.
    int meterPass() const { return m_meterPassCount; }
    Q_INVOKABLE double peakOf(int row) const;
    Q_INVOKABLE double peakHeldOf(int row) const;
    Q_INVOKABLE bool clippedOf(int row) const;

  Q_SIGNALS:
    void statusChanged();
    void hiddenCountChanged();
    void metersChanged();

  private:
    void stripAdding(int row) override;
    void stripAdded() override;
    void stripRemoving(int row) override;
    void stripRemoved() override;
    void stripChanged(int row, unsigned changes) override;
    void connectionsChanged() override;
    void hiddenChanged() override;
    void frameWanted() override;
    void meterPassWanted(std::chrono::steady_clock::duration after) override;

    void nextFrame();
    void flushChanges();
    void nextMeterPass();

    std::map<int, unsigned> m_dirty;  // what changed of each row since the last frame
    QTimer m_frame;
    QTimer m_meterTimer;  // the next telling of the meters, while one waits
    QElapsedTimer m_metersTold;
    bool m_metersDue = false;  // a meter shows differently since the last telling
    int m_meterPassCount = 0;
    // Last, so that its backends go first: they may still tell the strips as they go.
    Console m_console;
};

}  // namespace mixer
