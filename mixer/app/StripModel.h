#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mixer/Backend.h"
#include "mixer/Channel.h"
#include "mixer/Settings.h"

namespace mixer {

// The mixer's strips as Qt Quick shows them, one per channel: the configured channels in the
// settings' order, or else every sink and then every stream in the order the server made them.
// Each strip holds its channel's rules; the backends fill them and take what they send, each
// for its own devices: the sound server, and each network device.
class StripModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    // Devices beyond the most strips shown, when every device has one.
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenCountChanged FINAL)

  public:
    enum Role {
        Label = Qt::UserRole + 1,
        Level,
        Available,
        Muted,
        Ceiling,
        IconName,
        Kind,
        Offline,
        HoldOff,
        SlowPhase,
        SlowUpRate,
        FastUpRate,
        DownRate
    };

    explicit StripModel(Settings settings, QObject* parent = nullptr);
    ~StripModel() override;

    using BackendMaker = std::function<std::unique_ptr<Backend>(BackendListener&)>;
    // A backend for some of the strips' devices, made to tell this model; the model owns it.
    // Network: the name of the network device it is, if it is one.
    void addBackend(const BackendMaker& make, const std::string& network = {});
    void start();

    // Whether every backend's server or device answers, and what those that do not say.
    bool isConnected() const;
    QString status() const;
    int hiddenCount() const { return static_cast<int>(m_hidden.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a strip's fader does.
    Q_INVOKABLE void touchBegan(int row);
    Q_INVOKABLE void touchEnded(int row);
    Q_INVOKABLE void moved(int row, double levelDb);

  Q_SIGNALS:
    void statusChanged();
    void hiddenCountChanged();

  private:
    class Source;

    struct Strip {
        ChannelSettings settings;
        std::unique_ptr<Channel> channel;
        std::optional<std::string> key;  // the device it shows, while there is one
        Source* source = nullptr;        // the backend of that device
        DeviceState device;
        bool configured = false;
        bool dirty = false;    // changed since the last frame
        bool sendDue = false;  // a set of the channel's own waits for the next frame
        std::chrono::steady_clock::time_point pacedAt{};
    };

    void devicePresent(Source& source, const DeviceState& device);
    void deviceGone(const std::string& key);
    void devicesListed();
    void connectionChanged(Source& source, bool connected, const std::string& words);
    bool isOffline(const Strip& strip) const;

    int rowOf(const std::string& key) const;
    int rowFor(const DeviceState& device);
    void changed(int row);
    void nextFrame();
    void flushChanges();
    void sendPaced(int row, std::chrono::steady_clock::time_point now);
    void remove(int row);
    // A hidden device takes the place a strip left, if any waits.
    void showHidden();
    void sendFrom(int row);
    static bool SortsBefore(const DeviceState& a, const DeviceState& b);

    Settings m_settings;
    std::vector<Strip> m_strips;
    struct Hidden {
        Source* source;
        DeviceState device;
    };
    std::map<std::string, Hidden> m_hidden;  // by key
    std::vector<int> m_dirty;                // rows changed since the last frame
    int m_sendsDue = 0;
    QTimer m_frame;
    // Last, so that the backends go first: they may still tell the strips as they go.
    std::vector<std::unique_ptr<Source>> m_sources;
};

}  // namespace mixer
