/*
 * Produces and checks four-field PBKDF2-SHA256 texts. hash draws a fresh 16-byte salt and derives
 * a 32-byte key with 10000 iterations. matches reads the iteration count and salt back out of the
 * stored text, so a text made with another count still verifies.
 */
#include "dev_backend/password_hasher.h"
#include "dev_backend/constant_time_equal.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
constexpr int kIterations = 10000;
constexpr int kKeyLength = 32;

QByteArray derive(const QString &secret, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, iterations, kKeyLength);
}

} // namespace

QString PasswordHasher::hash(const QString &secret)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Fills the 16 salt bytes as four 32-bit words taken from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(secret, salt, kIterations).toBase64()));
}

bool PasswordHasher::matches(const QString &stored, const QString &secret)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QStringLiteral("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Refuses an unparsable count, a count of zero or less, or one above a million, before any key
    // is derived.
    if (!ok || iterations <= 0 || iterations > 1000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // The stored key is decoded and compared with constantTimeEqual against a key derived with the
    // stored salt and count.
    return constantTimeEqual(derive(secret, salt, iterations), expected);
}
