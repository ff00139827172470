// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/DocumentRepository.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// What makes one header/detail document window out of the DocumentForm template.
//
// The template owns everything the document windows share: the window's frame (header groups, line grid,
// totals frame, the button bar PicReport and the navigation bar picStatBox), the states (browsing,
// adding, held after a failed save, locked, past the end), the keys, navigation with a beep at the ends,
// Add/Save/Update/Cancel/Delete/Refresh/Calculation/Post/Print, the date buttons and the due date, the
// finders, proslijedi and GetNumberDoc. The configuration is data: tables, columns, captions, messages,
// required boxes. What a kind does differently (its cell buttons, finders and bar buttons included) is a
// window class overriding DocumentForm's steps; it writes no handler the template already has.
//
// The windows built on it, and what they set:
//   invoice, sales memo, credit memo, return   [AR Sales]/[AR Sales Detail], type "Invoice", ..., lock
//                                              [AR SALE Posted YN], numbering projARSales5
//   quote, sales order                         [AR Order]/[AR Order Detail], type "Quote"/"Order", lock
//                                              the order's invoiced flag
//   purchase order, receiving, voucher,        [AP Purchase]/[AP Purchase Detail], type by kind, lock
//   vendor credit memo, RMA                    [AP PO Posted YN] (not the order's)
//   inventory adjustment, production           their own header and line tables, lock their posted flag
//   journal entry                              [GL Transaction]/[GL Transaction Detail], every row, lock
//                                              [GL TRANS Posted YN], in the compact frame
//
// Controls keep the system's names: header boxes are named by the config (txtFields(12), cbPurchase(5),
// ...); the template's own controls are cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, cmdCancel, cmdClose,
// cmdCalculation, cmdFirst, cmdPrevious, cmdNext, cmdLast, lblStatus, grdDataGrid, cmdSmallBig, frTotal,
// and the Post/Print buttons under the names the config gives.
struct DocumentConfig {
    // --- the window
    QString formName;        // objectName, the name pick lists and the calendar know it by
    QString caption;         // window title, also in "No data to publish. Exiting <caption>"
    QString emptyName;       // "<name> is empty. Creating new <name>." when the kind has no documents
    bool scaledSizes = true; // the small/large toggle scales by the screen factors
    // The document windows' frame: the small/large sizes with their toggle and the caption row, a body
    // that scrolls, and the record buttons in the command row. Off, the compact frame: the window keeps
    // its laid-out size, the command row ends with Close and the record buttons have a row of their own.
    bool documentFrame = true;
    bool calculationButton = true;
    bool calculationSums = true; // off: the Calculation button is shown but does nothing
    QString cancelCaption = QStringLiteral("Canc&el");
    // A failed load shows the window's name in a second message after the database's.
    bool loadFailureNamesWindow = false;

    // --- the data
    DocumentRepository::Tables tables;
    QString extNumberField; // the user's document number, made at Add: number part + today's "MMddyy"
    // Header columns a new document fills with its offered number: when a save takes another number
    // (the offered one was taken meanwhile), those still holding the offered one follow the number stored.
    QStringList numberCopies;
    QString typeField; // the kind's column and value; empty: every row of the table
    QString typeValue;
    QStringList headerColumns; // the header's columns the window reads; empty: all of them
    QString extNumberPrefix;   // before the number part of a new document's external number ("GL ")
    QString linesOrderBy;      // ORDER BY of the lines, program SQL
    QString lockedMessage = QStringLiteral("This document has been posted and can no longer change.");
    // The caption row says when unposted documents of the kind wait that no window holds (a workstation
    // left them unfinished), with a button to show the oldest.
    bool showsWaiting = false;

    // --- header controls
    enum class Kind { Text, MultiLine, Date, Money, Percent, Number, Check, Combo };
    struct Field {
        QString control;   // objectName, e.g. "txtFields(12)"
        QString label;     // caption of the label beside it (empty: no label)
        QString labelName; // objectName of that label, e.g. "lblfields(5)"
        QString field;     // bound column; empty: an unbound box
        Kind kind = Kind::Text;
        QString group; // the frame it sits in (a Group's name)
        int row = 0;
        int column = 0;        // 0, 1, ...: label and box take two grid cells each
        bool readOnly = false; // never typed into (computed, or set by pick lists)
        QString datePattern;   // Date: how the box shows its date; empty: "MM/dd/yyyy"
        QString button;        // objectName of a button beside it ("cmdDate(0)", "cmdLookupCust")
        QString buttonCaption = QStringLiteral("...");
        QString listSql;       // Combo: its list (first column), filled at load and by refresh
        QString listTable;     // Combo filled by the window's own code: the table its entries come from
        QStringList listItems; // Combo: a fixed list, in this order (instead of listSql)
        QString refreshButton; // Combo: a refresh button beside it that reloads the list
        // Combo: the user chooses from the list (typed characters are refused, and leaving it with a text
        // the list lacks says so); off: any text may be typed.
        bool listOnly = true;
        bool besidePrevious = false; // label and box follow the previous field's box, in its cell
        int maxLength = 0;           // Text: fewer characters than the column holds (what its posting can carry); 0: the column's
        bool nonNegative = false;    // Money: an amount below 0 is refused
        int decimals = -1;           // Percent: the decimals the box shows, and so takes; -1: as its column shows them
    };
    struct Group {
        QString name;                                         // objectName ("Frame1", "frTotal")
        QString title;                                        // frame caption; empty: no frame line
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1; // place in the header's grid
        bool totals = false;                                  // the totals frame: disabled on a locked document
    };
    QList<Group> groups;
    QList<Field> fields;

    // Header boxes that must hold text before a save or a post, in the order they are tested, each with
    // its message (shown with the title "Empty Data").
    struct Required {
        QString control;
        QString message;
        QString reset{}; // set into the box after the message (empty: the box is left as it is)
    };
    // When several are empty, one message names them all by their captions after the words of the first
    // message that names its box ("There is an empty data in Ship Via, Payment Terms and Date"), and the
    // first takes the focus; one empty box gets its own message.
    QList<Required> required;
    // Money boxes a new document's first save sets to zero (never an existing document's).
    QStringList zeroOnFirstSave;

    // --- the line grid
    struct LineColumn {
        GridColumn column;         // caption, field, format, alignment
        bool typed = false;        // the user may type in it
        bool numericGuard = false; // an emptied cell, or one above 999999999999999, becomes 0
        bool quantity = false;     // shown and typed with the company's quantity decimals, whatever its format
        // A cell button: column.hasButton; the window class runs it (DocumentForm::lineButton).
    };
    QList<LineColumn> lineColumns;
    int keyColumn = 0; // a line's first cell: filled (by its button) before any other cell
    // The lines' item ID column (-1: none): an ID typed into it fills the line as the cell's list does
    // (DocumentForm::takeTypedItem), or is refused naming the cell.
    int itemIdColumn = -1;
    QString keyFirstMessage; // shown when another cell of a line without its key is entered (empty: none)
    QString keyFirstTitle;
    // A key that is typed may come after the line's other cells: the message comes when a line without
    // its key is left for another line, not when one of its cells is entered.
    bool keyFirstWhenLeft = false;
    bool linesDeletable = true;
    // A cell button's steps (its pick list, the line's store, the totals) stop at the first failure,
    // which is shown once with its own text and no title; off, each step reports its own failure.
    bool lineButtonStopsAtFailure = false;

    // --- dates: each button opens the pop-up calendar for its box
    enum class DateRole { DocumentDate, DueDate, Other };
    struct DateButton {
        QString button;   // "cmdDate(0)"
        int calendarCode; // the caller code the calendar writes by
        DateRole role;
        QString box; // the box it writes ("txtFields(4)")
        bool focusBoxAfter = false;
        // DueDate: the question asked before the calendar (empty: "Due Date were set automaticly..."), and
        // whether No rather than Yes opens it.
        QString question{};
        bool calendarOnNo = false;
    };
    QList<DateButton> dateButtons;
    QString termsCombo; // the payment terms combo the due date follows; empty: no due date rule

    // --- finders: a button that lets the user choose a document; the template moves to it
    struct Finder {
        QString button;
        QString caption;
        QString group; // the header group the button sits in; empty: the button bar
        // What the finder shows is the window class's DocumentForm::chooseDocument.
        bool storesFirst = true; // pending changes are stored before the finder shows
    };
    QList<Finder> finders;
    // The finders are hidden with the editing buttons (SetButtons); off, they stay shown, disabled while
    // a document is added.
    bool findersHiddenWhileEditing = true;

    // --- the Post and Print buttons (empty names: the window has none)
    QString postButton;
    QString postCaption;
    QString printButton;
    QString printCaption = QStringLiteral("&Print");
    // The kind's own buttons, after Post and Print in the command row; the window class connects each to
    // a handler of its own in its buildKind.
    struct Command {
        QString button;
        QString caption;
    };
    QList<Command> commands;

    // --- saving and deleting
    // How Update, Delete and closing show the database's refusal to store the document (the lines' own
    // stores always say "Error").
    QString storeFailureTitle = QStringLiteral("Error");
    Messages::Icon storeFailureIcon = Messages::Icon::Critical;
    // Before the database's text when a new document's save fails (no title).
    QString saveFailurePrefix = QStringLiteral("Errors occurred during the update. ");
    // A new document's number taken meanwhile by another window or workstation: the save takes the next
    // number and, when this is set, says so afterwards (%1 the number it had, %2 the one stored; title
    // "Information").
    QString renumberedNotice;
    // Entering the lines of a new document saves it first; with a question, only on Yes.
    QString linesSaveQuestion;
    QString linesSaveTitle;
    QString deleteQuestion = QStringLiteral("Are you sure that you want delete current ?");
    // Shown (title "Information") when Delete is pressed on the first document; empty: it may be deleted.
    QString firstNotDeletable;
    bool afterDeleteShowsPrevious = false; // off: the first document

    // Closing over unsaved work, by any way of closing, asks "Save changes?" (SaveOnClose) once: Yes saves
    // as Save or Update does (a new document through its checks; a refused save keeps the window open),
    // No drops it, Cancel keeps the window open with what was typed. Unsaved work is a new document typed
    // into (one begun and left untouched goes without a word) or a stored one changed; a document posted
    // meanwhile, here or elsewhere, and closing all windows at once for a tool drop it without a question.
    // The question is titled with the window's caption; off: with the program's title.
    bool closeQuestionUnderCaption = true;
};
