/*
 * Asks for the proxy as "host:port" in a loop: each round shows the stored host and port, trims
 * the answer and returns on an empty entry. QtPrompts::InputBox also returns an empty string when
 * the box is cancelled. A parsable entry goes into the program state and then into the settings;
 * an unparsable one asks whether to try again.
 */
#include "ui/dialogs/edit_proxy_settings.h"

#include "core/settings/proxy_entry.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/window/program_state.h"
#include "core/window/prompts.h"

namespace {

const char kTitle[] = "Quorvane: Proxy-Einstellungen";
const char kPrompt[] = "Hier können Sie die Proxy-Einstellungen vornehmen. Geben Sie den Namen "
                       "(oder die IP) des Proxys sowie den zu verwendenden Port durch einen "
                       "Doppelpunkt getrennt ein. (Beispiel: MeinProxy:8080 oder "
                       "192.168.0.1:1180).";
const char kRetryQuestion[]
    = "Ihre Eingabe war leider fehlerhaft. Möchten Sie es nochmal versuchen?";

} // namespace

void EditProxySettings(ProgramState& state, Prompts& prompts)
{
    for (;;) {
        // A repeated dialog offers the stored values again, not the rejected entry.
        const QString entry = TrimBlanks(prompts.InputBox(QString::fromUtf8(kPrompt),
            QString::fromUtf8(kTitle), ProxyEntryText(state.ProxyHost(), state.ProxyPortNumber())));
        if (entry.isEmpty())
            return;
        if (const std::optional<ProxyEntry> proxy = ParseProxyEntry(entry)) {
            // The settings receive what the state holds after SetProxy, not the parsed values
            // themselves, so state and settings agree.
            state.SetProxy(proxy->host, proxy->port);
            // The batch lives across both StoreSetting calls and ends at the return.
            const SettingsBatch batch;
            StoreSetting(Setting::ProxyName, state.ProxyHost());
            StoreSetting(Setting::ProxyPort, state.ProxyPortNumber());
            return;
        }
        const Prompts::Answer answer = prompts.Message(QString::fromUtf8(kRetryQuestion),
            Prompts::Icon::Warning, Prompts::Buttons::YesNoDefaultYes);
        // No, or any other answer, leaves without storing anything.
        if (answer != Prompts::Answer::Yes)
            return;
    }
}
