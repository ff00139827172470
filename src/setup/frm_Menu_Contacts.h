#pragma once
#include "setup/PopupListForm.h"

// Every customer's contact data in one grid ("Pop-up Contact List").
class frm_Menu_Contacts : public PopupListForm {
    Q_OBJECT
public:
    explicit frm_Menu_Contacts(QWidget* parent = nullptr);
};
