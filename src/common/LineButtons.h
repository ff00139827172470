// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"

#include <QString>

// The buttons in a document's line cells (the pick list of a line's item or account): the window's kind
// runs a button's steps, a line the grid began is stored with its document, and the line is then worked
// out as one whose key was typed. With lineButtonStopsAtFailure the steps stop at their first failure,
// which is shown once. The window it is part of answers through Window.
class LineButtons {
public:
    // What the line buttons ask of the window that shows them.
    class Window {
    public:
        // A document list is open and the current document is not locked.
        virtual bool lineButtonsEnabled() const = 0;
        // The kind's steps of the button in this cell.
        virtual void runButtonSteps(int row, int column) = 0;
        // The grid began a new line that is not stored yet.
        virtual bool lineBegun() const = 0;
        // Stores the lines and the header after a button filled a line.
        virtual void storeBegunLine() = 0;
        // The current line of the lines (-1 when there is none).
        virtual int currentLine() const = 0;
        // A cell of a line was filled: checked, worked out and stored as a typed one.
        virtual void lineCellUpdated(int row, int column) = 0;

    protected:
        ~Window() = default;
    };

    LineButtons(const DocumentConfig& config, Window& window) : config_(config), window_(window) {}

    // The button of a line's cell was pressed.
    void gridButton(int row, int column);
    // Shows a failure, or keeps the first one for the line button that is running (see
    // lineButtonStopsAtFailure); answers whether it was kept.
    bool keepLineFailure(const QString& text);

private:
    void runLineButton(int row, int column);

    const DocumentConfig& config_;
    Window& window_;
    QString* lineFailure_ = nullptr; // while a line button that stops at its first failure runs
};
