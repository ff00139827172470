// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The files the sheet writer leaves: a PDF that replaces the old one only when whole, every failure told
// by the folder at fault before any sheet is drawn, and no slice left in the temporary folder.
#include "SheetTestSupport.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdf.h"
#include "reports/ReportSheets.h"
#include "support/EnvironmentValue.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPageLayout>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <sys/time.h>

namespace {

QPageLayout letterSheet()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one. The callers compare with text
    // that is not empty, so both fail there.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write gives false. The file is closed when f goes out of scope, so a caller can read
    // the bytes back at once.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// A report in its own folder: `pages` pages of two sheets each, every sheet full of figures; and a
// temporary folder of its own, so that what a save leaves there is seen.
class SheetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works in a folder
        // that was not made.
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("tmp")));
        // Qt takes its temporary folder from TMPDIR on Unix, so from here to TearDown what a save
        // puts there lands in a folder that leftInTemp can list. The folder is made first, since
        // the variable may only name one that exists.
        tmp_ = std::make_unique<EnvironmentValue>("TMPDIR", temp().toUtf8());
        QByteArray rows;
        for (int r = 0; r < 40; ++r)
            rows += "<tr><td>Customer " + QByteArray::number(r) + "</td><td class=\"num\">$" + QByteArray::number(1000 + r)
                    + ".25</td></tr>";
        // Six pages of two sheets each make the 12 sheets the tests count on. The second block of
        // each page asks for a break before it, which is what starts the second sheet.
        for (int p = 1; p <= 6; ++p) {
            pages_ << folder_.filePath(QStringLiteral("page%1.htm").arg(p));
            const QByteArray sheet = "<table>" + rows + "</table>";
            ASSERT_TRUE(writeBytes(pages_.back(), "<html><body><div>" + sheet + "</div><div style=\"break-before: page\">" + sheet
                                                      + "</div></body></html>"));
        }
    }
    // TMPDIR goes back to its old value while the folder it named still exists.
    void TearDown() override { tmp_.reset(); }

    QString temp() const { return folder_.filePath(QStringLiteral("tmp")); }
    // Folders and hidden files count too, so a leftover lock or a dotted name fails a test just as
    // a slice does.
    QStringList leftInTemp() const { return QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    ReportSheets::Outcome save(const QString& target, ReportSheets::Progress& progress, int workers = 3)
    {
        // With the default of three workers the save goes by way of slices in the temporary
        // folder; with one worker it needs no such folder, which the folder test relies on.
        return ReportSheets::savePdf(pages_, target, letterSheet(), QStringLiteral("Filled"), progress, workers, 1);
    }

    QTemporaryDir folder_;
    std::unique_ptr<EnvironmentValue> tmp_;
    QStringList pages_;
};

TEST_F(SheetFilesTest, AFileJoinedFromSlicesSaysWhatItIsAndLeavesNoSliceBehind)
{
    const QString pdf = folder_.filePath(QStringLiteral("joined.pdf"));
    ReportSheets::Progress progress;
    const ReportSheets::Outcome outcome = save(pdf, progress);
    ASSERT_EQ(outcome.failure, std::nullopt);
    EXPECT_EQ(outcome.sheets, 12);
    EXPECT_EQ(ReportPdf::pageCount(pdf), 12);
    EXPECT_EQ(leftInTemp(), QStringList());
    // The pattern ends in a star so that a lock or a half-written file named after the target
    // would show up beside it.
    EXPECT_EQ(QDir(folder_.path()).entryList({QStringLiteral("joined.pdf*")}, QDir::Files | QDir::Hidden), QStringList{"joined.pdf"});
    // The file is read back with qpdf itself, so its trailer and title are checked apart from
    // ReportPdf's own page count.
    QPDF read;
    read.processFile(QFile::encodeName(pdf).constData());
    QPDFObjectHandle info = read.getTrailer().getKey("/Info");
    ASSERT_TRUE(info.isDictionary());
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Filled");
    EXPECT_EQ(info.getKey("/Creator").getUTF8Value(), "Torvik");
    EXPECT_EQ(SheetTest::pdfSheets(pdf).size(), 12);
}

TEST_F(SheetFilesTest, AFolderThatTakesNoFileIsToldByItsNameBeforeAnySheetIsDrawn)
{
    const QString kept = folder_.filePath(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(writeBytes(kept, "the file saved before"));
    const QString missing = folder_.filePath(QStringLiteral("gone"));
    // A temporary folder that is no folder (a file of that name) takes nothing, not even when run as root.
    const QString notAFolder = QFileInfo(folder_.path()).canonicalFilePath() + QStringLiteral("/tmpfile");
    ASSERT_TRUE(writeBytes(notAFolder, "a file"));
    struct Case {
        const char* what;
        QString target;
        QByteArray tmpdir; // empty: the test's own
        int workers;
        QString told; // empty: saved
    };
    // The last two cases share the same unusable temporary folder. With three workers the save
    // fails on it, with one it succeeds, which shows that the single slice does not go there.
    const std::vector<Case> cases = {
        {"the chosen folder is not there",
         missing + QStringLiteral("/report.pdf"),
         {},
         3,
         QStringLiteral("the folder %1 cannot take the file (").arg(missing)},
        {"the temporary folder takes nothing", kept, notAFolder.toUtf8(), 3,
         QStringLiteral("the temporary folder %1 cannot take the report's sheets (").arg(notAFolder)},
        {"one slice needs no temporary folder", folder_.filePath(QStringLiteral("one.pdf")), notAFolder.toUtf8(), 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round: it covers the fixture's TMPDIR during the save and gives it back at
        // the end of the round, so the next case starts from the test's own folder.
        std::optional<EnvironmentValue> tmpdir;
        if (!c.tmpdir.isEmpty())
            tmpdir.emplace("TMPDIR", c.tmpdir);
        ReportSheets::Progress progress;
        const ReportSheets::Outcome outcome = save(c.target, progress, c.workers);
        if (c.told.isEmpty()) {
            EXPECT_EQ(outcome.failure, std::nullopt);
            EXPECT_EQ(ReportPdf::pageCount(c.target), 12);
            continue;
        }
        ASSERT_NE(outcome.failure, std::nullopt);
        // Only the beginning is compared, up to the opening bracket, since the system's own words
        // for the error follow it.
        EXPECT_TRUE(outcome.failure->startsWith(c.told)) << outcome.failure->toStdString();
        EXPECT_EQ(progress.done.load(), 0) << "told before any sheet was drawn";
    }
    EXPECT_EQ(contents(kept), QByteArray("the file saved before"));
}

TEST_F(SheetFilesTest, AFullDiskNeverReplacesAGoodFileAndNamesTheFolderThatFilled)
{
    // The size of the whole file, and so of a slice (a third of it), from a save that worked.
    const QString first = folder_.filePath(QStringLiteral("first.pdf"));
    ReportSheets::Progress done;
    ASSERT_EQ(save(first, done).failure, std::nullopt);
    const qint64 whole = QFileInfo(first).size();
    // Keeps the limits below meaningful: a tenth of the file is then at least 300 bytes.
    ASSERT_GT(whole, 3000);

    const QString kept = folder_.filePath(QStringLiteral("kept.pdf"));
    struct Case {
        const char* what;
        rlim_t limit;
        QString told;
    };
    // For a whole file of 60,000 bytes a slice is about 20,000. A limit of 6,000 stops the slices,
    // while 36,000 lets each of them through and stops only the joined file, so the two cases
    // blame different folders.
    const std::vector<Case> cases = {
        {"the slices do not fit", rlim_t(whole / 10),
         QStringLiteral("the temporary folder %1 cannot take the report's sheets (").arg(temp())},
        {"the slices fit, the whole file does not", rlim_t(whole * 6 / 10),
         QStringLiteral("the folder %1 cannot take the file (").arg(folder_.path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the limit is set, and anew each round, so each case starts with the old
        // file in place.
        ASSERT_TRUE(writeBytes(kept, "the file saved before"));
        ReportSheets::Progress progress;
        std::optional<QString> failure;
        {
            // The limit holds for the whole process, the test's own writes included, so its block
            // ends right after the save and only the failure text is carried out.
            SheetTest::FileSizeLimit full(c.limit);
            failure = save(kept, progress).failure;
        }
        ASSERT_NE(failure, std::nullopt);
        EXPECT_TRUE(failure->startsWith(c.told)) << failure->toStdString();
        // The system's own words for it, as a one-slice save gives them (a limit stands for the full disk).
        EXPECT_TRUE(failure->endsWith(QStringLiteral("(%1)").arg(QString::fromLocal8Bit(std::strerror(EFBIG))))) << failure->toStdString();
        EXPECT_EQ(contents(kept), QByteArray("the file saved before"));
        EXPECT_EQ(leftInTemp(), QStringList());
        EXPECT_EQ(QDir(folder_.path()).entryList({QStringLiteral("kept.pdf*")}, QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});
    }
}

TEST_F(SheetFilesTest, ACutOrDamagedSliceFailsTheJoinAndTheOldFileStays)
{
    const QString pdf = folder_.filePath(QStringLiteral("whole.pdf"));
    ReportSheets::Progress progress;
    ASSERT_EQ(save(pdf, progress, 1).failure, std::nullopt);
    const QByteArray bytes = contents(pdf);
    const QString kept = folder_.filePath(QStringLiteral("kept.pdf"));
    // Half the file loses its second half of objects; 40 bytes less loses only the tail, where a
    // PDF keeps the pointer to its cross-reference table. The second cut is the harder one to
    // notice.
    for (const qsizetype cut : {bytes.size() / 2, bytes.size() - 40}) {
        SCOPED_TRACE(cut);
        const QString part = folder_.filePath(QStringLiteral("cut.pdf"));
        ASSERT_TRUE(writeBytes(part, bytes.left(cut)));
        ASSERT_TRUE(writeBytes(kept, "the file saved before"));
        // The good file comes first, so the join has sound pages in hand when it meets the damaged
        // one and must still leave the target alone.
        const std::optional<QString> why = ReportPdf::join({pdf, part}, kept);
        ASSERT_NE(why, std::nullopt);
        EXPECT_TRUE(why->contains(QStringLiteral("cut.pdf"))) << why->toStdString();
        EXPECT_EQ(contents(kept), QByteArray("the file saved before"));
    }
}

TEST_F(SheetFilesTest, TheSlicesOfASaveStoppedHalfWayGoAtTheNextSaveOrReportRun)
{
    // A save whose program was stopped: its folder's lock names a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    // Read before waitForFinished, because QProcess gives 0 as the process id once the program has
    // ended.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const QDir tmp(temp());
    // A save under way (here or in another program) keeps its folder, however long it has run.
    ASSERT_TRUE(tmp.mkpath(QStringLiteral("torvik-sheets-running")));
    QLockFile running(tmp.filePath(QStringLiteral("torvik-sheets-running/lock")));
    // Takes the lock without waiting. It names this live process and is held until after the last
    // round, so both ways of clearing up meet a folder in use.
    ASSERT_TRUE(running.tryLock(0));
    // Someone else's files are not the program's to remove.
    ASSERT_TRUE(writeBytes(tmp.filePath(QStringLiteral("other.txt")), "kept"));
    const EnvironmentValue reports("TORVIK_REPORT_DIR", folder_.filePath(QStringLiteral("reports")).toUtf8());

    const std::vector<std::pair<const char*, std::function<bool()>>> nexts = {
        {"the next save",
         [&] {
             ReportSheets::Progress progress;
             return save(folder_.filePath(QStringLiteral("next.pdf")), progress).failure == std::nullopt;
         }},
        {"the next report run", [] { return ReportFiles::PageFiles().begin(); }},
    };
    for (const auto& [what, next] : nexts) {
        SCOPED_TRACE(what);
        // Both abandoned folders are made again each round, since the round before should have
        // removed them.
        ASSERT_TRUE(tmp.mkpath(QStringLiteral("torvik-sheets-stopped")));
        ASSERT_TRUE(writeBytes(tmp.filePath(QStringLiteral("torvik-sheets-stopped/slice1.pdf")), QByteArray(1000, 'x')));
        // Laid out as QLockFile writes its file: process id, program name, host name, a line each.
        // The host must be this machine, since a process id says nothing about another one; with
        // it, the ended process makes the lock stale.
        ASSERT_TRUE(writeBytes(tmp.filePath(QStringLiteral("torvik-sheets-stopped/lock")),
                               QByteArray::number(pid) + "\ntorvik\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
        // One stopped before its lock was written, a while ago.
        ASSERT_TRUE(tmp.mkpath(QStringLiteral("torvik-sheets-unlocked")));
        // Ten minutes back. The time is set after the folder is made and nothing is put into it
        // later, as that would make the folder look new again.
        const timeval old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(tmp.filePath(QStringLiteral("torvik-sheets-unlocked"))).constData(), old), 0);

        ASSERT_TRUE(next());
        // entryList sorts by name, so the order of the two expected entries matters.
        EXPECT_EQ(leftInTemp(), (QStringList{"other.txt", "torvik-sheets-running"}));
    }
    running.unlock();
}
