#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class DocumentModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// "GL Entry": the manual journal entries, one header at a time with its lines in the grid beneath;
// add, save, browse, find, post and reverse. Every row of [GL Transaction] is shown, in number order.
// The rules and the SQL are GL_Entry_Module's and GL_Module's; this window holds the controls.
class frm_GL_Entry : public QWidget {
    Q_OBJECT
public:
    explicit frm_GL_Entry(QWidget* parent = nullptr);
    ~frm_GL_Entry() override;

    DocumentModel* document() const { return doc_; }
    Recordset* adoPrimaryRS() const;
    bool isAdding() const { return adding_; }
    bool isLoading() const { return loading_; }

    // The handlers, as the buttons (or a test) run them.
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPost_Click();
    void cmdReverse_Click();
    void cmdDate_Click();
    void cmdLookupGL_Click();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    bool CheckEntryFields();
    bool DataValidate();
    void ShowEntryTotals();
    void SaveAndRebind();
    void LookupAccount();
    void LookupProject();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ready() const;
    void moveHeader(NavigationKeys::Move m);
    void buildWindow();
    void Form_Load();
    void OpenDocuments();
    void showEntry();
    void SetButtons(bool visible);
    void setPostedState(bool posted);
    void updateStatus();
    void startNewEntry();
    // Yes to "Save changes?"; false when the entry could not be saved.
    bool saveBeforeClose();
    // The shown entry is posted, here or elsewhere.
    bool lockedNow();
    void storeLines();
    // Runs a save of the entry, showing a database error as the window's error.
    void reportingErrors(const std::function<void()>& save);
    void gridButton(int row, int column);
    void gridCellMoved(int row, int column, int previousRow, int previousColumn);
    void boxLeft(int index);
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    QWidget* box(int index) const;

    DocumentModel* doc_ = nullptr;
    FieldBinder binder_;
    bool adding_ = false;
    bool loading_ = false;
    bool newLine_ = false;
    bool storing_ = false;
    bool askingDescription_ = false;
    bool askingDate_ = false;
    Recordset::Bookmark savedPosition_;
    QString nextNumber_;

    std::map<int, QPointer<QWidget>> boxes_;
    std::map<int, QPointer<QLabel>> labels_;
    QComboBox* cbType_ = nullptr;
    QCheckBox* chkPosted_ = nullptr;
    QCheckBox* chkRecurring_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPost = nullptr;
    QPushButton* cmdReverse = nullptr;
    QPushButton* cmdDate = nullptr;
    QPushButton* cmdLookupGL = nullptr;
    NavigationKeys::Bar nav_; // cmdFirst, cmdPrevious, cmdNext, cmdLast and lblStatus
};
