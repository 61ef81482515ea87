// The certificate's key: what one PIN costs to try. Times making a key and
// unlocking it (one signature, the derivation once) for a new certificate
// and for the cheaper key of the office's test certificate and notices, the
// derivation of keys made before (PBKDF2, 2,048 rounds), and what a guesser
// with a copied file spends on all six-digit PINs; the peak memory of the
// process shows the derivation's memory.
//
//   bench_certificate [rounds]      default: 10

#include "elster/certificates/elstercertificate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times.at(times.size() / 2);
}

void measure(const char* name, ElsterCertificate::KeyCost cost, int rounds)
{
    const QString pin = QStringLiteral("123456");
    std::vector<double> made;
    std::vector<double> unlocked;
    for (int i = 0; i < rounds; ++i) {
        ElsterCertificate certificate;
        QString problem;
        QElapsedTimer clock;
        clock.start();
        if (!ElsterCertificate::create(QStringLiteral("41673011925"), QStringLiteral("Bench"), pin, &certificate,
                                       &problem, cost)) {
            std::printf("%s: %s\n", name, qPrintable(problem));
            return;
        }
        made.push_back(clock.nsecsElapsed() / 1e6);
        QByteArray signature;
        clock.restart();
        certificate.sign("digest", pin, &signature, &problem);
        unlocked.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double unlock = medianMs(unlocked);
    std::printf("%-10s make %8.1f ms  unlock %8.1f ms  all 10^6 PINs %8.1f core-hours  peak %lld KiB\n", name,
                medianMs(made), unlock, unlock * 1e6 / 3.6e6, static_cast<long long>(peakKiB()));
}

// The derivation alone of a key made before: PBKDF2-HMAC-SHA256.
void measureOld(int rounds)
{
    std::vector<double> derived;
    const QByteArray salt(16, 's');
    unsigned char key[32];
    for (int i = 0; i < rounds * 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        PKCS5_PBKDF2_HMAC("123456", 6, reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(), 2048,
                          EVP_sha256(), sizeof key, key);
        derived.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double unlock = medianMs(derived);
    std::printf("%-10s derive %6.2f ms  all 10^6 PINs %8.1f core-hours\n", "pbkdf2", unlock, unlock * 1e6 / 3.6e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    measureOld(rounds);
    measure("low", ElsterCertificate::KeyCost::Low, rounds);
    measure("standard", ElsterCertificate::KeyCost::Standard, rounds);
    return 0;
}
