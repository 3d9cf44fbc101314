// The proxy module's entry point (see system_proxy_module.h); built into the module only.
#include "net/system_proxy.h"

#include "net/system_proxy_module.h"

extern "C" Q_DECL_EXPORT void QuorvaneSystemProxyFor(const QUrl* url, QByteArray* proxy)
{
    *proxy = SystemProxyFor(*url);
}
