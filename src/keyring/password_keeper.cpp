/*
 * Keeps the check's password in the keyring or the INI file and moves it between them as the
 * chosen home requires. Load and Store are queued as tasks and run one at a time from the event
 * loop. Each task ends through Finish or Report, which schedule the next, and an empty queue emits
 * Idle. Loaded and Stored carry results, while m_place, m_trouble and m_inKeyring remember where
 * the password was last seen for PlaceText and later moves. LoadAndWait turns a load into a
 * blocking call by running a local event loop.
 */
#include "keyring/password_keeper.h"

#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "keyring/keyring.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// A load reads once and may move the password: a write and a removal, each bounded.
constexpr int kLoadDeadlineMs = 3 * kKeyringTimeoutMs + 1000;

} // namespace

// The keyring is held by reference and must outlive this object; its calls use this object as
// their context.
PasswordKeeper::PasswordKeeper(
    Keyring& keyring, const QString& iniFile, PasswordHome home, Access access, QObject* parent)
    : QObject(parent)
    , m_keyring(keyring)
    , m_iniFile(iniFile)
    , m_home(home)
    , m_access(access)
{ }

void PasswordKeeper::Load(const QString& domain, const QString& login)
{
    const KeyringItem item {domain, login};
    Enqueue([this, item] {
        // m_current names the entry that PlaceText describes.
        m_current = item;
        // No file named: the keyring alone (the check with its settings from the command line).
        const QString iniPassword = m_iniFile.isEmpty()
            ? QString()
            : StoredField(PasswordField, m_iniFile, m_sharedIniFile);
        if (!item.IsComplete()) {
            // Nothing to name an entry by: the file is the only place to look, and to stay.
            const PasswordChoice choice
                = ChoosePassword(iniPassword, KeyringAnswer::NotFound(), PasswordHome::File);
            m_place = choice.place;
            m_trouble = KeyringTrouble::None;
            Q_EMIT Loaded({choice.password, choice.place, m_trouble, {}});
            // Every path of a task must end in Finish or Report, or m_running stays set, the queue
            // stalls and Idle is never emitted.
            Finish();
            return;
        }
        const bool iniShared
            = !m_iniFile.isEmpty() && FieldFromSharedIni(PasswordField, m_iniFile, m_sharedIniFile);
        m_keyring.Read(
            item, this, [this, item, iniPassword, iniShared](const KeyringAnswer& answer) {
                const PasswordChoice choice
                    = ChoosePassword(iniPassword, answer, m_home, iniShared);
                // m_inKeyring records the entry the keyring really holds, so a later write under
                // another domain or login can remove it as obsolete.
                if (answer.result == KeyringResult::Found)
                    m_inKeyring = item;
                m_place = choice.place;
                m_trouble = answer.trouble;
                Q_EMIT Loaded({choice.password, choice.place, answer.trouble, answer.detail});
                // Read-only access, or nothing to move, ends the task here. Otherwise the move's
                // Report ends it. A move into the file skips writing when the file already holds a
                // password, and if writing fails the password is reported as still in the keyring.
                if (m_access == Access::ReadOnly || choice.move == PasswordMove::None)
                    Finish();
                else if (choice.move == PasswordMove::IntoKeyring)
                    MoveIntoKeyring(item, choice.password, true);
                else
                    MoveIntoFile(
                        item, choice.password, !iniPassword.isEmpty(), PasswordPlace::Keyring);
            });
    });
}

void PasswordKeeper::Store(const QString& domain, const QString& login, const QString& password)
{
    const KeyringItem item {domain, login};
    Enqueue([this, item, password] {
        m_current = item;
        // Read-only: nothing is written, and the last known place and trouble are reported again
        // with saved false. The branch order matters: a password unchanged from the shared INI
        // stays there instead of being copied into the keyring or the user's file, an empty one is
        // removed from both places, and one without a complete entry can only go to the file.
        if (m_access == Access::ReadOnly)
            Report({m_place, m_trouble, {}, false});
        else if (!password.isEmpty() && !m_iniFile.isEmpty()
            && FieldFromSharedIni(PasswordField, m_iniFile, m_sharedIniFile)
            && StoredField(PasswordField, m_iniFile, m_sharedIniFile) == password)
            Report({PasswordPlace::File, KeyringTrouble::None, {}, true}); // stays shared
        else if (password.isEmpty())
            RemoveAll(item);
        else if (!item.IsComplete())
            StoreInFile(password);
        else if (m_home == PasswordHome::File)
            MoveIntoFile(item, password, false, PasswordPlace::Nowhere);
        else
            MoveIntoKeyring(item, password, false);
    });
}

bool PasswordKeeper::WaitForIdle(int timeoutMs)
{
    if (!Busy())
        return true;
    // A local event loop, so that queued tasks and keyring answers keep running. It quits on Idle
    // or at the deadline, whichever comes first; true only when the queue has drained.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(this, &PasswordKeeper::Idle, &loop, &QEventLoop::quit);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec();
    return !Busy();
}

PasswordLoad PasswordKeeper::LoadAndWait(const QString& domain, const QString& login)
{
    PasswordLoad result;
    // If Loaded does not arrive within kLoadDeadlineMs, the result stays Timeout with an empty
    // password.
    result.trouble = KeyringTrouble::Timeout;
    const QMetaObject::Connection taken = connect(this, &PasswordKeeper::Loaded, this,
        [&result](const PasswordLoad& load) { result = load; });
    Load(domain, login);
    WaitForIdle(kLoadDeadlineMs);
    // Disconnected before returning, because the lambda holds a reference to the local result; a
    // later Loaded would otherwise write to it after it is gone.
    disconnect(taken);
    return result;
}

QString PasswordKeeper::PlaceText() const
{
    return PasswordPlaceText(m_place, m_current, m_trouble, m_home);
}

void PasswordKeeper::Enqueue(Task task)
{
    m_queue.push_back(std::move(task));
    // Only the first task of an idle keeper schedules RunNext; later ones wait for the running
    // task to finish.
    if (m_running)
        return;
    m_running = true;
    // Every answer comes from the event loop, also for a call that needs no keyring.
    QTimer::singleShot(0, this, &PasswordKeeper::RunNext);
}

void PasswordKeeper::RunNext()
{
    if (m_queue.empty()) {
        m_running = false;
        Q_EMIT Idle();
        return;
    }
    const Task task = std::move(m_queue.front());
    m_queue.pop_front();
    task();
}

void PasswordKeeper::Finish()
{
    // Deferred rather than calling RunNext directly, so the next task never starts inside the
    // keyring reply or signal that ended this one.
    QTimer::singleShot(0, this, &PasswordKeeper::RunNext);
}

void PasswordKeeper::MoveIntoKeyring(
    const KeyringItem& item, const QString& password, bool iniHolds)
{
    m_keyring.Write(
        item, password, this, [this, item, password, iniHolds](const KeyringAnswer& answer) {
            if (answer.result == KeyringResult::Done) {
                // Only now, with the keyring holding it, does the file let go of it.
                const PasswordSave save {
                    PasswordPlace::Keyring, KeyringTrouble::None, {}, WriteIniPassword(QString())};
                // The save is reported only after the old entry's removal answers, whatever its
                // result; saved here tells whether the file's copy was cleared.
                const std::optional<KeyringItem> obsolete = ObsoleteItem(m_inKeyring, item);
                m_inKeyring = item;
                if (!obsolete) {
                    Report(save);
                    return;
                }
                m_keyring.Remove(
                    *obsolete, this, [this, save](const KeyringAnswer&) { Report(save); });
                return;
            }
            // The keyring refused: the password belongs in the file. With iniHolds set the file
            // already has it, and saved stays true without writing.
            PasswordSave save {PasswordPlace::File, answer.trouble, {}, true};
            if (!iniHolds && !WriteIniPassword(password)) {
                save.saved = false;
                save.place = PasswordPlace::Nowhere;
            }
            // The fallback notice goes with the first save that lands in the file, once per
            // keeper.
            if (save.saved && !m_noticeGiven) {
                save.notice = FileFallbackNotice();
                m_noticeGiven = true;
            }
            Report(save);
        });
}

void PasswordKeeper::MoveIntoFile(
    const KeyringItem& item, const QString& password, bool iniHolds, PasswordPlace ifIniFails)
{
    if (!iniHolds && !WriteIniPassword(password)) {
        // The keyring's entry stays where it is.
        Report({ifIniFails, KeyringTrouble::None, {}, false});
        return;
    }
    // The keyring entry is removed only once the file holds the password. The report is File
    // whatever the removal answers, but m_inKeyring is cleared only when the removed entry is the
    // one recorded.
    m_keyring.Remove(item, this, [this, item](const KeyringAnswer& answer) {
        if (answer.result == KeyringResult::Done && m_inKeyring == item)
            m_inKeyring = {};
        Report({PasswordPlace::File, KeyringTrouble::None, {}, true});
    });
}

void PasswordKeeper::StoreInFile(const QString& password)
{
    const bool saved = WriteIniPassword(password);
    Report({saved ? PasswordPlace::File : PasswordPlace::Nowhere, KeyringTrouble::None, {}, saved});
}

void PasswordKeeper::RemoveAll(const KeyringItem& item)
{
    // The file is cleared first; whether that worked is reported as saved, together with the
    // trouble of the keyring's removal.
    const bool saved = WriteIniPassword(QString());
    if (!item.IsComplete()) {
        Report({PasswordPlace::Nowhere, KeyringTrouble::None, {}, saved});
        return;
    }
    m_keyring.Remove(item, this, [this, item, saved](const KeyringAnswer& answer) {
        if (answer.result == KeyringResult::Done && m_inKeyring == item)
            m_inKeyring = {};
        Report({PasswordPlace::Nowhere, answer.trouble, {}, saved});
    });
}

void PasswordKeeper::Report(const PasswordSave& save)
{
    // Records where the password now is, for PlaceText and for Store's read-only report, then
    // emits Stored and ends the task.
    m_place = save.place;
    m_trouble = save.trouble;
    Q_EMIT Stored(save);
    Finish();
}

bool PasswordKeeper::WriteIniPassword(const QString& password)
{
    // An empty password is an empty value, not the scrambling of nothing: a reader sees at a
    // glance that the file holds no password.
    if (password.isEmpty())
        return WriteIniValue(kIniSection, Setting::Password.Name(), QString(), m_iniFile);
    return StoreField(PasswordField, password, m_iniFile, m_sharedIniFile);
}
