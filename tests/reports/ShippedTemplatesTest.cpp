// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Report pages share one look: every shipped template links the stylesheet that the report run puts
// beside main.htm, and none carries a style block of its own that would drift from it.
TEST(ShippedTemplates, EveryTemplateLinksTheSharedStylesheetAndHasNoStyleBlock)
{
    const QDir reports(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
    ASSERT_TRUE(reports.exists(QStringLiteral("report.css")));
    const QStringList templates = reports.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(templates.isEmpty());
    const QRegularExpression link(QStringLiteral("<link\\s+rel=\"stylesheet\"\\s+href=\"report\\.css\">"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression styleBlock(QStringLiteral("<style[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : templates) {
        if (name == QLatin1String("ReportView.htm"))
            continue; // the viewer's frameset, not a report page
        QFile f(reports.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(link)) << name.toStdString() << " does not link report.css";
        EXPECT_FALSE(text.contains(styleBlock)) << name.toStdString() << " has a style block of its own";
    }
}
