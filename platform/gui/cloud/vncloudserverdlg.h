#pragma once

#include "gui/cloud/vnclouddialog.h"

// Where the online storage lives for this installation: the storage folder
// (FENU_ONLINESTORE or the data folder's "onlinestore") and the id by which
// the storage knows this computer as the holder of locks.
class vnCloudServerDlg : public vnCloudDialog
{
    Q_OBJECT

public:
    explicit vnCloudServerDlg(QWidget* parent);
};
