// How the program's windows stand on the screen: windows of their own belong to the main window and open
// over it, the top-level menus have access keys, read-only boxes look read-only.
#include "FakeForms.h"
#include "FrameFixture.h"
#include "support/UiDriver.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/WindowPlacement.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>

class WindowLookTest : public FrameFixture {
protected:
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        FrameFixture::TearDown();
    }
};

TEST_F(WindowLookTest, AWindowOfItsOwnBelongsToTheMainWindowAndOpensOverIt)
{
    main().setGeometry(100, 80, 1000, 700);
    main().show();
    auto* form = Forms::get<RecordForm>();
    form->pendingEdit = false;
    form->resize(400, 300);
    Forms::showForm(form);
    EXPECT_EQ(form->parentWidget(), &main());
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->size(), QSize(400, 300));
    EXPECT_LE((form->frameGeometry().center() - main().frameGeometry().center()).manhattanLength(), 4);

    // Moved by the user, it stays where it was put when it is shown again.
    form->move(130, 90);
    Forms::showForm(form);
    EXPECT_EQ(form->pos(), QPoint(130, 90));

    // A child window of the MDI area is left to it.
    auto* child = Forms::show<ChildForm>();
    child->pendingEdit = false;
    EXPECT_TRUE(Forms::subWindowOf(child));
}

TEST_F(WindowLookTest, WithoutAMainWindowAWindowStaysOnItsOwn)
{
    QWidget lone;
    WindowPlacement::keepOver(&lone);
    EXPECT_EQ(lone.parentWidget(), nullptr);
}

TEST_F(WindowLookTest, EveryTopLevelMenuHasItsOwnAccessKey)
{
    QSet<QKeySequence> keys;
    for (QAction* a : main().menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        EXPECT_FALSE(key.isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(keys.contains(key)) << a->objectName().toStdString() << " repeats " << key.toString().toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(QKeySequence::mnemonic(main().menuEntry("mnuFile")->text()), QKeySequence(Qt::ALT | Qt::Key_F));
}

TEST_F(WindowLookTest, ReadOnlyBoxesAreDrawnOnTheWindowColour)
{
    ReadOnlyLook::install();
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* text = new QPlainTextEdit(&window);
    window.show();
    const QColor editable = line->palette().color(QPalette::Base);
    const QColor windowColour = window.palette().color(QPalette::Window);
    ASSERT_NE(editable, windowColour);
    for (bool readOnly : {true, false, true}) {
        line->setReadOnly(readOnly);
        text->setReadOnly(readOnly);
        EXPECT_EQ(line->palette().color(QPalette::Base), readOnly ? windowColour : editable) << readOnly;
        EXPECT_EQ(text->palette().color(QPalette::Base), readOnly ? windowColour : editable) << readOnly;
    }
    auto* born = new QLineEdit(&window);
    born->setReadOnly(true);
    born->show();
    EXPECT_EQ(born->palette().color(QPalette::Base), windowColour);
}
