// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Menu_Calculator.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ResizeModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Operator(i) captions, by index.
const char* const kOperators[] = {"/", "+", "X", "-", "="};
} // namespace

// Lays the keys out on a five-column grid under a full-width display and connects them to the
// handlers below. The arithmetic is left to engine_: a handler passes the key on and then calls
// refresh() to show what the engine now reads.
Menu_Calculator::Menu_Calculator(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Menu_Calculator"));
    setWindowTitle(QStringLiteral("Calculator"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);

    Readout = new QLabel(this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Box);
    // A QLabel leaves its background unpainted by default, so the white Window colour set below
    // would not show without this.
    Readout->setAutoFillBackground(true);
    QPalette pal = Readout->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Readout->setPalette(pal);
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    Readout->setFont(font);
    Readout->setMinimumHeight(25);
    grid->addWidget(Readout, 0, 0, 1, 5);

    // Grid places by digit, row 0 being taken by the display: 7 goes to row 1, column 0 and 3 to
    // row 3, column 2. The 0 spans columns 0 and 1 of row 4, which is why the decimal key sits in
    // column 2.
    const int rowOf[] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    const int colOf[] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int d = 0; d <= 9; ++d) {
        QPushButton* b = key(QStringLiteral("Number(%1)").arg(d), QString::number(d));
        connect(b, &QPushButton::clicked, this, [this, d] { Number_Click(d); });
        grid->addWidget(b, rowOf[d], colOf[d], 1, d == 0 ? 2 : 1);
    }
    // Parallel to kOperators: index 0, the "/", lands at row 3, column 4, and index 4, the "=", at
    // row 4, column 3. A new order in one array has to be made in all three.
    const int opRow[] = {3, 2, 3, 2, 4};
    const int opCol[] = {4, 3, 3, 4, 3};
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = key(QStringLiteral("Operator(%1)").arg(i), QString::fromLatin1(kOperators[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
        grid->addWidget(b, opRow[i], opCol[i]);
    }
    QPushButton* c = key(QStringLiteral("Cancel"), QStringLiteral("C"));
    connect(c, &QPushButton::clicked, this, &Menu_Calculator::Cancel_Click);
    grid->addWidget(c, 1, 3);
    QPushButton* ce = key(QStringLiteral("CancelEntry"), QStringLiteral("CE"));
    connect(ce, &QPushButton::clicked, this, &Menu_Calculator::CancelEntry_Click);
    grid->addWidget(ce, 1, 4);
    QPushButton* dec = key(QStringLiteral("Decimal"), QStringLiteral("."));
    connect(dec, &QPushButton::clicked, this, &Menu_Calculator::Decimal_Click);
    grid->addWidget(dec, 4, 2);
    QPushButton* pct = key(QStringLiteral("Percent"), QStringLiteral("%"));
    connect(pct, &QPushButton::clicked, this, &Menu_Calculator::Percent_Click);
    grid->addWidget(pct, 4, 4);

    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The engine is reset before the first refresh(), so the display opens on its starting text.
    engine_.ResetCalculatorState();
    refresh();
    ResizeModule::ResizeForm(this);
}

QPushButton* Menu_Calculator::key(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFixedSize(32, 32);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus); // the window has no keyboard handling of its own
    if (name == QLatin1String("Number(0)"))
        b->setFixedSize(72, 32);
    return b;
}

QString Menu_Calculator::readout() const
{
    return Readout->text();
}

void Menu_Calculator::refresh()
{
    Readout->setText(engine_.readout());
}

void Menu_Calculator::Number_Click(int index)
{
    engine_.Digit(index);
    refresh();
}

// The caption itself is what the engine receives as the operator: index 2 sends "X", so a changed
// caption in kOperators changes the engine's input too. The display is refreshed after a division
// by zero as well, once the message call has returned.
void Menu_Calculator::Operator_Click(int index)
{
    const auto outcome = engine_.Operator(QString::fromLatin1(kOperators[index]));
    if (outcome == CalculatorEngine::Outcome::DivideByZero)
        Messages::show(QStringLiteral("Can't divide by zero"), QStringLiteral("Calculator"), Messages::Icon::Warning, Messages::Buttons::Ok,
                       this);
    refresh();
}

void Menu_Calculator::Cancel_Click()
{
    engine_.Cancel();
    refresh();
}

void Menu_Calculator::CancelEntry_Click()
{
    engine_.CancelEntry();
    refresh();
}

void Menu_Calculator::Decimal_Click()
{
    engine_.Decimal();
    refresh();
}

void Menu_Calculator::Percent_Click()
{
    engine_.Percent();
    refresh();
}
