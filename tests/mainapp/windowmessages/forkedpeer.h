#pragma once

// A peer in a process of its own, for the tests of the peer link's users.

#include <QString>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of another program kind: this test forked, with its own
// connections to the link; as the client-management program it binds the
// first. Only system calls run in the child.
class ForkedPeer
{
public:
    ForkedPeer(const QString& socketPath, int connections, bool bind)
    {
        const QByteArray path = socketPath.toLocal8Bit();
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        for (int i = 0; i < connections; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                ::_exit(1);
            if (bind && i == 0) {
                sendFrame(fd, "{\"id\":1,\"role\":\"mv\"}");
                char request[128] = "{\"id\":2,\"message\":\"WM_VN_MV_MESSAGE\",\"w\":100,\"l\":";
                appendNumber(request, unsigned(::getpid()));
                ::strcat(request, "}");
                sendFrame(fd, request);
            }
        }
        for (;;)
            ::pause();
    }
    ~ForkedPeer() { end(); }

    qint64 pid() const { return m_pid; }
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    static void sendFrame(int fd, const char* body)
    {
        const auto length = unsigned(::strlen(body));
        const unsigned char prefix[4] = {0, 0, static_cast<unsigned char>(length >> 8),
                                         static_cast<unsigned char>(length)};
        (void)!::write(fd, prefix, 4);
        (void)!::write(fd, body, length);
    }
    static void appendNumber(char* text, unsigned number)
    {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = char('0' + number % 10);
            number /= 10;
        } while (number);
        char* end = text + ::strlen(text);
        while (n)
            *end++ = digits[--n];
        *end = '\0';
    }

    pid_t m_pid = 0;
};

