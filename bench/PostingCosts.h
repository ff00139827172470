// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run of postings costs, in figures that do not move with the machine's load: the requests its
// connection sent (each a round trip on a server), the transactions it wrote and committed on SQLite
// (each a write to disk with the file's synchronous=FULL), and the processor time of the thread that
// ran it. The wall-clock time of the same run follows the disk and the other work of the machine; these
// follow the code.
#include "platform/db/Database.h"

#include <QSqlDriver>
#include <sqlite3.h>
#include <sys/resource.h>

class PostingCosts {
public:
    explicit PostingCosts(Database& db) : db_(db), requests_(db.requestsSent()), cpu_(threadCpuSeconds())
    {
        const QVariant handle = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            sqlite_ = *static_cast<sqlite3* const*>(handle.constData());
            // The program sets no commit hook of its own.
            sqlite3_commit_hook(sqlite_, &PostingCosts::counted, this);
        }
    }
    ~PostingCosts()
    {
        if (sqlite_)
            sqlite3_commit_hook(sqlite_, nullptr, nullptr);
    }
    PostingCosts(const PostingCosts&) = delete;
    PostingCosts& operator=(const PostingCosts&) = delete;

    quint64 requests() const { return db_.requestsSent() - requests_; }
    // -1 on a server, where the commits are among the requests.
    qint64 commits() const { return sqlite_ ? commits_ : -1; }
    double cpuSeconds() const { return threadCpuSeconds() - cpu_; }

    static double threadCpuSeconds()
    {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }

private:
    static int counted(void* self)
    {
        ++static_cast<PostingCosts*>(self)->commits_;
        return 0; // the commit goes ahead
    }

    Database& db_;
    quint64 requests_;
    double cpu_;
    sqlite3* sqlite_ = nullptr;
    qint64 commits_ = 0;
};
