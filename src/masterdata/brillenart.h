/*
 * Pick-list editor for eyeglass types; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_Brillenart : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_Brillenart(QWidget* parent = nullptr);
};

extern TDlg_Brillenart* Dlg_Brillenart;
