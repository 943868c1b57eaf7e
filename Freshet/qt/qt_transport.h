// The updater's transfers on one QNetworkAccessManager, asynchronous on the UI thread.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <vector>

#include "Freshet/transport.h"

class QNetworkReply;
class QTcpSocket;

namespace kpx::freshet {

// Implements the Transport interface with Qt networking; being a QObject, it can receive signals
// from the manager, replies, sockets and timers it holds.
class QtTransport : public QObject, public Transport {
    Q_OBJECT
public:
    // Options default to a value-initialised TransportOptions; a parent, when given, deletes this
    // object with itself under Qt's object tree.
    explicit QtTransport(TransportOptions options = {}, QObject* parent = nullptr);
    ~QtTransport() override;

    void Get(const std::string& url, TransferSink& sink) override;
    void Abort() override;
    void Probe(const std::string& host, int port, std::function<void(bool)> done) override;

private:
    void AbortTransfer();
    void DeliverHead();
    void OnReadyRead();
    void OnFinished();
    void OnTimeout();
    void OnStallCheck();
    void EndTransfer(const std::string& error);
    void RestartTimer(int ms);
    void EndProbe(bool reachable);

    TransportOptions m_options;
    // Held by value, so every request goes through this one manager, and the manager is destroyed
    // together with the transport.
    QNetworkAccessManager m_manager;
    QSslConfiguration m_ssl;
    // QPointer becomes null on its own once the reply object is deleted, so a null check tells
    // whether the reply still exists.
    QPointer<QNetworkReply> m_reply;
    TransferSink* m_sink = nullptr;
    bool m_headSent = false;
    bool m_started = false; // the response has begun
    std::string m_sslError;
    std::vector<char> m_buffer;
    QTimer m_timer;
    QTimer m_stallTimer;      // one window of the rate limit
    qint64 m_windowBytes = 0; // bytes of the current window
    unsigned m_generation = 0;

    // Also a QPointer, so a socket deleted elsewhere reads as null here instead of dangling.
    QPointer<QTcpSocket> m_probeSocket;
    std::function<void(bool)> m_probeDone;
    QTimer m_probeTimer;
};

} // namespace kpx::freshet
