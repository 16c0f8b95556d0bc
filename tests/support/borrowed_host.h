#pragma once

#include "cadsim/inprocess_host.h"

#include <memory>

// The window owns its host and drops it when the apply is done; a test keeps
// the host itself, to count and fail its calls and to look at it afterwards,
// and lends the window this.
class BorrowedHost : public cad::Application
{
public:
    explicit BorrowedHost(InProcessHost *host)
        : host_(host)
    { }
    std::shared_ptr<cad::Document> CurrentDocument() override { return host_->CurrentDocument(); }

private:
    InProcessHost *host_;
};
