#pragma once

#include "core/password/keyring_answer.h"
#include "core/password/keyring_item.h"
#include "core/password/password_rules.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class Keyring;

// What a load found.
struct PasswordLoad
{
    QString password;
    PasswordPlace place = PasswordPlace::Nowhere; // where it lives as the load found it
    KeyringTrouble trouble = KeyringTrouble::None; // why the keyring could not be read
    QString troubleDetail; // the keyring's own words, for KeyringTrouble::Failed
};

// Where a store (or the move that follows a load) left the password.
struct PasswordSave
{
    PasswordPlace place = PasswordPlace::Nowhere;
    KeyringTrouble trouble = KeyringTrouble::None; // why it is not in the keyring
    // FileFallbackNotice() the first time in this keeper's life that a password goes into the
    // file for want of a keyring, for the status line; empty otherwise.
    QString notice;
    // False when the INI file could not be written; place then says where the password is
    // held for sure (Nowhere when neither place took it).
    bool saved = true;
};

// Keeps the password in the keyring or in the INI file, by the rules of password_rules.h, for
// the window and the headless check. Calls are queued and carried out one after the other;
// each keyring step answers within kKeyringTimeoutMs, so a load is answered within that time.
class PasswordKeeper : public QObject
{
    Q_OBJECT

public:
    enum class Access {
        Keep, // the window: loads move the password to its home, stores write
        ReadOnly, // the headless check: nothing is written, in the keyring or in the file
    };

    // An empty iniFile stands for no file at all; only Access::ReadOnly may go without one.
    PasswordKeeper(Keyring& keyring, const QString& iniFile, PasswordHome home, Access access,
        QObject* parent = nullptr);

    // An administrator's INI read under iniFile (see ChooseIniFile): a password only there is
    // read from it, and a change goes into iniFile.
    void SetSharedIniFile(const QString& sharedIniFile) { m_sharedIniFile = sharedIniFile; }

    // Emits Loaded. With Access::Keep, a password that is not at its home is then moved there
    // and Stored follows.
    void Load(const QString& domain, const QString& login);
    // Emits Stored. An empty password removes it from both places. A login changed under the
    // same domain removes the previous login's entry once the new one is written.
    void Store(const QString& domain, const QString& login, const QString& password);

    // A load or store is queued or under way.
    bool Busy() const { return m_running || !m_queue.empty(); }
    // Waits, processing events, until nothing is under way or `timeoutMs` passed; false then.
    bool WaitForIdle(int timeoutMs);
    // Loads and waits for the answer (for the check, which has no window to keep alive).
    PasswordLoad LoadAndWait(const QString& domain, const QString& login);

    // Where the password is kept now, for the password field's tooltip.
    PasswordPlace Place() const { return m_place; }
    QString PlaceText() const;

Q_SIGNALS:
    void Loaded(const PasswordLoad& load);
    void Stored(const PasswordSave& save);
    // Nothing more is queued or under way.
    void Idle();

private:
    using Task = std::function<void()>;

    void Enqueue(Task task);
    void RunNext();
    void Finish();
    void MoveIntoKeyring(const KeyringItem& item, const QString& password, bool iniHolds);
    void MoveIntoFile(
        const KeyringItem& item, const QString& password, bool iniHolds, PasswordPlace ifIniFails);
    void StoreInFile(const QString& password);
    void RemoveAll(const KeyringItem& item);
    void Report(const PasswordSave& save);
    bool WriteIniPassword(const QString& password);

    Keyring& m_keyring;
    QString m_iniFile;
    QString m_sharedIniFile;
    PasswordHome m_home;
    Access m_access;
    std::deque<Task> m_queue;
    bool m_running = false;
    KeyringItem m_current; // the item of the last load or store
    KeyringItem m_inKeyring; // the entry the keyring is known to hold for this setup
    PasswordPlace m_place = PasswordPlace::Nowhere;
    KeyringTrouble m_trouble = KeyringTrouble::None;
    bool m_noticeGiven = false;
};
