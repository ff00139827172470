// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_SYS_Setup_Periods.h"

#include "platform/ui/TabOrder.h"

#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "common/RecordForm.h"
#include "ledger/LedgerButtons.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/SaveOnClose.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using PeriodAutoSetup::Layout;

namespace {

// A missing date and an empty box stand for each other: edited() turns an empty box back into an
// invalid QDate. showStored() also compares box text with this form to find out whether a box was
// touched.
QString dateText(const QDate& d)
{
    return d.isValid() ? DisplayText::formatDate(d) : QString();
}

} // namespace

// Builds every widget before load(), which writes to all of them. The text boxes share one hash
// keyed by index: 26 and 27 are the first and last day of the year, 5 the fiscal year, 8 the
// distribution type, and 30 to 42 the start dates of periods 1 to 13.
frm_SYS_Setup_Periods::frm_SYS_Setup_Periods(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Periods"));
    setWindowTitle(QStringLiteral("Setup Accounting Periods"));
    // Creates a box and registers it under its index. A box made any other way is not found by
    // txtPeriods().
    auto line = [this](int index) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtPeriods(%1)").arg(index));
        txtPeriods_[index] = e;
        return e;
    };
    auto* title = new QLabel(QStringLiteral("Accounting Periods"), this);
    title->setObjectName(QStringLiteral("lblTitle"));

    auto* year = new QGridLayout;
    const struct {
        int index;
        const char* caption;
    } top[] = {{26, "First Day Of Fiscal Year"}, {27, "Last Day Of Fiscal Year"}, {5, "Fiscal Year"}, {8, "Fiscal Dist Type"}};
    int row = 0;
    // Each box is known by its caption in what is said of it; the date boxes refuse a date that cannot be.
    auto captioned = [this](const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        return label;
    };
    for (const auto& t : top) {
        QLineEdit* box = line(t.index);
        year->addWidget(captioned(QString::fromLatin1(t.caption), box), row, 0);
        year->addWidget(box, row, 1);
        if (t.index == 26 || t.index == 27)
            BoxRefusal::watchDateBox(box);
        if (t.index == 26 || t.index == 27) {
            // cmdDate(0) belongs to box 26 and cmdDate(1) to box 27; cmdDate_Click receives this 0
            // or 1, not the box index.
            const int button = t.index == 26 ? 0 : 1;
            auto* b = new QPushButton(QStringLiteral("..."), this);
            b->setObjectName(QStringLiteral("cmdDate(%1)").arg(button));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, button] { cmdDate_Click(button); });
            year->addWidget(b, row, 2);
        }
        ++row;
    }

    auto* selector = new QGroupBox(QStringLiteral("PeriodSelector"), this);
    selector->setObjectName(QStringLiteral("PeriodSelector"));
    auto* sl = new QVBoxLayout(selector);
    // The position of a caption is used as a Layout value: selectedLayout() casts the position to
    // a Layout and selectOption() casts back. Reordering the captions without the enum would
    // select the wrong division.
    const char* options[] = {"I used quaterely Periods", "I use monthly Periods", "Just divide the year into equal periods",
                             "I rather use yearly Periods"};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(options[i]), selector);
        o->setObjectName(QStringLiteral("optPeriodSelector(%1)").arg(i));
        // clicked is emitted when the user presses the button but not by setChecked(), which is
        // why load() and selectOption() call the handler themselves.
        connect(o, &QRadioButton::clicked, this, [this, i] { optPeriodSelector_Click(i); });
        sl->addWidget(o);
        optPeriodSelector << o;
    }
    cbPeriodSelector = new QComboBox(selector);
    cbPeriodSelector->setObjectName(QStringLiteral("cbPeriodSelector"));
    // Any text can be typed as the count, and NoInsert keeps it out of the list. AutoSetup
    // therefore passes the text on to PeriodAutoSetup::Run and shows the text that comes back.
    cbPeriodSelector->setEditable(true);
    cbPeriodSelector->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= 13; ++n)
        cbPeriodSelector->addItem(QString::number(n));
    cbPeriodSelector->setEnabled(false);
    sl->addWidget(cbPeriodSelector);
    auto* autoFrame = new QGroupBox(QStringLiteral("AutoSetup"), this);
    auto* al = new QVBoxLayout(autoFrame);
    auto* cmdAutoSetup = new QPushButton(QStringLiteral("&AutoSetup"), autoFrame);
    cmdAutoSetup->setObjectName(QStringLiteral("cmdAutoSetup"));
    cmdAutoSetup->setToolTip(QStringLiteral("Use the Period selector to choose how you will divide your fiscal year. "));
    cmdAutoSetup->setAutoDefault(false);
    connect(cmdAutoSetup, &QPushButton::clicked, this, [this] { cmdAutoSetup_Click(); });
    al->addWidget(cmdAutoSetup);

    auto* periods = new QGridLayout;
    // n counts from 0, the captions from 1. For n = 12 the start box is txtPeriods(42), labelled
    // "Period 13 Date", beside txtPeriodsClosed(12) and ChkPeriods(12).
    for (int n = 0; n < 13; ++n) {
        QLineEdit* start = line(30 + n);
        BoxRefusal::watchDateBox(start);
        periods->addWidget(captioned(QStringLiteral("Period %1 Date").arg(n + 1), start), n, 0);
        periods->addWidget(start, n, 1);
        auto* last = new QLineEdit(this);
        last->setObjectName(QStringLiteral("txtPeriodsClosed(%1)").arg(n));
        // The last day is worked out from the start dates and the end of the year. It cannot be
        // typed, and edited() does not read it.
        last->setReadOnly(true);
        lastDays_ << last;
        periods->addWidget(last, n, 2);
        auto* c = new QCheckBox(QStringLiteral("Period %1 Closed").arg(n + 1), this);
        c->setObjectName(QStringLiteral("ChkPeriods(%1)").arg(n));
        closed_ << c;
        periods->addWidget(c, n, 3);
    }

    auto button = [this](const QString& name, const QString& caption, QLayout* layout) {
        return LedgerButtons::make(this, name, caption, layout);
    };
    auto* buttons = new QHBoxLayout;
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"), buttons);
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), buttons);
    auto* cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), buttons);
    auto* nav = new QHBoxLayout;
    // The four handlers are passed in the order first, previous, next, last.
    NavigationKeys::Bar::build(this, nav, NavigationKeys::Bar::Look::Captions, NavigationKeys::Bar::Status::None)
        .connect(this,
                 {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* left = new QVBoxLayout;
    left->addLayout(year);
    left->addWidget(selector);
    left->addWidget(autoFrame);
    left->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(periods);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(body);
    v->addLayout(buttons);
    v->addLayout(nav);

    EscapeCloses::install(this);
    load();
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
}

// An index that was never registered gives a null pointer, as QHash::value returns a default for a
// missing key.
QLineEdit* frm_SYS_Setup_Periods::txtPeriods(int index) const
{
    return txtPeriods_.value(index);
}

QLineEdit* frm_SYS_Setup_Periods::txtPeriodsClosed(int index) const
{
    // Takes the period counted from 0; an index outside 0 to 12 gives a null pointer. ChkPeriods()
    // behaves the same way.
    return lastDays_.value(index);
}

QCheckBox* frm_SYS_Setup_Periods::ChkPeriods(int index) const
{
    return closed_.value(index);
}

// Fills the window once, at the end of construction. If the database fails, the message is shown,
// stored_ keeps its earlier content unless the load had already finished, and the window still
// opens.
void frm_SYS_Setup_Periods::load()
{
    // Refresh stays disabled until the first Update, or a save made while closing, enables it.
    cmdRefresh->setEnabled(false);
    // While this is set, optPeriodSelector_Click does not move the focus. It is cleared after the
    // catch, so a failed load clears it too.
    loading_ = true;
    try {
        Recordset rs(CompanyDb::db());
        rs.open(QStringLiteral("SELECT [SYS Company].* FROM [SYS Company]"), Recordset::Lock::ReadOnly);
        // This recordset serves only to find out whether a company row exists; the values shown
        // come from PeriodSettings::Load.
        const bool empty = Primary_Function::CheckEmptyRecordset(rs, this, QStringLiteral("Periods"));
        rs.close();
        stored_ = PeriodSettings::Load(CompanyDb::db());
        showRow();
        if (empty) {
            // With no company row the first option is preset. setChecked() does not run the click
            // handler, so it is called here to fill in the distribution type as well.
            optPeriodSelector[0]->setChecked(true);
            optPeriodSelector_Click(0);
        }
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
    loading_ = false;
    // The stored start dates are shown as they are: AutoSetup runs only when asked for.
}

void frm_SYS_Setup_Periods::showRow()
{
    txtPeriods_[26]->setText(dateText(stored_.fiscalStart));
    txtPeriods_[27]->setText(dateText(stored_.fiscalEnd));
    txtPeriods_[5]->setText(stored_.fiscalYear);
    txtPeriods_[8]->setText(stored_.distType);
    // Last days are not part of the stored settings; they are computed each time from the starts
    // and the end of the fiscal year.
    const auto last = PeriodAutoSetup::LastDays(stored_.starts, stored_.fiscalEnd);
    for (int n = 0; n < 13; ++n) {
        txtPeriods_[30 + n]->setText(dateText(stored_.starts[size_t(n)]));
        closed_[n]->setChecked(stored_.closed[size_t(n)]);
        lastDays_[n]->setText(dateText(last[size_t(n)]));
    }
    // Besides checking the option, this resets the equal-period count to 1 when the type is a
    // known layout. Callers that want to keep the count must save it first, as reread() does.
    selectOption(stored_.distType);
}

// Checks the option that matches a distribution type, or leaves all of them unchecked when the
// type matches no layout.
void frm_SYS_Setup_Periods::selectOption(const QString& distType)
{
    const Layout layout = PeriodAutoSetup::layoutOf(distType);
    for (QRadioButton* o : optPeriodSelector) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so
        // exclusivity is lifted for the moment of clearing.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    if (layout != Layout::None) {
        optPeriodSelector[int(layout)]->setChecked(true);
        // The old value is put back rather than false, because load() reaches this code with
        // loading_ already set and may call the click handler again afterwards.
        const bool wasLoading = loading_;
        loading_ = true;
        optPeriodSelector_Click(int(layout));
        loading_ = wasLoading;
    }
}

// Merges three versions of the row: stored_ as last read, the box contents, and the row as it is
// now. An untouched field takes the new value; a touched one keeps its text and its old base
// value.
void frm_SYS_Setup_Periods::showStored()
{
    // Once the window has closed, there is nothing left to bring up to date.
    if (unloaded_)
        return;
    PeriodSettings fresh;
    try {
        fresh = PeriodSettings::Load(CompanyDb::db());
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
        return;
    }
    // Nothing is merged when no row is stored or when it equals the one already held.
    if (!fresh.stored || fresh == stored_)
        return;
    // A box the user has not touched shows the stored value; one typed over keeps its text, and its value
    // as first read stays the one a save tests the row against.
    PeriodSettings base = fresh;
    // Returns true if the box still showed the old value and was given the new one, false if the
    // user had changed it. Text is compared, so a date that cannot be parsed also counts as typed
    // over.
    auto text = [](QLineEdit* box, const QString& was, const QString& now) {
        if (box->text() != was)
            return false;
        box->setText(now);
        return true;
    };
    // Suppose 01/01/2025 was read, 02/01/2025 typed, and the row now holds 03/01/2025. The box
    // keeps 02/01/2025 and base keeps 01/01/2025, so a later save still compares the row with the
    // value the user started from.
    auto date = [&](int index, QDate PeriodSettings::*field) {
        if (!text(txtPeriods_[index], dateText(stored_.*field), dateText(fresh.*field)))
            base.*field = stored_.*field;
    };
    date(26, &PeriodSettings::fiscalStart);
    date(27, &PeriodSettings::fiscalEnd);
    if (!text(txtPeriods_[5], stored_.fiscalYear, fresh.fiscalYear))
        base.fiscalYear = stored_.fiscalYear;
    const bool typeUntouched = text(txtPeriods_[8], stored_.distType, fresh.distType);
    if (!typeUntouched)
        base.distType = stored_.distType;
    bool startsUntouched = base.fiscalEnd == fresh.fiscalEnd;
    for (size_t n = 0; n < 13; ++n) {
        if (!text(txtPeriods_[30 + int(n)], dateText(stored_.starts[n]), dateText(fresh.starts[n]))) {
            base.starts[n] = stored_.starts[n];
            startsUntouched = false;
        }
        // A check box has no text to compare, so it counts as touched when its state differs from
        // the one read. One toggled twice is back to untouched.
        if (closed_[int(n)]->isChecked() == stored_.closed[n])
            closed_[int(n)]->setChecked(fresh.closed[n]);
        else
            base.closed[n] = stored_.closed[n];
    }
    // The last days depend on the starts and the end of the year. They are recomputed only if one
    // of those changed in the row and every start box took its new value; otherwise the ones on
    // display stay.
    if (startsUntouched && (fresh.starts != stored_.starts || fresh.fiscalEnd != stored_.fiscalEnd)) {
        const auto last = PeriodAutoSetup::LastDays(fresh.starts, fresh.fiscalEnd);
        for (int n = 0; n < 13; ++n)
            lastDays_[n]->setText(dateText(last[size_t(n)]));
    }
    if (typeUntouched && fresh.distType != stored_.distType) {
        // selectOption() goes through the click handler, which sets the count to 1. A count of 6,
        // for instance, is remembered here and put back.
        const QString count = cbPeriodSelector->currentText();
        selectOption(fresh.distType);
        cbPeriodSelector->setCurrentText(count);
    }
    // base is kept, not fresh: for typed-over fields it holds the earlier value, so hasChanges()
    // and save() go on seeing the user's edit as an edit.
    stored_ = base;
}

void frm_SYS_Setup_Periods::reread()
{
    // Load comes first. If it throws, neither stored_ nor any box has changed, and the caller
    // reports the error.
    stored_ = PeriodSettings::Load(CompanyDb::db());
    // showRow() recomputes the last days and can reset the count to 1, so both are copied
    // beforehand and written back afterwards. With 4 equal periods on display, the count goes to 1
    // and returns to 4.
    QStringList last;
    for (QLineEdit* e : lastDays_)
        last << e->text();
    const QString count = cbPeriodSelector->currentText();
    showRow();
    for (int n = 0; n < 13; ++n)
        lastDays_[n]->setText(last[n]);
    cbPeriodSelector->setCurrentText(count);
}

// The position of the checked button is its Layout value. If none of the first three is checked,
// the result is Layout::None.
Layout frm_SYS_Setup_Periods::selectedLayout() const
{
    for (int i = 0; i < 3; ++i)
        if (optPeriodSelector[i]->isChecked())
            return Layout(i);
    return Layout::None;
}

// Picking an option only sets the distribution type and resets the count; the period dates stay as
// they are until AutoSetup is pressed. The count can be edited only for option 2, the equal
// periods.
void frm_SYS_Setup_Periods::optPeriodSelector_Click(int index)
{
    cbPeriodSelector->setCurrentText(QStringLiteral("1"));
    txtPeriods_[8]->setText(PeriodAutoSetup::distType(Layout(index)));
    cbPeriodSelector->setEnabled(index == 2);
    // The focus moves only for a real click. During loading it would be taken from whatever the
    // user is working in.
    if (!loading_)
        txtPeriods_[8]->setFocus();
}

// Fills the boxes with proposed dates and saves nothing. The proposal becomes an ordinary edit,
// stored by Update or dropped by Refresh.
void frm_SYS_Setup_Periods::cmdAutoSetup_Click()
{
    // A day typed that cannot be is said to be so, not taken for a day not typed.
    for (QLineEdit* box : {txtPeriods_[26], txtPeriods_[27]})
        if (const QString typed = box->text(); !typed.trimmed().isEmpty() && !DisplayText::parseDate(typed).isValid()) {
            BoxRefusal::refuse(box, BoxRefusal::notADate(typed, BoxRefusal::captionOf(box)));
            return;
        }
    // Run works on the texts and hands back the texts to display. An empty day box is let through
    // the check above, since a missing day is reported through the result's error.
    const PeriodAutoSetup::Result r = PeriodAutoSetup::Run(txtPeriods_[26]->text(), txtPeriods_[27]->text(), selectedLayout(),
                                                           cbPeriodSelector->currentText());
    // The first day is shown before its error is tested, the last day only after that test. When
    // the first day is missing, the last-day box is therefore left untouched.
    txtPeriods_[26]->setText(r.firstDayText);
    if (r.error == PeriodAutoSetup::Result::Error::NoFirstDay) {
        Messages::show(PeriodAutoSetup::kNoFirstDay, QStringLiteral("Error"));
        return;
    }
    txtPeriods_[27]->setText(r.lastDayText);
    if (r.error == PeriodAutoSetup::Result::Error::NoLastDay) {
        Messages::show(PeriodAutoSetup::kNoLastDay, QStringLiteral("Error"));
        return;
    }
    // The count matters only for equal periods. If Run had to reset it, the user is told before
    // the box shows the count used.
    if (selectedLayout() == Layout::Equal) {
        if (r.countReset)
            Messages::show(PeriodAutoSetup::kCountReset, PeriodAutoSetup::kCountResetTitle, Messages::Icon::Information);
        cbPeriodSelector->setCurrentText(r.countText);
    }
    // All 13 rows are overwritten. A period for which the result has no valid date gets empty
    // boxes, so dates from an earlier division do not linger.
    for (int n = 0; n < 13; ++n) {
        txtPeriods_[30 + n]->setText(dateText(r.starts[size_t(n)]));
        lastDays_[n]->setText(dateText(r.lastDays[size_t(n)]));
    }
}

// Turns the window's contents into settings without changing anything. It starts from a copy of
// stored_, so whatever has no box here keeps its stored value.
std::optional<PeriodSettings> frm_SYS_Setup_Periods::edited(bool report) const
{
    PeriodSettings s = stored_;
    QStringList bad;
    auto date = [&](int index, const QString& caption, QDate* out) {
        const QString t = txtPeriods_[index]->text().trimmed();
        // An empty box is a valid entry meaning no date; only text that cannot be parsed counts as
        // bad.
        if (t.isEmpty()) {
            *out = QDate();
            return;
        }
        const QDate d = DisplayText::parseDate(t);
        if (!d.isValid())
            bad << caption;
        *out = d;
    };
    date(26, QStringLiteral("First Day Of Fiscal Year"), &s.fiscalStart);
    date(27, QStringLiteral("Last Day Of Fiscal Year"), &s.fiscalEnd);
    for (int n = 0; n < 13; ++n)
        date(30 + n, QStringLiteral("Period %1 Date").arg(n + 1), &s.starts[size_t(n)]);
    // An untouched empty text box stays as stored (null or empty alike).
    auto text = [](const QString& typed, const QString& before) { return typed.isEmpty() && before.isEmpty() ? before : typed; };
    s.fiscalYear = text(txtPeriods_[5]->text(), stored_.fiscalYear);
    s.distType = text(txtPeriods_[8]->text(), stored_.distType);
    for (int n = 0; n < 13; ++n)
        s.closed[size_t(n)] = closed_[n]->isChecked();
    // All bad captions are collected before the message, so one message can name several boxes,
    // for example "Period 2 Date, Period 5 Date". hasChanges() passes false for report, as it only
    // asks and must not open a message.
    if (!bad.isEmpty()) {
        if (report)
            Messages::show(QStringLiteral("Not saved: %1 must be a date (MM/dd/yyyy).").arg(bad.join(QStringLiteral(", "))),
                           QStringLiteral("Error"), Messages::Icon::Critical);
        return std::nullopt;
    }
    return s;
}

bool frm_SYS_Setup_Periods::hasChanges() const
{
    const auto e = edited(false);
    // No value means that a date box holds text that is no date. Such text was typed by the user,
    // so it counts as a change and closing asks about it.
    return !e || !(*e == stored_);
}

// Returns true only when the settings were written. For each failure the user has already been
// told why, so callers need no message of their own.
bool frm_SYS_Setup_Periods::save()
{
    const std::optional<PeriodSettings> e = edited();
    if (!e)
        return false;
    try {
        // Both the row as read and the edited one are passed, so that the save can tell what was
        // changed here and notice a row that no longer matches.
        PeriodSettings::Save(CompanyDb::db(), stored_, *e);
    } catch (const DbError& err) {
        if (err.kind() == DbError::Kind::Conflict) {
            // No keeps the edit in the window, unsaved; Yes shows the row as stored now.
            if (RecordForm::askToReload(err, this))
                cmdRefresh_Click();
            // Even after the reload the result is false, because the user's edit was not written.
            return false;
        }
        // The window keeps the edit, so it can be corrected and saved again.
        Messages::show(err.text(), QStringLiteral("Error"), Messages::Icon::Critical);
        return false;
    }
    // Everything the window held is saved: it shows the row as stored now, with what another workstation
    // changed in the columns this window left alone.
    try {
        // Has its own try because the data is already saved by now: a failed read is reported, but
        // the result stays true.
        reread();
    } catch (const DbError& err) {
        Messages::show(err.text(), {}, Messages::Icon::None);
    }
    return true;
}

// Picking a date saves at once, and save() writes every edit in the window, not just the date.
void frm_SYS_Setup_Periods::cmdDate_Click(int index)
{
    Menu_Calendar::PickFor(index == 0 ? 1003 : 1004);
    // The fiscal year follows the first day, whichever of the two buttons was pressed: a first day
    // of 07/01/2025 gives 2025. If the first day is empty or no date, the fiscal year is left
    // alone.
    const QDate first = DisplayText::parseDate(txtPeriods_[26]->text().trimmed());
    if (first.isValid())
        txtPeriods_[5]->setText(QString::number(first.year()));
    save();
}

void frm_SYS_Setup_Periods::cmdUpdate_Click()
{
    // Refresh is enabled before the save is tried, so after a refused save the user can still go
    // back to the stored row.
    cmdRefresh->setEnabled(true);
    save();
}

void frm_SYS_Setup_Periods::cmdRefresh_Click()
{
    try {
        // Drops whatever was typed, without asking. On a DbError the boxes keep their contents.
        reread();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
}

void frm_SYS_Setup_Periods::cmdClose_Click()
{
    close();
}

void frm_SYS_Setup_Periods::cmdNext_Click()
{
    QApplication::beep(); // the one company row: there is no next one
}

void frm_SYS_Setup_Periods::cmdPrevious_Click()
{
    // As with Next, there is a single company row, so there is nowhere to go.
    QApplication::beep();
}

void frm_SYS_Setup_Periods::closeEvent(QCloseEvent* event)
{
    // The question and the checklist update run only for the first close that goes through; a
    // later close event passes straight to QWidget.
    if (!unloaded_) {
        // What was typed and not saved is saved only as Update saves it, after the question.
        const bool mayClose = SaveOnClose::mayClose(this, {[this] { return hasChanges(); },
                                                           {},
                                                           [this] {
                                                               cmdRefresh->setEnabled(true);
                                                               // A false result means the edit was not stored, so a
                                                               // refused date or a conflict does not count as
                                                               // saved.
                                                               return save();
                                                           },
                                                           [] { /* closing drops what is pending */ }});
        if (!mayClose) {
            event->ignore();
            return;
        }
        // Set once closing is certain. From here on showStored() does nothing.
        unloaded_ = true;
        BusyCursor busy;
        try {
            // The settings are loaded again rather than taken from stored_, so the checklist flag
            // reflects what the database holds at this moment. A failure here is reported but does
            // not stop the window from closing.
            Primary_SUB::SetChecklistFlag(CompanyDb::db(), QStringLiteral("Accounting Preferences"),
                                          PeriodSettings::Load(CompanyDb::db()).stored, 0);
        } catch (const DbError& e) {
            // The normal cursor is restored before the message opens, so the user does not face it
            // with a busy cursor.
            busy.restore();
            Messages::show(e.text(), {}, Messages::Icon::None);
        }
    }
    QWidget::closeEvent(event);
}
