#pragma once

#include "clientdatabase.h"

#include "peerlink/peerframe.h"
#include "peerlink/peerlinkclient.h"

#include <QObject>
#include <QTextStream>

#include <functional>

// One working session of the stand-in client-management program: it starts
// the program in client-management mode, binds the link (role "mv", code 100
// with its own process id), hands over the client and its case (codes 101,
// 105, 107, 106, then the paths 102 to 104 as texts), prints every notice
// the program sends, asks for the status word (200) after each
// "mv_waitfor_fenu", and ends after the end notice "WM_COMMAND".
class MvSession : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString socketPath;
        // Starts the program; false with the reason.
        std::function<bool(QString* error)> startProgram;
        // How long the program may take to open its link.
        int startTimeoutMs = 60000;
        int replyTimeoutMs = 10000;
    };

    MvSession(Settings settings, QTextStream& out, QObject* parent = nullptr);

    // Refuses (false with a sentence) when a program already serves the
    // socket, when the program does not start or its link does not answer.
    bool start(const MvClient& client, const MvCase& fall, const QString& databasePath, QString* error);
    // A line of the user's input: "front" brings the program to the front,
    // "status" asks for the status word and the open dialog, "quit" unbinds.
    void command(const QString& line);

signals:
    // The program has ended (its end notice, or the link closed).
    void finished();

private:
    bool connectToProgram(QString* error);
    // Sends one message and prints what came back; the reply or none.
    std::optional<KvoPlatformApi::PeerLink::Reply> send(const QString& message, quint32 w, quint32 l,
                                                        const std::optional<QString>& text = std::nullopt);
    void askStatus();
    void takeNotices();

    Settings m_settings;
    QTextStream& m_out;
    KvoPlatformApi::PeerLink::PeerLinkClient m_client;
    bool m_ended = false;
};
