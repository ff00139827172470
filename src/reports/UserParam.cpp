// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/UserParam.h"

#include "platform/ui/Messages.h"
#include "reports/ReportFormat.h"
#include "reports/ReportWindows.h"
#include "reports/clsReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks the user for one value and lets it through once it fits a format. The static ask builds the
// dialog, fills it from the request, runs it modally and reads the result after exec returns. The
// OK handler keeps the dialog open as long as refusal gives a message; otherwise it stores the
// text and accepts.
UserParam::UserParam(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("UserParam"));
    setWindowTitle(QStringLiteral("Form2"));
    setModal(true);

    CaptionLabel = new QLabel(this);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    CaptionLabel->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CaptionLabel);
    layout->addWidget(Text1);
    layout->addLayout(buttons);

    // 3,345 x 1,635 twips
    setFixedSize(qMax(223, sizeHint().width()), qMax(109, sizeHint().height()));
    connect(Command1, &QPushButton::clicked, this, &UserParam::Command1_Click);
}

QString UserParam::formatWord(const QString& format)
{
    QString f = format.toLower();
    if (f == QLatin1String("shortdate"))
        return QStringLiteral("short date");
    if (f == QLatin1String("longdate"))
        return QStringLiteral("long date");
    if (f == QLatin1String("integer") || f == QLatin1String("real") || f == QLatin1String("currency"))
        return f;
    return {};
}

std::optional<QString> UserParam::refusal(const QString& format, const QString& text)
{
    const QString f = format.toLower();
    // Starts out as valid, so a format that no branch below handles accepts whatever text is not
    // empty.
    bool valid = true;
    if (f == QLatin1String("shortdate") || f == QLatin1String("longdate")) {
        valid = ReportFormat::parseDate(text).has_value();
    } else if (f == QLatin1String("integer")) {
        const auto n = ReportFormat::parseNumber(text);
        // Parsing is not enough here: the number must also fit toInteger16, so a text that passes
        // as "real" can still be refused as "integer".
        valid = n && ReportFormat::toInteger16(*n).has_value();
    } else if (f == QLatin1String("real")) {
        valid = ReportFormat::parseNumber(text).has_value();
    } else if (f == QLatin1String("currency")) {
        valid = ReportFormat::parseCurrency(text).has_value();
    }
    // Empty text is refused under every format, so an accepted value has at least one character.
    if (valid && !text.isEmpty())
        return std::nullopt;
    return QStringLiteral("You must enter a valid ") + formatWord(format) + QStringLiteral(" value.");
}

void UserParam::Command1_Click()
{
    if (const auto message = refusal(format_, Text1->text())) {
        Messages::show(*message, QString(), Messages::Icon::Critical, Messages::Buttons::Ok, this);
        return;
    }
    // Keeps the text as typed, not the parsed number or date, and does so before accept ends the
    // exec that ask waits in.
    value_ = Text1->text();
    accept();
}

std::optional<QString> UserParam::ask(const UserParamRequest& request, QWidget* parent)
{
    UserParam prompt(parent ? parent : ReportWindows::dialogParent());
    prompt.setWindowTitle(request.title);
    prompt.CaptionLabel->setText(request.caption);
    prompt.Text1->setText(request.defaultText);
    prompt.setFormat(request.format);
    // Closing the window gives nullopt, which a caller can tell from an accepted text.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.value();
}
