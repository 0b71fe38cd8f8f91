/*
 * Resolves the rule text to install. A download is used only when its SHA-256 matches the hash
 * shipped with the program; otherwise the shipped text is used. SkillOrigin records which case
 * applied and why. The shipped files live in a data folder on disk or in the built-in resources,
 * chosen by SkillCatalog. The download blocks its thread on a local event loop until the reply
 * finishes.
 */
#include "SkillSource.h"

#include "document/CharacterClasses.h"
#include "util/FileIO.h"
#include "util/Sha256.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

QString SkillOrigin::name() const
{
    // No fallback reason means the downloaded text passed the hash check.
    if (!m_reason)
        return u"remoteVerified"_s;
    switch (*m_reason) {
    case FallbackReason::fetchFailed:
        return u"fetchFailed"_s;
    case FallbackReason::hashMismatch:
        return u"hashMismatch"_s;
    case FallbackReason::bundleMissing:
        break;
    }
    return u"bundleMissing"_s;
}

namespace {

SkillFetchError bundleMissing()
{
    // Carries no HTTP code and no message.
    return {SkillFetchError::Kind::bundleMissing, 0, QString()};
}

// Reads a shipped file, from disk or from the built-in resources.
std::optional<QString> readText(const QString &path)
{
    // Qt resource paths (leading ':') are read through QFile; other paths go through
    // FileIO::readUtf8. A file that cannot be opened or decoded gives nullopt in both cases.
    if (path.startsWith(u':')) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const Result<QString> text = FileIO::decodeUtf8(file.readAll());
        return text ? std::optional(text.value()) : std::nullopt;
    }
    const Result<QString> text = FileIO::readUtf8(path);
    return text ? std::optional(text.value()) : std::nullopt;
}

} // namespace

// Files are looked for in Skills/quorvalent, then quorvalent, then the folder itself (the nullopt
// entry).
ResourceBundledSkillProvider::ResourceBundledSkillProvider(QString folder)
    : bundle(std::move(folder)), subdirectoryCandidates{u"Skills/quorvalent"_s, u"quorvalent"_s, std::nullopt}
{
}

Result<BundledSkill, SkillFetchError> ResourceBundledSkillProvider::loadBundled() const
{
    // Returns the first candidate that is a regular file, for example bundle +
    // "/Skills/quorvalent/" + name + "." + extension.
    auto locate = [this](const QString &name, const QString &extension) -> std::optional<QString> {
        for (const std::optional<QString> &subdirectory : subdirectoryCandidates) {
            const QString folder = subdirectory ? bundle + u'/' + *subdirectory : bundle;
            const QString file = folder + u'/' + name + u'.' + extension;
            if (QFileInfo(file).isFile())
                return file;
        }
        return std::nullopt;
    };
    const std::optional<QString> bodyFile = locate(bodyResourceName, bodyResourceExtension);
    const std::optional<QString> hashFile = locate(hashResourceName, hashResourceExtension);
    // Both files must be found and readable; if either fails, the result is bundleMissing.
    if (!bodyFile || !hashFile)
        return bundleMissing();
    const std::optional<QString> body = readText(*bodyFile);
    const std::optional<QString> hash = readText(*hashFile);
    if (!body || !hash)
        return bundleMissing();
    // The hash is trimmed so that a trailing newline in its file does not break the comparison
    // with the computed digest.
    return BundledSkill{*body, CharacterClasses::trimmedBlankAndNewline(*hash).toString()};
}

Result<QString, SkillFetchError> HttpSkillFetcher::fetch(const QUrl &location, double timeoutSeconds) const
{
    // An empty or invalid address fails at once, without touching the network.
    if (!location.isValid() || location.isEmpty())
        return SkillFetchError{SkillFetchError::Kind::transport, 0, u"no address configured"_s};
    // Runs on the installer's worker thread, which has no event loop of its own.
    QNetworkAccessManager network;
    QNetworkRequest request(location);
    // Seconds become milliseconds, so 5.0 gives 5000; the transfer is aborted after that long
    // without progress.
    request.setTransferTimeout(int(timeoutSeconds * 1000));
    // Redirects are followed, except from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error with no HTTP status is a transport failure. An error reply that does carry a status
    // falls through to the code check, so a 404 reports badResponse with 404.
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        return SkillFetchError{SkillFetchError::Kind::transport, 0, reply->errorString()};
    // -1 marks a reply that had neither an error nor a status.
    if (!status.isValid())
        return SkillFetchError{SkillFetchError::Kind::badResponse, -1, QString()};
    const int code = status.toInt();
    if (code < 200 || code > 299)
        return SkillFetchError{SkillFetchError::Kind::badResponse, code, QString()};
    const Result<QString> text = FileIO::decodeUtf8(reply->readAll());
    if (!text)
        return SkillFetchError{SkillFetchError::Kind::invalidEncoding, 0, QString()};
    return text.value();
}

ResolvedSkill SkillSource::resolveSkill() const
{
    // The bundle is loaded first because its hash is what the download is checked against. Without
    // a bundle, the body is empty and nothing is fetched.
    const Result<BundledSkill, SkillFetchError> bundled = bundleProvider->loadBundled();
    if (!bundled)
        return {QString(), SkillOrigin::bundleFallback(FallbackReason::bundleMissing)};
    const Result<QString, SkillFetchError> downloaded = fetcher->fetch(remoteURL, timeout);
    if (!downloaded)
        return {bundled.value().body, SkillOrigin::bundleFallback(FallbackReason::fetchFailed)};
    // The check is an exact string comparison between the download's hex digest and the shipped
    // hash.
    if (sha256Hex(downloaded.value()) != bundled.value().expectedSHA256)
        return {bundled.value().body, SkillOrigin::bundleFallback(FallbackReason::hashMismatch)};
    return {downloaded.value(), SkillOrigin::remoteVerified()};
}

QString SkillCatalog::skillsResourceBundle()
{
    // The installed data folder is tried before the build folder. Each counts only if it holds
    // Skills/quorvalent/SKILL.md; otherwise the built-in resources are used.
    for (const QString &folder : {QStringLiteral(KELVANE_INSTALLED_DATA_DIR), QStringLiteral(KELVANE_BUILD_DATA_DIR)}) {
        if (QFileInfo(folder + u"/Skills/quorvalent/SKILL.md"_s).isFile())
            return folder;
    }
    return u":/kelvane"_s;
}

QUrl SkillCatalog::remoteURL()
{
    static const QUrl url(QStringLiteral(KELVANE_SKILL_URL));
    return url;
}

QList<SkillEntry> SkillCatalog::skillEntries(const QString &bundle)
{
    // Exactly one entry, with a five-second download limit.
    return {SkillEntry{u"quorvalent"_s, u"Kelvane .env skill"_s,
                       SkillSource{remoteURL(), std::make_shared<ResourceBundledSkillProvider>(bundle),
                                   std::make_shared<HttpSkillFetcher>(), 5.0}}};
}
