#pragma once
#include "common/RecordForm.h"

#include <QStringList>

class QCheckBox;
class QPushButton;

// The setup checklist: the 17 flags of [SYS Setup] as check boxes, each with a button that opens the
// module's window (through the module's menu item). It reads the flags again whenever it is activated
// and writes nothing.
class frm_SYS_Setup_Checklist : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Checklist(QWidget* parent = nullptr);

    // The checklist's items in the order of their check boxes: column, caption, the menu items opened.
    struct Item {
        QString column;
        QString caption;
        QStringList menuItems;
    };
    static const QList<Item>& Items();

    QCheckBox* chkFields(int index) const;
    QPushButton* cmdCheckList(int index) const;
    void cmdCheckList_Click(int index);

protected:
    void beforeOpen() override;
    void afterLoad() override;
    bool event(QEvent* e) override;

private:
    QList<QCheckBox*> checks_;
    QList<QPushButton*> buttons_;
};
