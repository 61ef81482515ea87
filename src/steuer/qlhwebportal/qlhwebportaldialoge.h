#pragma once

#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include "imports/plh/diffdata.h"
#include "kvoservices/message/messagetext.h"

#include <QList>
#include <QString>

// The message boxes and dialogs that the portal's export and import share,
// all with the application's main widget as parent.

// "Fehler" with one OK button.
void vn_qlhShowError(const KvoServices::MessageText& text);
// "Hinweis".
void vn_qlhShowNotice(const KvoServices::MessageText& text);
// "Frage" with Yes and No; true for Yes.
bool vn_qlhAsk(const KvoServices::MessageText& text);

// The notice when the portal's member and the case's agree.
extern const QString kQlhNoDifferences;

// The difference dialog with the portal's values beside the case's, titled;
// choosing lets the user tick the rows to take over (import), otherwise it
// only confirms (export). True when confirmed.
bool vn_qlhShowDifferences(DiffDataMap* rows, const QString& title, bool choosing);

// The choice among the portal's members, the main window darkened while it
// is open. An empty member when nothing was chosen; *createNew (when
// allowNew) when the user asked for a new member instead.
KVO_QlhWebPortalMitglied vn_qlhChooseMember(const QList<KVO_QlhWebPortalMitglied>& members, bool allowNew,
                                            bool* createNew = nullptr);
