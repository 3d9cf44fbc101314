#pragma once

#include "core/password/keyring_item.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class Keyring;
class PasswordKeeper;
class QLineEdit;
struct PasswordLoad;
struct PasswordSave;

// The window's password in its place, the keyring or the INI: read from the keyring after
// start-up without holding up the window (the field fills when the answer comes), stored when
// the fields are validated, where the INI was written before, and named in the password
// field's tooltip.
class WindowPassword final : public QObject
{
    Q_OBJECT
public:
    WindowPassword(Keyring& keyring, QLineEdit& domain, QLineEdit& login, QLineEdit& password,
        QObject* parent = nullptr);

    // Start-up, once the fields hold the INI's values: asks where the password is and moves it
    // to its place (a password still in the INI goes into the keyring).
    // sharedIniFile: an administrator's INI read under it (see ChooseIniFile), or empty.
    void Load(const QString& iniFile, const QString& sharedIniFile = {});
    // The start-up's load has not answered yet: the field may still be filled.
    bool Loading() const { return m_loading; }
    // Runs `then` once the load has answered; at once when it has. The keyring answers within
    // kKeyringTimeoutMs.
    void AfterLoad(std::function<void()> then);
    // A load or store is queued or under way.
    bool Busy() const;

    // The password field was validated: the password goes to its place, as the INI was written
    // at every validation.
    void PasswordValidated();
    // The domain or login field was validated: they name the keyring's entry, so the password
    // follows them when they changed.
    void NameValidated();
    // Before the program ends: waits, boundedly, until every store has been carried out.
    void Settle();

Q_SIGNALS:
    // The load answered; the field holds what it found unless the user typed meanwhile.
    void Loaded();
    // For the status line: the one-time notice that the password went into the file, or that
    // it could not be saved.
    void Status(const QString& text);

private:
    enum class Pending { Nothing, IfRenamed, Store };

    KeyringItem FieldItem() const;
    void StoreIf(Pending when);
    void OnLoaded(const PasswordLoad& load);
    void OnStored(const PasswordSave& save);

    Keyring& m_keyring;
    QLineEdit& m_domain;
    QLineEdit& m_login;
    QLineEdit& m_password;
    PasswordKeeper* m_keeper = nullptr;
    bool m_loading = false;
    std::vector<std::function<void()>> m_afterLoad;
    // What a validation during the load asked for, carried out once it answered.
    Pending m_pending = Pending::Nothing;
    // The fields as the load began: only a field the user left alone is filled.
    KeyringItem m_loadItem;
    QString m_fieldAtLoad;
    // The entry and password last kept, or asked to be.
    KeyringItem m_keptItem;
    QString m_keptPassword;
};
