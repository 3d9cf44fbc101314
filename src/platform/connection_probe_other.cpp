// A platform whose connection state the program cannot read: it counts as always online
// without a connection name, so that checks are not held back.
#include "core/connection/internet_level.h"
#include "platform/system_connection_probe.h"

namespace {

class UnknownConnectionProbe final : public ConnectionProbe
{
public:
    int ComponentLevel() const override { return OnlineStateOnly; }
    bool Connected(QString* connectionName) const override
    {
        if (connectionName)
            connectionName->clear();
        return true;
    }
};

} // namespace

std::unique_ptr<ConnectionProbe> CreateSystemProbe()
{
    return std::make_unique<UnknownConnectionProbe>();
}
