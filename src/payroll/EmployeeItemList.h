// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// The payroll item list one window edits: a work table of its own (private to the connection and to
// the window that made it), with the catalogue's columns in the catalogue's order, holding a copy of the
// catalogue or the list of one employee. Another window, or another workstation, never sees it.
class EmployeeItemList {
public:
    // The windows that keep a list; each has a table of its own.
    enum class Owner { EmployeeSetup, ManualCheck };

    EmployeeItemList(Database& db, Owner owner);
    ~EmployeeItemList();
    EmployeeItemList(const EmployeeItemList&) = delete;
    EmployeeItemList& operator=(const EmployeeItemList&) = delete;

    // The work table's name, for the window's recordsets.
    QString table() const { return table_; }
    // The employee the list was loaded for; empty for a copy of the catalogue.
    QString employee() const { return employee_; }

    // The list becomes a copy of the catalogue, as the catalogue holds its rows.
    void loadCatalogue();
    // The list becomes the employee's: the stored items with the catalogue's present description, basis
    // and type, and the catalogue's other items not applied (Apply empty); an employee without stored
    // items gets the whole catalogue.
    void loadEmployee(const QString& employeeId);
    // New catalogue items join the list (Apply empty) and the list's items take the catalogue's
    // description, basis and type; the employee's own amounts, limits, accounts and Apply stay.
    void mergeCatalogue();
    // Names the employee a list started for a new employee belongs to.
    void setEmployee(const QString& employeeId) { employee_ = employeeId; }
    // The applied rows become the employee's stored items, all or nothing. Nothing happens while the
    // list belongs to no employee.
    void save();
    // Empties the list; it then belongs to no employee.
    void clear();

    // The rows one tab of the employee window shows: the additions, or the deductions and taxes.
    QString listSql(bool additions) const;

private:
    void createTable();
    void addMissingCatalogueItems();

    Database& db_;
    QString table_;
    QString employee_;
};
