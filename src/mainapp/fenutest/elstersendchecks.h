#pragma once

#include "core/model/besitzertype.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/preview/kvoelsterjahressteueritem.h"
#include "elster/preview/kvoelsterprintresult.h"

#include <QList>
#include <QString>

// The checks of a scripted ELSTER test send. Every finding is one log line;
// no check stops the run.

// The notice e-mail address the test sends put into their notice requests
// and the check without sending into the case: the harness setting
// "Entwickler" / "TestBescheidEmail", by default an address of the reserved
// domain ".invalid" that no mail can reach.
QString elsterTestNoticeAddress();
// The PIN of the tax office's test certificate
// ("elster.test/test-vast-soft-pse.pfx"): the harness setting "Entwickler" /
// "TestZertifikatPIN" (six digits, "123456" by default). Never log it or
// write it to a file.
QString elsterTestCertificatePin();

// After a test send: the PDFs each return item names exist, and the
// submission of the filing (the owner's last one of process kind 1) holds
// the test notice address, the notice PIN and the notice key files the
// reception answered (checked with the first item only).
void checkElsterSendResult(const kvoAbgabeDaten& abgabe, const QList<kvoElsterJahressteuerItem>& items);

// After a test send and its print: files the printed ELSTER package (the
// page tree the print left, taken from the result; the caller keeps the
// result) and a forms package of the active case into the owner's
// submissions and checks that each document is there and not larger than
// its limit (compressed size in KB). The options "Printer" /
// "AusdruckEigeneUnterlagen" and "Abgabeart" are as before afterwards.
void checkElsterPrintPackage(kvoElsterPrintResult* printed, BesitzerType besitzer,
                             const QList<kvoElsterJahressteuerItem>& items);
