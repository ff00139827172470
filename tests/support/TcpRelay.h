// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <atomic>
#include <thread>
#include <vector>

// A TCP relay on the loopback to a server, for tests of a network path that stops answering: hang()
// stops carrying bytes (both ways, for the connections it carries and the ones it takes from then on)
// while every socket stays open, as a path that died somewhere between does; cut() closes every connection
// it carries and refuses new ones, as a server that went down does; resume() carries them again.
class TcpRelay {
public:
    enum class Failure { Hang, Cut };

    TcpRelay(const char* host, int port);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }
    void hang() { hung_ = true; }
    void cut() { cut_ = true; }
    // The next `carried` connections it takes are carried; the one after them meets the failure, and
    // so does everything from then on (a server lost midway through a routine's connections).
    void failAfter(int carried, Failure how)
    {
        failure_ = how;
        carriedLeft_ = carried;
    }
    // The connections it has taken so far, carried or not.
    int taken() const { return taken_; }
    void resume()
    {
        carriedLeft_ = -1;
        hung_ = false;
        cut_ = false;
    }

private:
    void run();

    int listener_ = -1;
    int port_ = 0;
    int targetPort_;
    unsigned targetAddress_;
    std::atomic<bool> hung_{false};
    std::atomic<bool> cut_{false};
    std::atomic<int> carriedLeft_{-1};
    std::atomic<int> taken_{0};
    std::atomic<Failure> failure_{Failure::Hang};
    std::atomic<bool> stopping_{false};
    std::vector<std::pair<int, int>> pairs_;
    std::thread thread_;
};
