#pragma once
#include <atomic>
#include <thread>
#include <vector>

// A TCP relay on the loopback to a server, for tests of a network path that stops answering: hang()
// stops carrying bytes (both ways, for the connections it carries and the ones it takes from then on)
// while every socket stays open, as a path that died somewhere between does; resume() carries them again.
class TcpRelay {
public:
    TcpRelay(const char* host, int port);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }
    void hang() { hung_ = true; }
    void resume() { hung_ = false; }

private:
    void run();

    int listener_ = -1;
    int port_ = 0;
    int targetPort_;
    unsigned targetAddress_;
    std::atomic<bool> hung_{false};
    std::atomic<bool> stopping_{false};
    std::vector<std::pair<int, int>> pairs_;
    std::thread thread_;
};
