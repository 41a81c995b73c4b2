/*
 * Pick-list editor for frame models; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_FassungModell : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_FassungModell(QWidget* parent = nullptr);
};

extern TDlg_FassungModell* Dlg_FassungModell;
