#include "elster/certificates/elstercertificate.h"

#include "base/files/userfile.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

constexpr int kVersion = 1;
constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

struct KeyFree { void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); } };
struct ContextFree { void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); } };
struct DigestFree { void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); } };
struct BioFree { void operator()(BIO* bio) const { BIO_free(bio); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// The PIN's bytes for one call of the library, wiped when the call is done.
class PinBytes
{
public:
    explicit PinBytes(const QString& pin) : m_bytes(pin.toUtf8()) {}
    ~PinBytes() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    PinBytes(const PinBytes&) = delete;
    PinBytes& operator=(const PinBytes&) = delete;
    char* data() { return m_bytes.data(); }
    int size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

int pinCallback(char* buffer, int size, int, void* user)
{
    auto* pin = static_cast<PinBytes*>(user);
    if (pin->size() > size)
        return 0;
    std::copy(pin->data(), pin->data() + pin->size(), buffer);
    return pin->size();
}

Key unlock(const QByteArray& pem, const QString& pin)
{
    PinBytes bytes(pin);
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, pinCallback, &bytes) : nullptr);
    ERR_clear_error();
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

const QString ElsterCertificate::kFormat = QStringLiteral("fenu-zertifikat");

bool ElsterCertificate::isIdNr(const QString& idnr)
{
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    return elevenDigits.match(idnr).hasMatch();
}

bool ElsterCertificate::create(const QString& idnr, const QString& name, const QString& pin,
                               ElsterCertificate* certificate, QString* problem)
{
    if (!isIdNr(idnr)) {
        *problem = QStringLiteral("Die Identifikationsnummer muss aus 11 Ziffern bestehen.");
        return false;
    }
    if (name.trimmed().isEmpty()) {
        *problem = QStringLiteral("Der Name des Zertifikatsinhabers fehlt.");
        return false;
    }
    if (pin.size() < kMinPinLength) {
        *problem = QStringLiteral("Die PIN muss mindestens %1 Zeichen lang sein.").arg(kMinPinLength);
        return false;
    }
    std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0 || EVP_PKEY_keygen(context.get(), &made) <= 0) {
        ERR_clear_error();
        *problem = QStringLiteral("Das Schlüsselpaar konnte nicht erzeugt werden.");
        return false;
    }
    const Key key(made);
    QByteArray publicKey(int(kKeyBytes), '\0');
    size_t length = kKeyBytes;
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    PinBytes bytes(pin);
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &length) <= 0
        || !bio
        || PEM_write_bio_PKCS8PrivateKey(bio.get(), key.get(), EVP_aes_256_cbc(), bytes.data(), bytes.size(), nullptr,
                                         nullptr) <= 0) {
        ERR_clear_error();
        *problem = QStringLiteral("Der Schlüssel konnte nicht verschlüsselt werden.");
        return false;
    }
    char* pem = nullptr;
    const long pemLength = BIO_get_mem_data(bio.get(), &pem);
    certificate->idnr = idnr;
    certificate->name = name.trimmed();
    certificate->issued = QDateTime::currentDateTime();
    certificate->publicKey = publicKey;
    certificate->encryptedKey = QByteArray(pem, int(pemLength));
    return true;
}

QByteArray ElsterCertificate::toFileContent() const
{
    QJsonObject object = publicPart();
    object.insert(QStringLiteral("format"), kFormat);
    object.insert(QStringLiteral("version"), kVersion);
    object.insert(QStringLiteral("issued"), issued.toString(Qt::ISODate));
    object.insert(QStringLiteral("privateKey"), QString::fromLatin1(encryptedKey));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool ElsterCertificate::fromFileContent(const QByteArray& content, ElsterCertificate* certificate, QString* problem)
{
    const QJsonObject object = KvoPlatformApi::CheckedReader::readJson(content, kMaxFileBytes).object();
    ElsterCertificate read;
    read.idnr = object.value(QStringLiteral("idnr")).toString();
    read.name = object.value(QStringLiteral("name")).toString();
    read.issued = QDateTime::fromString(object.value(QStringLiteral("issued")).toString(), Qt::ISODate);
    read.publicKey = QByteArray::fromBase64(object.value(QStringLiteral("publicKey")).toString().toLatin1());
    read.encryptedKey = object.value(QStringLiteral("privateKey")).toString().toLatin1();
    if (object.value(QStringLiteral("format")).toString() != kFormat
        || object.value(QStringLiteral("version")).toInt() != kVersion || !isIdNr(read.idnr)
        || read.publicKey.size() != int(kKeyBytes)
        || !read.encryptedKey.startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----")) {
        *problem = QStringLiteral("Die Datei ist kein Zertifikat des Finanzamts.");
        return false;
    }
    *certificate = read;
    return true;
}

bool ElsterCertificate::readFile(const QString& path, ElsterCertificate* certificate, QString* problem)
{
    const auto content = KvoPlatformApi::UserFile::readChosen(path, kMaxFileBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular) {
        *problem = QStringLiteral("Das Zertifikat kann nicht gelesen werden: %1.")
                       .arg(KvoPlatformApi::UserFile::describe(content.state));
        return false;
    }
    return fromFileContent(content.bytes, certificate, problem);
}

QJsonObject ElsterCertificate::publicPart() const
{
    return QJsonObject{{QStringLiteral("idnr"), idnr},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("publicKey"), QString::fromLatin1(publicKey.toBase64())}};
}

bool ElsterCertificate::sign(const QByteArray& data, const QString& pin, QByteArray* signature, QString* problem) const
{
    const Key key = unlock(encryptedKey, pin);
    if (!key) {
        *problem = QStringLiteral("Die PIN ist falsch oder der Schlüssel des Zertifikats ist beschädigt.");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    QByteArray result(int(kSignatureBytes), '\0');
    size_t length = kSignatureBytes;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) <= 0
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(result.data()), &length,
                          reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
               <= 0) {
        ERR_clear_error();
        *problem = QStringLiteral("Die Erklärung konnte nicht signiert werden.");
        return false;
    }
    *signature = result.left(int(length));
    return true;
}

bool ElsterCertificate::verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature)
{
    if (publicKey.size() != int(kKeyBytes) || signature.size() != int(kSignatureBytes))
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()), kKeyBytes));
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    const bool valid = key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) > 0
                       && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                           size_t(signature.size()),
                                           reinterpret_cast<const unsigned char*>(data.constData()),
                                           size_t(data.size()))
                              == 1;
    ERR_clear_error();
    return valid;
}
