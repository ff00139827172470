// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// A grid column of a pick list: its caption and the field it shows.
inline GridColumn pickColumn(const QString& caption, const QString& field, const DisplayFormat& format = {})
{
    GridColumn c;
    c.caption = caption;
    c.field = field;
    c.format = format;
    c.readOnly = true;
    return c;
}

// What one pick list shows and how it searches.
struct PickListConfig {
    QString caption;
    QString table;                  // the table the finds (and re-sorts) read, without brackets
    QString listSql;                // the list at load; empty: every row of the table by the search column
    bool orderListBySearch = false; // load appends an ordering by the search column to listSql
    QString filter;                 // a fixed condition of the program's own that list and finds keep
    QList<GridColumn> columns;
    QStringList sortChoices;                                       // the sort chooser's items; none: the search column is fixed
    QString columnPrefix;                                          // put before a sort choice to name its column ("PROJ " + "Name")
    QStringList sortColumns;                                       // the column part of each choice where it is not the choice's text
    QString searchField;                                           // the fixed search column when there are no sort choices
    QString searchCaption = QStringLiteral("Search / Sorting:  "); // lblfieldsSearch(0)
    QString fixedSearchCaption;                                    // lblfieldsSearch(1), naming the fixed search column; empty: none
    QString thing;                                                 // the kind of row in "You should select one <thing>"
    Messages::Icon severalIcon = Messages::Icon::Warning;
    bool emptyMessage = true; // an empty list shows "No data to publish." and leaves only Close
    QString emptyTitle;       // its title; empty: the program's title
};

// The modal pick list: a grid over one list, a sort chooser, a find box that highlights the rows whose
// search column begins with the typed text, Select and Close. The chosen row is handed back as the
// dialog's result; the opener writes it into its own controls (see HandBack).
class PickList : public QDialog {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);
    ~PickList() override;

    // Builds the list afresh, as every showing does. Load failures are shown; the window still opens.
    void load();
    // Loads and shows the list modally; the chosen row, or nothing when the user closed without one.
    std::optional<PickRow> choose();
    // The row the last Select or double-click handed back.
    const std::optional<PickRow>& chosen() const { return chosen_; }

    // The column the finds search and the list is ordered by.
    QString searchField() const;
    // Rows of the last find (0 while the find box is empty).
    int matchCount() const { return matchCount_; }
    // The list (null while none is bound).
    Recordset* list() const { return list_.get(); }
    // Highlighted grid rows, in list order.
    QList<int> highlightedRows() const;
    const PickListConfig& config() const { return config_; }

protected:
    // Sets the list up before a load: caption, grid columns, sort choices, labels.
    void setConfig(const PickListConfig& config);
    PickRow rowAt(int row) const;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSortChosen();
    void runFind();
    void onSelect();
    void onEnter();
    void handBack(int row);
    void openList(const QString& sql);
    void bindGrid();
    void releaseList();
    void setChoosable(bool on);
    void showRuntimeError(const QString& text);

    PickListConfig config_;
    QTableView* grid_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLineEdit* find_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLabel* fixedSearchLabel_ = nullptr;
    QLabel* findLabel_ = nullptr;
    RecordsetModel* model_ = nullptr;
    std::unique_ptr<Recordset> list_;
    int matchCount_ = 0;
    bool configuring_ = false;
    std::optional<PickRow> chosen_;
    std::optional<PickRow>* sink_ = nullptr; // the result of a running choose()
};
