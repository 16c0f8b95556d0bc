/*
 * Keeps one process-wide handler: report() hands it the failure, or rethrows while none is set.
 */
#include "ui/guarded_widget.h"

namespace {

SlotFailure::Handler policy = nullptr;

}  // namespace

void SlotFailure::setHandler(Handler handler)
{
    policy = handler;
}

void SlotFailure::report(std::exception_ptr failure)
{
    if (!policy)
        std::rethrow_exception(failure);
    policy(failure);
}
