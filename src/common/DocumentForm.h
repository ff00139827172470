// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"
#include "common/DocumentLines.h"
#include "common/FormUnload.h"
#include "common/LineButtons.h"
#include "common/LineKeyFirst.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class Database;
class DocumentModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;

// The header/detail document window, the kit every document window is made of: a DocumentConfig says
// what the window is (its tables, boxes, columns, captions and required boxes: data only, see
// DocumentConfig.h), and the window class derives from this class to hand it over, to override the
// steps below that its kind does differently (its own controls, defaults, totals, checks, post, print)
// and to hold the handlers of its own controls. A step has one way in: its virtual.
//
// States: browsing (on a document), adding (a new document until Save or Cancel), held (a failed
// Update: Save and Cancel are offered on the existing document, whose totals Save never zeroes),
// locked (the current document is posted: header, lines and totals are read-only and the store refuses
// to write it), past the end (no current document, after a search that found nothing).
class DocumentForm : public QWidget {
    Q_OBJECT
public:
    enum class State { Browsing, Adding, Held, Locked, PastEnd };

    // What a document window says when the number of a new document was taken meanwhile and the save
    // took the next one (DocumentConfig::renumberedNotice).
    static inline const QString kRenumberedNotice = QStringLiteral(
        "The number %1 was taken by another document meanwhile. This document is saved as %2.");
    // Said when a save meets a document another workstation changed since this window read it; the
    // window then shows it as stored.
    static inline const QString kChangedElsewhere = QStringLiteral(
        "Another workstation changed this document after this window read it, so what you typed on it here was not saved. "
        "The window now shows the document as it is stored.");

    // What was pressed on a document, in whose words a refusal of it is told.
    enum class Pressed { Save, Post, Convert, CreateInvoice, CreateOrder };
    // Said when what was pressed meets a document another workstation changed, or deleted, since this
    // window read it; the window then shows the documents as stored.
    static QString changedElsewhere(Pressed pressed);
    static QString deletedElsewhere(Pressed pressed);
    // Said when a document was posted at another workstation after this window read it: the kind's
    // locked message, then why.
    static QString postedElsewhere(const QString& lockedMessage);

    explicit DocumentForm(DocumentConfig config, QWidget* parent = nullptr);
    ~DocumentForm() override;

    const DocumentConfig& config() const { return config_; }
    State state() const;
    bool ready() const;
    DocumentModel* document() const { return doc_; }
    Recordset* adoPrimaryRS() const;
    // A store refusal while the customer or vendor (in `column`) that a new document, or a document
    // given another one, names is not listed any more: `notListed` holds its row and answers why.
    std::optional<QString> partyGone(Database& db, const QString& column,
                                     const std::function<std::optional<QString>(Database&, const QString&)>& notListed) const;
    Database& database() const;
    // The current document's key; null while adding or when there is none.
    QVariant currentKey() const;

    // Controls by objectName.
    QWidget* control(const QString& name) const;
    QLineEdit* box(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QLabel* label(const QString& name) const;
    QGroupBox* group(const QString& name) const;
    QTableView* grid() const { return grdDataGrid; }
    // The text of a box or a combo; setting it writes a bound field as typing would.
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    // A money box's amount (zero for text that is no amount) and setting it, shown in the window's format.
    Money money(const QString& name) const;
    void setMoney(const QString& name, Money amount);
    // How money boxes show an amount (a window class may show its own format).
    virtual QString moneyText(Money amount) const;
    // Shows a text in a money box without touching its field.
    void showMoneyText(const QString& name, const QString& text);
    // A number typed in a box, "$" and separators allowed; 0 when it is none.
    double number(const QString& name) const;
    // True when a number box holds text the number rule refuses (it says so when it is left): nothing is
    // worked out from it meanwhile.
    bool holdsRefusedNumber(const QString& name) const;

    // Drops the current line's unsaved edit without a store (the line keeps what it was stored with, a
    // new line goes) and shows why: a cell typed with what the line cannot take.
    void refuseLineEdit(const QString& why);

    // The flags of the window.
    bool addingFlag() const { return adding_; }
    bool editingFlag() const { return editing_; }
    bool bindingFlag() const { return binding_; }
    void setBindingFlag(bool on) { binding_ = on; }
    QString nextDocNumber() const { return nextDocNumber_; }
    int beeps() const { return beeps_; }

    // The template's handlers, as buttons, keys and tests run them.
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdCalculation_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdSmallBig_Click();
    void cmdPost_Click();
    void cmdPrint_Click();
    // Moves to the oldest unposted document that no workstation has open.
    void cmdWaiting_Click();
    void cmdDate_Click(const QString& buttonName);
    void cmdFind_Click(const QString& buttonName);
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The required boxes (config required) that are empty now, all named in one "Empty Data" message, the
    // first of them given the focus; false when there was one.
    bool CheckEmptyFields();
    // The required boxes alone: the empty ones are named in one message and the first takes the focus;
    // false when any is empty.
    bool NameEmptyFields();
    // A message naming empty boxes by their captions after `start`: "start A, B and C" (in a list, a
    // caption is named once, without its closing colon or doubled blanks; one box's caption is given as it
    // stands). For a window's own checks, such as those before a posting.
    static QString namingEmptyBoxes(const QString& start, const QStringList& captions);
    // The caption a box is shown with (its field's label), else its name.
    QString captionOf(const QString& control) const;
    void SumItemTotals();
    void SetDueDate();
    // Stores the lines and the header after a pick list filled a line.
    void SaveAndRebind();
    // Moves to the document with this key; false (and the window past its end) when there is none.
    bool moveToKey(const QVariant& key);
    // Moves to the document whose external number is DocNo, wherever the window stands; says so when
    // no document has it.
    bool proslijedi(const QString& DocNo);
    // Shows the document with this external number: the next load moves to it, and an open window
    // moves to it at once.
    void GetNumberDoc(const QString& NDoc);
    static void GetNumberDoc(const QString& formName, const QString& NDoc);

    // A window posts in one of three ways, each for its reason (no transaction stays open while the
    // user is asked anything):
    //  1. In the window's transaction (postDocument below): the window's pending changes are stored first
    //     (a refused posting loses nothing typed), then the check that no workstation posted the document
    //     meanwhile and the engine's posting, a savepoint of it, run in one transaction, all or nothing.
    //     For postings that ask the user nothing midway: the sales and inventory documents, GL Entry.
    //  2. In the engine's transactions, the window's questions handed over as hooks: the window stores
    //     the document, the engine posts and commits before each question (a check in the printer, did it
    //     print correctly) and takes back in a transaction of its own when the answer says so
    //     (GLPosting::takeBack). For postings that print a check: the purchase documents paid as entered,
    //     Cash Payments, Pay Many Vendors.
    //  3. Stored first, posted after: the window stores its record in one transaction and calls the
    //     engine, which posts in another; a posting refused leaves the record stored, unposted, as typed.
    //     For records that are working papers until posted: cash receipts, bank transactions and the
    //     reconciliation; likewise an invoice made from an order, finance charges assessed, and the payroll's
    //     checks and beginning balances.
    // A new window takes the first, unless its posting must ask midway (the second) or its record is
    // kept unposted as a matter of course (the third).
    //
    // The posting frame the Post steps use: recomputes and stores the totals (a failed store is shown
    // and nothing is posted), then runs `poster`, which writes the document's posted state with its
    // posting, in one transaction; a no or a failure undoes everything. The document is then shown as
    // stored. Answers whether the document was posted.
    bool postDocument(const std::function<bool(Database&, const QVariant& key)>& poster);
    // Whether the last postDocument said why it failed in words that already tell that nothing was
    // posted (a full disk, a lost server): the caller adds no "not posted" of its own.
    bool postFailureShown() const { return postFailureShown_; }
    // Stores every pending change; false after showing the database's refusal (storeFailureTitle).
    bool store();
    // store() for what was pressed: a document changed elsewhere is refused in its words.
    bool storeFor(Pressed pressed);

    // Whether the stored document shown is still the one this window read (what the window itself
    // stored since included): when another workstation changed, deleted or posted it, says so in the
    // words of what was pressed, shows the documents as stored and answers false. Every way of acting
    // on a stored document (Post, Convert, Create Invoice, Create Order) asks it before its questions.
    bool stillAsRead(Pressed pressed);
    // The same test for the transaction that acts on the document (a posting or a conversion run by an
    // engine): true while the stored document is the one this window read; it holds the header row for
    // the rest of that transaction.
    std::function<bool(Database&)> asReadTest();

    // Whether the window holds work typed and not stored: a new document typed into (one begun and left
    // untouched holds none), or changes to the stored one shown. Closing asks about it.
    bool holdsUnsavedWork();

    // Whether the window shows the navigation and editing buttons (SetButtons) and the lock of a posted
    // document (SetPostedLock).
    void SetButtons(bool visible);
    void SetPostedLock(bool enabled);

    // Shows the documents of another kind of the same tables (a window with modes): the list is opened
    // again for the type value, on its first document; false when it has none.
    bool showType(const QString& typeValue);

    // When the document shown was posted at another workstation since the window read it: says so and
    // shows it as stored (read-only). Answers whether it was.
    bool showPostedElsewhere();
    // Holds the stored, unposted document shown against batch posting at other workstations (renewed
    // while the window stays on it), and lets go of the one it held before.
    void holdShown();
    // The key of the document this window holds; null when none.
    QVariant heldKey() const { return heldKey_; }

signals:
    void documentShown();

protected:
    // The window's load: the kind's own controls, then the documents. A window class calls it at the end
    // of its constructor, so the steps see a whole object.
    void load();

    // The steps that differ between kinds; each does nothing (or the template's own default) unless a
    // window class overrides it.
    virtual void buildKind(); // adds the kind's own controls after the frame is built
    // Right after a new document's first save, with the key it got, before it is shown again.
    virtual void afterFirstSave(const QVariant& key);
    virtual void afterUpdate();            // after Update stored
    virtual void afterMove();              // after every move (bring code combos in line, ...)
    virtual void writeNewDefaults();       // writes the kind's defaults into a new document
    virtual void addingShown(bool adding); // shows/hides the kind's add-only buttons
    virtual bool beforeFirstSave();        // before a new document's first save; false stops it
    // Why the document shown may not be stored (a record it names gone meanwhile), or nothing; runs in
    // the store's transaction before anything is written, which is then refused with that text.
    virtual std::optional<QString> storeRefusal(Database& db);
    // Whether the stored totals of the document shown differ from its stored lines: it is then shown with
    // its totals worked out again. Default: never.
    virtual bool totalsBehindLines();
    // After the lock of the shown document was applied (SetPostedLock): what follows it besides the
    // template's own controls.
    virtual void afterLockShown(bool locked);
    // The user left a header box that takes typing (not while binding, nor when a message box or a menu
    // took the focus for a moment).
    virtual void headerBoxLeft(const QString& box);
    virtual void computeTotals();           // Calculation and after line changes
    virtual void computeLineTotal(int row); // a line's own total after a cell of it changed
    // A cell of a line was typed in, before the line's total (quantities that follow another, ...).
    virtual void lineCellTyped(int row, int column);
    // A line's cell button (a column with column.hasButton).
    virtual void lineButton(int row, int column);
    // An ID typed into the item ID cell of a line (config itemIdColumn): fills the line from that item as
    // the cell's list does and answers true; false when there is no such item. DbError on failure.
    virtual bool takeTypedItem(int row, const QString& typed);
    virtual void postShown();  // the Post button
    virtual void printShown(); // the Print button
    // Leaving a combo whose text is not one of its list: true when the step has dealt with it (its own
    // message and text); otherwise the template says "There is no such selection".
    virtual bool comboLeftUnlisted(const QString& combo);
    // Whether a required box is required now (a payment's boxes only while money is paid); default always.
    virtual bool requiredNow(const QString& control);
    // The number part of a new document's external number; nothing: the numbering view of the tables.
    // A database failure stops the Add.
    virtual std::optional<QString> nextNumber(Database& db);
    // Deletes the stored document with its lines; false with the reason, which is shown (it starts as
    // lockedMessage). Default: the repository does, refusing a locked document.
    virtual bool deleteStored(Database& db, const QVariant& key, QString* why);
    virtual void windowClosing(); // the window is closing (after its document is closed)
    // A finder's button (config finders) was pressed: shows the finder and answers the chosen document's
    // key, or nothing (a finder may also move the header recordset itself).
    virtual std::optional<QVariant> chooseDocument(const QString& finderButton);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // DocumentFormBuild.cpp: the window's controls from the kind's config, and what they are connected to.
    void buildWindow();
    // Every command button (not a lookup, nor Cancel, Refresh or Close) first leaves the header box that
    // has the focus, as a click on it does: what was typed there is taken by the box's own leaving step
    // (a vendor loaded, a date judged) before the button acts, and a box that refuses to be left keeps
    // the focus and stops the button.
    void leaveBoxBeforeEveryCommand();
    // A cell of a line left after typing: the item ID cell's rule, then the kind's step (lineCellTyped).
    void lineCellLeft(int row, int column);
    void itemIdTyped(int row, int column);
    // The outer layout: inside a scrolling frame with the caption row for a document frame.
    QVBoxLayout* buildFrame();
    // The header's groups and boxes, each with its label, lookup and refresh buttons and its rule.
    void buildHeader(QVBoxLayout* outer);
    static QWidget* makeFieldControl(const DocumentConfig::Field& def, QWidget* parentBox);
    // The command row with the record buttons.
    void buildCommands(QVBoxLayout* outer);
    // Where the command row goes: below the scrolling contents for a document frame, else in `contents`.
    QVBoxLayout* commandRow(QVBoxLayout* contents);
    void connectControls();
    // The window's first box that takes typing (or that its lookup fills), where the focus starts.
    QWidget* firstBox() const;
    // Whether a box of the window can have the focus now (shown, enabled, a focus stop).
    bool takesFocus(const QWidget* w) const;
    void buildGrid();
    void Form_Load();
    void OpenDocuments();
    void LoadCombos();
    void bindGrid();
    void onMoved();
    void showMoney();
    // Whether the amount boxes show the current document's amounts (not those of the one left).
    bool moneyShowsCurrent() const;
    void writeMoney(const QString& name);
    void updateStatus();
    void startNew();
    void saveNew();
    void move(NavigationKeys::Move how);
    void gridCellMoved(int row, int column, int previousRow);
    void gridCellUpdated(int row, int column);
    // Shows a failure, or keeps the first one for the line button that is running (LineButtons).
    bool keepLineFailure(const QString& text);
    // Stores every pending change; `afterWrite` runs in the same transaction once they are written (a
    // line's document totals). False after showing the refusal.
    bool storeShowing(const QString& title, Messages::Icon icon, const std::function<void()>& afterWrite = {});
    // A new document's external number: the prefix, the number part and today as "MMddyy".
    QString newExtNumber() const;
    // Stores the document; a new one whose number was taken meanwhile takes the next free one. Answers
    // the number stored. Throws DbError.
    QString saveNumbered(const std::function<void()>& afterWrite = {});
    // Says that a new document was stored under another number than it was given.
    void tellRenumbered(const QString& given, const QString& stored);
    void applyPending();
    const DocumentConfig::Field* fieldDefinition(const QString& control) const;
    // The label a list is shown with, which names it when its table is empty: its own, also where another
    // box's label has the same name.
    QLabel* captionLabel(const DocumentConfig::Field& def) const;
    // The table a list box's entries come from.
    static QString listTable(const DocumentConfig::Field& def);
    // Moves to the first document whose field holds the value; past the last document when none does.
    bool seek(const QString& field, const QVariant& value);

    void releaseHeld();
    // The caption row's note of unposted documents no window holds (config showsWaiting).
    void showWaiting();
    // A store refused because the document was posted elsewhere: shows it as stored once the edit has
    // ended; false when it was refused for another reason.
    bool postedElsewhereLater(const QString& title, Messages::Icon icon);
    // Whether the stored document is posted while the window still shows it unposted.
    bool postedElsewhere();
    QString postedElsewhereMessage() const;
    // Reads the document posted elsewhere again and shows it as stored, ending an edit held on it.
    void showAsStored();
    // A store refused because another workstation changed the document: says so, drops what was typed
    // and shows the document as stored.
    void showChangedAsStored(const QString& title, Messages::Icon icon, Pressed pressed);
    // The same once the edit that met the change has ended (a grid cell may still be closing).
    void laterChangedAsStored(const QString& title, Messages::Icon icon);
    // Update with nothing typed stores nothing, but shows the document as stored: one deleted or posted
    // at another workstation since this window read it is said so (once), one changed there is read
    // again. Answers whether the Update goes on.
    bool updatedAsStored();
    // Reads the documents again (storing what was typed first, when asked) and stays on this one.
    void readAgain(bool storeFirst);

    DocumentConfig config_;
    DocumentRepository repo_;
    // The lines and totals (DocumentLines.cpp), answered through linesWindow_.
    class LinesWindow;
    std::unique_ptr<LinesWindow> linesWindow_;
    DocumentLines lines_;
    // The buttons in the line cells (LineButtons.cpp), answered through linesWindow_.
    LineButtons lineButtons_;
    // A line's key cell before its other cells (LineKeyFirst.cpp).
    LineKeyFirst keyFirst_;
    FormUnload::BegunRecord begun_; // what the new document held when it was begun
    QVariant heldKey_;
    // The window's own name for its hold: batch work on this workstation's connection sees it as
    // another's and leaves the document alone.
    const QString holdOwner_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVariant waitingKey_;
    QLabel* lblWaiting = nullptr;
    QPushButton* cmdWaiting = nullptr;
    QTimer* holdTimer_ = nullptr;
    DocumentModel* doc_ = nullptr;
    FieldBinder binder_;
    bool adding_ = false;
    bool editing_ = false;
    bool binding_ = false;
    bool sized_ = false; // the window took its size when first shown
    bool newLine_ = false;
    bool dateTyped_ = false; // the document date was typed in since the due date last followed it
    // The way into the lines was just refused: the click that tried it opens no cell.
    bool refusedEntry_ = false;
    bool postingBusy_ = false;
    Pressed pressed_ = Pressed::Save; // what the store running now was pressed for
    bool changedShowing_ = false;     // a change elsewhere is about to be told
    bool postFailureShown_ = false;
    bool showingMoney_ = false; // the boxes are being shown the record's amounts
    int beeps_ = 0;
    Recordset::Bookmark savedBookmark_;
    QVariant moneyShownKey_; // the document whose amounts the money boxes show
    QString nextDocNumber_;
    QString pendingDocNumber_;
    bool itemIdTyped_ = false; // the user's edit of the item ID cell is being stored

    std::map<QString, QPointer<QWidget>> controls_;
    std::map<QString, QPointer<QLabel>> captionLabels_; // by the name of the control each label captions
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCalculation = nullptr;
    NavigationKeys::Bar nav_; // cmdFirst, cmdPrevious, cmdNext, cmdLast and lblStatus
    QPushButton* cmdSmallBig = nullptr;
    QPushButton* cmdPost = nullptr;
    QPushButton* cmdPrint = nullptr;
};
