// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Listens on a loopback port and joins each connection it takes to a new one to the target,
// copying bytes both ways. One background thread does all the carrying in run(); the test steers
// it through atomic flags, which the thread looks at on each pass. The socket pairs have no lock:
// the thread alone touches them until the destructor has joined it. The listener is ready before
// the thread starts, so port() can be used as soon as the constructor returns. The host must be a
// numeric IPv4 address, as inet_addr() looks up no names.
TcpRelay::TcpRelay(const char* host, int port) : targetPort_(port), targetAddress_(inet_addr(host))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one.
    a.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    // The thread sees the flag after at most one 20 ms poll wait. It is joined before the sockets
    // are closed, since it may still be using them.
    stopping_ = true;
    thread_.join();
    for (const auto& [client, server] : pairs_) {
        ::close(client);
        ::close(server);
    }
    ::close(listener_);
}

void TcpRelay::run()
{
    char buffer[65536];
    while (!stopping_) {
        if (cut_) {
            for (const auto& [client, server] : pairs_) {
                ::close(client);
                ::close(server);
            }
            pairs_.clear();
        }
        // The listener is entry 0 and pair p takes entries 2p+1 and 2p+2, an order the carrying
        // loop below relies on.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        // While hung nothing is read, so nothing is carried and the peers' data waits in the sockets.
        if (!hung_)
            for (const auto& [client, server] : pairs_) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            ++taken_;
            // Counts down to the failure; -1 means none is planned. After failAfter(2, how) two
            // connections take it from 2 to 0, and the third finds 0 and sets the flag, which
            // holds until resume().
            if (carriedLeft_ == 0) {
                carriedLeft_ = -1;
                (failure_ == Failure::Cut ? cut_ : hung_) = true;
            } else if (carriedLeft_ > 0) {
                --carriedLeft_;
            }
            if (cut_) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = targetAddress_;
            a.sin_port = htons(static_cast<uint16_t>(targetPort_));
            if (client >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                pairs_.emplace_back(client, server);
            else {
                ::close(client);
                ::close(server);
            }
        }
        // Holds pair indexes in rising order. A pair's two sides are neighbours in fds, so
        // comparing with the last index is enough to list it once.
        std::vector<size_t> ended;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Entries 1 and 2 give pair 0, entries 3 and 4 pair 1. A pair accepted in this pass
            // was added at the end, so the earlier indexes still hold.
            const size_t p = (i - 1) / 2;
            const auto& pair = pairs_[p];
            const int from = fds[i].fd;
            const int to = from == pair.first ? pair.second : pair.first;
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n > 0)
                (void)!::write(to, buffer, static_cast<size_t>(n));
            else if (ended.empty() || ended.back() != p)
                ended.push_back(p);
        }
        // A side that closed closes the whole connection.
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(pairs_[*it].first);
            ::close(pairs_[*it].second);
            // Going from the highest index down keeps the lower ones still to be erased valid.
            pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }
}
