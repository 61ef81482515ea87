#pragma once

#include <QByteArray>
#include <QString>

// The HTML pages of the exported documentation of the sample letters, read
// from the product database (database slot 8): each links the style sheets
// in "../css/" and the scripts in "../script/" of the export's folders.
// Titles, teasers and file names are shown as written (escaped).

// A sample letter: title, teaser, the letter (single wording) and the link
// to its document "../docx/<id>.docx". Empty for an unknown id.
QString getPreviewHtmlMusterbrief(int id);
// A PDF document of "MBDokumente": title, teaser and the link to
// "../pdf/<file name>". Empty for an unknown file name.
QString getPreviewHtmlDokument(const QString& fileName);

// A named file of the style resources: of "fstyle218.rsc" the export's style
// sheets and scripts (resources/style/fstyle218), "jquery-min.js" the
// system's jQuery (Debian's libjs-jquery). Empty (logged) when there is none.
// The second argument is not read.
QByteArray vn_getfromRes(const QString& name, const QString&, const QString& resourceFile);
// Where the system's jQuery lies (tests move it).
QString& kvo_jqueryPath();

// The page head and foot the three kinds of pages share.
QString kvo_documentationPageHead(const QString& title, const QString& extraSheet);
QString kvo_documentationPageFoot();
