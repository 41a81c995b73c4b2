/*
 * Pick-list editor for lens manufacturers; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_GlasHersteller : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_GlasHersteller(QWidget* parent = nullptr);
};

extern TDlg_GlasHersteller* Dlg_GlasHersteller;
