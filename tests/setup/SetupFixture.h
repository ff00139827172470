// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include "common/RecordForm.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <optional>

// Records the messages shown while it lives (answering Ok), for a test that reads a database's own text.
class CapturedMessages {
public:
    CapturedMessages()
    {
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            shown << m;
            return Messages::Answer::Ok;
        });
    }
    ~CapturedMessages() { Messages::setHandler(previous_); }
    QList<Messages::Message> shown;

private:
    Messages::Handler previous_;
};

// A fresh company for each test, with the setup windows opened as the menu opens them. Any message a
// test does not script fails it; the windows still open at the end are closed before the company goes.
class SetupFormTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        unexpected_.emplace();
    }
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        unexpected_.reset();
        CompanyTest::TearDown();
    }

    template <class T> T* open()
    {
        T* form = Forms::get<T>();
        form->Show();
        return form;
    }

    void closeForm(QWidget* form)
    {
        form->close();
        UiDriver::processDeferredDeletes();
    }

    void insert(const QString& table, const QString& column, const QStringList& values)
    {
        for (const QString& v : values)
            db().exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(table, column), {v});
    }

    // The first column of every row, in the statement's order.
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = db().query(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A [SYS Setup] flag; nullopt when the table has no row.
    std::optional<bool> setupFlag(const QString& name)
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT [%1] FROM [SYS Setup]").arg(name));
        if (!q.next())
            return std::nullopt;
        return DbValue::toFlag(q.value(0));
    }

    void setSetupFlag(const QString& name, bool on)
    {
        if (!db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Setup]")).toLongLong())
            db().exec(QStringLiteral("INSERT INTO [SYS Setup] DEFAULT VALUES"));
        db().exec(QStringLiteral("UPDATE [SYS Setup] SET [%1] = ?").arg(name), {on});
    }

    static QPushButton* button(QWidget* form, const char* name) { return UiDriver::child<QPushButton>(form, QString::fromLatin1(name)); }
    static QLineEdit* box(QWidget* form, int index) { return UiDriver::child<QLineEdit>(form, QStringLiteral("txtFields(%1)").arg(index)); }
    static QString status(QWidget* form) { return UiDriver::textOf(form, QStringLiteral("lblStatus")); }
    static QString caption(QWidget* form) { return UiDriver::textOf(form, QStringLiteral("cmdAdd")); }
    static bool click(QWidget* form, const char* name) { return UiDriver::click(form, QString::fromLatin1(name)); }
    static void type(QWidget* form, int index, const QString& text)
    {
        UiDriver::typeInto(form, QStringLiteral("txtFields(%1)").arg(index), text, UiDriver::Typing::Replace);
    }

    // Which of the buttons can be used (visible and enabled), by name.
    static QStringList usable(QWidget* form)
    {
        QStringList out;
        for (const char* n :
             {"cmdAdd", "cmdUpdate", "cmdDelete", "cmdRefresh", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
            if (auto* b = form->findChild<QPushButton*>(QString::fromLatin1(n)); b && b->isVisibleTo(form) && b->isEnabled())
                out << QString::fromLatin1(n);
        return out;
    }

private:
    std::optional<MessageScript> unexpected_;
};
