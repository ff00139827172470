#pragma once
#include <QDialog>

class QTimer;

// The splash window shown modally while the program starts; it hides itself on its second tick.
class Main_Login : public QDialog {
    Q_OBJECT
public:
    explicit Main_Login(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    bool firstTick_ = false;
};
