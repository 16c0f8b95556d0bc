#pragma once

#include "host/cad_host.h"

#include <memory>

struct DBusHostLink;

// Zarn's link to the host interface (cad_host.h) over the session bus: one bus call per host operation, each
// waiting at most CallTimeoutMs, so that a dead or hung host ends in an error
// message instead of a frozen window. Attaching binds to the process that owns
// the host's name at that moment: a host started afresh later is another
// drawing session, and calls into the old one fail.
class DBusCadHost : public cad::Application
{
public:
    static constexpr int CallTimeoutMs = 5000;

    // Throws ZarnError when no host is on the bus.
    static std::unique_ptr<DBusCadHost> attach();

    std::shared_ptr<cad::Document> CurrentDocument() override;

    // Host calls made so far through this application and everything it handed out.
    int callCount() const;

private:
    explicit DBusCadHost(std::shared_ptr<DBusHostLink> link);

    std::shared_ptr<DBusHostLink> link_;
};
