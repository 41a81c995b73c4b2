/*
 * Pick-list editor for lens coatings; all its data go to the shared base.
 */
#pragma once

#include "masterdata/picklisteneditor.h"

class TDlg_GlasVerguetung : public TPicklistenEditor {
    Q_OBJECT
public:
    explicit TDlg_GlasVerguetung(QWidget* parent = nullptr);
};

extern TDlg_GlasVerguetung* Dlg_GlasVerguetung;
