// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QPointer>
#include <QWidget>
#include <map>

class DbError;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The single-table maintenance window: one row of a table (or stored view) at a time in bound boxes,
// Add/Cancel, Update, Delete, Refresh and Close, four navigation buttons around "Record: n of m", and
// keyboard navigation that sees every key before the focused control does.
//
// A window built on it states its table, boxes, captions and messages in a Config and overrides the few
// hooks where it does something of its own. The five variants differ only by configuration:
//   simple        opens and binds; closing writes nothing
//   full          load and unload under a trap, box lengths from the column sizes, an empty table starts
//                 in add mode, closing records the checklist flag
//   extended      Add hides Delete and Refresh and disables navigation (a full form may carry it too)
//   single-record a settings row: Update, Refresh and Close only; Esc is the only key
//   browse        Refresh, Close and navigation; read and move only
class RecordForm : public QWidget {
    Q_OBJECT
public:
    enum class Variant { Simple, Full, Extended, SingleRecord, Browse };

    // One bound box: txtFields(index) with lblLabels(index) in front of it.
    struct Box {
        int index = 0;
        QString field;
        QString caption;
        DisplayFormat format = {};
        bool multiLine = false;
        int designMaxLength = 0; // the box's own limit; 0 for none
    };

    struct Question {
        QString text; // empty: no question
        QString title;
    };

    struct Config {
        QString formName; // the objectName by which the program finds the window
        QString caption;
        Variant variant = Variant::Simple;
        bool extendedAdd = false; // implied by Variant::Extended
        // What the recordset opens: a table or view by name, or a SELECT. Writes go to updateTable (the
        // table under a view) by its primary key, or by keyFields when given.
        QString source;
        QString updateTable;
        QStringList keyFields;
        Recordset::Lock lock = Recordset::Lock::Optimistic;
        QList<Box> boxes;                                        // top to bottom, in tab order; index 0 is the key box
        bool maxLengthFromColumns = false;                       // else each box keeps its designMaxLength
        QString displayName;                                     // full: "<name> is empty. Creating new <name>."
        QString checklistColumn;                                 // full, single-record: the [SYS Setup] flag written on unload
        QString duplicateMessage;                                // empty: a duplicate shows the database's own text
        QString duplicateTitle = QStringLiteral("Information!"); // empty: the program's title
        bool focusKeyOnAdd = true;
        bool updateEnablesDeleteRefresh = true;
        Question deleteQuestion;
        QString deleteErrorPrefix;                  // non-empty: Delete reports errors as "<prefix><text>" (critical icon)
        bool navigationTestsKey = true;             // the four moves do nothing while the key box is blank
        bool emptyListLocksButtons = false;         // load and Cancel on an empty list: only Add and Close
        bool emptiedListDisablesNavigation = false; // deleting the last row disables navigation too
        bool resizeOnLoad = true;
    };

    explicit RecordForm(Config config, QWidget* parent = nullptr);
    ~RecordForm() override;

    // Loads the window the first time (Form_Load) and shows it in front. Showing it in any other way
    // (Forms::show, show()) loads it first as well.
    void Show();
    bool isLoaded() const { return loaded_; }
    void setVisible(bool visible) override;
    const Config& config() const { return config_; }
    // Whether closing would lose something: a changed row, or a new one with something typed.
    bool hasPendingChanges() const;

    // The form members every window built on the template uses.
    Recordset* adoPrimaryRS() const { return adoPrimaryRS_; }
    bool isAdding() const { return isAdding_; }

    QWidget* txtFields(int index) const;
    QLabel* lblLabels(int index) const;
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);

    // The buttons' clicks, as the user or a test presses them.
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    // The keyboard handler (the form sees every key before its controls).
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Said when an Update meets a row another workstation changed or deleted since it was read.
    static inline const QString kChangedElsewhere = QStringLiteral(
        "Another workstation changed this record after this window read it. Reload it as it is stored now? "
        "What you typed on it here is then dropped; No keeps it in the window, unsaved.");
    // Asks, after an update refused with `e` as another workstation changed the record, whether to read
    // it again (kChangedElsewhere); true for Yes. Any window that saves a record asks the same way.
    static bool askToReload(const DbError& e, QWidget* parent);
    // Said by Update on an empty list before Add has begun an entry.
    static inline const QString kNothingToUpdate = QStringLiteral(
        "There is no record to update yet. Press Add to begin one: what you typed is kept for it.");
    // Asked by Refresh before it drops what was typed on the record.
    static inline const QString kRefreshDrops = QStringLiteral(
        "Refresh reads this record again as it is stored and drops what you typed on it. Drop your changes?");

public slots:
    // Coming back to the window: the current row as stored now (another window may have changed it),
    // unless the user has something pending here.
    void showStored();

protected:
    // Form_Load steps a window adds: before the source is opened, after the boxes are bound (before the
    // empty-table test), and at the end.
    virtual void beforeOpen() {}
    virtual void afterBind() {}
    virtual void afterLoad() {}
    // Opens adoPrimaryRS on the configured source (a window may open it otherwise).
    virtual void openSource();
    // After the Add/Cancel toggle set its buttons; after a saved Update.
    virtual void afterAddToggle() {}
    virtual void afterSave() {}
    // Before a change is written: a window may adjust the row (or cancel).
    virtual void willChangeRecord(Recordset::Change change, bool* cancel);
    // Refresh of a row: by default the whole source is read again.
    virtual void rereadSource();
    // The click of Close: answer false to stay open.
    virtual bool beforeCloseClick() { return true; }
    // Form_Unload steps a window adds, before the recordset is closed.
    virtual void unloading() {}

    // Runs Form_Load unless it ran already.
    void ensureLoaded();
    // What the window lacks, told once when it opens (with the empty table's message, when there is one).
    void noteAtOpening(const QString& note) { openingNote_ = note; }
    // An Update refused because another workstation changed the row: says so and, when the user agrees,
    // reads the row again as stored (what was typed is dropped). Answers whether it was read again.
    bool offerReload(const DbError& e);
    // Answers an Update the database refused: another workstation's change is offered for reloading, a
    // duplicate key is named (the pending row and add mode stay, so another key can be typed), anything
    // else is shown as the database says it. Inside a caller's transaction Update throws the refusal on
    // instead, for the caller to answer once its transaction has ended.
    void answerStoreRefusal(const DbError& e);
    // Reads the current row again as stored (after a saved Update).
    void rereadCurrentRow();
    // The user has already agreed to lose what is pending: closing asks nothing more.
    void discardPendingChanges() { changesDiscarded_ = true; }
    // The form's connection (the company connection).
    Database& connection() const;
    FieldBinder& binder() { return binder_; }
    const FieldBinder& binder() const { return binder_; }
    // Re-opens adoPrimaryRS on another source and shows its first row.
    void openRecordset(const Recordset::Options& options);
    // Binds the configured boxes to adoPrimaryRS and sets their lengths by the configuration.
    void bindBoxes();
    // Limits a box to its column's defined size (text columns with a size).
    void applyColumnLength(int index);
    void updateStatus();
    void showError(const QString& text);
    void setAdding(bool adding) { isAdding_ = adding; }
    void setSavedBookmark(const Recordset::Bookmark& b) { savedBookmark_ = b; }
    // The buttons as they are after a saved Update (and after Cancel in the extended Add).
    void restoreBrowseButtons();
    void setNavigationEnabled(bool enabled);

    // Layout for windows that add controls: a control to the right of a box, a row under the boxes.
    void placeBeside(int index, QWidget* widget);
    void placeUnder(int index, QWidget* widget);
    int gridRowOf(int index) const;
    // A tall window in two halves: rows firstRow to lastRow move to the right of the others, from row
    // atRow on. Call it once everything is placed beside and under the boxes.
    void moveRowsRight(int firstRow, int lastRow, int atRow);
    QVBoxLayout* contentLayout() const { return content_; }
    QGridLayout* boxGrid() const { return grid_; }

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* picButtons = nullptr;
    QFrame* picStatBox = nullptr;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Yes to "Save changes?": Update's save; false when the row is still pending.
    bool saveAsUpdate();

private:
    bool extendedAdd() const;
    bool testsKeyBox() const;
    bool keyBoxBlank() const;
    void load();
    void unload();
    void buildWindow();
    void buildBoxes();
    template <class F> void guarded(F&& step);
    void navigate(NavigationKeys::Move m);

    Config config_;
    bool loaded_ = false;
    QString openingNote_;
    bool unloaded_ = false;
    bool changesDiscarded_ = false;
    Database* db_ = nullptr;
    Recordset* adoPrimaryRS_ = nullptr;
    bool isAdding_ = false;
    Recordset::Bookmark savedBookmark_;
    FieldBinder binder_;
    std::map<int, QPointer<QWidget>> boxes_;
    std::map<int, QPointer<QLabel>> labels_;
    QVBoxLayout* content_ = nullptr;
    QGridLayout* grid_ = nullptr;
    const QEvent* lastKey_ = nullptr; // the key press already seen, while it travels up to the parents
};
