// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Messages.h"
#include "support/MainWindowArea.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Asks its message each time the box it watches gets the focus, as a check on the way into a grid does.
class AsksOnFocus : public QObject {
public:
    explicit AsksOnFocus(QWidget* box) { box->installEventFilter(this); }
    int asked = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            ++asked;
            Messages::show(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"));
        }
        return false;
    }
};

} // namespace

// A message asked again by the focus coming back, with nothing done by the user since it was answered,
// is not said again; a key or click of the user's in between lets it be said again.
TEST(MessagesOnce, AMessageIsNotAskedAgainByTheFocusItsAnswerGivesBack)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new QLineEdit(&window);
    auto* lines = new QLineEdit(&window);
    layout->addWidget(header);
    layout->addWidget(lines);
    ASSERT_TRUE(UiDriver::showActive(&window));
    header->setFocus();
    const AsksOnFocus asks(lines);
    const auto enterLines = [&] {
        header->setFocus(Qt::OtherFocusReason);
        lines->setFocus(Qt::ActiveWindowFocusReason);
    };

    MessageScript script;
    script.expect(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"));
    enterLines();
    script.verify();
    // The window system gives the focus back to where it went: the message does not come back.
    enterLines();
    enterLines();
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(asks.asked, 3);

    // The user types in the header, then goes into the lines again: said again, once.
    QTest::keyClick(header, Qt::Key_A);
    script.expect(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"));
    enterLines();
    enterLines();
    script.verify();
    EXPECT_EQ(script.shown().size(), 2);
}

// A command that says the same thing twice (a run over several documents) says it twice: only a message
// asked by the focus is held to once.
TEST(MessagesOnce, ACommandSaysTheSameMessageAsOftenAsItAsks)
{
    QPushButton button(QStringLiteral("Post"));
    QObject::connect(&button, &QPushButton::clicked, [] {
        for (int document = 0; document < 2; ++document)
            Messages::show(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Posting"));
    });
    ASSERT_TRUE(UiDriver::showActive(&button));
    MessageScript script;
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Posting"));
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Posting"));
    QTest::mouseClick(&button, Qt::LeftButton);
}

// A message box does not outlive the window that asked it: closed meanwhile, the box ends with the
// answer that changes nothing, and the code after it knows the window is gone.
TEST(MessagesOnce, AMessageEndsWithTheWindowThatAskedIt)
{
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    auto* form = new QWidget;
    auto* box = new QLineEdit(form);
    QMdiSubWindow* sub = main.area()->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    box->setFocus();
    QCoreApplication::processEvents();

    const Messages::Handler scripted = Messages::setHandler({});
    // The window goes while its question is up (as a key meant for it gets there first).
    QTimer::singleShot(100, sub, [sub] { sub->close(); });
    // Should the box stay, it is answered Yes after a while, so that the test ends and fails.
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, [] {
        if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            open->done(QMessageBox::Yes);
    });
    stuck.start(3000);
    const Messages::Answer answer = Messages::show(QStringLiteral("Save the changes?"), QStringLiteral("Confirmation"),
                                                   Messages::Icon::Question, Messages::Buttons::YesNo);
    stuck.stop();
    Messages::setHandler(scripted);
    EXPECT_EQ(answer, Messages::Answer::No);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A message with a long list behind it (a batch of a thousand documents) comes up in a box that fits the
// screen, its OK in reach: the list is in the box's details, which scroll within it when shown.
TEST(MessageDetails, ALongListGoesInTheDetailsAndTheBoxFitsTheScreen)
{
    QStringList documents;
    for (int i = 1; i <= 1000; ++i)
        documents << QStringLiteral("INV-%1").arg(i, 6, 10, QLatin1Char('0'));
    const QString list = QStringLiteral("Posted (1000): ") + documents.join(QStringLiteral(", "));
    struct Seen {
        QString text, details;
        QRect frame;
        bool detailsButton = false;
    };
    for (const QString& details : {list, QString()}) {
        SCOPED_TRACE(details.isEmpty() ? "without details" : "with details");
        std::optional<Seen> seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen)
                return;
            seen = Seen{box->text(), box->detailedText(), box->frameGeometry(), false};
            for (QAbstractButton* b : box->buttons())
                seen->detailsButton = seen->detailsButton || box->buttonRole(b) == QMessageBox::ActionRole;
            box->done(QMessageBox::Ok);
        });
        poll.start();
        Messages::Message m;
        m.text = QStringLiteral("Posted: 1,000 of 1,000");
        m.title = QStringLiteral("Posting");
        m.icon = Messages::Icon::Information;
        m.details = details;
        EXPECT_EQ(Messages::show(m), Messages::Answer::Ok);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->text, m.text);
        EXPECT_EQ(seen->details, details);
        EXPECT_EQ(seen->detailsButton, !details.isEmpty()) << "the list is offered only where there is one";
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(seen->frame.height(), screen.height() / 2) << "the box keeps to the counts";
        EXPECT_LE(seen->frame.width(), screen.width());
    }
}

// A script checks a message's details where the test names them.
TEST(MessageDetails, TheScriptChecksTheDetailsNamed)
{
    MessageScript script;
    script.expect(QStringLiteral("Posted: 2 of 2"), QStringLiteral("Posting")).withDetails(QStringLiteral("Posted (2): A, B"));
    Messages::Message m{QStringLiteral("Posted: 2 of 2"), QStringLiteral("Posting")};
    m.details = QStringLiteral("Posted (2): A, B");
    Messages::show(m);
    script.verify();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().details, m.details);
}
