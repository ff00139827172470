#include "platform/ui/EmptyListNote.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

namespace EmptyListNote {

namespace {

// Lives as a child of its box; follows the box's list as it is filled and emptied.
class Note : public QObject {
public:
    Note(QComboBox* combo, const QString& window, const QString& menuPath)
        : QObject(combo), combo_(combo), toolTip_(combo->toolTip())
    {
        setObjectName(QStringLiteral("emptyListNote"));
        placeholder_ = QStringLiteral("None yet: see %1").arg(window);
        why_ = QStringLiteral("The list is empty: its entries are made in %1 (%2).").arg(window, menuPath);
        QAbstractItemModel* model = combo->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &Note::update);
        connect(model, &QAbstractItemModel::modelReset, this, &Note::update);
        update();
    }

    QString shown() const { return combo_->count() == 0 ? placeholder_ : QString(); }

private:
    void update()
    {
        const bool empty = combo_->count() == 0;
        const QString text = empty ? placeholder_ : QString();
        if (QLineEdit* edit = combo_->lineEdit())
            edit->setPlaceholderText(text);
        else
            combo_->setPlaceholderText(text);
        combo_->setToolTip(empty ? why_ : toolTip_);
    }

    QComboBox* combo_;
    QString toolTip_;
    QString placeholder_;
    QString why_;
};

} // namespace

void watch(QComboBox* combo, const QString& window, const QString& menuPath)
{
    if (!combo || combo->findChild<Note*>(QStringLiteral("emptyListNote"), Qt::FindDirectChildrenOnly))
        return;
    new Note(combo, window, menuPath);
}

QString shown(const QComboBox* combo)
{
    const Note* note = combo ? combo->findChild<Note*>(QStringLiteral("emptyListNote"), Qt::FindDirectChildrenOnly) : nullptr;
    return note ? note->shown() : QString();
}

} // namespace EmptyListNote
