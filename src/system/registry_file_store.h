#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One registry root kept as a JSON file of keys and typed values. Key and value names are
// matched without regard to letter case, as the registry does, and keep the case they were
// written with.
class RegistryFileStore
{
public:
    struct Value
    {
        quint32 type = 0;
        QString data;
    };

    explicit RegistryFileStore(QString filePath);

    std::optional<Value> Read(const QString& subKey, const QString& valueName) const;
    // Written atomically; a store file that cannot be parsed is kept aside as "<file>.corrupt"
    // instead of being overwritten.
    bool Write(const QString& subKey, const QString& valueName, const Value& value);
    bool Delete(const QString& subKey, const QString& valueName);

    // "a\\b\\" and "A\b" name the same key: separators collapsed, ends trimmed.
    static QString NormalizedKeyPath(const QString& subKey);

private:
    QString m_filePath;
};
