// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/NumberInput.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Binds a form's boxes to the fields of its recordset's current row.
//
// The boxes show the current row and are rewritten whenever the row changes (moveComplete, rowsReset,
// rowChanged of the current row). Every change of a box's text, whether typed or set by the program,
// is written into the field at once (Recordset::setValue: a pending change, nothing is sent until
// Update or a move), so a form's Update always sees every edit without a commit step. A change that
// leaves the text equal to what the box shows for the stored value writes nothing, so showing a row
// never starts an edit.
//
// Formatted boxes (amounts, dates, numbers) write while their text reads as a value; text that reads as
// none (half a date, "abc" in an amount box) is kept in the box and not written, and the field goes back
// to the value the box showed before the edit, so a half-typed value is never saved. When the box finishes
// editing (Return or focus leaving it) such text is reported by invalidInput(); otherwise the box is
// rewritten in its display format ("1234.5" becomes "$1,234.50").
//
// Date and number boxes are the boxes the binder speaks for, as every window needs the same: left holding
// text that is no value they can take ("13/01/2026" in a date box; "1e20", "abc", an amount too large
// for its column, or a number outside the box's limits in a number box), the box says so once, naming
// itself by its label, and keeps the focus (BoxRefusal); while it holds such text its row is not saved
// (the save is refused with the same words and nothing is written), by NumberInput's rule. Every number
// box takes every key, whatever key filter its window gave it: what it holds is what was typed, judged
// whole when it is left (KeyFilters::setJudgedWhenLeft). A NUL
// character typed or pasted into any text box is dropped there. A too-long text refused at the save
// names the box by its label too.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    enum class ComboMode { Text, Index };

    explicit FieldBinder(QObject* parent = nullptr);
    ~FieldBinder() override;

    // The recordset the boxes show; null unbinds them (they are emptied). The binder does not own it.
    void setRecordset(Recordset* recordset);
    // Lets go of the recordset without touching the boxes: for a window being destroyed, whose own
    // handlers of its boxes' changes are gone already.
    void detach();
    Recordset* recordset() const { return recordset_; }

    void bind(QLineEdit* box, const QString& field, const DisplayFormat& format = {});
    void bind(QPlainTextEdit* box, const QString& field);
    void bind(QTextEdit* box, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    // Text mode writes the combo's text; index mode writes its current index (-1 as null).
    void bind(QComboBox* box, const QString& field, ComboMode mode = ComboMode::Text);
    void unbind(QWidget* box);
    bool isBound(const QWidget* box) const;
    QString fieldOf(const QWidget* box) const;

    // A read-only box cannot be edited by the user (line and text edits are read-only, check and combo
    // boxes disabled); text the program sets is still written.
    void setReadOnly(QWidget* box, bool readOnly);
    bool isReadOnly(const QWidget* box) const;
    void setAllReadOnly(bool readOnly);

    // Line edits bound to a text column take its defined size as their limit in characters (TextLimit; on
    // by default).
    void setMaxLengthFromFields(bool on);
    // A line edit that takes fewer characters than its column holds (a number that is written elsewhere
    // behind a prefix): its limit is the smaller of the two. 0 leaves the column's.
    void setMaxLength(QWidget* box, int characters);

    // What a number box takes beyond what its column holds: a value outside is refused as text that is no
    // value (kept in the box, never written), naming the box.
    using NumberLimits = NumberInput::Limits;
    static NumberLimits nonNegative() { return NumberInput::nonNegative(); }
    static NumberLimits percentRate() { return NumberInput::percentRate(); }
    // The limits of a box; kept for it across bindings (a window that binds its boxes again keeps them).
    void setLimits(QWidget* box, const NumberLimits& limits);

    // Shows the current row again in every box, dropping text that was not written.
    void refresh();
    // True when every box's text reads as a value; each box whose text does not is reported once more.
    bool validate();
    // Boxes whose text is no value of their field.
    QList<QWidget*> invalidBoxes() const;
    // When a box holds text that is no value it can take: says so for the first such box, naming it
    // ("... Nothing was saved."), puts the focus back in it and answers true; false when none does. A
    // window's Update asks it before it saves anything.
    bool refuseInvalid();
    // What the binder says of a box's text that is no value it can take, naming the box; empty when the
    // text is one.
    QString refusalOf(const QWidget* box) const;

signals:
    // Typed text that is no value of the field (the box keeps it).
    void invalidInput(QWidget* box, const QString& field, const QString& text);
    // A change the recordset refused (no current row, a read-only recordset); the box keeps the text.
    void writeFailed(QWidget* box, const QString& field, const QString& message);

private:
    enum class Type { Line, Plain, Rich, Check, Combo };
    struct Binding {
        QPointer<QWidget> box;
        Type type;
        QString field;
        DisplayFormat format;
        ComboMode comboMode = ComboMode::Text;
        bool readOnly = false;
        bool invalid = false;
        QVariant shown;    // the value the box last showed: what the field goes back to while the text reads as none
        int maxLength = 0; // the box's own limit in characters, below its column's; 0: none
    };

    // Why a box's text is no value it can take.
    enum class Refusal { None, NoValue, NotADate, Number };
    struct Reading {
        std::optional<QVariant> value; // none: refused
        Refusal why = Refusal::None;
        NumberInput::Refusal number = NumberInput::Refusal::None; // why a number box refuses it
    };

    Binding* bindingOf(const QWidget* box);
    const Binding* bindingOf(const QWidget* box) const;
    Binding& add(QWidget* box, Type type, const QString& field);
    int fieldIndex(const Binding& b) const;
    ColumnInfo::Kind kindOf(const Binding& b) const;
    bool hasRow() const;
    QVariant currentValue(const Binding& b) const;
    QString boxText(const Binding& b) const;
    QString shownText(const Binding& b) const;
    void show(Binding& b);
    void showAll(bool keepInvalid);
    bool beingTyped(const Binding& b) const;
    void applyMaxLength(Binding& b);
    void applyReadOnly(Binding& b);
    void edited(QWidget* box);
    void finished(QWidget* box);
    void onRowChanged(int row);
    void onReset();
    void onWillChange(Recordset::Change change, bool* cancel);
    void applyCaption(const Binding& b);
    bool isDateBox(const Binding& b) const;
    bool isNumberBox(const Binding& b) const;
    bool speaksFor(const Binding& b) const { return isDateBox(b) || isNumberBox(b); }
    const NumberLimits* limitsOf(const QWidget* box) const;
    Reading read(const Binding& b, const QString& typed) const;
    QString refusalText(const Binding& b) const;
    void judgeKeys(const Binding& b);
    void dropNul(Binding& b);

    QPointer<Recordset> recordset_;
    std::vector<Binding> bindings_;
    QList<QMetaObject::Connection> connections_;
    bool showing_ = false;          // the binder itself is writing the boxes
    QWidget* writingBox_ = nullptr; // the box whose text is being written
    // The keystroke textEdited wrote, which the textChanged that follows it must not write (or report) again.
    const QWidget* typedBox_ = nullptr;
    QString typedText_;
    bool maxLengthFromFields_ = true;
    std::vector<std::pair<QPointer<QWidget>, NumberLimits>> limits_;
};
