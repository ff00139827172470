#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/DisplayFormat.h"

#include <QObject>
#include <QPointer>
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
// A date box is the one box the binder speaks for, as every window needs the same: left holding text that
// is no date ("13/01/2026", "02/30/2026"), it says so once, naming the box by its label, and keeps the
// focus (BoxRefusal); while it holds such text its row is not saved (the save is refused with the same
// words and nothing is written). A NUL character typed or pasted into any text box is dropped there.
// A too-long text refused at the save names the box by its label too.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    enum class ComboMode { Text, Index };

    explicit FieldBinder(QObject* parent = nullptr);
    ~FieldBinder() override;

    // The recordset the boxes show; null unbinds them (they are emptied). The binder does not own it.
    void setRecordset(Recordset* recordset);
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

    // Shows the current row again in every box, dropping text that was not written.
    void refresh();
    // True when every box's text reads as a value; each box whose text does not is reported once more.
    bool validate();
    // Boxes whose text is no value of their field.
    QList<QWidget*> invalidBoxes() const;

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
        QVariant shown; // the value the box last showed: what the field goes back to while the text reads as none
        int maxLength = 0; // the box's own limit in characters, below its column's; 0: none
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
    QString notADate(const Binding& b) const;
    void dropNul(Binding& b);

    QPointer<Recordset> recordset_;
    std::vector<Binding> bindings_;
    QList<QMetaObject::Connection> connections_;
    bool showing_ = false;      // the binder itself is writing the boxes
    QWidget* writingBox_ = nullptr; // the box whose text is being written
    // The keystroke textEdited wrote, which the textChanged that follows it must not write (or report) again.
    const QWidget* typedBox_ = nullptr;
    QString typedText_;
    bool maxLengthFromFields_ = true;
};
