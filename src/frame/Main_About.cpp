// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Main_About.h"

#include "TorvikVersion.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResizeModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Builds the About box and runs its system information button. The constructor stacks a logo
// painted in code, then centred text lines, one of them describing the open company's database,
// and last the two buttons. StartSysInfo gets its command through GetKeyValue and turns each way
// of failing into the same message.
QPixmap logo()
{
    QPixmap pix(220, 120);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 220, 120);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x3a, 0x8f, 0xc4));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pix.rect().adjusted(2, 2, -2, -2), 12, 12);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(f);
    // The two texts share the picture by trimming its rectangle: the name is centred in the top 92
    // rows, around row 46, and the smaller word below in the bottom 60, around row 90.
    p.drawText(pix.rect().adjusted(0, 0, 0, -28), Qt::AlignCenter, QLatin1String(kTorvikName));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pix.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Accounting"));
    return pix;
}

// The index only forms the object name, so 4 gives "Label1(4)"; the order on screen comes from the
// order in which the constructor adds the labels.
QLabel* line(QWidget* parent, int index, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The database the company is kept in, as the program uses it now.
QString databaseText()
{
    // Answers before CompanyDb::db() is asked for, so the query below runs only with a company
    // open.
    if (!CompanyDb::isOpen())
        return QStringLiteral("Company database: SQLite or PostgreSQL (no company open)");
    Database& db = CompanyDb::db();
    const bool server = db.backend() == Backend::PostgreSQL;
    QString version;
    try {
        // Each backend has its own way to report its version, so the query must match the backend
        // tested above.
        version = db.scalar(server ? QStringLiteral("SELECT current_setting('server_version')") : QStringLiteral("SELECT sqlite_version()"))
                      .toString();
    } catch (const DbError&) {
        // The name alone then: the box says what it can.
    }
    // When the query failed, version is empty and leaves two spaces in a row; simplified() makes
    // them one, giving "SQLite company file".
    return server ? QStringLiteral("PostgreSQL %1 database server").arg(version).simplified()
                  : QStringLiteral("SQLite %1 company file").arg(version).simplified();
}

} // namespace

// Widgets get the dialog or its frame as parent and are destroyed with it, so none is deleted
// here. The texts are worked out once, during construction: a box that stays up does not follow a
// later change of company.
Main_About::Main_About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Main_About"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* picLogo = new QLabel(frame);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(logo());
    picLogo->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(picLogo);
    layout->addWidget(frame);

    QLabel* product = line(this, 1, QLatin1String(kTorvikName));
    QFont bold(QStringLiteral("Arial"), 12, QFont::Bold);
    product->setFont(bold);
    // Room for two lines of the product name. The font has to be set first, because the height is
    // measured from it.
    product->setMinimumHeight(2 * product->fontMetrics().height());
    layout->addWidget(product);
    layout->addWidget(line(this, 4, QStringLiteral("Version ") + QLatin1String(kTorvikVersion)));
    layout->addWidget(line(this, 0, QStringLiteral("Qt %1 SQL data access").arg(QLatin1String(qVersion()))));
    layout->addWidget(line(this, 6, databaseText()));
    // What the package's licence gives and what it does not.
    layout->addWidget(line(this, 3, QStringLiteral("Free software under the GNU General Public License, version 3 or later.")));
    layout->addWidget(line(this, 2, QStringLiteral("It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.")));

    auto* buttons = new QHBoxLayout;
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdSysInfo);
    layout->addLayout(buttons);
    // Ties the dialog's size to what the layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &Main_About::StartSysInfo);
    ResizeModule::ResizeForm(this);
}

// The value is cleared before the lookup, so a caller that passes in old text does not keep it
// when the answer is false.
bool Main_About::GetKeyValue(const QString& keyPath, const QString& valueName, QString& value)
{
    value.clear();
    QSettings s;
    s.beginGroup(keyPath);
    const QVariant v = s.value(valueName);
    // Only a value held as a string counts; one that QSettings returns as a number or a list is
    // treated as missing.
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return false;
    value = v.toString();
    return true;
}

// started stays false when the setting is missing, when its text holds no program and when the
// launch fails, so the single test at the end covers all three.
void Main_About::StartSysInfo()
{
    QString command;
    bool started = false;
    if (GetKeyValue(QStringLiteral("Settings"), QStringLiteral("SysInfoPath"), command)) {
        // Splits at spaces but keeps double-quoted parts whole: "/opt/my tool" -v, quoted like
        // that, gives the program /opt/my tool and the argument -v.
        QStringList args = QProcess::splitCommand(command);
        if (!args.isEmpty()) {
            const QString program = args.takeFirst();
            // Detached, so the started program keeps running after this one ends.
            started = QProcess::startDetached(program, args);
        }
    }
    if (!started)
        Messages::show(QStringLiteral("System Information Is Unavailable At This Time"), QString(), Messages::Icon::None,
                       Messages::Buttons::Ok, this);
}
