/*
 * Pick-list editor for lens names; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_GlasBezeichnung : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_GlasBezeichnung(QWidget* parent = nullptr);
};

extern TDlg_GlasBezeichnung* Dlg_GlasBezeichnung;
