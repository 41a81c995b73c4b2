/*
 * Pick-list editor for eyeglass-frame manufacturers; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_FassungHersteller : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_FassungHersteller(QWidget* parent = nullptr);
};

extern TDlg_FassungHersteller* Dlg_FassungHersteller;
