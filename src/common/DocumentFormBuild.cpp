// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentForm.h"

#include "common/Primary_FunctionForms.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"
#include "companydata/ListPlaces.h"
#include "platform/db/DbError.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/EmptyListNote.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/KeyboardAccess.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

// What builds a document window: its boxes from the kind's fields, the lines grid, the command row and
// what each control is connected to. What the window does with them is DocumentForm.cpp's.

namespace {

// A button that shows a sign ("...", "R") rather than a word is known by what it does for its box.
bool showsSign(const QString& caption)
{
    return std::none_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
}

// The command row of a document frame, below its scrolling contents: as tall as its buttons, and
// scrolling sideways in a window narrower than the row (a small window on a small screen), the scroll
// bar then below the buttons.
class CommandStrip : public QScrollArea {
public:
    explicit CommandStrip(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("picCommands"));
        setFrameShape(QFrame::NoFrame);
        // The buttons inside take the focus, not the strip around them.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), row()}; }
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), row()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const bool scrolls = widget() && widget()->minimumSizeHint().width() > width;
        return row() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    }

private:
    int row() const { return widget() ? widget()->sizeHint().height() : 0; }
};

} // namespace

void DocumentForm::buildWindow()
{
    QVBoxLayout* outer = buildFrame();
    buildHeader(outer);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    // Room for three lines: the rest of the window must fit a 1280x800 screen whatever the kind shows.
    grdDataGrid->setMinimumHeight(100);
    // Lines as close as in the other grids: more of them in sight on a laptop's screen.
    grdDataGrid->verticalHeader()->setDefaultSectionSize(grdDataGrid->fontMetrics().height() + 8);
    grdDataGrid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(grdDataGrid, 1);
    buildCommands(commandRow(outer));
    connectControls();
}

QVBoxLayout* DocumentForm::commandRow(QVBoxLayout* contents)
{
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    if (!config_.documentFrame || !root || root == contents)
        return contents;
    // Below the contents that scroll: the buttons stay in sight in a window smaller than its contents (a
    // document window on a small or scaled screen), where only the boxes and lines scroll.
    auto* strip = new CommandStrip(this);
    auto* inside = new QWidget(strip);
    auto* row = new QVBoxLayout(inside);
    // The room around the row as it was inside the contents: their spacing above it, their margin below.
    const QMargins m = contents->contentsMargins();
    row->setContentsMargins(m.left(), std::max(0, contents->spacing()), m.right(), m.bottom());
    contents->setContentsMargins(m.left(), m.top(), m.right(), 0);
    root->setSpacing(0);
    strip->setWidget(inside);
    root->addWidget(strip);
    return row;
}

QVBoxLayout* DocumentForm::buildFrame()
{
    if (config_.documentFrame) {
        // The contents scroll, so the window takes its small size however much a kind puts in it.
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("pcMajor"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The boxes inside take the focus, not the area around them.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        auto* body = new QWidget(scroll);
        scroll->setWidget(body);
        root->addWidget(scroll);
        auto* outer = new QVBoxLayout(body);

        auto* top = new QHBoxLayout;
        cmdSmallBig = SetupControls::button(this, QStringLiteral("cmdSmallBig"), QStringLiteral(">>"));
        cmdSmallBig->setToolTip(QStringLiteral("Small / large window"));
        auto* kind = new QLabel(config_.caption, this);
        kind->setObjectName(QStringLiteral("Label2"));
        QFont f = kind->font();
        f.setBold(true);
        kind->setFont(f);
        top->addWidget(cmdSmallBig);
        top->addWidget(kind);
        top->addStretch();
        lblWaiting = new QLabel(this);
        lblWaiting->setObjectName(QStringLiteral("lblWaiting"));
        lblWaiting->setStyleSheet(QStringLiteral("color: #a04000;"));
        cmdWaiting = SetupControls::button(this, QStringLiteral("cmdWaiting"), QStringLiteral("Show"));
        cmdWaiting->setToolTip(QStringLiteral("Show the oldest unposted document that no workstation has open"));
        top->addWidget(lblWaiting);
        top->addWidget(cmdWaiting);
        lblWaiting->hide();
        cmdWaiting->hide();
        connect(cmdWaiting, &QPushButton::clicked, this, &DocumentForm::cmdWaiting_Click);
        outer->addLayout(top);
        return outer;
    }
    return new QVBoxLayout(this);
}

void DocumentForm::buildHeader(QVBoxLayout* outer)
{
    auto* header = new QGridLayout;
    outer->addLayout(header);
    std::map<QString, QGridLayout*> groupLayouts;
    for (const DocumentConfig::Group& g : config_.groups) {
        auto* box = new QGroupBox(g.title, this);
        box->setObjectName(g.name);
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(6, g.title.isEmpty() ? 4 : 10, 6, 4);
        // Rows close together: the lines below need the height on a laptop's screen.
        layout->setVerticalSpacing(3);
        groupLayouts[g.name] = layout;
        controls_[g.name] = box;
        header->addWidget(box, g.row, g.column, g.rowSpan, g.columnSpan);
    }
    QHBoxLayout* previousCell = nullptr;
    QString previousLabel;
    for (const DocumentConfig::Field& def : config_.fields) {
        QGridLayout* layout = groupLayouts.count(def.group) ? groupLayouts[def.group] : header;
        QWidget* parentBox = control(def.group) ? control(def.group) : this;
        // Boxes outside a frame take the header's spare width, not their labels.
        if (layout == header)
            header->setColumnStretch(def.column * 3 + 1, 1);
        const bool beside = def.besidePrevious && previousCell;
        if (beside) {
            // The previous box keeps its own width; the stretch goes after the last one of the cell.
            for (int i = 0; i < previousCell->count(); ++i)
                previousCell->setStretch(i, 0);
            previousCell->addSpacing(20);
        }
        QLabel* caption = nullptr;
        if (!def.label.isEmpty()) {
            auto* l = caption = new QLabel(def.label, parentBox);
            captionLabels_[def.control] = l;
            if (!def.labelName.isEmpty()) {
                l->setObjectName(def.labelName);
                controls_[def.labelName] = l;
            }
            if (beside)
                previousCell->addWidget(l);
            else
                layout->addWidget(l, def.row, def.column * 3);
        }
        QWidget* w = makeFieldControl(def, parentBox);
        w->setObjectName(def.control);
        controls_[def.control] = w;
        // A rate labelled only "%" beside its amount is named by that amount in what is said of it
        // ("Discount %", "Misc. Charges %").
        if (def.kind == DocumentConfig::Kind::Percent && def.label.trimmed() == QLatin1String("%") && !previousLabel.isEmpty())
            w->setProperty(BoxRefusal::kCaptionProperty, previousLabel + QStringLiteral(" %"));
        if (!def.label.trimmed().isEmpty() && def.label.trimmed() != QLatin1String("%"))
            previousLabel = def.label.trimmed().endsWith(QLatin1Char(':')) ? def.label.trimmed().chopped(1).trimmed() : def.label.trimmed();
        // The label names the box in what is said about it (a date that does not exist, a text too long).
        if (caption && def.kind != DocumentConfig::Kind::Check)
            caption->setBuddy(w);
        // A check box carries no text of its own: the label beside it names it to a screen reader.
        if (caption && def.kind == DocumentConfig::Kind::Check)
            w->setAccessibleName(def.label.trimmed());
        if (beside) {
            previousCell->addWidget(w);
            previousCell->addStretch(1);
            continue;
        }
        auto* cell = new QHBoxLayout;
        previousCell = cell;
        cell->setSpacing(2);
        cell->addWidget(w, 1);
        if (!def.button.isEmpty()) {
            QPushButton* b = SetupControls::button(parentBox, def.button, def.buttonCaption);
            b->setMaximumWidth(def.buttonCaption.size() > 3 ? 90 : 28);
            if (showsSign(def.buttonCaption) && !BoxRefusal::captionText(def.label).isEmpty())
                b->setAccessibleName(QStringLiteral("Choose ") + BoxRefusal::captionText(def.label));
            // No taller than the box it serves, so that it does not make the row taller.
            b->setMaximumHeight(w->sizeHint().height());
            controls_[def.button] = b;
            cell->addWidget(b);
        }
        if (!def.refreshButton.isEmpty()) {
            QPushButton* b = SetupControls::button(parentBox, def.refreshButton, QStringLiteral("R"));
            b->setMaximumWidth(24);
            b->setMaximumHeight(w->sizeHint().height());
            b->setToolTip(QStringLiteral("Refresh the list"));
            if (!BoxRefusal::captionText(def.label).isEmpty())
                b->setAccessibleName(QStringLiteral("Refresh ") + BoxRefusal::captionText(def.label));
            controls_[def.refreshButton] = b;
            cell->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, name = def.control] {
                const DocumentConfig::Field* s = fieldDefinition(name);
                if (!s || s->listSql.isEmpty() || !ready())
                    return;
                // Refilling a list writes nothing into the document: a stored value the list lacks stays
                // stored and shown.
                QComboBox* c = combo(name);
                const QString kept = c->currentText();
                const QSignalBlocker quiet(c);
                Primary_Function::FillComboFromSql(c, captionLabel(*s), s->listSql);
                c->setEditText(kept);
            });
        }
        layout->addLayout(cell, def.row, def.column * 3 + 1, 1, 2);
        if (def.kind == DocumentConfig::Kind::Money) {
            auto* e = qobject_cast<QLineEdit*>(w);
            // What is typed is the amount stored, in whole cents, or it is refused naming the box.
            const QString name = def.label.trimmed().endsWith(QLatin1Char(':')) ? def.label.trimmed().chopped(1) : def.label.trimmed();
            NumberInput::setRule(e, def.nonNegative ? NumberInput::nonNegative() : NumberInput::Limits{}, name);
            connect(e, &QLineEdit::editingFinished, this, [this, name = def.control, caption = name] {
                if (showingMoney_ || box(name)->isReadOnly())
                    return;
                if (const QString why = NumberInput::refusalOf(box(name)); !why.isEmpty()) {
                    // The box goes back to the stored amount before the message takes the focus.
                    showMoney();
                    Messages::show(why + QStringLiteral(" %1 is left as it was.").arg(caption));
                    return;
                }
                writeMoney(name);
            });
        } else if (def.kind == DocumentConfig::Kind::Number && !def.readOnly && def.field.isEmpty()) {
            // A number the window works with unbound keeps the rule of every number box; one bound to a
            // column is judged by its binder, and a number shown (a document's own number, a total) is
            // never typed.
            NumberInput::watch(static_cast<QLineEdit*>(w), {}, QString(), DisplayFormat::plain(), ColumnInfo::Kind::Real);
        }
    }
    for (const DocumentConfig::Finder& finder : config_.finders) {
        if (control(finder.button))
            continue; // placed beside a box by its field
        QWidget* parentBox = control(finder.group) ? control(finder.group) : this;
        QPushButton* b = SetupControls::button(parentBox, finder.button, finder.caption);
        controls_[finder.button] = b;
        if (auto* layout = qobject_cast<QGridLayout*>(parentBox->layout()))
            layout->addWidget(b, layout->rowCount(), 0, 1, 3);
    }
}

QWidget* DocumentForm::makeFieldControl(const DocumentConfig::Field& def, QWidget* parentBox)
{
    switch (def.kind) {
    case DocumentConfig::Kind::Check: return new QCheckBox(parentBox);
    case DocumentConfig::Kind::Combo: {
        auto* c = new QComboBox(parentBox);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(12);
        // A header list holds one of its entries: what is typed into it is taken as the entry it names.
        if (def.listOnly)
            ListBox::watch(c);
        return c;
    }
    case DocumentConfig::Kind::MultiLine: {
        auto* p = new QPlainTextEdit(parentBox);
        p->setTabChangesFocus(true);
        p->setFixedHeight(p->fontMetrics().lineSpacing() * 3 + 12);
        return p;
    }
    default: break;
    }
    auto* e = new QLineEdit(parentBox);
    if (def.kind == DocumentConfig::Kind::Money || def.kind == DocumentConfig::Kind::Percent || def.kind == DocumentConfig::Kind::Number)
        e->setAlignment(Qt::AlignRight);
    if (def.readOnly)
        e->setReadOnly(true);
    // Room for a name or an address line; a layout squeezed narrow would cut the text off.
    if (def.kind == DocumentConfig::Kind::Text)
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 14);
    return e;
}

void DocumentForm::buildCommands(QVBoxLayout* outer)
{
    auto* picReport = new QHBoxLayout;
    cmdAdd = SetupControls::button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdUpdate = SetupControls::button(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdCancel = SetupControls::button(this, QStringLiteral("cmdCancel"), config_.cancelCaption);
    cmdDelete = SetupControls::button(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh = SetupControls::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdCalculation = SetupControls::button(this, QStringLiteral("cmdCalculation"), QStringLiteral("Calcula&tion"));
    cmdCalculation->setToolTip(QStringLiteral("Calculation/Refresh after change Discount Percent,Tax Freight,Freight "));
    // Cancel stands in Update's place while a document is added.
    const QList<QPushButton*> first = config_.documentFrame
                                          ? QList<QPushButton*>{cmdAdd, cmdCancel, cmdUpdate, cmdDelete, cmdRefresh, cmdClose}
                                          : QList<QPushButton*>{cmdAdd, cmdUpdate, cmdCancel, cmdDelete, cmdRefresh};
    for (QPushButton* b : first)
        picReport->addWidget(b);
    if (config_.calculationButton)
        picReport->addWidget(cmdCalculation);
    else
        cmdCalculation->hide();
    cmdCancel->hide();
    if (!config_.printButton.isEmpty()) {
        cmdPrint = SetupControls::button(this, config_.printButton, config_.printCaption);
        picReport->addWidget(cmdPrint);
        controls_[config_.printButton] = cmdPrint;
    }
    if (!config_.postButton.isEmpty()) {
        cmdPost = SetupControls::button(this, config_.postButton, config_.postCaption);
        picReport->addWidget(cmdPost);
        controls_[config_.postButton] = cmdPost;
    }
    for (const DocumentConfig::Command& command : config_.commands) {
        QPushButton* b = SetupControls::button(this, command.button, command.caption);
        picReport->addWidget(b);
        controls_[command.button] = b;
    }
    outer->addLayout(picReport);
    if (config_.documentFrame) {
        // The record buttons and status share the command row: one row less keeps the whole window on a
        // laptop's screen.
        picReport->addSpacing(12);
        nav_ = NavigationKeys::Bar::build(this, picReport);
    } else {
        picReport->addWidget(cmdClose);
        auto* picStatBox = new QHBoxLayout;
        nav_ = NavigationKeys::Bar::build(this, picStatBox);
        outer->addLayout(picStatBox);
    }
    lblStatus = nav_.status;

    QList<QPushButton*> named{cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, cmdCancel, cmdClose, cmdCalculation};
    if (cmdSmallBig)
        named << cmdSmallBig;
    for (QPushButton* b : named + nav_.buttons())
        controls_[b->objectName()] = b;
}

void DocumentForm::connectControls()
{
    connect(cmdAdd, &QPushButton::clicked, this, &DocumentForm::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &DocumentForm::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DocumentForm::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &DocumentForm::cmdDelete_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &DocumentForm::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &DocumentForm::cmdClose_Click);
    connect(cmdCalculation, &QPushButton::clicked, this, &DocumentForm::cmdCalculation_Click);
    nav_.connect(this,
                 {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    if (cmdSmallBig)
        connect(cmdSmallBig, &QPushButton::clicked, this, &DocumentForm::cmdSmallBig_Click);
    if (cmdPost)
        connect(cmdPost, &QPushButton::clicked, this, &DocumentForm::cmdPost_Click);
    if (cmdPrint)
        connect(cmdPrint, &QPushButton::clicked, this, &DocumentForm::cmdPrint_Click);
    for (const DocumentConfig::DateButton& d : config_.dateButtons) {
        if (QPushButton* b = button(d.button))
            connect(b, &QPushButton::clicked, this, [this, name = d.button] { cmdDate_Click(name); });
        // A document date typed in follows the terms as one picked with the calendar does, once the
        // typing is finished (not at every keystroke, and not when the box is merely passed through).
        if (d.role == DocumentConfig::DateRole::DocumentDate && !config_.termsCombo.isEmpty())
            if (QLineEdit* date = box(d.box)) {
                connect(date, &QLineEdit::textEdited, this, [this] { dateTyped_ = true; });
                connect(date, &QLineEdit::editingFinished, this, [this, date] {
                    if (!std::exchange(dateTyped_, false) || date->isReadOnly() || binder_.invalidBoxes().contains(date))
                        return;
                    SetDueDate();
                });
            }
    }
    for (const DocumentConfig::Finder& finder : config_.finders)
        if (QPushButton* b = button(finder.button))
            connect(b, &QPushButton::clicked, this, [this, name = finder.button] { cmdFind_Click(name); });
    if (!config_.termsCombo.isEmpty())
        if (QComboBox* terms = combo(config_.termsCombo))
            connect(terms, &QComboBox::activated, this, [this] {
                if (adding_)
                    SetDueDate();
            });
    // Leaving a header box is the kind's step (headerBoxLeft); a list left with a text it lacks says so.
    for (const DocumentConfig::Field& def : config_.fields)
        control(def.control)->installEventFilter(this);
    // A required list that has nothing to choose from says so, and where its entries are made, before
    // the document is begun rather than at its save.
    for (const DocumentConfig::Required& r : config_.required)
        if (const DocumentConfig::Field* def = fieldDefinition(r.control); def && def->kind == DocumentConfig::Kind::Combo) {
            const ListPlaces::Place place = ListPlaces::of(listTable(*def));
            EmptyListNote::watch(combo(r.control), ListPlaces::note(place), ListPlaces::whereMade(place));
        }
    grdDataGrid->installEventFilter(this);
    grdDataGrid->viewport()->installEventFilter(this);
}

void DocumentForm::leaveBoxBeforeEveryCommand()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (KeyboardAccess::isLookupButton(b) || b->isCheckable() || b == cmdCancel || b == cmdRefresh || b == cmdClose)
            continue;
        // Pressed comes before clicked, however the button is pressed (a click, its key, Enter, click()).
        connect(b, &QPushButton::pressed, this, [this, button = QPointer<QPushButton>(b)] {
            QWidget* box = QApplication::focusWidget();
            if (!button || !box || box == button || !isAncestorOf(box) || !fieldDefinition(box->objectName()))
                return;
            button->setFocus(Qt::ShortcutFocusReason);
            if (!button || QApplication::focusWidget() != box)
                return;
            // Refused: the box said why and has the focus back; the button does nothing this time.
            button->blockSignals(true);
            QTimer::singleShot(0, button, [button] {
                if (button)
                    button->blockSignals(false);
            });
        });
    }
}

void DocumentForm::buildGrid()
{
    DocumentLinesModel& lines = doc_->linesModel();
    // Every document of the company takes the quantity decimals of its inventory settings.
    int quantityDecimals = 0;
    try {
        quantityDecimals = CompanySettings::readOrEmpty(database()).quantityDecimals();
    } catch (const DbError&) {
        // Unread, the quantities stay whole: a refused cell names its column, nothing is lost.
    }
    QList<GridColumn> columns;
    for (DocumentConfig::LineColumn& c : config_.lineColumns) {
        if (c.quantity)
            c.column.format = DisplayFormat::number(quantityDecimals);
        GridColumn g = c.column;
        g.readOnly = !c.typed;
        columns << g;
    }
    lines.setColumns(columns);
    lines.setEditing(true, true, config_.linesDeletable);
    lines.setDeleteConfirmation([](int) {
        return Messages::show(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                              Messages::Icon::Question, Messages::Buttons::YesNo)
               != Messages::Answer::Yes;
    });
    if (lines.view() != grdDataGrid) {
        lines.attach(grdDataGrid);
        auto* delegate = new GridButtonDelegate(grdDataGrid, &lines);
        // What the user typed into the item ID cell (not a cell the window fills) is judged once stored:
        // connected before the view's own commit, which stores it.
        connect(delegate, &QAbstractItemDelegate::commitData, this,
                [this] { itemIdTyped_ = config_.itemIdColumn >= 0 && grdDataGrid->currentIndex().column() == config_.itemIdColumn; });
        grdDataGrid->setItemDelegate(delegate);
        connect(&lines, &RecordsetModel::addNewStarted, this, [this](int) { newLine_ = true; });
        connect(&lines, &RecordsetModel::cellUpdated, this, &DocumentForm::gridCellUpdated);
        connect(&lines, &RecordsetModel::buttonClicked, this, [this](int row, int column) { lineButtons_.gridButton(row, column); });
        connect(&lines, &RecordsetModel::currentCellChanged, this,
                [this](int row, int column, int previousRow, int) { gridCellMoved(row, column, previousRow); });
        connect(&lines, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (!binding_ && !lines_.storing())
                lines_.lineDeleted();
        });
        connect(&lines, &RecordsetModel::error, this, [this](int code, const QString& text, bool* show) {
            if (Primary_Function::IsIgnoredGridError(code) || keepLineFailure(text))
                *show = false;
        });
    }
    // Wide enough for its caption ("Debit Account No"), never narrower than before; a money column also for
    // a seven-figure amount, a line's description for a readable phrase.
    const QFontMetrics captions = grdDataGrid->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = grdDataGrid->fontMetrics();
    for (int i = 0; i < config_.lineColumns.size(); ++i) {
        const GridColumn& column = config_.lineColumns[i].column;
        int width = std::max(i == config_.lineColumns.size() - 1 ? 120 : 95, captions.horizontalAdvance(column.caption) + 24);
        if (column.format.kind() == DisplayFormat::Kind::Currency)
            width = std::max(width, cells.horizontalAdvance(QStringLiteral("$1,234,567.89")) + 16);
        else if (column.field.endsWith(QLatin1String("Description"), Qt::CaseInsensitive))
            width = std::max(width, 200);
        grdDataGrid->setColumnWidth(i, width);
    }
}
