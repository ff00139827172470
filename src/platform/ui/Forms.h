#pragma once
#include <QList>
#include <typeinfo>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The one instance of each form class. Forms::get<frm_X>() creates it on first use (inside the main
// window's MDI area when one is registered, unless the class says `static constexpr bool kMdiChild =
// false;`), and forgets it when it closes: a form is made with WA_DeleteOnClose, so closing it destroys
// it and the next get() makes a fresh one.
class Forms {
public:
    template <class T>
    static T* get()
    {
        if (T* existing = find<T>())
            return existing;
        T* form = new T();
        adopt(typeid(T), form, mdiChild<T>());
        return form;
    }

    // The open instance, or null.
    template <class T>
    static T* find()
    {
        return static_cast<T*>(lookup(typeid(T)));
    }

    // get() and show it (as the active child window inside the MDI area).
    template <class T>
    static T* show()
    {
        T* form = get<T>();
        showForm(form);
        return form;
    }

    static void showForm(QWidget* form);
    // Closes every open form at once (gClosingAllForms is set meanwhile, so pending edits are dropped);
    // false when one refused to close (it stays open).
    static bool closeAll();
    static QList<QWidget*> openForms();
    // The MDI child window that holds a form, or null for a top-level form.
    static QMdiSubWindow* subWindowOf(const QWidget* form);

    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

private:
    template <class T>
    static constexpr bool mdiChild()
    {
        if constexpr (requires { T::kMdiChild; })
            return T::kMdiChild;
        else
            return true;
    }
    static QWidget* lookup(const std::type_info& type);
    static void adopt(const std::type_info& type, QWidget* form, bool mdiChild);
};
