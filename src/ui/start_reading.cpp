#include "ui/start_reading.h"

#include "note/marker_list.h"
#include "core/zarn_error.h"

#include <QElapsedTimer>
#include <QScopeGuard>

StartReading::StartReading(cad::Attach attach, QString appDir, QLocale locale, Where where)
    : attach_(std::move(attach)),
      appDir_(std::move(appDir)),
      locale_(std::move(locale)),
      aside_(where == Where::Aside)
{
    // The window's thread does not wait for the reading's to be under way:
    // measured, that only held the window back by some 4 % of the start.
    done_ = std::async(aside_ ? std::launch::async : std::launch::deferred, [this] { run(); });
}

void StartReading::run()
{
    // The files go on a thread of their own beside the host's round trips
    // when the reading is aside; on the spot they come after the host, as
    // the window would read them. Their failures count only once the host's
    // steps before them have succeeded.
    Step fileFailedAt = Done;
    std::exception_ptr fileFailure;
    // Aside, the library is taken apart once it is known good, beside the
    // note's reading: the reading waits for the files' checks, not for the
    // phrases.
    std::promise<void> checkedPromise;
    std::future<void> checked = checkedPromise.get_future();
    std::exception_ptr takeFailure;
    std::future<void> files = std::async(aside_ ? std::launch::async : std::launch::deferred, [&] {
        Step step = SettingsStep;
        PhraseLibraryCache::Checked library;
        try {
            settings_ = SettingsFile::read(appDir_ + QLatin1Char('/') + SettingsFile::fileName(), locale_);
            step = ProfilesStep;
            profiles_ = ProfileStore::load(appDir_ + QLatin1Char('/') + ProfileStore::fileName());
            step = LibraryStep;
            const QString path = appDir_ + QLatin1Char('/') + PhraseLibrary::fileName(mode().modeWord);
            // On the spot nothing waits beside it: read in one pass.
            if (aside_)
                library = PhraseLibraryCache::check(path);
            else
                library_ = PhraseLibraryCache::read(path);
        } catch (...) {
            fileFailedAt = step;
            fileFailure = std::current_exception();
        }
        checkedPromise.set_value();
        if (fileFailedAt != Done || !aside_)
            return;
        try {
            library_ = PhraseLibraryCache::take(std::move(library));
        } catch (...) {
            takeFailure = std::current_exception();
        }
    });
    // Whatever ends this function waits for files being read: they write
    // into this object. Files not yet read on the spot are never read.
    const auto filesDone = qScopeGuard([this, &files] {
        if (aside_ && files.valid())
            files.wait();
    });

    try {
        host_.app = attach_();
        if (!host_.app)
            throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS."));
        host_.document = host_.app->CurrentDocument();
        host_.drawing = host_.document && host_.document->DocumentKind() == cad::DrawingKind;
    } catch (...) {
        failedAt_ = HostStep;
        failure_ = std::current_exception();
        return;
    }
    if (!host_.drawing)
        return;
    if (aside_)
        checked.wait();
    else
        files.get();
    if (fileFailedAt != Done) {
        failedAt_ = fileFailedAt;
        failure_ = fileFailure;
        return;
    }
    try {
        const MarkerList markers(settings_.periodAfterNumber());
        reading_ = readNoteFromDrawing(
            *host_.document, {mode(), settings_.paragraphIndent, &markers, settings_.periodAfterNumber(), locale_});
    } catch (...) {
        failedAt_ = ReadingStep;
        failure_ = std::current_exception();
    }
    // Only memory running out can fail the phrases once the file was good.
    if (aside_)
        files.get();
    if (takeFailure) {
        failedAt_ = LibraryStep;
        failure_ = takeFailure;
    }
}

void StartReading::reach(Step step)
{
    if (done_.valid()) {
        QElapsedTimer waiting;
        waiting.start();
        done_.get();
        waitedNs_ += waiting.nsecsElapsed();
    }
    // A step after the failing one was never read: it fails as that one did.
    if (failedAt_ <= step)
        std::rethrow_exception(failure_);
}

StartReading::Host StartReading::host()
{
    reach(HostStep);
    return std::move(host_);
}

Settings StartReading::settings()
{
    reach(SettingsStep);
    return settings_;
}

ProfileStore StartReading::profiles()
{
    reach(ProfilesStep);
    return std::move(profiles_);
}

PhraseLibraryCache::Read StartReading::library()
{
    reach(LibraryStep);
    return std::move(library_);
}

NoteReading StartReading::reading()
{
    reach(ReadingStep);
    return std::move(reading_);
}
