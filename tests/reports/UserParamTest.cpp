// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter prompt's Format checks and the report period dialog.
#include "reports/UserParam.h"
#include "ReportTestSupport.h"
#include "reports/ReportPeriod.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs `act` on the modal dialog once it is shown.
template <typename T> std::unique_ptr<WhenShown<T>> onModal(std::function<void(T*)> act)
{
    // The helper has to be made before the call that opens the dialog, because that call returns
    // only once the dialog is closed. The caller keeps the result in a variable so that it is
    // still alive when the dialog appears.
    return std::make_unique<WhenShown<T>>(std::move(act));
}

} // namespace

TEST(UserParamTest, FormatChecksNameTheirWord)
{
    struct Case {
        const char* format;
        const char* text;
        const char* refusal; // nullptr: accepted
    };
    // The cases pin down a few rules that are easy to break. The format word is matched in any
    // letter case. "integer" takes 12.5 and -32768 but refuses 40000, so it limits the range and
    // not the fraction. A format that is empty or unknown, such as "text", refuses only an empty
    // entry, and its message keeps two spaces where the word would stand.
    const Case cases[] = {
        {"integer", "40000", "You must enter a valid integer value."},
        {"integer", "12.5", nullptr},
        {"integer", "-32768", nullptr},
        {"integer", "abc", "You must enter a valid integer value."},
        {"Currency", "abc", "You must enter a valid currency value."},
        {"currency", "$1,234.50", nullptr},
        {"shortdate", "", "You must enter a valid short date value."},
        {"shortdate", "2/30/2024", "You must enter a valid short date value."},
        {"SHORTDATE", "1/5/2024", nullptr},
        {"longdate", "January 5, 2024", nullptr},
        {"longdate", "soon", "You must enter a valid long date value."},
        {"real", "1,234.5", nullptr},
        {"real", "1.2.3", "You must enter a valid real value."},
        {"", "", "You must enter a valid  value."},
        {"", "anything", nullptr},
        {"text", "", "You must enter a valid  value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.text);
        const auto r = UserParam::refusal(QString::fromLatin1(c.format), QString::fromLatin1(c.text));
        // The result is an optional, and comparing it with a string fails when it is empty. A
        // wrongly accepted entry is therefore reported here as well as a wrong message.
        if (c.refusal)
            EXPECT_EQ(r, QString::fromLatin1(c.refusal));
        else
            EXPECT_FALSE(r.has_value());
    }
}

TEST(UserParamTest, OkKeepsThePromptOpenUntilTheEntryIsValid)
{
    MessageLog log;
    UserParam prompt;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Form2"));
    prompt.setFormat(QStringLiteral("Currency"));
    // Shown without a modal loop, so the test goes on and can click and look at the prompt itself.
    prompt.show();
    prompt.Text1->setText(QStringLiteral("abc"));
    QTest::mouseClick(prompt.Command1, Qt::LeftButton);
    // An assertion and not an expectation, because the next lines read the first message.
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].text, QStringLiteral("You must enter a valid currency value."));
    EXPECT_EQ(log.seen[0].title, Messages::programTitle());
    EXPECT_EQ(log.seen[0].icon, Messages::Icon::Critical);
    EXPECT_TRUE(prompt.isVisible());
    // A dialog that has not been finished has the result Rejected, so together with the visibility
    // this shows that OK did not end the prompt.
    EXPECT_EQ(prompt.result(), QDialog::Rejected);

    prompt.Text1->setText(QStringLiteral("$12.50"));
    QTest::mouseClick(prompt.Command1, Qt::LeftButton);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    // The value is the text as typed, with its dollar sign, and not a converted number.
    EXPECT_EQ(prompt.value(), QStringLiteral("$12.50"));
    // Still the one message from the first click: the valid entry raised none.
    EXPECT_EQ(log.seen.size(), 1u);
}

TEST(UserParamTest, AskShowsTheMarkerAndAnswersTheTypedText)
{
    // The last four strings are the default entry, the window title, the question and the format,
    // as the checks inside the dialog show.
    UserParamRequest r{QStringLiteral("n"), QStringLiteral("7"), QStringLiteral("Pick"), QStringLiteral("How many?"),
                       QStringLiteral("integer")};
    auto typed = onModal<UserParam>([](UserParam* p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pick"));
        EXPECT_EQ(p->CaptionLabel->text(), QStringLiteral("How many?"));
        EXPECT_EQ(p->Text1->text(), QStringLiteral("7"));
        p->Text1->setText(QStringLiteral("12.5"));
        // Return in the entry box works as OK. The entry 12.5 passes the "integer" format and
        // comes back unchanged.
        QTest::keyClick(p->Text1, Qt::Key_Return);
    });
    EXPECT_EQ(UserParam::ask(r), QStringLiteral("12.5"));

    // Closing the window gives no value at all, which callers can tell from a text that was typed.
    auto closer = onModal<UserParam>([](UserParam* p) { p->close(); });
    EXPECT_EQ(UserParam::ask(r), std::nullopt);
}

TEST(ReportPeriodTest, OkCancelEnterAndCloseBox)
{
    // Both variables are overwritten by the call. They start as "old" so that a call that left
    // them alone would be noticed.
    QString start = QStringLiteral("old"), end = QStringLiteral("old");
    auto ok = onModal<ReportPeriod>([](ReportPeriod* d) {
        EXPECT_EQ(d->StartPeriod->text(), QStringLiteral("From period"));
        EXPECT_EQ(d->EndPeriod->text(), QStringLiteral("To period"));
        d->TextStartPeriod->setText(QStringLiteral("1"));
        d->TextEndPeriod->setText(QStringLiteral("12"));
        QTest::mouseClick(d->OKButton, Qt::LeftButton);
    });
    ReportPeriod::GetStartEndPeriod(start, end, QStringLiteral("From period"), QStringLiteral("To period"));
    EXPECT_EQ(start, QStringLiteral("1"));
    EXPECT_EQ(end, QStringLiteral("12"));

    auto cancel = onModal<ReportPeriod>([](ReportPeriod* d) {
        d->TextStartPeriod->setText(QStringLiteral("3"));
        d->TextEndPeriod->setText(QStringLiteral("4"));
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    });
    // Cancel does not keep the earlier values: "1" and "12" from the call before are cleared, and
    // the typed "3" and "4" are dropped.
    ReportPeriod::GetStartEndPeriod(start, end, QString(), QString());
    EXPECT_EQ(start, QString());
    EXPECT_EQ(end, QString());

    auto enter = onModal<ReportPeriod>([](ReportPeriod* d) {
        d->TextStartPeriod->setText(QStringLiteral("5"));
        // Enter in the start box does nothing; in the end box it is OK.
        QTest::keyClick(d->TextStartPeriod, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        d->TextEndPeriod->setText(QStringLiteral("6"));
        QTest::keyClick(d->TextEndPeriod, Qt::Key_Return);
    });
    // The start box still holds "5" after its own Enter, and the Enter in the end box hands over
    // both.
    ReportPeriod::GetStartEndPeriod(start, end, QString(), QString());
    EXPECT_EQ(start, QStringLiteral("5"));
    EXPECT_EQ(end, QStringLiteral("6"));

    auto closeBox = onModal<ReportPeriod>([](ReportPeriod* d) {
        d->TextStartPeriod->setText(QStringLiteral("7"));
        // The close box counts as Cancel, so the "7" already typed is lost and both results come
        // back empty.
        d->close();
    });
    ReportPeriod::GetStartEndPeriod(start, end, QString(), QString());
    EXPECT_EQ(start, QString());
    EXPECT_EQ(end, QString());
}
