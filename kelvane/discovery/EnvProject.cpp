/*
 * Implements the derived names, the recursive file walk and the hashes of the env-project records.
 * Each qHash feeds every field of its record into the seed in a fixed order, so records equal
 * under their defaulted operator== hash alike.
 */
#include "EnvProject.h"

#include "util/Paths.h"

QString EnvFile::name() const
{
    return Paths::lastComponent(path).toString();
}

QString EnvFile::displayPath() const
{
    // A file ".env.local" in relativeDirectory "apps/web" gives "/apps/web/.env.local"; in the
    // project folder it gives just ".env.local".
    return relativeDirectory.isEmpty() ? name() : u'/' + relativeDirectory + u'/' + name();
}

size_t qHash(const EnvFile &file, size_t seed) noexcept
{
    return qHashMulti(seed, file.path, file.relativeDirectory);
}

QString EnvDirectoryNode::name() const
{
    // The root's relativePath is empty, so its name comes from the absolute path: "/srv/app" gives
    // "app".
    return Paths::lastComponent(relativePath.isEmpty() ? QStringView(path) : QStringView(relativePath)).toString();
}

QList<EnvFile> EnvDirectoryNode::allFiles() const
{
    // Children are stored in directory order (the tree is built that way), so the walk needs no
    // sorting of its own.
    QList<EnvFile> files;
    // The lambda takes itself as a parameter to recurse, since a lambda cannot name itself; the
    // walk is pre-order.
    auto collect = [&files](const EnvDirectoryNode &node, auto &self) -> void {
        files += node.directFiles;
        for (const EnvDirectoryNode &child : node.children)
            self(child, self);
    };
    collect(*this, collect);
    return files;
}

size_t qHash(const EnvDirectoryNode &node, size_t seed) noexcept
{
    seed = qHashMulti(seed, node.path, node.relativePath);
    for (const EnvFile &file : node.directFiles)
        seed = qHash(file, seed);
    for (const EnvDirectoryNode &child : node.children)
        seed = qHash(child, seed);
    return seed;
}

const QString &EnvSelection::projectID() const
{
    return std::visit([](const auto &selection) -> const QString & { return selection.projectID; }, m_value);
}

std::optional<QString> EnvSelection::relativePath() const
{
    if (const auto *directory = std::get_if<Directory>(&m_value))
        return directory->relativePath;
    return std::nullopt;
}

size_t qHash(const EnvSelection &selection, size_t seed) noexcept
{
    // The variant's index is hashed first, so whether the selection is a project or a folder takes
    // part in the hash and not only its strings.
    seed = qHash(selection.value().index(), seed);
    seed = qHash(selection.projectID(), seed);
    if (const auto relativePath = selection.relativePath())
        seed = qHash(*relativePath, seed);
    return seed;
}
