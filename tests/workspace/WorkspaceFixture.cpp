#include "WorkspaceFixture.h"

#include "document/EnvParser.h"
#include "document/EnvRenderer.h"

#include <QTest>

using namespace Qt::StringLiterals;

QString FakeDotenvx::ciphertextOf(const QString &plaintext)
{
    // ciphertextOf("ab") gives "encrypted:ba"; decrypt undoes this.
    QString reversed = plaintext;
    std::reverse(reversed.begin(), reversed.end());
    return u"encrypted:"_s + reversed;
}

DotenvxResult<QString> FakeDotenvx::decrypt(const QString &key, const QString &path,
                                            const std::optional<QString> &storedCiphertext) const
{
    QMutexLocker lock(&mutex);
    ++decryptCalls;
    if (failDecrypt)
        return DotenvxError::decryptFailed(u"no private key"_s);
    // The file is parsed anew on each call, so ciphertext that encrypt wrote earlier is seen. A
    // storedCiphertext, when given, stands in for every entry's value.
    const Result<EnvDocument> document = EnvParser::load(path);
    if (!document)
        return document.error();
    for (const EditableEnvEntry &entry : document.value().entries()) {
        const QString stored = storedCiphertext.value_or(entry.value);
        // The first entry with the key whose text carries the prefix wins. sliced(10) drops the
        // ten characters of "encrypted:", so "encrypted:ba" becomes "ba" and then reverses to
        // "ab".
        if (entry.key == key && stored.startsWith(u"encrypted:")) {
            QString plaintext = stored.sliced(10);
            std::reverse(plaintext.begin(), plaintext.end());
            return plaintext;
        }
    }
    return DotenvxError::decryptFailed(u"missing "_s + key);
}

DotenvxResult<QString> FakeDotenvx::encrypt(const QString &key, const QString &value, const QString &path,
                                            const std::optional<QByteArray> &expectedDigest) const
{
    QMutexLocker lock(&mutex);
    ++encryptCalls;
    // The hook runs before the failure check and before the file is read, so a test can change the
    // file in between.
    if (onEncrypt)
        onEncrypt(path);
    // With failEncryptFromCall = 2, call 1 passes and calls 2 onward fail. With 0, no call fails
    // here.
    if (failEncryptFromCall > 0 && encryptCalls >= failEncryptFromCall)
        return DotenvxError::encryptFailed(u"locked"_s);
    const Result<QByteArray> bytes = FileIO::readAll(path);
    if (!bytes)
        return bytes.error();
    const QByteArray digest = FileIO::digestOf(bytes.value());
    // If the caller's digest no longer matches the bytes on disk, the file was changed since the
    // caller read it. The call then reports that error and writes nothing.
    if (expectedDigest && digest != *expectedDigest)
        return IoError::withDescription(FileIO::changedByAnotherProgram, u"changed meanwhile"_s);
    const QString ciphertext = ciphertextOf(value);
    const QByteArray text = EnvRenderer::withStoredCiphertext(EnvParser::parseUtf8(bytes.value()).value(), key, ciphertext);
    // The digest of the bytes just read goes along with the new text to the atomic replace.
    if (const Result<void> replaced = FileIO::replaceAtomically(path, text, digest); !replaced)
        return replaced.error();
    return ciphertext;
}

DotenvxResult<QString> FakeDotenvx::ciphertextFor(const QString &, const QString &value, const QString &) const
{
    QMutexLocker lock(&mutex);
    ++ciphertextCalls;
    // Any nonzero setting fails here, whatever the count, and no file is touched.
    if (failEncryptFromCall > 0)
        return DotenvxError::encryptFailed(u"locked"_s);
    return ciphertextOf(value);
}

WorkspaceFixture::WorkspaceFixture()
    : settings(TestEnvironment::root() + u"/settings-"_s + QString::number(quintptr(this)) + u".ini"_s, QSettings::IniFormat)
{
    settings.clear();
}

void WorkspaceFixture::write(const QString &relative, const QByteArray &bytes) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    if (!FileIO::writeAtomically(target, bytes))
        qFatal("cannot write %s", qPrintable(target));
}

QByteArray WorkspaceFixture::read(const QString &relative) const
{
    const Result<QByteArray> bytes = FileIO::readAll(path(relative));
    // The marker text never matches real content, so a read failure shows up as a mismatch.
    return bytes ? bytes.value() : QByteArray("<unreadable>");
}

std::unique_ptr<AppModel> WorkspaceFixture::makeModel(const QStringList &projects)
{
    // With an empty list the persisted key keeps whatever it held, so a second model on the same
    // fixture reopens the same projects.
    if (!projects.isEmpty())
        settings.setValue(QLatin1StringView(AppModel::persistedProjectPathsKey), projects);
    return std::make_unique<AppModel>(AppModel::Dependencies{&settings, dotenvx, &events, m_data.path()});
}

bool WorkspaceFixture::waitForSave(AppModel &model, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // qWait spins the event loop between the 10 ms checks, so the save's completion can be
    // delivered. The function returns false if the model is still saving after timeoutMs.
    while (model.isSaving()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}
