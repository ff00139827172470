// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentForm.h"

// "GL Entry": the manual journal entries on the document template, one header at a time with its lines
// in the grid beneath; add, save, browse, find, post and reverse. Every row of [GL Transaction] is shown,
// in number order. The rules and the SQL are GL_Entry_Module's and GL_Module's; this window is their
// configuration of the template and the routines of its own controls.
class frm_GL_Entry : public DocumentForm {
    Q_OBJECT
public:
    explicit frm_GL_Entry(QWidget* parent = nullptr);

    bool isAdding() const { return addingFlag(); }

    void cmdReverse_Click();
    // The posting preconditions after the required boxes (GL_Entry_Module::DataValidate).
    bool DataValidate();
    // The totals of the stored lines, and the GL Type combo usable only while the entry has none.
    void ShowEntryTotals();
    void LookupAccount();
    // The current line's account, typed or picked and not yet stored: refused, with a message and the
    // line back as it was stored, unless the chart has it and it takes postings. Answers whether it stays.
    bool CheckLineAccount();
    void LookupProject();

protected:
    void buildKind() override;
    void writeNewDefaults() override;
    void afterMove() override { ShowEntryTotals(); }
    void computeTotals() override { ShowEntryTotals(); }
    void afterLockShown(bool locked) override;
    void headerBoxLeft(const QString& name) override;
    void lineCellTyped(int row, int column) override;
    void lineButton(int row, int column) override;
    void postShown() override;
    std::optional<QString> nextNumber(Database& db) override;
    bool deleteStored(Database& db, const QVariant& key, QString* why) override;
    std::optional<QVariant> chooseDocument(const QString& finderButton) override;

private:
    static DocumentConfig makeConfig();
};
