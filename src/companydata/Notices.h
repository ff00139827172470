#pragma once
#include "platform/ui/Messages.h"

#include <QList>

// What a routine has to tell the user, in the order it arose. Engines answer it with their outcome and
// show nothing; the window that called them shows it (show()), so no message box opens inside a
// routine, let alone inside its transaction.
struct Notices {
    QList<Messages::Message> list;

    void add(const QString& text, const QString& title = {}, Messages::Icon icon = Messages::Icon::None)
    {
        list.append(Messages::Message{text, title, icon, Messages::Buttons::Ok});
    }
    void add(const Messages::Message& m) { list.append(m); }
    void add(const Notices& more) { list += more.list; }
    bool isEmpty() const { return list.isEmpty(); }
    qsizetype size() const { return list.size(); }
    const Messages::Message& operator[](qsizetype i) const { return list[i]; }
    void show() const
    {
        for (const Messages::Message& m : list)
            show(m);
    }
    static void show(const Messages::Message& m) { Messages::show(m.text, m.title, m.icon, m.buttons); }
};
