#pragma once
// A small HTTP file server on 127.0.0.1 for the stream tests: it serves the files of one folder (HLS playlists and
// segments, audio files) from a thread of its own, and can be stopped and started again on the same port, as a
// stream server that drops off the network and comes back. Silenced, it takes connections and requests and never
// answers them, as a server that hangs.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>

namespace station::testing {

class OnlineServer {
public:
    explicit OnlineServer(QString folder) : folder_(std::move(folder))
    {
        thread_.start();
        worker_ = new QObject;
        worker_->moveToThread(&thread_);
    }
    ~OnlineServer()
    {
        stop();
        QMetaObject::invokeMethod(worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    // Listens on the port (0: any free one); returns the port, 0 when it could not listen.
    quint16 start(quint16 port = 0)
    {
        quint16 got = 0;
        QMetaObject::invokeMethod(worker_, [&] {
            server_ = new QTcpServer(worker_);
            QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { accept(); });
            if (server_->listen(QHostAddress::LocalHost, port)) got = server_->serverPort();
        }, Qt::BlockingQueuedConnection);
        port_ = got;
        return got;
    }
    // Closes the port and cuts every open connection.
    void stop()
    {
        QMetaObject::invokeMethod(worker_, [&] {
            if (!server_) return;
            server_->close();
            for (QTcpSocket* s : server_->findChildren<QTcpSocket*>()) s->abort();
            delete server_;
            server_ = nullptr;
        }, Qt::BlockingQueuedConnection);
    }
    // Silent: requests from now on are taken and never answered (their connections stay open).
    void setSilent(bool on) { silent_ = on; }
    quint16 port() const { return port_; }
    QString url(const QString& file) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(file); }

private:
    void accept()
    {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            s->setParent(server_);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                pending_.remove(s);
                s->deleteLater();
            });
        }
    }
    void answer(QTcpSocket* s)
    {
        QByteArray& request = pending_[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n") || silent_) return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        pending_.remove(s);
        QString name = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        name = name.section(QLatin1Char('?'), 0, 0).mid(1);
        QFile f(QDir(folder_).filePath(name));
        QByteArray head, body;
        if (name.isEmpty() || name.contains(QLatin1String("..")) || !f.open(QIODevice::ReadOnly)) {
            head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n";
        } else {
            body = f.readAll();
            const QByteArray type = name.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl"
                                    : name.endsWith(QLatin1String(".ts")) ? "video/mp2t"
                                    : name.endsWith(QLatin1String(".mp3")) ? "audio/mpeg"
                                                                           : "application/octet-stream";
            head = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\n";
        }
        s->write(head + "Connection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QString folder_;
    QThread thread_;
    QObject* worker_ = nullptr;
    QTcpServer* server_ = nullptr;   // lives in the thread
    QHash<QTcpSocket*, QByteArray> pending_;
    quint16 port_ = 0;
    std::atomic<bool> silent_{false};
};

} // namespace station::testing
