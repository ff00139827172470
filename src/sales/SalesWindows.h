// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// How the other areas open a sales document: the customer drill-downs show a document by its type and
// external number in the window that keeps documents of that type.
namespace SalesWindows {

// Registers OpenDocument with the customer windows.
void Install();
// Shows the document in its window; false when no window keeps the type. A number no document has is
// said by the window, which then stands after its last document.
bool OpenDocument(const QString& documentType, const QString& number);

} // namespace SalesWindows
