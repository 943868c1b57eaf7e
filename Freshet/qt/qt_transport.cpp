// HTTPS on QNetworkAccessManager: no redirects, no cache, verified certificates, our own connect
// and idle time-outs.
#include "Freshet/qt/qt_transport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTcpSocket>
#include <QUrl>

#include "Freshet/freshet_texts.h"
#include "Freshet/text_format.h"

namespace kpx::freshet {

namespace {

// The errors Qt derives from an HTTP status (404, 500, ...): the head has told those already.
bool IsStatusError(QNetworkReply::NetworkError code) {
    // Relies on Qt keeping the content errors and the server errors each in one unbroken range of
    // the enum.
    return (code >= QNetworkReply::ContentAccessDenied &&
            code <= QNetworkReply::UnknownContentError) ||
           (code >= QNetworkReply::InternalServerError &&
            code <= QNetworkReply::UnknownServerError);
}

} // namespace

// No cache and manual redirects, so a 3xx reaches the sink as a head carrying Location. Peers are
// verified against the defaults plus any extra PEM roots. The stall timer repeats, while the other
// two fire once.
QtTransport::QtTransport(TransportOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_manager.setCache(nullptr);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    for (const std::string& pem : m_options.extraCaCertificatesPem)
        m_ssl.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem)));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QtTransport::OnTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, &QtTransport::OnStallCheck);
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, [this] { EndProbe(false); });
}

QtTransport::~QtTransport() {
    Abort();
}

// Starts a new fetch after dropping any previous one, whose sink is then not told. A non-HTTPS
// address fails on the next event-loop turn, so the sink never hears from inside Get, and a later
// Get or Abort bumps the generation and drops that failure.
void QtTransport::Get(const std::string& url, TransferSink& sink) {
    AbortTransfer();
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    m_sink = &sink;
    m_headSent = false;
    m_started = false;
    m_sslError.clear();
    // Whatever built the address, nothing is fetched where anyone on the way could change it.
    if (address.scheme() != QLatin1String("https")) {
        const unsigned generation = ++m_generation;
        QTimer::singleShot(0, this, [this, generation, url] {
            if (generation == m_generation)
                EndTransfer(FormatText(kNotHttpsFormat, url.c_str()));
        });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Bytes as the server sends them, so that Content-Length and the digest speak of them.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Freshet"));
    request.setSslConfiguration(m_ssl);
    // Qt's own transfer time-out is off; the connect and idle limits come from m_timer.
    request.setTransferTimeout(0); // our own timer speaks for both phases

    // Each handler keeps this generation and ignores signals once it has moved on, even ones
    // already queued from a reply that is being deleted.
    const unsigned generation = ++m_generation;
    m_reply = m_manager.get(request);
    QNetworkReply* reply = m_reply;
    // Without a limit the whole backlog sits in memory whenever writing and hashing are slower
    // than the network.
    reply->setReadBufferSize(m_options.readBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, generation] {
        if (generation == m_generation)
            DeliverHead();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, generation] {
        if (generation == m_generation)
            OnReadyRead();
    });
    connect(reply, &QNetworkReply::finished, this, [this, generation] {
        if (generation == m_generation)
            OnFinished();
    });
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, generation](const QList<QSslError>& errors) {
                // Never ignored: the reply then fails, and these say why.
                if (generation != m_generation)
                    return;
                QStringList texts;
                for (const QSslError& e : errors)
                    texts << e.errorString();
                m_sslError = texts.join(QLatin1Char('\n')).toStdString();
            });
    // The connect time-out runs until a head arrives, then DeliverHead swaps in the transfer
    // time-out.
    RestartTimer(m_options.connectTimeoutMs);
}

void QtTransport::RestartTimer(int ms) {
    m_timer.start(ms);
}

// Runs on metadata, on data and at the end, but hands the head over only once per transfer, and
// only once a status code is known. A missing or negative Content-Length leaves contentLength
// unset.
void QtTransport::DeliverHead() {
    if (m_headSent || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headSent = true;
    m_started = true;
    RestartTimer(m_options.transferTimeoutMs);
    m_windowBytes = 0;
    // The stall window starts with the head, so the time spent connecting is never counted as a
    // stall.
    m_stallTimer.start(m_options.stallWindowMs);
    ResponseHead head;
    head.status = status.toInt();
    bool ok = false;
    const qlonglong length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length >= 0)
        head.contentLength = length;
    head.contentEncoding = m_reply->rawHeader("Content-Encoding").trimmed().toStdString();
    head.location = m_reply->rawHeader("Location").trimmed().toStdString();
    m_sink->OnResponseHead(head);
}

// The sink may end or replace the transfer from any callback, so the generation is checked again
// after DeliverHead and after each chunk. Each call restarts the timer, which makes the transfer
// limit an idle limit.
void QtTransport::OnReadyRead() {
    const unsigned generation = m_generation;
    DeliverHead();
    if (generation != m_generation || !m_reply)
        return;
    RestartTimer(m_options.transferTimeoutMs);
    // One buffer for every read: a fresh large block per read would be mapped and faulted in
    // anew each time.
    m_buffer.resize(256 * 1024);
    while (m_reply && generation == m_generation && m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_buffer.data(), static_cast<qint64>(m_buffer.size()));
        if (n <= 0)
            break;
        m_windowBytes += n;
        m_sink->OnResponseData(std::string_view(m_buffer.data(), static_cast<std::size_t>(n)));
    }
}

// Remaining bytes are delivered first. SSL texts win; a close after the head gets a fixed text; a
// status error after the head is no error, since the sink has seen the status; any failure before
// a head is one. An empty text means the fetch ended normally: a 404 with its head sent ends with
// empty text.
void QtTransport::OnFinished() {
    const unsigned generation = m_generation;
    OnReadyRead();
    if (generation != m_generation || !m_reply)
        return;
    std::string error;
    const QNetworkReply::NetworkError code = m_reply->error();
    if (!m_sslError.empty()) {
        error = m_sslError;
    } else if (m_headSent && code == QNetworkReply::RemoteHostClosedError) {
        // The sink knows how much was announced and can tell an incomplete file.
        error = kConnectionClosedText;
    } else if (code != QNetworkReply::NoError && !(m_headSent && IsStatusError(code))) {
        error = m_reply->errorString().toStdString();
    } else if (!m_headSent) {
        error = m_reply->errorString().toStdString();
    }
    EndTransfer(error);
}

// Before the head this is the connect limit; after it, the idle limit in whole seconds, so 45000
// ms reads as 45.
void QtTransport::OnTimeout() {
    if (!m_reply)
        return;
    const std::string error =
        m_started ? FormatText(kTransferTimeoutFormat, m_options.transferTimeoutMs / 1000)
                  : std::string(kConnectTimeoutText);
    EndTransfer(error);
}

// Fires every stallWindowMs: fewer than stallMinBytes in the window ends the transfer; otherwise
// the count starts again.
void QtTransport::OnStallCheck() {
    if (!m_reply)
        return;
    if (m_windowBytes < m_options.stallMinBytes) {
        EndTransfer(
            FormatText(kStalledFormat, m_options.stallWindowMs / 1000, m_options.stallMinBytes));
        return;
    }
    m_windowBytes = 0;
}

// State is cleared and the generation bumped before the sink hears, so OnTransferDone may start
// another Get. deleteLater is used because the reply may be the sender of the signal being
// handled.
void QtTransport::EndTransfer(const std::string& error) {
    TransferSink* sink = m_sink;
    QNetworkReply* reply = m_reply;
    ++m_generation;
    m_sink = nullptr;
    m_reply = nullptr;
    m_timer.stop();
    m_stallTimer.stop();
    if (reply) {
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
    if (sink)
        sink->OnTransferDone(error);
}

// Ends the transfer and any probe without calling either callback.
void QtTransport::Abort() {
    AbortTransfer();
    m_probeDone = nullptr;
    m_probeTimer.stop();
    if (QTcpSocket* socket = m_probeSocket) {
        m_probeSocket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

// Like EndTransfer, but the sink is never told.
void QtTransport::AbortTransfer() {
    ++m_generation;
    m_sink = nullptr;
    m_timer.stop();
    m_stallTimer.stop();
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
}

// Tests whether the host can be reached by a plain TCP connect: a connection or a refusal counts
// as reachable, while any other error or the connect time-out does not.
void QtTransport::Probe(const std::string& host, int port, std::function<void(bool)> done) {
    m_probeDone = std::move(done);
    auto* socket = new QTcpSocket(this);
    m_probeSocket = socket;
    connect(socket, &QTcpSocket::connected, this, [this] { EndProbe(true); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A refusal comes from the host itself, so the network is there.
        EndProbe(e == QAbstractSocket::ConnectionRefusedError);
    });
    m_probeTimer.start(m_options.connectTimeoutMs);
    socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

// The timer and socket go first and the callback is moved out before it runs, so late socket
// signals cannot call it twice, and it may start another probe.
void QtTransport::EndProbe(bool reachable) {
    m_probeTimer.stop();
    if (QTcpSocket* socket = m_probeSocket) {
        m_probeSocket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    auto done = std::move(m_probeDone);
    m_probeDone = nullptr;
    if (done)
        done(reachable);
}

} // namespace kpx::freshet
