#include "ui/window/window_password.h"

#include "core/password/password_rules.h"
#include "keyring/password_keeper.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

// A store writes the keyring, labels the entry and may remove the previous login's: each
// bounded by the keyring's time-out.
constexpr int kSettleMs = 3 * kKeyringTimeoutMs + 1000;

} // namespace

WindowPassword::WindowPassword(
    Keyring& keyring, QLineEdit& domain, QLineEdit& login, QLineEdit& password, QObject* parent)
    : QObject(parent)
    , m_keyring(keyring)
    , m_domain(domain)
    , m_login(login)
    , m_password(password)
{ }

void WindowPassword::Load(const QString& iniFile, const QString& sharedIniFile)
{
    delete m_keeper;
    m_keeper = new PasswordKeeper(
        m_keyring, iniFile, StoredPasswordHome(), PasswordKeeper::Access::Keep, this);
    m_keeper->SetSharedIniFile(sharedIniFile);
    connect(m_keeper, &PasswordKeeper::Loaded, this, &WindowPassword::OnLoaded);
    connect(m_keeper, &PasswordKeeper::Stored, this, &WindowPassword::OnStored);
    m_loading = true;
    m_loadItem = FieldItem();
    m_fieldAtLoad = m_password.text();
    m_keeper->Load(m_loadItem.domain, m_loadItem.login);
}

void WindowPassword::AfterLoad(std::function<void()> then)
{
    if (m_loading)
        m_afterLoad.push_back(std::move(then));
    else
        then();
}

bool WindowPassword::Busy() const
{
    return m_keeper != nullptr && m_keeper->Busy();
}

void WindowPassword::PasswordValidated()
{
    StoreIf(Pending::Store);
}

void WindowPassword::NameValidated()
{
    StoreIf(Pending::IfRenamed);
}

void WindowPassword::Settle()
{
    if (m_keeper != nullptr)
        m_keeper->WaitForIdle(kSettleMs);
}

KeyringItem WindowPassword::FieldItem() const
{
    return {m_domain.text(), m_login.text()};
}

void WindowPassword::StoreIf(Pending when)
{
    if (m_keeper == nullptr || when == Pending::Nothing)
        return;
    // The field is not filled yet: what it holds now says nothing about the password.
    if (m_loading) {
        m_pending = std::max(m_pending, when);
        return;
    }
    const KeyringItem item = FieldItem();
    const QString password = m_password.text();
    if (when == Pending::IfRenamed && item == m_keptItem)
        return;
    // A field that stayed empty since the load removes nothing: the keyring may hold a
    // password that it could not give then.
    if (password.isEmpty() && m_keptPassword.isEmpty())
        return;
    m_keptItem = item;
    m_keptPassword = password;
    m_keeper->Store(item.domain, item.login, password);
}

void WindowPassword::OnLoaded(const PasswordLoad& load)
{
    if (!m_loading)
        return;
    m_loading = false;
    if (m_password.text() == m_fieldAtLoad && FieldItem() == m_loadItem)
        m_password.setText(load.password);
    m_keptItem = m_loadItem;
    m_keptPassword = load.password;
    m_password.setToolTip(m_keeper->PlaceText());
    // The tooltip says it only to whoever looks: the status line says it once for everyone.
    if (load.password.isEmpty() && load.trouble != KeyringTrouble::None
        && load.trouble != KeyringTrouble::NotBuiltIn)
        Q_EMIT Status(QStringLiteral("Kein Passwort geladen: ") + KeyringTroubleText(load.trouble));
    Q_EMIT Loaded();
    StoreIf(std::exchange(m_pending, Pending::Nothing));
    const std::vector<std::function<void()>> waiting = std::exchange(m_afterLoad, {});
    for (const auto& then : waiting)
        then();
}

void WindowPassword::OnStored(const PasswordSave& save)
{
    m_password.setToolTip(m_keeper->PlaceText());
    if (!save.saved) {
        // Not kept: the next validation of any of the three tries again.
        m_keptItem = {};
        Q_EMIT Status(QStringLiteral("Einstellung konnte nicht gespeichert werden"));
    } else if (!save.notice.isEmpty()) {
        Q_EMIT Status(save.notice);
    }
}
