// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <QList>
#include <type_traits>
#include <typeinfo>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The one instance of each form class. Forms::get<frm_X>() creates it on first use and forgets it when it
// closes: a form is made with WA_DeleteOnClose, so closing it destroys it and the next get() makes a fresh
// one. Every form is a child window inside the main window's MDI area (when one is registered), so it
// stays in front of the main window and the Window menu lists it; only dialogs (pick lists, questions),
// and forms opened with getModal() to be shown modally over their caller, are windows of their own.
class Forms {
public:
    template <class T> static T* get()
    {
        if (T* existing = find<T>())
            return existing;
        T* form = new T();
        adopt(typeid(T), form, !std::is_base_of_v<QDialog, T>);
        return form;
    }

    // get() for a form that is shown modally over its caller (see showModal): a window of its own rather
    // than a child window, when it is not open already.
    template <class T> static T* getModal()
    {
        if (T* existing = find<T>())
            return existing;
        T* form = new T();
        adopt(typeid(T), form, false);
        return form;
    }

    // The open instance, or null.
    template <class T> static T* find() { return static_cast<T*>(lookup(typeid(T))); }

    // get() and show it (as the active child window inside the MDI area).
    template <class T> static T* show()
    {
        T* form = get<T>();
        showForm(form);
        return form;
    }

    static void showForm(QWidget* form);
    // Shows a form modally over the caller's window (application modal: the caller cannot move on while
    // it is open) and gives the focus back to the caller's window when it closes. A form that is a child
    // window of the MDI area is only shown.
    static void showModal(QWidget* form, QWidget* caller = nullptr);
    // Drops every open form at once (gClosingAllForms is set meanwhile, so unsaved work goes without a
    // question): for tools and tests. The program's own Close All asks each window. False when one
    // refused to close (it stays open).
    static bool closeAll();
    static QList<QWidget*> openForms();
    // The MDI child window that holds a form, or null for a top-level form.
    static QMdiSubWindow* subWindowOf(const QWidget* form);

    // A form that the user comes back to (its child window activated again after another one was active)
    // shows what is stored now, when it has a slot `void showStored()` (it leaves pending edits alone):
    // other windows may have changed the company meanwhile.
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

private:
    static QWidget* lookup(const std::type_info& type);
    static void adopt(const std::type_info& type, QWidget* form, bool mdiChild);
};
