#include "tests/support/unresponsive_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

UnresponsivePort::UnresponsivePort()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname writes the chosen one back into addr,
    // which the filler connects then reuse.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // On any failure the constructor returns early with port_ 0 and ready_ false.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    // Connect until one attempt stays pending: from then on the accept queue is full and stays full,
    // because nobody ever accepts.
    for (int i = 0; i < 16 && !ready_; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        fillers_.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0)
            continue;
        pollfd p{fd, POLLOUT, 0};
        // A poll timeout of 0 after 100 ms means the handshake is still pending, which shows the
        // backlog is full; a connect that completes or fails moves on to the next filler, up to
        // 16.
        if (::poll(&p, 1, 100) == 0)
            ready_ = true;
    }
}

UnresponsivePort::~UnresponsivePort()
{
    for (int fd : fillers_)
        ::close(fd);
    if (listener_ >= 0)
        ::close(listener_);
}

QString UnresponsivePort::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
