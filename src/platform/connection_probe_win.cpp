#include "platform/system_connection_probe.h"

#include <string>
#include <windows.h>

namespace {

// Taken from the library at run time: a system without wininet, or with one too old for the
// extended query, must still start and be told so.
using ConnectedStateFn = BOOL(WINAPI*)(LPDWORD flags, DWORD reserved);
using ConnectedStateExFn
    = BOOL(WINAPI*)(LPDWORD flags, LPWSTR name, DWORD nameLength, DWORD reserved);

constexpr DWORD kNameCapacity = 2048;

template <typename Fn> Fn LibraryFunction(HMODULE library, const char* name)
{
    if (!library)
        return nullptr;
    // The detour through a plain function pointer keeps -Wcast-function-type quiet.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

class WininetProbe final : public ConnectionProbe
{
public:
    WininetProbe()
        : m_library(LoadLibraryW(L"wininet.dll"))
        , m_connectedState(
              LibraryFunction<ConnectedStateFn>(m_library, "InternetGetConnectedState"))
        , m_connectedStateEx(
              LibraryFunction<ConnectedStateExFn>(m_library, "InternetGetConnectedStateExW"))
    { }

    ~WininetProbe() override
    {
        if (m_library)
            FreeLibrary(m_library);
    }

    WininetProbe(const WininetProbe&) = delete;
    WininetProbe& operator=(const WininetProbe&) = delete;

    int ComponentLevel() const override
    {
        if (!m_connectedState)
            return 0;
        return m_connectedStateEx ? 5 : 4;
    }

    bool Connected(QString* connectionName) const override
    {
        if (connectionName)
            connectionName->clear();
        DWORD flags = 0;
        if (m_connectedStateEx) {
            std::wstring buffer(kNameCapacity, L'\0');
            const BOOL online = m_connectedStateEx(&flags, buffer.data(), kNameCapacity, 0);
            if (!online)
                return false;
            buffer.back() = L'\0'; // never trust the library to end the text
            if (connectionName)
                *connectionName = QString::fromWCharArray(buffer.c_str());
            return true;
        }
        return m_connectedState && m_connectedState(&flags, 0);
    }

private:
    HMODULE m_library;
    ConnectedStateFn m_connectedState;
    ConnectedStateExFn m_connectedStateEx;
};

} // namespace

std::unique_ptr<ConnectionProbe> CreateSystemProbe()
{
    return std::make_unique<WininetProbe>();
}
