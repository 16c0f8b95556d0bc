#pragma once

#include "host/cad_host.h"
#include "note/note_reader.h"
#include "ui/phrase_library_cache.h"
#include "store/profile_store.h"
#include "store/settings_file.h"

#include <QLocale>
#include <QString>

#include <exception>
#include <future>
#include <memory>

// What the start reads before the window can show anything: the host and its
// document, the settings, the profiles, the first mode's library and its note.
// Most of it is waiting for the host's answers, so Zarn's own start has it
// read on a thread of its own while the window's controls are being built,
// and the files on another beside the host's round trips; elsewhere it is
// read on the spot, at the first question.
//
// The steps run in the order the window asks for them, and stop at the first
// that fails: what a failing file or host call leaves undone is what the
// window would have left undone. The failure reaches the window when it asks
// for that step.
class StartReading
{
public:
    enum class Where { Aside, OnTheSpot };

    StartReading(cad::Attach attach, QString appDir, QLocale locale, Where where);
    StartReading(const StartReading &) = delete;
    StartReading &operator=(const StartReading &) = delete;

    struct Host
    {
        std::unique_ptr<cad::Application> app;
        std::shared_ptr<cad::Document> document;
        bool drawing = false;  // the document is a drawing: the steps below were read
    };

    // Each waits for the reading and throws the ZarnError of its own step (or
    // of an earlier one). Each is taken once.
    Host host();
    Settings settings();
    ProfileStore profiles();
    PhraseLibraryCache::Read library();
    NoteReading reading();

    // The mode the start reads in.
    static NoteMode mode() { return NoteMode::requirements(); }

    // How long the window's thread has waited for the reading so far, in
    // milliseconds: the part of the start the window could not fill.
    double waitedMs() const { return double(waitedNs_) / 1e6; }

private:
    enum Step { HostStep, SettingsStep, ProfilesStep, LibraryStep, ReadingStep, Done };

    void run();
    void reach(Step step);

    cad::Attach attach_;
    QString appDir_;
    QLocale locale_;
    bool aside_;

    Host host_;
    Settings settings_;
    ProfileStore profiles_;
    PhraseLibraryCache::Read library_;
    NoteReading reading_;
    Step failedAt_ = Done;
    std::exception_ptr failure_;
    qint64 waitedNs_ = 0;
    // Last: a reading still under way is waited for before the rest goes.
    std::future<void> done_;
};
