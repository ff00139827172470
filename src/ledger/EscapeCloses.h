#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Escape pressed in any control of a setup window runs the window's close handler.
class EscapeCloses : public QObject {
    Q_OBJECT
public:
    // Watches every control the window holds now; the watcher lives as long as the window.
    static void install(QWidget* window, std::function<void()> close);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EscapeCloses(QWidget* window, std::function<void()> close);

    std::function<void()> close_;
};
