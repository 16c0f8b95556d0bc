#pragma once

#include "host/cad_host.h"
#include "cadsim/drawing_model.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct InProcessHostState;

// The CAD host inside the test's own process, over a drawing model. It behaves
// as cadsim does over the bus, and can be told to fail one of its calls, by
// the operation's name or by its place among all calls, so that every failure
// path of its callers can be reached.
//
// Documents, sheets and notes handed out share the model with the host, so
// they stay usable whoever ends up owning the host object.
class InProcessHost : public cad::Application
{
public:
    static std::unique_ptr<InProcessHost> fromJson(const QByteArray &json);
    // Every change is written back to that file, as cadsim does.
    static std::unique_ptr<InProcessHost> fromFile(const QString &path);

    std::shared_ptr<cad::Document> CurrentDocument() override;

    // The n-th host call from now on (1 = the next one), counting every
    // operation of every object, throws ZarnError instead of running.
    void failCall(int n);
    // The occurrence-th call of the named operation from now on (1 = its next
    // one), as the interface names it ("ReplaceNoteText"), throws ZarnError
    // instead of running.
    void failOn(const QString &operation, int occurrence = 1);
    int callCount() const;
    DrawingModel &model();

private:
    explicit InProcessHost(std::shared_ptr<InProcessHostState> state);

    std::shared_ptr<InProcessHostState> state_;
};
