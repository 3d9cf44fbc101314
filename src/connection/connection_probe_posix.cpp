#include "connection/connection_probe.h"

namespace {

class PosixProbe final : public ConnectionProbe {
public:
    int ComponentLevel() const override { return 5; }
    bool Connected(QString*) const override { return false; }
};

} // namespace

std::unique_ptr<ConnectionProbe> CreateSystemProbe()
{
    return std::make_unique<PosixProbe>();
}
