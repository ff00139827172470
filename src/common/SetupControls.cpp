// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SetupControls.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyle>

namespace SetupControls {

QLineEdit* box(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Inside a dialog Qt makes push buttons auto-default, and Enter typed in a box could then
    // press one.
    b->setAutoDefault(false);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip)
{
    QPushButton* b = button(parent, name, caption);
    b->setToolTip(tip);
    return b;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    // What a label shows (a name, an account, a figure) is shown as stored, never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QPushButton* pictureButton(QWidget* parent, const QString& name)
{
    auto* b = button(parent, name, QString());
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setFixedWidth(28);
    return b;
}

QComboBox* choiceList(QWidget* parent, const QString& name, const QStringList& words)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Without this, Enter in the editable list would add the typed text as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    if (words.isEmpty()) {
        c->setMinimumWidth(200);
    } else {
        c->addItems(words);
        // Filling an empty combo box selects its first entry; -1 undoes that, so no word looks
        // chosen before the user picks one.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    KeyFilters::install(c, QString());
    ListBox::watch(c);
    return c;
}

// Takes two grid cells: with column 2 the caption goes in 2 and the box in 3, so callers step by
// two columns.
QLineEdit* labelledBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption, const QString& name)
{
    auto* b = box(parent, name);
    auto* label = new QLabel(caption, parent);
    // The box is known by its caption in what is said of it.
    label->setBuddy(b);
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(b, row, column + 1);
    return b;
}

QString nextPeriodCaption(const QString& lastDayText, bool* ok)
{
    bool isNumber = false;
    // " 30 " gives "31 to"; an empty text, "30.5" or "1,000" is no whole number and gives an empty
    // caption. ok may be null.
    const qlonglong n = lastDayText.trimmed().toLongLong(&isNumber);
    if (ok)
        *ok = isNumber;
    return isNumber ? QStringLiteral("%1 to").arg(n + 1) : QString();
}

void accountButtons(QWidget* parent, std::span<const AccountButton> buttons, const std::function<void(int, QWidget*)>& place,
                    const std::function<void(int)>& clicked)
{
    for (const AccountButton& a : buttons) {
        QPushButton* b = pictureButton(parent, QString::fromLatin1(a.button));
        place(a.box, b);
        // Copied out because the entry belongs to the caller's span, which may be gone when the
        // button is clicked.
        const int code = a.code;
        QObject::connect(b, &QPushButton::clicked, parent, [clicked, code] { clicked(code); });
    }
}

namespace {

// A dynamic property on the box itself, shared by the filter and check(), so each box carries its
// own remembered text.
const char* const kGood = "torvikFinanceChargeGood";

// Remembers what the box held when the user came into it.
class FinanceChargeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The base call returns false, so the box still gets the event. The cast holds because
        // watch() installs this on line edits only.
        if (event->type() == QEvent::FocusIn)
            watched->setProperty(kGood, static_cast<QLineEdit*>(watched)->text());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FinanceChargeBox::watch(QLineEdit* box)
{
    box->installEventFilter(new FinanceChargeWatch(box));
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] { check(box); });
}

void FinanceChargeBox::check(QLineEdit* box)
{
    const QString account = box->text().trimmed();
    if (account.isEmpty())
        return;
    QSqlRecord r;
    try {
        r = CompanyDb::db().recordOf(
            QStringLiteral("SELECT [GL COA Account Name], [GL COA Asset Type] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
            {account});
    } catch (const DbError&) {
        return; // no chart to tell by
    }
    // No matching account leaves the type empty, which is neither refused type, so an unknown
    // number passes here.
    const QString type = r.isEmpty() ? QString() : r.value(1).toString();
    if (type != QLatin1String("Expense") && type != QLatin1String("Cost of Goods Sold")) {
        // An accepted account becomes the text to return to, so a later refused pick goes back to
        // it even without a new focus-in.
        box->setProperty(kGood, box->text());
        return;
    }
    const QString before = box->property(kGood).toString();
    // Held 4000, typed expense account 5000: 4000 comes back. If 5000 was already there on entry,
    // restoring it would keep the refused account, so the box is cleared. This comes before the
    // message because a window taking the focus can make the box emit editingFinished again, and
    // check() would find the refused account once more.
    box->setText(before == box->text() ? QString() : before);
    Messages::show(QStringLiteral("Finance charges are what customers pay on overdue balances: they are booked to an income "
                                  "account. %1 %2 is an %3 account.")
                       .arg(account, r.value(0).toString(), type),
                   QStringLiteral("Warning"), Messages::Icon::Warning);
}

} // namespace SetupControls
