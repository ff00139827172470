// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/FrameGlobals.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

// A stand-in for a data form with one pending edit. Closed the ordinary way it asks whether to save
// (Cancel keeps it open); dropped with the rest by Forms::closeAll it drops the edit without asking.
// Each closing is logged as "<name> saved|dropped|kept".
struct FormLog {
    static QStringList& entries()
    {
        static QStringList log;
        return log;
    }
};

template <int N, bool Mdi> class FakeForm : public QWidget {
public:
    FakeForm()
    {
        setObjectName(QStringLiteral("frm_Fake%1").arg(N));
        setWindowTitle(objectName());
    }
    bool pendingEdit = true;
    bool alwaysRefuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        const QString name = objectName();
        if (alwaysRefuse) {
            FormLog::entries() << name + " kept";
            e->ignore();
            return;
        }
        if (pendingEdit && gClosingAllForms) {
            FormLog::entries() << name + " dropped";
        } else if (pendingEdit) {
            const auto answer = Messages::show("Save changes to " + name + "?", "Confirmation", Messages::Icon::Question,
                                               Messages::Buttons::YesNoCancel);
            if (answer == Messages::Answer::Cancel) {
                FormLog::entries() << name + " kept";
                e->ignore();
                return;
            }
            FormLog::entries() << name + (answer == Messages::Answer::Yes ? " saved" : " dropped");
        }
        e->accept();
    }
};

using ChildForm = FakeForm<1, true>;
using OtherChildForm = FakeForm<2, true>;
using RecordForm = FakeForm<3, false>; // a record window (a child window too)
