/*
 * Runs the start's reads one after another inside a single future and hands each result out
 * through its own getter. run() fills the members in step order and stores the first exception
 * with the step it came from. The getters go through reach(), which waits for the whole run and
 * rethrows that exception if it affects the step asked for.
 */
#include "ui/start_reading.h"

#include "note/marker_list.h"
#include "core/zarn_error.h"

StartReading::StartReading(cad::Attach attach, QString appDir, QLocale locale, Where where)
    : attach_(std::move(attach)),
      appDir_(std::move(appDir)),
      locale_(std::move(locale))
{
    // A deferred future runs run() inside the first get(), on the thread of the getter that asked.
    done_ = std::async(where == Where::Aside ? std::launch::async : std::launch::deferred, [this] { run(); });
}

void StartReading::run()
{
    Step step = HostStep;
    try {
        host_.app = attach_();
        if (!host_.app)
            throw ZarnError(QStringLiteral("Не удалось подключиться к SOLIDWORKS."));
        host_.document = host_.app->CurrentDocument();
        host_.drawing = host_.document && host_.document->DocumentKind() == cad::DrawingKind;
        // failedAt_ stays Done here, so without a drawing the later getters return default values
        // instead of throwing.
        if (!host_.drawing)
            return;
        step = SettingsStep;
        settings_ = SettingsFile::read(appDir_ + QLatin1Char('/') + SettingsFile::fileName(), locale_);
        step = ProfilesStep;
        profiles_ = ProfileStore::load(appDir_ + QLatin1Char('/') + ProfileStore::fileName());
        step = LibraryStep;
        library_ = PhraseLibraryCache::read(appDir_ + QLatin1Char('/') + PhraseLibrary::fileName(mode().modeWord));
        step = ReadingStep;
        const MarkerList markers(settings_.periodAfterNumber());
        reading_ = readNoteFromDrawing(
            *host_.document, {mode(), settings_.paragraphIndent, &markers, settings_.periodAfterNumber(), locale_});
    } catch (...) {
        failedAt_ = step;
        failure_ = std::current_exception();
    }
}

// With failedAt_ at ProfilesStep, settings() still returns while library() throws the profiles'
// failure. get() empties the future, so later calls skip the wait.
void StartReading::reach(Step step)
{
    if (done_.valid())
        done_.get();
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
