/*
 * Keeps registry-like keys and values in one JSON file. Its top-level object maps normalized key
 * paths to objects, which in turn map value names to objects of "type" and "data". Every Read,
 * Write and Delete loads the whole file anew, and Write and Delete save it whole again, so only
 * the path is held between calls. Names are found without regard to case through StoredName, and
 * the stored spelling is reused. When the file is missing, Read gives nothing, Delete returns
 * false and Write creates it. When it cannot be parsed, Read and Delete fail and Write moves it
 * aside.
 */
#include "system/registry_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Missing and Corrupt are kept apart so that Write starts empty on a missing file but moves a
// corrupt one aside.
enum class LoadResult { Missing, Loaded, Corrupt };

LoadResult Load(const QString& filePath, QJsonObject& keys)
{
    QFile file(filePath);
    if (!file.exists())
        return LoadResult::Missing;
    // A file that exists but cannot be opened counts as corrupt, so Write will try to move it
    // aside.
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Corrupt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON that is not an object, such as an array, is treated as corrupt too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return LoadResult::Corrupt;
    keys = document.object();
    return LoadResult::Loaded;
}

bool Save(const QString& filePath, const QJsonObject& keys)
{
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    return file.commit();
}

// The stored spelling of a name that matches without regard to case, or the name itself.
QString StoredName(const QJsonObject& object, const QString& name)
{
    // The search is linear. If several names differ only in case, the first one in the object's
    // key order wins.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return name;
}

} // namespace

RegistryFileStore::RegistryFileStore(QString filePath)
    : m_filePath(std::move(filePath))
{ }

QString RegistryFileStore::NormalizedKeyPath(const QString& subKey)
{
    return subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

std::optional<RegistryFileStore::Value> RegistryFileStore::Read(
    const QString& subKey, const QString& valueName) const
{
    QJsonObject keys;
    if (Load(m_filePath, keys) != LoadResult::Loaded)
        return std::nullopt;
    const QString keyName = StoredName(keys, NormalizedKeyPath(subKey));
    const QJsonValue key = keys.value(keyName);
    if (!key.isObject())
        return std::nullopt;
    const QJsonObject values = key.toObject();
    const QJsonValue entry = values.value(StoredName(values, valueName));
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    // A missing "type" reads as 0 and a missing "data" reads as empty text.
    return Value {quint32(object.value(QStringLiteral("type")).toInteger()),
        object.value(QStringLiteral("data")).toString()};
}

bool RegistryFileStore::Write(const QString& subKey, const QString& valueName, const Value& value)
{
    QJsonObject keys;
    if (Load(m_filePath, keys) == LoadResult::Corrupt) {
        // Keep what cannot be read for the user instead of silently overwriting it.
        const QString aside = m_filePath + QStringLiteral(".corrupt");
        // Any older aside file is removed first, because QFile::rename does not overwrite an
        // existing file.
        QFile::remove(aside);
        if (!QFile::rename(m_filePath, aside))
            return false;
        keys = QJsonObject();
    }
    const QString keyName = StoredName(keys, NormalizedKeyPath(subKey));
    // A key that does not exist yet gives an empty object, so the write creates it.
    QJsonObject values = keys.value(keyName).toObject();
    // A value written in a different letter case replaces the stored one instead of adding a
    // second value.
    const QString name = StoredName(values, valueName);
    values.insert(name,
        QJsonObject {
            {QStringLiteral("type"), qint64(value.type)}, {QStringLiteral("data"), value.data}});
    keys.insert(keyName, values);
    return Save(m_filePath, keys);
}

bool RegistryFileStore::Delete(const QString& subKey, const QString& valueName)
{
    QJsonObject keys;
    // A missing or corrupt file means there is nothing to delete.
    if (Load(m_filePath, keys) != LoadResult::Loaded)
        return false;
    const QString keyName = StoredName(keys, NormalizedKeyPath(subKey));
    if (!keys.value(keyName).isObject())
        return false;
    QJsonObject values = keys.value(keyName).toObject();
    const QString name = StoredName(values, valueName);
    if (!values.contains(name))
        return false;
    values.remove(name);
    // The key stays in the file even when its last value is removed.
    keys.insert(keyName, values);
    return Save(m_filePath, keys);
}
