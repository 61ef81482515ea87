#include "elster/certificates/elstercertificate.h"

#include "base/files/userfile.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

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

struct SigFree { void operator()(X509_SIG* sig) const { X509_SIG_free(sig); } };
struct InfoFree { void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); } };
struct Pbe2Free { void operator()(PBE2PARAM* param) const { PBE2PARAM_free(param); } };
struct Pbkdf2Free { void operator()(PBKDF2PARAM* param) const { PBKDF2PARAM_free(param); } };
struct ScryptFree { void operator()(SCRYPT_PARAMS* param) const { SCRYPT_PARAMS_free(param); } };
struct AlgorFree { void operator()(X509_ALGOR* algor) const { X509_ALGOR_free(algor); } };
using EncryptedKey = std::unique_ptr<X509_SIG, SigFree>;

EncryptedKey readEncryptedKey(const QByteArray& pem)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    EncryptedKey sig(bio ? PEM_read_bio_PKCS8(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return sig;
}

quint64 integerOf(const ASN1_INTEGER* integer)
{
    uint64_t value = 0;
    return integer && ASN1_INTEGER_get_uint64(&value, integer) == 1 ? value : 0;
}

// The derivation of a PBES2 key, read from its algorithm's parameters
// alone: nothing is derived yet.
ElsterCertificate::KeyDerivation derivationOf(const X509_SIG& sig)
{
    ElsterCertificate::KeyDerivation derivation;
    const X509_ALGOR* algorithm = nullptr;
    X509_SIG_get0(&sig, &algorithm, nullptr);
    const ASN1_OBJECT* oid = nullptr;
    int type = 0;
    const void* value = nullptr;
    X509_ALGOR_get0(&oid, &type, &value, algorithm);
    if (OBJ_obj2nid(oid) != NID_pbes2 || type != V_ASN1_SEQUENCE)
        return derivation;
    const std::unique_ptr<PBE2PARAM, Pbe2Free> pbes2(static_cast<PBE2PARAM*>(
        ASN1_item_unpack(static_cast<const ASN1_STRING*>(value), ASN1_ITEM_rptr(PBE2PARAM))));
    if (!pbes2 || !pbes2->keyfunc)
        return derivation;
    X509_ALGOR_get0(&oid, &type, &value, pbes2->keyfunc);
    if (type != V_ASN1_SEQUENCE)
        return derivation;
    const auto* parameters = static_cast<const ASN1_STRING*>(value);
    if (OBJ_obj2nid(oid) == NID_id_pbkdf2) {
        const std::unique_ptr<PBKDF2PARAM, Pbkdf2Free> pbkdf2(
            static_cast<PBKDF2PARAM*>(ASN1_item_unpack(parameters, ASN1_ITEM_rptr(PBKDF2PARAM))));
        if (pbkdf2) {
            derivation.kind = ElsterCertificate::KeyDerivation::Pbkdf2;
            derivation.rounds = integerOf(pbkdf2->iter);
        }
    } else if (OBJ_obj2nid(oid) == NID_id_scrypt) {
        const std::unique_ptr<SCRYPT_PARAMS, ScryptFree> scrypt(
            static_cast<SCRYPT_PARAMS*>(ASN1_item_unpack(parameters, ASN1_ITEM_rptr(SCRYPT_PARAMS))));
        if (scrypt) {
            derivation.kind = ElsterCertificate::KeyDerivation::Scrypt;
            derivation.cost = integerOf(scrypt->costParameter);
            derivation.blockSize = integerOf(scrypt->blockSize);
            derivation.parallel = integerOf(scrypt->parallelizationParameter);
        }
    }
    ERR_clear_error();
    return derivation;
}

// The key the PIN unlocks; none for a wrong PIN, a damaged key or a
// derivation beyond the bounds (which is never run).
Key unlock(const QByteArray& pem, const QString& pin)
{
    const EncryptedKey sig = readEncryptedKey(pem);
    if (!sig || !derivationOf(*sig).withinBounds())
        return Key();
    PinBytes bytes(pin);
    const std::unique_ptr<PKCS8_PRIV_KEY_INFO, InfoFree> info(PKCS8_decrypt(sig.get(), bytes.data(), bytes.size()));
    Key key(info ? EVP_PKCS82PKEY(info.get()) : nullptr);
    ERR_clear_error();
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

// The private key as PKCS#8 PEM, locked with the PIN through scrypt.
bool lockedPem(EVP_PKEY* key, const QString& pin, ElsterCertificate::KeyCost cost, QByteArray* pem)
{
    const bool low = cost == ElsterCertificate::KeyCost::Low;
    constexpr int kSaltBytes = 16;
    std::unique_ptr<X509_ALGOR, AlgorFree> algorithm(PKCS5_pbe2_set_scrypt(
        EVP_aes_256_cbc(), nullptr, kSaltBytes, nullptr, low ? ElsterCertificate::kScryptLowCost : ElsterCertificate::kScryptCost,
        ElsterCertificate::kScryptBlockSize, low ? ElsterCertificate::kScryptLowParallel : ElsterCertificate::kScryptParallel));
    const std::unique_ptr<PKCS8_PRIV_KEY_INFO, InfoFree> info(EVP_PKEY2PKCS8(key));
    if (!algorithm || !info)
        return false;
    PinBytes bytes(pin);
    const EncryptedKey sig(PKCS8_set0_pbe(bytes.data(), bytes.size(), info.get(), algorithm.get()));
    if (!sig)
        return false;
    algorithm.release(); // the encrypted key owns it now
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PKCS8(bio.get(), sig.get()) <= 0)
        return false;
    char* text = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &text);
    *pem = QByteArray(text, int(length));
    return true;
}

} // namespace

const QString ElsterCertificate::kFormat = QStringLiteral("fenu-zertifikat");

bool ElsterCertificate::isIdNr(const QString& idnr)
{
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    return elevenDigits.match(idnr).hasMatch();
}

bool ElsterCertificate::KeyDerivation::withinBounds() const
{
    if (kind == Pbkdf2)
        return rounds >= 1 && rounds <= kMaxPbkdf2Rounds;
    if (kind != Scrypt || cost < 2 || (cost & (cost - 1)) != 0 || blockSize == 0 || parallel == 0)
        return false;
    // Each factor alone first, so that the products cannot overflow.
    if (cost > kMaxScryptWork || blockSize > kMaxScryptWork || parallel > kMaxScryptWork)
        return false;
    return cost * blockSize * parallel <= kMaxScryptWork && 128 * blockSize * (cost + parallel + 2) <= kMaxScryptMemory;
}

bool ElsterCertificate::create(const QString& idnr, const QString& name, const QString& pin,
                               ElsterCertificate* certificate, QString* problem, KeyCost cost)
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
    QByteArray pem;
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &length) <= 0
        || !lockedPem(key.get(), pin, cost, &pem)) {
        ERR_clear_error();
        *problem = QStringLiteral("Der Schlüssel konnte nicht verschlüsselt werden.");
        return false;
    }
    certificate->idnr = idnr;
    certificate->name = name.trimmed();
    certificate->issued = QDateTime::currentDateTime();
    certificate->publicKey = publicKey;
    certificate->encryptedKey = pem;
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
    if (!read.keyDerivation().withinBounds()) {
        *problem = QStringLiteral("Der Schlüssel des Zertifikats ist auf eine Weise geschützt, die das Programm nicht "
                                  "annimmt.");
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

ElsterCertificate::KeyDerivation ElsterCertificate::keyDerivation() const
{
    const EncryptedKey sig = readEncryptedKey(encryptedKey);
    return sig ? derivationOf(*sig) : KeyDerivation();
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
