// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QScrollArea>

class QBoxLayout;
class QLayout;

// The part of a window that scrolls when the window would be taller than the room it opens in (the main
// window's work area for a child window, else the screen's free area). A window that fits is left as it
// is; one that does not (as it is first shown, or when it grows later, by a note at its foot) gets the
// part put in a scroll area, as high as the rest of the window leaves of the room, so that the rows
// outside it (the command buttons) stay in sight.
class TallContents : public QScrollArea {
public:
    // `part` is one of the layouts of `outer`, the window's own layout.
    static void scrollWhenTall(QWidget* window, QBoxLayout* outer, QLayout* part);

    // The height the window may have where it opens, its frame taken off; INT_MAX where nothing says.
    static int roomFor(const QWidget* window);

    // `contents` scrolled, at most `height` high.
    TallContents(QWidget* parent, QWidget* contents, int height);

    // The height of the contents whole, and the most the area shows of it.
    int wholeHeight() const;
    void setHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int height_;
};
