#pragma once

#include <QAbstractListModel>
#include <QString>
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
// Each strip holds its channel's rules; the backend fills them and takes what they send.
class StripModel final : public QAbstractListModel, public BackendListener {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)

  public:
    enum Role {
        Label = Qt::UserRole + 1,
        Level,
        Available,
        Muted,
        Ceiling,
        IconName,
        Kind,
        HoldOff,
        SlowPhase,
        SlowUpRate,
        FastUpRate,
        DownRate
    };

    explicit StripModel(Settings settings, QObject* parent = nullptr);

    void setBackend(Backend* backend) { m_backend = backend; }
    bool isConnected() const { return m_connected; }
    QString status() const { return m_status; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a strip's fader does.
    Q_INVOKABLE void touchBegan(int row);
    Q_INVOKABLE void touchEnded(int row);
    Q_INVOKABLE void moved(int row, double levelDb);

    void devicePresent(const DeviceState& device) override;
    void deviceGone(const std::string& key) override;
    void devicesListed() override;
    void connectionChanged(bool connected, const std::string& words) override;

  Q_SIGNALS:
    void statusChanged();

  private:
    struct Strip {
        ChannelSettings settings;
        std::unique_ptr<Channel> channel;
        std::optional<std::string> key;  // the device it shows, while there is one
        DeviceState device;
        bool configured = false;
    };

    int rowOf(const std::string& key) const;
    int rowFor(const DeviceState& device);
    void changed(int row);
    void sendFrom(int row);
    static bool SortsBefore(const DeviceState& a, const DeviceState& b);

    Settings m_settings;
    std::vector<Strip> m_strips;
    Backend* m_backend = nullptr;
    bool m_connected = false;
    QString m_status = QStringLiteral("Connecting to the sound server…");
};

}  // namespace mixer
