/*
 * Pick-list editor for eyeglass-frame lines; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_FassungLinie : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_FassungLinie(QWidget* parent = nullptr);
};

extern TDlg_FassungLinie* Dlg_FassungLinie;
