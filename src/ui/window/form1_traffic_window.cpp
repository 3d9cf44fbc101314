#include "ui/window/form1.h"

#include "core/connection/connection_state.h"
#include "core/settings/proxy_choice.h"
#include "core/settings/settings_keys.h"
#include "core/window/program_state.h"
#include "net/traffic_query.h"
#include "ui/chart/traffic_chart.h"
#include "ui/window/accessible_names.h"
#include "ui/window/window_password.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

TrafficRequest Form1::RequestFromFields() const
{
    TrafficRequest request;
    request.domain = m_ui.propTB[DomainField]->text();
    request.login = m_ui.propTB[LoginField]->text();
    request.password = m_ui.propTB[PasswordField]->text();
    const bool useProxy = m_ui.proxyChk->checkState() != Qt::Unchecked;
    request.proxy = ConfirmedProxy(useProxy, m_state.ProxyHost(), m_state.ProxyPortNumber());
    return request;
}

bool Form1::CredentialsComplete() const
{
    TrafficRequest request = RequestFromFields();
    // A password still on its way counts as given: a check started now waits for it.
    if (request.password.isEmpty() && m_password->Loading())
        request.password = QStringLiteral("(aus dem Schlüsselbund)");
    return request.CredentialsComplete();
}

void Form1::StartTrafficQuery()
{
    // The keyring answers within 2 s; a check asked for before then waits for the password.
    if (m_password->Loading()) {
        m_password->AfterLoad([this] { StartTrafficQuery(); });
        return;
    }
    m_query->StartTrafficQuery(RequestFromFields());
}

bool Form1::Online() const
{
    const bool useLAN = m_ui.usingLANChk->checkState() != Qt::Unchecked;
    return !ConnectionDescription(m_state.InternetLevel(), useLAN, m_probe).isEmpty();
}

void Form1::ShowStatus(const QString& text)
{
    SetStatusText(QLatin1Char(' ') + text);
}

void Form1::SetStatusText(const QString& text)
{
    m_ui.statusDisplay->setText(text);
    // The line is cut at the window's edge; a long note (an INI passed over, say) is read here.
    m_ui.statusDisplay->setToolTip(text.trimmed());
}

void Form1::FillTrafficChart(const TrafficRows& rows, float limit)
{
    m_ui.myChart->FillTrafficChart(rows, limit);
    DescribeChartForScreenReaders(ScreenReaderParts());
}

bool Form1::AutoUnloadChecked() const
{
    return m_ui.autoUnloadChk->checkState() != Qt::Unchecked;
}
