// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

class Database;

// The version of every stored document: a number in the document's header that moves with each write of
// the header or of one of its lines, in the writing transaction, whoever writes (a window, a posting, a
// conversion). A window keeps the version it read and compares it before it stores, posts or converts,
// so that a document another workstation changed meanwhile is never taken for the one shown. Triggers
// move it, the one piece of the schema the two backends write differently: a new company gets them as it
// is stamped, an existing one by an upgrade step.
namespace DocumentVersions {

struct Document {
    QString header;     // "AR Sales"
    QString key;        // "AR SALE Document #"
    QString lines;      // "AR Sales Detail"
    QString lineParent; // "AR SALED Document #"
    QString version;    // "AR SALE Version"
};

// Every kind of document that has a version.
const QList<Document>& documents();
// The version column of a header table; empty when its documents have none.
QString versionOf(const QString& header);

bool inPlace(Database& db);
// Makes the triggers (the version columns are the schema's); replaces those there are. Throws DbError.
void make(Database& db);

} // namespace DocumentVersions
